#pragma once
// HapticsRecorder: the headless haptics device: it keeps every tap, in order, for tests to read.
// Owned by the platform and shared with HeadlessBackend.
#include <vector>

#include "platform/Haptics.h"

class HapticsRecorder : public HapticsDevice {
public:
    void Tap(HapticTap tap) override { taps.push_back(tap); }

    const std::vector<HapticTap>& Taps() const { return taps; }
    void Clear() { taps.clear(); }

private:
    std::vector<HapticTap> taps;
};
