// The headless backend of the app: the platform's headless services and a loop of fixed 1/60 s
// steps with no pacing, for --headless runs, CI and scripted checks.
#include <cmath>

#include "app/Backend.h"
#include "app/Scene.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Screen.h"
#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

constexpr float kStep = 1.f / 60.f;

class HeadlessRunner : public Backend {
public:
    bool Open(const AppOptions& options, std::string&) override {
        HeadlessBackend::Install(options.windowWidth, options.windowHeight);
        if (options.pixelRatio) Screen::SetPixelRatio(*options.pixelRatio);
        return true;
    }

    int Run(Scene& scene, const AppOptions& options) override {
        // Nothing can ask a headless run to stop but the game itself, so it always has an end; an
        // autoplay run ends by itself once its last level is played (every wait of it is capped).
        const float seconds = options.seconds.value_or(AppOptions::kDefaultHeadlessSeconds);
        const auto frames = static_cast<long>(std::ceil(static_cast<double>(seconds) / static_cast<double>(kStep) - 1e-6));
        const bool untilQuit = options.autoplay && !options.seconds;
        for (long i = 0; untilQuit || i < frames; ++i) {
            World::Step(kStep);
            if (i == 0 && ReportStartupErrors(scene)) return 2;
            if (Application::QuitRequested() || Input::GetKeyUp(Key::Escape)) break;
        }
        return 0;
    }
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessRunner>(); }
