#include "app/App.h"

#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <future>
#include <memory>

#include "LevelValidation.h"
#include "app/AppPaths.h"
#include "app/Autoplay.h"
#include "app/Backend.h"
#include "app/FlatDemo.h"
#include "app/LevelFolder.h"
#include "app/Palette.h"
#include "app/Scene.h"
#include "app/SoundBank.h"
#include "app/TrayTemplate.h"
#include "platform/Analytics.h"
#include "platform/LocalAnalytics.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/StartupMarks.h"
#include "platform/World.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "cakedock: %s\n", message.c_str());
    return 2;
}

// A run that plays by itself (autoplay, a screenshot, the flat demo) is no player's game: it keeps
// its settings in memory and leaves the stored progress alone, unless --data-dir names a folder.
bool IsScriptedRun(const AppOptions& options) {
    return options.autoplay || options.screenshotFile.has_value() || options.flatDemo;
}

void OpenSettings(const AppOptions& options, const Backend& backend) {
    if (!options.dataDir && IsScriptedRun(options)) {
        Log::Debug("a scripted run keeps its settings in memory; --data-dir DIR stores them");
        return;
    }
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

std::optional<std::vector<LevelFileText>> LoadLevels(const AppOptions& options, std::string& error, bool check) {
    const std::filesystem::path folder = options.levelsDir ? std::filesystem::path(*options.levelsDir) : DefaultLevelsDir();
    // Unchecked, the texts are left to the catalogue, which reads each file when it needs it.
    LevelFolderResult read = ReadLevelFolder(folder, check ? LevelFolderReading::Texts : LevelFolderReading::NamesOnly);
    if (!read.ok()) {
        error = read.error;
        return std::nullopt;
    }
    if (!check) return std::move(read.files);
    for (LevelFileText& file : read.files) {
        // Read once: the catalogue takes the record rather than the text.
        auto level = std::make_shared<LevelData>();
        const std::vector<std::string> problems =
            CheckLevelText(file.fileName, file.text, TrayTemplate::kSlotCount, Palette::Count(), *level);
        if (problems.empty()) {
            file.read = std::move(level);
            file.checkedColours = Palette::Count();
            continue;
        }
        // The first problem says where to look; the levelcheck tool lists them all.
        error = "cannot play the level files in \"" + folder.string() + "\": " + problems.front();
        if (problems.size() > 1) error += " (and " + std::to_string(problems.size() - 1) + " more; see levelcheck)";
        return std::nullopt;
    }
    return std::move(read.files);
}

namespace {

struct ReadLevels {
    std::optional<std::vector<LevelFileText>> files;
    std::string error;
};

// The page reads a level's text when it is first played (or in a quiet moment once the level
// shows): its start-up reads only the level it shows. Elsewhere every level is read and checked
// before the game starts, and a file that cannot be played stops it with its message.
#ifdef __EMSCRIPTEN__
constexpr bool kLevelsOnDemand = true;
#else
constexpr bool kLevelsOnDemand = false;
#endif

// The level files read (and checked, unless they are read on demand), and the level asked for by
// --level among them.
ReadLevels ReadAndCheckLevels(const AppOptions& options) {
    ReadLevels read;
    read.files = LoadLevels(options, read.error, !kLevelsOnDemand);
    if (!read.files) return read;
    const int levelCount = static_cast<int>(read.files->size());
    if (options.level && *options.level >= levelCount) {
        read.error = "--level " + std::to_string(*options.level) + ": there are " + std::to_string(levelCount) +
                     " levels, 0 to " + std::to_string(levelCount - 1);
        read.files.reset();
    }
    return read;
}

// Runs `job` on a thread of its own where one can be had, else when its result is asked for.
template <class Job>
auto Beside(Job job) {
#ifdef __EMSCRIPTEN__
    // The web page has one thread.
    return std::async(std::launch::deferred, std::move(job));
#else
    return std::async(std::launch::async | std::launch::deferred, std::move(job));
#endif
}

}  // namespace

int RunApp(const AppOptions& options) {
    Log::SetVerbose(options.verbose);
    MarkStartup("cakedock:main");

    // Start-up work that needs no window runs while the backend opens, on a second core where
    // there is one: the pictures always (and a window's sounds), and the level files when nothing
    // shows on screen (a window opens only once the levels are known to be playable). Waited for
    // on every way out.
    const bool opensWindow = !options.screenshotFile && !options.headless;
#ifndef __EMSCRIPTEN__
    // The sound mixer's libraries load beside the level files' reading and the window's opening.
    std::future<void> libraries;
    if (opensWindow) libraries = Beside(PreloadWindowLibraries);
#endif
    std::future<ReadLevels> levelsRead;
    ReadLevels levels;
    if (opensWindow) {
        levels = ReadAndCheckLevels(options);
        MarkStartup("cakedock:levels-read");
        if (!levels.files) return Fail(levels.error);
    } else {
        levelsRead = Beside([&options] { return ReadAndCheckLevels(options); });
    }
    std::future<void> pictures;
#ifdef __EMSCRIPTEN__
    // The page synthesises its sounds in a quiet frame once the level shows (see below).
    const bool soundsBeside = false;
#else
    // A window is heard (a device that cannot open leaves the clips unused): its sounds are
    // synthesised with the pictures, not in the scene's building after the window opens.
    const bool soundsBeside = opensWindow;
#endif
    if (!options.flatDemo)
        pictures = Beside([soundsBeside] {
            PaintScenePictures();
            if (soundsBeside) SoundBank::All();
        });

    std::unique_ptr<Backend> backend = options.screenshotFile ? MakeScreenshotBackend()
                                       : options.headless     ? MakeHeadlessBackend()
                                                              : MakeWindowBackend();
    std::string error;
    const bool opened = backend && backend->Open(options, error);
    MarkStartup("cakedock:backend-open");
    if (levelsRead.valid()) levels = levelsRead.get();
    if (!levels.files) return Fail(levels.error);
    if (!backend) return Fail("this build has no window backend (SDL2 was not found when it was built); run with --headless");
    if (!opened) return Fail(error);

    OpenSettings(options, *backend);
    InstallAnalytics(options);

    SceneOptions sceneOptions;
    sceneOptions.levels = std::move(*levels.files);
    sceneOptions.levelsOnDemand = kLevelsOnDemand;
    sceneOptions.levelIndex = options.level.value_or(-1);
    sceneOptions.showFps = options.fps;
    sceneOptions.mute = options.mute;
#ifdef __EMSCRIPTEN__
    // The page synthesises its sounds in a quiet frame once the level shows, or at the first touch
    // (WebRunner): a shorter start-up.
    sceneOptions.synthesiseSoundsLater = true;
#endif
    if (pictures.valid()) {
        pictures.get();
#if defined(__GLIBC__)
        // The painter's working buffers are free now, on a heap of the painting thread's own that
        // keeps them otherwise; handed back before the first frame takes its memory.
        malloc_trim(0);
#endif
    }
    MarkStartup("cakedock:pictures-painted");
    Scene scene = options.flatDemo ? FlatDemo::BuildFlatDemoScene() : BuildScene(sceneOptions);
    MarkStartup("cakedock:scene-built");
    const Ref<Autoplay> autoplay = options.autoplay ? StartAutoplay(scene, options.count, options.hints) : Ref<Autoplay>();
    int status = backend->Run(scene, options);
    MarkStartup("cakedock:run-ended");
    if (autoplay && status == 0) {
        status = autoplay->ExitStatus();
        if (!autoplay->Finished())
            std::fprintf(stderr, "cakedock: --autoplay stopped after %d of %d levels\n", autoplay->LevelsPlayed(),
                         autoplay->LevelsWanted().value_or(0));
    }
    // The scene dies here, while the services its objects talk to on the way out still exist.
    World::Reset();
    Settings::Close();
    MarkStartup("cakedock:scene-gone");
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
