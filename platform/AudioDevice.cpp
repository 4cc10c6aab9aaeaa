#include "platform/AudioDevice.h"

#include "platform/AudioListener.h"

namespace {
std::shared_ptr<AudioDevice>& Installed() {
    static std::shared_ptr<AudioDevice> device;
    return device;
}
}  // namespace

AudioDevice* AudioDevice::Current() { return Installed().get(); }

void AudioDevice::Install(std::shared_ptr<AudioDevice> device) {
    Installed() = std::move(device);
    if (Installed()) Installed()->SetMasterVolume(AudioListener::Volume());
}
