/*
 * Holds the installed sound device and hands a new one the current volume and pause state.
 */
#include "platform/AudioDevice.h"

#include "platform/Application.h"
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
    if (!Installed()) return;
    Installed()->SetMasterVolume(AudioListener::Volume());
    // Application reports only changes of pause, so a device installed during one must be told
    // here.
    if (Application::IsPaused()) Installed()->SetPaused(true);
}
