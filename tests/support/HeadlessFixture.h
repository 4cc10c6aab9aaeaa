#pragma once
// A clean World on fresh headless services for every test: screen 1080 x 1920 (change it with
// Screen::SetSize), the frame's input phase, a sound recorder and a haptics recorder. Input goes in
// through Input::Inject* and becomes the next frame's.
#include <cassert>

#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/WorldFixture.h"

class HeadlessTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        HeadlessBackend::Reset();
        HeadlessBackend::Install();
    }
    void TearDown() override {
        // Objects die first, so that playing sources still find their device.
        WorldTest::TearDown();
        HeadlessBackend::Reset();
    }

    static HeadlessAudioDevice& Sounds() { return HeadlessBackend::Audio(); }
    static HapticsRecorder& HapticTaps() { return HeadlessBackend::Haptics(); }

    // A tap in the next frame on the screen point where the main camera sees `world`.
    static void TapWorldPoint(Vec3 world) {
        const Camera* cam = Camera::Main();
        assert(cam && "TapWorldPoint: the scene has no camera tagged MainCamera");
        const Vec3 s = cam->WorldToScreenPoint(world);
        Input::InjectTap({s.x, s.y});
    }
};
