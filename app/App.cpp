#include "app/App.h"

#include <cstdio>
#include <future>
#include <system_error>
#include <memory>

#include "LevelValidation.h"
#include "app/AppPaths.h"
#include "app/Autoplay.h"
#include "app/Backend.h"
#include "app/FlatDemo.h"
#include "app/LevelFolder.h"
#include "app/MuteKey.h"
#include "app/Palette.h"
#include "app/Scene.h"
#include "app/TrayTemplate.h"
#include "platform/Analytics.h"
#include "platform/LocalAnalytics.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/World.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "cakedock: %s\n", message.c_str());
    return 2;
}

void OpenSettings(const AppOptions& options, const Backend& backend) {
    std::optional<std::filesystem::path> folder;
    if (options.dataDir) folder = *options.dataDir;
    if (!folder) folder = backend.DataDir();
    if (!folder) folder = DefaultDataDir();
    if (!folder) {
        Log::Warning("no per-user data folder (neither XDG_DATA_HOME nor HOME is set): progress is kept for this run only");
        return;
    }
    Settings::Open(*folder);
}

void InstallAnalytics(const AppOptions& options) {
    auto analytics = std::make_unique<LocalAnalytics>();
    if (options.analyticsLog) analytics->SetLogFile(*options.analyticsLog);
    Analytics::Install(std::move(analytics));
}

}  // namespace

std::optional<std::vector<LevelFileText>> LoadLevels(const AppOptions& options, std::string& error) {
    const std::filesystem::path folder = options.levelsDir ? std::filesystem::path(*options.levelsDir) : DefaultLevelsDir();
    LevelFolderResult read = ReadLevelFolder(folder);
    if (!read.ok()) {
        error = read.error;
        return std::nullopt;
    }
    for (LevelFileText& file : read.files) {
        // Read once: the catalogue takes the record rather than the text.
        auto level = std::make_shared<LevelData>();
        const std::vector<std::string> problems =
            CheckLevelText(file.fileName, file.text, TrayTemplate::kSlotCount, Palette::Count(), *level);
        if (problems.empty()) {
            file.read = std::move(level);
            continue;
        }
        // The first problem says where to look; the levelcheck tool lists them all.
        error = "cannot play the level files in \"" + folder.string() + "\": " + problems.front();
        if (problems.size() > 1) error += " (and " + std::to_string(problems.size() - 1) + " more; see levelcheck)";
        return std::nullopt;
    }
    return std::move(read.files);
}

int RunApp(const AppOptions& options) {
    Log::SetVerbose(options.verbose);

    std::string error;
    std::optional<std::vector<LevelFileText>> levels = LoadLevels(options, error);
    if (!levels) return Fail(error);
    const int levelCount = static_cast<int>(levels->size());
    if (options.level && *options.level >= levelCount)
        return Fail("--level " + std::to_string(*options.level) + ": there are " + std::to_string(levelCount) +
                    " levels, 0 to " + std::to_string(levelCount - 1));

    // The pictures are painted while the window opens, on a second core where there is one: they
    // need nothing of the window. Waited for on every way out of here.
    std::future<void> pictures;
    if (!options.flatDemo) {
        try {
            pictures = std::async(std::launch::async, PaintScenePictures);
        } catch (const std::system_error&) {
            // No thread to be had: the scene paints them itself.
        }
    }

    std::unique_ptr<Backend> backend = options.screenshotFile ? MakeScreenshotBackend()
                                       : options.headless     ? MakeHeadlessBackend()
                                                              : MakeWindowBackend();
    if (!backend) return Fail("this build has no window backend (SDL2 was not found when it was built); run with --headless");
    if (!backend->Open(options, error)) return Fail(error);

    OpenSettings(options, *backend);
    InstallAnalytics(options);

    SceneOptions sceneOptions;
    sceneOptions.levels = std::move(*levels);
    sceneOptions.levelIndex = options.level.value_or(-1);
    sceneOptions.showFps = options.fps;
    sceneOptions.mute = options.mute;
    if (pictures.valid()) pictures.get();
    Scene scene = options.flatDemo ? FlatDemo::BuildFlatDemoScene() : BuildScene(sceneOptions);
    GameObject::Create("Controls")->AddComponent<MuteKey>()->muted = options.mute;
    const Ref<Autoplay> autoplay = options.autoplay ? StartAutoplay(scene, options.count) : Ref<Autoplay>();
    int status = backend->Run(scene, options);
    if (autoplay && status == 0) {
        status = autoplay->ExitStatus();
        if (!autoplay->Finished())
            std::fprintf(stderr, "cakedock: --autoplay stopped after %d of %d levels\n", autoplay->LevelsPlayed(),
                         autoplay->LevelsWanted().value_or(0));
    }
    // The scene dies here, while the services its objects talk to on the way out still exist.
    World::Reset();
    Settings::Close();
    return status;
}

int RunCakedock(int argc, const char* const* argv) {
    const ParseResult parsed = ParseCommandLine(argc, argv);
    switch (parsed.action) {
        case ParseResult::Action::Help:
            std::fputs(HelpText().c_str(), stdout);
            return 0;
        case ParseResult::Action::Version:
            std::fputs(VersionText().c_str(), stdout);
            return 0;
        case ParseResult::Action::Error:
            return Fail(parsed.error + " (see --help)");
        case ParseResult::Action::Run:
            break;
    }
    return RunApp(parsed.options);
}
