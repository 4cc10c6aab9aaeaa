#pragma once
// One SDL backend for a whole test program, on SDL's offscreen video driver and dummy sound
// driver, so drawing tests need no display and no sound card. Opening a GL context is slow, so the
// backend is made once and kept to the end of the program; every test gets a clean World at
// 270 x 480 pixels. When this machine cannot make a GL context off screen, every test that needs
// one is skipped and says why.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/MeshShapes.h"
#include "platform/Screen.h"
#include "platform/World.h"
#include "platform/sdl/Pixels.h"
#include "platform/gl/Renderer.h"
#include "platform/sdl/SdlBackend.h"

struct SdlSession {
    SdlBackend backend;
    std::string skipReason;

    // The running session; started on first use, and again after a test shut it down to try
    // the backend on other drivers.
    static SdlSession& Get() {
        // Kept alive to the end: SDL and GL go away with the process.
        static SdlSession* session = new SdlSession;
        if (!session->backend.Initialized() && session->skipReason.empty()) session->Start();
        return *session;
    }
    // Stops the session, so that a test may start SDL its own way (Get starts it again).
    static void Suspend() {
        SdlSession& s = Get();
        if (s.backend.Initialized()) s.backend.Shutdown();
    }

private:
    void Start() {
        // Must be set before SDL starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SdlOptions options;
        options.width = 270;
        options.height = 480;
        options.offscreen = true;
        options.vsync = false;
        if (!backend.Init(options))
            skipReason = "the offscreen video driver cannot give a GL context here: " + backend.LastError();
    }
};

class SdlTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;

    void SetUp() override {
        SdlSession& s = SdlSession::Get();
        if (!s.skipReason.empty()) GTEST_SKIP() << s.skipReason;
        backend = &s.backend;
        World::Reset();
        Input::Reset();
        Application::Reset();
        Screen::Reset();
        Screen::SetSize(kWidth, kHeight);
        backend->Reinstall();
        backend->renderer()->lighting = Lighting{};
    }
    void TearDown() override { World::Reset(); }

    // A camera tagged MainCamera at z = -10 looking along +z, 10 units tall.
    static Camera* MakeCamera(Color background = {0.1f, 0.15f, 0.3f, 1.f}) {
        GameObject* object = GameObject::Create("Main Camera");
        object->tag = Camera::kMainCameraTag;
        object->transform().localPosition = {0.f, 0.f, -10.f};
        auto* camera = object->AddComponent<Camera>();
        camera->orthographicSize = 5.f;
        camera->backgroundColor = background;
        return camera;
    }

    static MeshRenderer* MakeBox(Vec3 position, Vec3 size, Color color, std::shared_ptr<const Mesh> mesh = {}) {
        GameObject* object = GameObject::Create("Box");
        object->transform().localPosition = position;
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->mesh = mesh ? mesh : MeshShapes::Box(size);
        renderer->material = std::make_shared<Material>();
        renderer->material->color = color;
        return renderer;
    }

    SdlPixels Render() { return backend->RenderToPixels(); }

    // The pixel under a world point as the main camera sees it: (r, g, b) in 0..1.
    static Vec3 PixelAt(const SdlPixels& p, Vec2 screen) {
        const int x = static_cast<int>(screen.x);
        const int y = p.height - 1 - static_cast<int>(screen.y);
        return Vec3(p.Channel(x, y, 0), p.Channel(x, y, 1), p.Channel(x, y, 2)) / 255.f;
    }
    static Vec3 PixelAtWorld(const SdlPixels& p, Vec3 world) {
        const Vec3 s = Camera::Main()->WorldToScreenPoint(world);
        return PixelAt(p, {s.x, s.y});
    }

    SdlBackend* backend = nullptr;
};
