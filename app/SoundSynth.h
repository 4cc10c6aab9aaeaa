#pragma once
// SoundSynth: the small synthesiser the game's clips are made with, so the game ships no sound
// files. A clip is a list of notes (a waveform gliding from one pitch to another under an
// attack-and-decay envelope) rendered into mono float samples in -1..1. Pure functions; the
// SoundBank turns their samples into the clips the sound manager plays.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace SoundSynth {

inline constexpr int kSampleRate = 44100;

enum class Wave { Sine, Triangle, Square, Noise };

struct Note {
    float start = 0.f;     // seconds from the start of the clip
    float duration = 0.1f; // seconds, envelope included
    float fromHz = 440.f;  // pitch at the start...
    float toHz = 440.f;    // ...gliding exponentially to this at the end
    Wave wave = Wave::Sine;
    float volume = 0.5f;
    float attack = 0.005f; // seconds of rise, so no note starts with a click
    // How fast the note dies after its attack: the level falls by e every duration / decay seconds,
    // and a short fade at the very end brings it to exactly 0.
    float decay = 4.f;
    float vibratoHz = 0.f;
    float vibratoDepth = 0.f; // fraction of the pitch
};

// The notes mixed into one clip as long as the last note's end, then scaled down if needed so that
// no sample leaves -1..1 (a chord never clips).
std::vector<float> Render(const std::vector<Note>& notes, std::uint32_t noiseSeed = 1);
// How many samples Render makes of the notes.
std::size_t SampleCount(const std::vector<Note>& notes);

// Render done a few notes at a time, for work spread over frames: the same samples as Render of
// the same notes and seed.
class NoteMixer {
public:
    explicit NoteMixer(std::vector<Note> notes, std::uint32_t noiseSeed = 1);
    // Mixes notes in until about `samples` note samples (a note's length in samples each) are
    // mixed, at least one note; false once every note is in.
    bool MixSome(std::size_t samples);
    bool Done() const { return next >= notes.size(); }
    // The clip: the notes left mixed in, then scaled as Render scales it.
    std::vector<float> Finish();

private:
    std::vector<Note> notes;
    std::vector<double> mix;
    std::uint32_t noise;
    std::size_t next = 0;
};

// Equal-tempered pitch of a MIDI note number (69 is A4, 440 Hz).
float MidiHz(int midiNote);

}  // namespace SoundSynth
