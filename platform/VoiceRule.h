#pragma once
// How a sound device shares its voices, the same on every backend: five voices for effects and two
// for loops (music), so a burst of effects never cuts the music. A new sound takes the first free
// voice of its kind, or else the one of its kind that started longest ago, which is stopped.
namespace VoiceRule {

inline constexpr int kEffectVoices = 5;
inline constexpr int kMusicVoices = 2;
inline constexpr int kVoices = kEffectVoices + kMusicVoices;

struct Choice {
    int voice = 0;
    // The voice still sounds and must be stopped before it is used.
    bool steal = false;
};

// `isFree(i)` tells whether voice i is silent, `startedAt(i)` when its sound began.
template <class IsFree, class StartedAt>
Choice Pick(bool music, IsFree isFree, StartedAt startedAt) {
    const int first = music ? kEffectVoices : 0;
    const int last = music ? kVoices : kEffectVoices;
    int oldest = first;
    for (int i = first; i < last; ++i) {
        if (isFree(i)) return {i, false};
        if (startedAt(i) < startedAt(oldest)) oldest = i;
    }
    return {oldest, true};
}

}  // namespace VoiceRule
