/*
 * Clamps the master volume, keeps it here, and passes each change on to the current audio device
 * if there is one.
 */
#include "platform/AudioListener.h"

#include <algorithm>

#include "platform/AudioDevice.h"

namespace {
float volume = 1.f;
}  // namespace

void AudioListener::SetVolume(float v) {
    volume = std::clamp(v, 0.f, 1.f);
    if (AudioDevice* device = AudioDevice::Current()) device->SetMasterVolume(volume);
}

float AudioListener::Volume() { return volume; }

void AudioListener::Reset() { SetVolume(1.f); }
