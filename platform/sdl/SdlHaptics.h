#pragma once
// SdlHaptics: the platform's haptics device on SDL2: a tap is a short rumble on the first game
// controller that can rumble, and nothing at all without one (a phone's vibrator is not reached
// through SDL here). The platform owns the installed device, shared with the backend, which tells
// it when controllers come and go; it owns the controller it opened.
#include "platform/Haptics.h"

class SdlHaptics : public HapticsDevice {
public:
    SdlHaptics() = default;
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void Tap(HapticTap tap) override;

    // Opens the first game controller if none is open (SDL's controller subsystem must run).
    void Rescan();
    // Closes the controller if it was unplugged.
    void DropDetached();
    void Close();
    bool HasController() const { return controller != nullptr; }

private:
    void* controller = nullptr;
};
