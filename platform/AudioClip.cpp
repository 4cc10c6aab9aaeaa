/*
 * Works out a clip's duration from its sample count and builds silent clips.
 */
#include "platform/AudioClip.h"

#include <algorithm>
#include <cmath>

float AudioClip::length() const {
    if (sampleRate <= 0) return 0.f;
    return static_cast<float>(static_cast<double>(samples.size()) / static_cast<double>(sampleRate));
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, float seconds, int sampleRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = std::max(sampleRate, 1);
    // Rounds to the nearest sample: 0.5 seconds at 44100 gives 22050 zeros, and negative seconds
    // give none.
    clip->samples.assign(static_cast<std::size_t>(std::lround(std::max(seconds, 0.f) * static_cast<float>(clip->sampleRate))),
                         0.f);
    return clip;
}
