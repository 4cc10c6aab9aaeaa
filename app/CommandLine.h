#pragma once
// The command line of cakedock: what the player or a script asked for, checked before anything
// starts. ParseCommandLine never prints and never exits; main() turns a ParseResult into output and
// an exit status (0 for --help and --version, 2 for a bad command line).
#include <optional>
#include <string>
#include <vector>

// What --screenshot-script plays before the picture: a tap on a tray that matches, shot while
// its cakes burst; or a forced win, shot once the end screen has opened and its unlock widget filled.
// Or the hint button pressed once the level is quiet, shot once the hint shows.
enum class ScreenshotScript { None, Burst, Win, Hint };

struct AppOptions {
    // --level N: start there instead of resuming from the stored progress.
    std::optional<int> level;
    std::optional<std::string> levelsDir;
    std::optional<std::string> dataDir;
    // --size WxH: the window's size in pixels, portrait by default.
    int windowWidth = 540;
    int windowHeight = 960;
    bool headless = false;
    // --seconds S: stop after S seconds of game time. Without it a headless run (which has no way to
    // be told to quit) stops after kDefaultHeadlessSeconds, and a window runs until it is closed.
    std::optional<float> seconds;
    bool autoplay = false;
    // --count K with --autoplay: play K levels; without it, up to the catalogue's last level.
    std::optional<int> count;
    // --hints with --autoplay: before every move autoplay presses the hint button and plays what it
    // lights, instead of following a line of its own.
    bool hints = false;
    std::optional<std::string> screenshotFile;
    // --at S with --screenshot: seconds of game time after start-up.
    std::optional<float> screenshotAt;
    // --screenshot-script NAME: a moment that takes play to reach, which --at cannot name.
    ScreenshotScript screenshotScript = ScreenshotScript::None;
    bool flatDemo = false;
    std::optional<std::string> analyticsLog;
    bool mute = false;
    bool fps = false;
    // --until-shown: in a window, quit once the first frame that shows the level is presented
    // (start-up is timed by it).
    bool untilShown = false;
    bool verbose = false;
    // --pixel-ratio R: the screen's pixels per CSS pixel, as a phone's page reports it (the HUD
    // sizes what a finger presses by it); without it, what the window measures (1 off screen).
    std::optional<float> pixelRatio;

    static constexpr float kDefaultHeadlessSeconds = 30.f;
    // The longest --seconds or --at: a million seconds (more than eleven days of game time), so
    // that a count of 1/60 s frames always fits an int and the clock still tells frames apart.
    static constexpr float kMaxSeconds = 1e6f;
    // A window or an offscreen picture larger than this is a typo, not a wish.
    static constexpr int kMaxWindowSide = 16384;
    static constexpr int kMinWindowSide = 64;
    // The least a player may resize the window to: the HUD keeps its touch targets and its text
    // sizes on any window this large or larger.
    static constexpr int kLeastResizedSide = 420;
    static constexpr float kMaxPixelRatio = 8.f;
};

struct ParseResult {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    AppOptions options;
    // For Error: one line saying what is wrong, without the program name.
    std::string error;
};

// args: the arguments after the program name. Every option may also be written --name=value.
// A repeated option is an error, so that a script that says two things gets told.
ParseResult ParseCommandLine(const std::vector<std::string>& args);
ParseResult ParseCommandLine(int argc, const char* const* argv);

// The text --help prints: every option, one line each.
std::string HelpText();
std::string VersionText();
