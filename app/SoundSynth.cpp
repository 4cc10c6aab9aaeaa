#include "app/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace SoundSynth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Every note ends with this fade, whatever its decay, so a clip never ends on a step.
constexpr double kEndFade = 0.004;

double WaveAt(Wave wave, double phase, std::uint32_t& noise) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle: {
            const double p = phase - std::floor(phase);
            return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
        }
        case Wave::Square:
            return (phase - std::floor(phase)) < 0.5 ? 0.6 : -0.6;
        case Wave::Noise:
            noise = noise * 1664525u + 1013904223u;
            return static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
    return 0.0;
}

double Envelope(const Note& note, double t) {
    const double attack = std::max(1e-4, static_cast<double>(note.attack));
    const double duration = static_cast<double>(note.duration);
    double level = t < attack ? t / attack
                              : std::exp(-static_cast<double>(note.decay) * (t - attack) / std::max(1e-4, duration));
    const double left = duration - t;
    if (left < kEndFade) level *= std::max(0.0, left / kEndFade);
    return level;
}

}  // namespace

float MidiHz(int midiNote) {
    return static_cast<float>(440.0 * std::pow(2.0, (static_cast<double>(midiNote) - 69.0) / 12.0));
}

std::vector<float> Render(const std::vector<Note>& notes, std::uint32_t noiseSeed) {
    double end = 0.0;
    for (const Note& n : notes) end = std::max(end, static_cast<double>(n.start + n.duration));
    const auto count = static_cast<std::size_t>(std::ceil(end * kSampleRate));
    std::vector<double> mix(count, 0.0);
    std::uint32_t noise = noiseSeed;
    for (const Note& n : notes) {
        const auto first = static_cast<std::size_t>(std::max(0.0, static_cast<double>(n.start) * kSampleRate));
        const auto length = static_cast<std::size_t>(static_cast<double>(n.duration) * kSampleRate);
        const double ratio = static_cast<double>(n.toHz) / static_cast<double>(n.fromHz);
        double phase = 0.0;
        for (std::size_t i = 0; i < length && first + i < count; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            const double progress = t / static_cast<double>(n.duration);
            double hz = static_cast<double>(n.fromHz) * std::pow(ratio, progress);
            if (n.vibratoHz > 0.f)
                hz *= 1.0 + static_cast<double>(n.vibratoDepth) * std::sin(kTwoPi * static_cast<double>(n.vibratoHz) * t);
            phase += hz / kSampleRate;
            mix[first + i] += static_cast<double>(n.volume) * Envelope(n, t) * WaveAt(n.wave, phase, noise);
        }
    }
    double peak = 0.0;
    for (double s : mix) peak = std::max(peak, std::abs(s));
    const double gain = peak > 0.98 ? 0.98 / peak : 1.0;
    std::vector<float> out(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<float>(mix[i] * gain);
    return out;
}

}  // namespace SoundSynth
