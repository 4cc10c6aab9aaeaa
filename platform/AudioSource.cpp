/*
 * Checks whether a source may play, then leaves the playing itself to the current AudioDevice,
 * looked up afresh on each call. Play, Stop and IsPlaying pass the source to the device, which
 * answers whether it is playing; EffectivePitch and EffectiveVolume turn the raw public fields
 * into usable values.
 */
#include "platform/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/AudioDevice.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace {
// Shared by all sources, so a silent game warns once rather than once per source.
bool warnedNoDevice = false;
}  // namespace

AudioSource::~AudioSource() {
    if (AudioDevice* device = AudioDevice::Current()) device->Stop(*this);
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
    AudioDevice* device = AudioDevice::Current();
    if (!device) {
        if (!warnedNoDevice) Log::Warning("no sound device: the game runs silent");
        warnedNoDevice = true;
        return;
    }
    warnedNoDevice = false;  // a device came back; say it again if it goes
    if (!clip) {
        Log::Warning("AudioSource::Play on '" + gameObject().name + "' without a clip: nothing plays");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource::Play on '" + gameObject().name + "', which is disabled or inactive: nothing plays");
        return;
    }
    device->Start(*this);
}

void AudioSource::Stop() {
    if (AudioDevice* device = AudioDevice::Current()) device->Stop(*this);
}

bool AudioSource::IsPlaying() const {
    const AudioDevice* device = AudioDevice::Current();
    return device && device->IsPlaying(*this);
}

void AudioSource::Prepare(const std::shared_ptr<const AudioClip>& clip) {
    if (AudioDevice* device = AudioDevice::Current(); device && clip) device->Prepare(clip);
}

// The finite test is needed because infinity would pass the comparison; NaN, infinity, 0 and -2
// all give 0.01, while 0.5 stays 0.5.
float AudioSource::EffectivePitch() const { return std::isfinite(pitch) && pitch > 0.01f ? pitch : 0.01f; }

float AudioSource::EffectiveVolume() const { return mute ? 0.f : std::clamp(volume, 0.f, 1.f); }
