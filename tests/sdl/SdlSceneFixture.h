#pragma once
// SdlSceneTest: the app's real scene (SceneTest) on the headless backend, with the program's one
// SDL session (SdlFixture.h) at hand to draw it. Skipped, saying why, where no GL context can be
// made off screen.
#include "sdl/SdlFixture.h"
#include "support/SceneFixture.h"

class SdlSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SdlSession& s = SdlSession::Get();
        if (!s.skipReason.empty()) GTEST_SKIP() << s.skipReason;
        backend = &s.backend;
        SceneTest::SetUp();
    }
    SdlBackend* backend = nullptr;
};
