#pragma once
// OutputLimiter: the last stage of the sound output, so that sounds that overlap never clip. The
// mixer adds the channels at a fixed headroom (each at kChannelGain, so even every channel at full
// scale at once stays inside 16 bits, and the sum is exact); this stage brings the level back up by
// kMakeUp and turns it down, at once and only as far as needed, where the sum would go past
// kCeiling, then lets it come back slowly. It works on one buffer of interleaved signed 16-bit
// samples at a time, seeing the whole buffer before it changes any of it, so no sample ever leaves
// the ceiling. Plain state, no SDL: the backend calls it from the mixer's thread, tests directly.
#include <cstddef>
#include <cstdint>

class OutputLimiter {
public:
    // Seven channels (five effects, two music) at this gain cannot sum past full scale.
    static constexpr float kChannelGain = 1.f / 7.f;
    // A sound alone plays at half its own level; a loud crowd of them is held under the ceiling.
    static constexpr float kMakeUp = 3.5f;
    // 1 dB under full scale.
    static constexpr float kCeiling = 0.89f;
    // How fast the gain comes back after a loud moment: this much a second (of the 0..kMakeUp range).
    static constexpr float kReleasePerSecond = 2.f;

    explicit OutputLimiter(int sampleRate = 44100, int channels = 2) : rate(sampleRate), channelCount(channels) {}

    void Process(std::int16_t* samples, std::size_t count);
    float Gain() const { return gain; }

private:
    int rate;
    int channelCount;
    float gain = kMakeUp;
};
