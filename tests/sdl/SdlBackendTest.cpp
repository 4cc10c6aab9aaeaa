/*
 * Drives SdlBackend through SDL's event queue, window calls and environment variables, then checks
 * what reaches the game: input, screen size, frame steps, errors, sound and pixels. The
 * SdlBackendTest cases share the session's one backend, so they put back the window size, resize
 * handler and quit request they change. SDL picks its drivers from the environment when it starts,
 * so the SdlBackendDrivers cases first suspend that session and then build local backends; the
 * next SdlSession::Get starts the shared one again.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "sdl/SdlFixture.h"

namespace {

class SdlBackendTest : public SdlTest {};

TEST_F(SdlBackendTest, WindowEventsReachInputInTheFramesInputPhase) {
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 27;
    press.button.y = 48;
    ASSERT_EQ(SDL_PushEvent(&press), 1);
    // The event only waits in SDL's queue here; World::Step is what reads it.
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    World::Step(1.f / 60.f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // SDL counts y from the top, so 48 becomes 480 - 48 = 432.
    EXPECT_EQ(Input::MousePosition(), Vec2(27.f, kHeight - 48.f));
}

TEST_F(SdlBackendTest, AResizeSetsTheScreenAndTellsTheApp) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    std::optional<Vec2> told;
    backend->SetResizeHandler([&](int w, int h) { told = Vec2(static_cast<float>(w), static_cast<float>(h)); });
    // Going to 300 x 400 first makes the return to 270 x 480 a real change, and leaves the window
    // at the size later tests expect. The handler overwrites its value on each call, so the last
    // size is the one compared.
    SDL_SetWindowSize(window, 300, 400);
    World::Step(1.f / 60.f);
    SDL_SetWindowSize(window, kWidth, kHeight);
    World::Step(1.f / 60.f);
    // The handler refers to a local variable and the backend outlives this test, so it must be
    // removed before returning.
    backend->SetResizeHandler({});
    ASSERT_TRUE(told.has_value()) << "no resize was reported";
    EXPECT_EQ(*told, Vec2(kWidth, kHeight));
    EXPECT_EQ(Screen::Width(), kWidth);
    EXPECT_EQ(backend->DrawableWidth(), kWidth);
}

TEST_F(SdlBackendTest, RunStepsTheWorldUntilAskedToStop) {
    Application::SetTargetFrameRate(500);
    int frames = 0;
    float longest = 0.f;
    backend->Run([&] {
        longest = std::max(longest, Time::deltaTime());
        // Returns true for frames 1 to 4 and false on the fifth, which ends Run. The matching
        // frameCount shows one world step per callback.
        return ++frames < 5;
    });
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(Time::frameCount(), 5);
    EXPECT_LE(longest, SdlBackend::kMaxGameStep);

    // Closing the window ends the loop too.
    SDL_Event quit{};
    // Queued before Run is called without a callback, so this event alone ends the loop; if it
    // were lost, the test would hang.
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    backend->Run();
    EXPECT_TRUE(backend->QuitRequested());
    // The request outlasts Run, and the backend is shared, so it is cleared for whatever runs
    // next.
    backend->ClearQuitRequest();
    EXPECT_FALSE(backend->QuitRequested());
}

// Times from 0 to kMaxGameStep pass unchanged, longer ones are held at that limit and negative
// ones become 0. The 0.25 case also requires the limit to be at least a quarter of a second.
TEST(SdlBackendStep, ASlowFrameKeepsTheClockTrueAndAStallIsCut) {
    const struct {
        float real, game;
    } cases[] = {
        {1.f / 60.f, 1.f / 60.f},
        // A machine drawing 4 frames a second plays at the right speed, not in slow motion.
        {0.25f, 0.25f},
        {SdlBackend::kMaxGameStep, SdlBackend::kMaxGameStep},
        {3.f, SdlBackend::kMaxGameStep},
        {-1.f, 0.f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(SdlBackend::GameStep(c.real), c.game) << c.real;
}

TEST_F(SdlBackendTest, AScreenshotThatCannotBeWrittenSaysWhere) {
    MakeCamera();
    EXPECT_FALSE(backend->RenderScreenshot("/nonexistent-folder/shot.png"));
    EXPECT_NE(backend->LastError().find("/nonexistent-folder/shot.png"), std::string::npos) << backend->LastError();
}

// These start SDL on drivers of their own, so the shared session steps aside while they run.
class SdlBackendDrivers : public ::testing::Test {
protected:
    void SetUp() override {
        // Get starts the session if needed, so a machine without a GL context skips here, before
        // anything is shut down.
        if (!SdlSession::Get().skipReason.empty()) GTEST_SKIP() << SdlSession::Get().skipReason;
        SdlSession::Suspend();
        World::Reset();
    }
    void TearDown() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        World::Reset();
        // The test's own backend was a local and is gone by now, so no device of its making may
        // stay installed.
        AudioDevice::Install(nullptr);
    }
    static SdlOptions Offscreen() {
        SdlOptions o;
        o.width = 64;
        o.height = 64;
        o.offscreen = true;
        return o;
    }
};

TEST_F(SdlBackendDrivers, WithoutADisplayInitFailsAndPointsAtHeadlessAndScreenshots) {
    // Restored afterwards, so a run under a real display keeps it.
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Copied because setenv may invalidate the text getenv returned. The old pointers are later
    // only compared with null, to tell an unset variable from an empty one.
    const std::string savedDisplay = display != nullptr ? display : "";
    const std::string savedWayland = wayland != nullptr ? wayland : "";
    setenv("DISPLAY", ":31999", 1);
    setenv("WAYLAND_DISPLAY", "no-such-wayland-display", 1);
    // A driver that does not exist, and no driver asked for (where SDL would fall back on an
    // invisible one and show the player nothing).
    for (const char* driver : {"no-such-display", static_cast<const char*>(nullptr)}) {
        if (driver != nullptr)
            setenv("SDL_VIDEODRIVER", driver, 1);
        else
            unsetenv("SDL_VIDEODRIVER");
        // A new backend for each driver, so the second case cannot pass on the error text of the
        // first.
        SdlBackend backend;
        EXPECT_FALSE(backend.Init(SdlOptions{})) << (driver ? driver : "no driver asked for");
        EXPECT_FALSE(backend.Initialized());
        const std::string& error = backend.LastError();
        EXPECT_NE(error.find("no display"), std::string::npos) << error;
        EXPECT_NE(error.find("--headless"), std::string::npos) << error;
        EXPECT_NE(error.find("--screenshot"), std::string::npos) << error;
        EXPECT_TRUE(backend.RenderToPixels().Empty());
    }
    if (display != nullptr) setenv("DISPLAY", savedDisplay.c_str(), 1); else unsetenv("DISPLAY");
    if (wayland != nullptr) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1); else unsetenv("WAYLAND_DISPLAY");
}

// Silent, but sounds still take their time, so the game's pacing does not change.
TEST_F(SdlBackendDrivers, WithoutASoundDeviceTheGameRunsSilentAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "no-such-sound-card", 1);
    // Must exist before Init, or a warning logged during start-up would be missed.
    LogCapture log;
    SdlBackend backend;
    ASSERT_TRUE(backend.Init(Offscreen())) << backend.LastError();
    EXPECT_FALSE(backend.AudioAvailable());
    auto* source = GameObject::Create("Source")->AddComponent<AudioSource>();
    source->clip = AudioClip::Silent("pop", 0.5f);
    source->Play();
    // Played twice so that a warning given on each play would be counted twice.
    source->Play();
    // 0.1 s into a 0.5 s clip the source is busy; Advance brings the total to 0.6 s, past the end.
    // The test never waits, so world time has to end the sound.
    World::Step(0.1f);
    EXPECT_TRUE(source->IsPlaying());
    World::Advance(0.5f, 0.1f);
    EXPECT_FALSE(source->IsPlaying());
    int warnings = 0;
    for (const std::string& line : log.Texts(LogLevel::Warning)) warnings += line.find("no sound device") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "expected one warning about the missing sound device";
    // Clears the source while the device it played on still exists.
    World::Reset();
    backend.Shutdown();
    EXPECT_EQ(AudioDevice::Current(), nullptr);
}

// The shaders are written once for desktop GL 3.3 and GLES 3.0; on a GLES context the same
// scene must come out the same.
TEST_F(SdlBackendDrivers, OnAGlesContextTheSameSceneDraws) {
    // Each call runs a whole backend life, so the two contexts never overlap. The pixels are
    // returned by value and are read after Shutdown.
    auto draw = [](bool gles) {
        SdlBackend backend;
        SdlOptions options = Offscreen();
        options.preferGles = gles;
        options.noAudio = true;
        LogCapture log;
        EXPECT_TRUE(backend.Init(options)) << backend.LastError();
        bool es = false;
        // Without this check, two contexts of the same kind would compare equal and prove nothing.
        for (const std::string& line : log.Texts(LogLevel::Debug)) es = es || line.find("OpenGL ES") != std::string::npos;
        EXPECT_EQ(es, gles) << "the context asked for was not the one made";
        World::Reset();
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->tag = Camera::kMainCameraTag;
        cameraObject->transform().localPosition = {0.f, 0.f, -10.f};
        // Shows 4 units over 64 pixels, 16 pixels a unit, so the box at the origin covers the
        // centre pixel (32, 32) compared below.
        cameraObject->AddComponent<Camera>()->orthographicSize = 2.f;
        auto* box = GameObject::Create("Box")->AddComponent<MeshRenderer>();
        box->mesh = MeshShapes::Box(Vec3(2.f));
        box->material = std::make_shared<Material>();
        box->material->color = {0.9f, 0.4f, 0.1f, 1.f};
        SdlPixels pixels = backend.RenderToPixels();
        World::Reset();
        backend.Shutdown();
        return pixels;
    };
    const SdlPixels gl = draw(false);
    const SdlPixels es = draw(true);
    ASSERT_FALSE(gl.Empty());
    ASSERT_FALSE(es.Empty());
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(es.Channel(32, 32, channel), gl.Channel(32, 32, channel), 2) << "channel " << channel;
    // Two black pictures would also match; a strong red proves the orange box was drawn.
    EXPECT_GT(es.Channel(32, 32, 0), 150);
}

}  // namespace
