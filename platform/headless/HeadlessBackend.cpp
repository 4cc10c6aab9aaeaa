/*
 * Creates the recording sound and haptics devices, registers them as the platform's services and
 * keeps shared references of its own, through which Audio() and Haptics() give tests the concrete
 * types.
 */
#include "platform/headless/HeadlessBackend.h"

#include <cassert>
#include <memory>

#include "platform/AudioDevice.h"
#include "platform/Haptics.h"
#include "platform/Platform.h"
#include "platform/Screen.h"
#include "platform/World.h"

namespace {
struct Devices {
    std::shared_ptr<HeadlessAudioDevice> audio;
    std::shared_ptr<HapticsRecorder> haptics;
};

Devices& D() {
    static Devices d;
    return d;
}
}  // namespace

void HeadlessBackend::Install(int width, int height) {
    Screen::SetSize(width, height);
    D().audio = std::make_shared<HeadlessAudioDevice>();
    D().haptics = std::make_shared<HapticsRecorder>();
    AudioDevice::Install(D().audio);
    Haptics::Install(D().haptics);
    Platform::InstallFramePhase();
    // Nothing to draw; the frame's end is where sound records take their final volume and pitch.
    World::SetDrawPhase([] {
        // Looks the device up through D() at every frame instead of capturing it, so a second
        // Install takes effect here and a frame after Reset does nothing.
        if (D().audio) D().audio->EndFrame();
    });
}

void HeadlessBackend::Reset() {
    Platform::ResetServices();
    // Drops the references held here; Installed() is false from now until the next Install.
    D() = Devices{};
}

bool HeadlessBackend::Installed() { return D().audio != nullptr; }

HeadlessAudioDevice& HeadlessBackend::Audio() {
    assert(D().audio && "HeadlessBackend::Audio: call HeadlessBackend::Install first");
    return *D().audio;
}

HapticsRecorder& HeadlessBackend::Haptics() {
    assert(D().haptics && "HeadlessBackend::Haptics: call HeadlessBackend::Install first");
    return *D().haptics;
}
