#include "app/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace SoundSynth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Every note ends with this fade, whatever its decay, so a clip never ends on a step.
constexpr double kEndFade = 0.004;

// sin(2 pi phase) for a phase in [0, 1), to about 1e-9: far finer than the float samples, and a
// few times cheaper than std::sin, which a clip calls for every sample of every note.
double SineTurn(double phase) {
    // sin(2 pi p) = -sin(2 pi q) with q = p - 1/2; then sin(pi - x) = sin(x) folds q into
    // [-1/4, 1/4], where the odd Taylor series up to x^13 is accurate enough.
    double q = phase - 0.5;
    if (q > 0.25) q = 0.5 - q;
    if (q < -0.25) q = -0.5 - q;
    const double x = kTwoPi * q;
    const double x2 = x * x;
    double series = 1.0 / 6227020800.0;       // 1 / 13!
    series = 1.0 / 39916800.0 - x2 * series;  // 1 / 11!
    series = 1.0 / 362880.0 - x2 * series;
    series = 1.0 / 5040.0 - x2 * series;
    series = 1.0 / 120.0 - x2 * series;
    series = 1.0 / 6.0 - x2 * series;
    return -x * (1.0 - x2 * series);
}

// The notes' waves, from a phase in [0, 1).
template <Wave kWave>
double WaveAt(double phase, std::uint32_t& noise) {
    if constexpr (kWave == Wave::Sine) {
        return SineTurn(phase);
    } else if constexpr (kWave == Wave::Triangle) {
        return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    } else if constexpr (kWave == Wave::Square) {
        return phase < 0.5 ? 0.6 : -0.6;
    } else {
        noise = noise * 1664525u + 1013904223u;
        return static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
}

// Adds one note into the mix from sample `first` on. The pitch's glide and the envelope's decay
// are exponential, so each sample takes them one constant factor further: no pow or exp per
// sample. One loop per waveform, so that none of them asks at every sample which it is, and the
// envelope in its three stretches (the attack, the decay, the fade at the end).
template <Wave kWave, bool kVibrato>
void MixNote(const Note& n, std::size_t first, std::vector<double>& mix, std::uint32_t& noise) {
    const auto length = static_cast<std::size_t>(static_cast<double>(n.duration) * kSampleRate);
    const std::size_t end = first < mix.size() ? std::min(length, mix.size() - first) : 0;
    double* out = mix.data() + first;
    const double duration = static_cast<double>(n.duration);
    const double ratio = static_cast<double>(n.toHz) / static_cast<double>(n.fromHz);
    const double glide = std::pow(ratio, 1.0 / (duration * kSampleRate));
    const double attack = std::max(1e-4, static_cast<double>(n.attack));
    const double decayTime = std::max(1e-4, duration);
    const double decay = static_cast<double>(n.decay);
    const double fall = std::exp(-decay / (decayTime * kSampleRate));
    const double volume = static_cast<double>(n.volume);
    const double vibratoHz = static_cast<double>(n.vibratoHz);
    const double vibratoDepth = static_cast<double>(n.vibratoDepth);
    const auto at = [](std::size_t i) { return static_cast<double>(i) / kSampleRate; };

    double hz = static_cast<double>(n.fromHz);
    double phase = 0.0;
    // Advances the pitch and the phase by one sample and returns the wave there.
    const auto step = [&](std::size_t i) {
        double pitch = hz;
        if constexpr (kVibrato) pitch *= 1.0 + vibratoDepth * std::sin(kTwoPi * vibratoHz * at(i));
        hz *= glide;
        phase += pitch / kSampleRate;
        while (phase >= 1.0) phase -= 1.0;
        return WaveAt<kWave>(phase, noise);
    };

    std::size_t i = 0;
    for (; i < end && at(i) < attack; ++i) out[i] += volume * (at(i) / attack) * step(i);
    // The first sample of the fade: found near where it must be, then settled by the same test.
    std::size_t fadeFrom = std::clamp(static_cast<std::size_t>(std::max(0.0, (duration - kEndFade) * kSampleRate)), i, end);
    while (fadeFrom > i && duration - at(fadeFrom - 1) < kEndFade) --fadeFrom;
    while (fadeFrom < end && duration - at(fadeFrom) >= kEndFade) ++fadeFrom;
    double level = std::exp(-decay * (at(i) - attack) / decayTime);
    for (; i < fadeFrom; ++i, level *= fall) out[i] += volume * level * step(i);
    for (; i < end; ++i, level *= fall) {
        const double left = duration - at(i);
        out[i] += volume * level * std::max(0.0, left / kEndFade) * step(i);
    }
}

template <Wave kWave>
void MixNote(const Note& n, std::size_t first, std::vector<double>& mix, std::uint32_t& noise) {
    if (n.vibratoHz > 0.f)
        MixNote<kWave, true>(n, first, mix, noise);
    else
        MixNote<kWave, false>(n, first, mix, noise);
}

void MixNote(const Note& n, std::size_t first, std::vector<double>& mix, std::uint32_t& noise) {
    switch (n.wave) {
        case Wave::Sine:
            return MixNote<Wave::Sine>(n, first, mix, noise);
        case Wave::Triangle:
            return MixNote<Wave::Triangle>(n, first, mix, noise);
        case Wave::Square:
            return MixNote<Wave::Square>(n, first, mix, noise);
        case Wave::Noise:
            return MixNote<Wave::Noise>(n, first, mix, noise);
    }
}

}  // namespace

float MidiHz(int midiNote) {
    return static_cast<float>(440.0 * std::pow(2.0, (static_cast<double>(midiNote) - 69.0) / 12.0));
}

std::size_t SampleCount(const std::vector<Note>& notes) {
    double end = 0.0;
    for (const Note& n : notes) end = std::max(end, static_cast<double>(n.start + n.duration));
    return static_cast<std::size_t>(std::ceil(end * kSampleRate));
}

NoteMixer::NoteMixer(std::vector<Note> notesToMix, std::uint32_t noiseSeed)
    : notes(std::move(notesToMix)), mix(SampleCount(notes), 0.0), noise(noiseSeed) {}

bool NoteMixer::MixSome(std::size_t samples) {
    std::size_t mixed = 0;
    while (next < notes.size() && (mixed == 0 || mixed < samples)) {
        const Note& n = notes[next++];
        MixNote(n, static_cast<std::size_t>(std::max(0.0, static_cast<double>(n.start) * kSampleRate)), mix, noise);
        mixed += std::max<std::size_t>(1, static_cast<std::size_t>(std::max(0.0, static_cast<double>(n.duration) * kSampleRate)));
    }
    return !Done();
}

std::vector<float> NoteMixer::Finish() {
    while (MixSome(mix.size() + 1)) {
    }
    double peak = 0.0;
    for (double s : mix) peak = std::max(peak, std::abs(s));
    const double gain = peak > 0.98 ? 0.98 / peak : 1.0;
    std::vector<float> out(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) out[i] = static_cast<float>(mix[i] * gain);
    return out;
}

std::vector<float> Render(const std::vector<Note>& notes, std::uint32_t noiseSeed) {
    return NoteMixer(notes, noiseSeed).Finish();
}

}  // namespace SoundSynth
