/*
 * Passes taps on to the installed device; the device and the enabled flag share one state, built
 * on first use, and Send drops the tap unless both allow it.
 */
#include "platform/Haptics.h"

namespace {
struct HapticsState {
    std::shared_ptr<HapticsDevice> device;
    bool enabled = true;
};

HapticsState& S() {
    static HapticsState s;
    return s;
}

void Send(HapticTap tap) {
    if (S().enabled && S().device) S().device->Tap(tap);
}
}  // namespace

void Haptics::LightTap() { Send(HapticTap::Light); }
void Haptics::MediumTap() { Send(HapticTap::Medium); }
void Haptics::SetEnabled(bool enabled) { S().enabled = enabled; }
bool Haptics::Enabled() { return S().enabled; }
void Haptics::Install(std::shared_ptr<HapticsDevice> device) { S().device = std::move(device); }
// Lent, not owned: Install or Reset may end the device's life.
HapticsDevice* Haptics::Current() { return S().device.get(); }

void Haptics::Reset() {
    S().device.reset();
    S().enabled = true;
}
