#pragma once
// WebHaptics: taps through the page's navigator.vibrate, where the browser has it (Android's do;
// others ignore the call). A light tap is a 10 ms pulse, a medium one 20 ms.
#include "platform/Haptics.h"

class WebHaptics : public HapticsDevice {
public:
    void Tap(HapticTap tap) override;
};
