#pragma once
// Haptics: short taps felt in the hand: a rumble on a game controller in the SDL backend, a
// recorder in the headless one. The platform owns the installed device; without one, taps do
// nothing. SetEnabled(false) silences taps (a player's setting) without touching the device.
#include <memory>

enum class HapticTap { Light, Medium };

class HapticsDevice {
public:
    virtual ~HapticsDevice() = default;
    virtual void Tap(HapticTap tap) = 0;
};

class Haptics {
public:
    Haptics() = delete;

    static void LightTap();
    static void MediumTap();

    static void SetEnabled(bool enabled);
    static bool Enabled();

    // nullptr: none.
    static void Install(std::shared_ptr<HapticsDevice> device);
    static HapticsDevice* Current();
    // No device, enabled.
    static void Reset();
};
