#include "platform/sdl/OutputLimiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void OutputLimiter::Process(std::int16_t* samples, std::size_t count) {
    if (samples == nullptr || count == 0) return;
    int peak = 0;
    for (std::size_t i = 0; i < count; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    // The most this buffer may be raised by and stay under the ceiling.
    const float allowed = peak == 0 ? kMakeUp : kCeiling * 32767.f / static_cast<float>(peak);
    const float frames = static_cast<float>(count) / static_cast<float>(std::max(channelCount, 1));
    const float release = kReleasePerSecond * frames / static_cast<float>(std::max(rate, 1));
    // Down at once for the whole buffer; up slowly, across it.
    const float from = std::min(gain, allowed);
    const float to = std::min({allowed, kMakeUp, gain + release});
    const float step = (to - from) / static_cast<float>(count);
    for (std::size_t i = 0; i < count; ++i) {
        const float g = from + step * static_cast<float>(i);
        const float value = static_cast<float>(samples[i]) * g;
        samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(value, -32767.f * kCeiling, 32767.f * kCeiling)));
    }
    gain = to;
}
