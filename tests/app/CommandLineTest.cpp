/*
 * Feeds argument lists straight to the command line parser and checks the ParseResult that comes
 * back, without starting the game. Each result carries an action (Run, Help, Version or Error),
 * the options and an error text, and the tests take these in turn: defaults, accepted arguments,
 * precedence of help, rejected arguments and the help text. The accepted and rejected arguments
 * sit in tables walked by one loop each, so a new case is usually one more row. The tests share no
 * state and can run in any order.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Action = ParseResult::Action;

// Takes the vector by value so a test can write a braced list in the call. The list starts at the
// first real argument: there is no program name in front, and an empty list means nothing was
// typed.
ParseResult Parse(std::vector<std::string> args) { return ParseCommandLine(args); }

TEST(CommandLine, NoArgumentsRunsTheWindowedGameFromTheStoredProgress) {
    const ParseResult r = Parse({});
    // ASSERT stops here on another action, as the defaults below are only of interest for a run.
    ASSERT_EQ(r.action, Action::Run);
    EXPECT_FALSE(r.options.level);
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.windowWidth, 540);
    EXPECT_EQ(r.options.windowHeight, 960);
}

TEST(CommandLine, GoodArgumentsSetTheirOptions) {
    const struct {
        std::vector<std::string> args;
        // Gets the whole options, so one row can check several fields, as the size row does for
        // width and height. The == on floats is exact here: 2.5 and 2.625 have exact binary forms,
        // so parsing loses nothing.
        std::function<bool(const AppOptions&)> check;
        const char* what;
    } cases[] = {
        {{"--level", "0"}, [](const AppOptions& o) { return o.level == 0; }, "level 0"},
        {{"--level=12"}, [](const AppOptions& o) { return o.level == 12; }, "level written with ="},
        {{"--levels", "some/dir"}, [](const AppOptions& o) { return o.levelsDir == "some/dir"; }, "levels folder"},
        {{"--data-dir", "/tmp/x"}, [](const AppOptions& o) { return o.dataDir == "/tmp/x"; }, "data folder"},
        {{"--size", "720x1280"}, [](const AppOptions& o) { return o.windowWidth == 720 && o.windowHeight == 1280; }, "size"},
        {{"--pixel-ratio", "2.625"}, [](const AppOptions& o) { return o.pixelRatio == 2.625f; }, "pixel ratio"},
        {{"--headless", "--seconds", "2.5"},
         [](const AppOptions& o) { return o.headless && o.seconds == 2.5f; }, "headless for a while"},
        {{"--autoplay", "--count", "3"}, [](const AppOptions& o) { return o.autoplay && o.count == 3; }, "autoplay count"},
        {{"--autoplay", "--hints"}, [](const AppOptions& o) { return o.autoplay && o.hints; }, "autoplay by the hints"},
        {{"--screenshot", "a.png", "--screenshot-script", "hint"},
         [](const AppOptions& o) { return o.screenshotScript == ScreenshotScript::Hint; }, "screenshot of a hint"},
        {{"--screenshot", "a.png", "--at", "0"},
         [](const AppOptions& o) { return o.screenshotFile == "a.png" && o.screenshotAt == 0.f; }, "screenshot at 0"},
        {{"--screenshot", "a.png"},
         [](const AppOptions& o) { return !o.screenshotAt && o.screenshotScript == ScreenshotScript::None; },
         "screenshot once the level is built"},
        {{"--screenshot", "a.png", "--screenshot-script", "burst"},
         [](const AppOptions& o) { return o.screenshotScript == ScreenshotScript::Burst; }, "screenshot of a burst"},
        {{"--screenshot=a.png", "--screenshot-script=win"},
         [](const AppOptions& o) { return o.screenshotScript == ScreenshotScript::Win; }, "screenshot of the end screen"},
        {{"--flat-demo"}, [](const AppOptions& o) { return o.flatDemo; }, "flat demo"},
        {{"--analytics-log", "events.jsonl"}, [](const AppOptions& o) { return o.analyticsLog == "events.jsonl"; }, "analytics"},
        {{"--mute", "--fps", "--verbose"}, [](const AppOptions& o) { return o.mute && o.fps && o.verbose; }, "flags"},
    };
    // EXPECT rather than ASSERT in the loop lets the remaining rows run after a failure; the row's
    // text in the message tells which one failed.
    for (const auto& c : cases) {
        const ParseResult r = Parse(c.args);
        EXPECT_EQ(r.action, Action::Run) << c.what << ": " << r.error;
        EXPECT_TRUE(c.check(r.options)) << c.what;
    }
}

TEST(CommandLine, HelpAndVersionWinOverOtherGoodOptions) {
    EXPECT_EQ(Parse({"--headless", "--help"}).action, Action::Help);
    EXPECT_EQ(Parse({"--version"}).action, Action::Version);
    // A bad argument is still reported, so a script learns of its typo.
    EXPECT_EQ(Parse({"--help", "--levle", "3"}).action, Action::Error);
}

// Rows that test a value also pass the option it depends on, so just one thing is wrong: --count 0
// comes with --autoplay, or the missing partner could be reported instead. The numbers probe
// different limits: 99999999999 overflows a 32-bit int, 1e39 overflows a float, 1e30 fits a float
// but exceeds 1000000, and nan compares false with both bounds, so a plain "below or above" test
// would let it through.
TEST(CommandLine, BadArgumentsGiveOneMessageNamingTheProblem) {
    const struct {
        std::vector<std::string> args;
        // A part of the message, not all of it. One row for an option often pins the full wording,
        // and its other rows just the start, such as "--level takes".
        const char* mustMention;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"levels"}, "unexpected argument 'levels'"},
        {{"--level"}, "--level needs a value"},
        {{"--level", "--headless"}, "--level needs a value"},
        {{"--level", "-1"}, "--level takes a level index, 0 or more, not '-1'"},
        {{"--level", "three"}, "--level takes"},
        {{"--level", "3x"}, "--level takes"},
        {{"--level", "99999999999"}, "--level takes"},
        {{"--level", "1", "--level", "2"}, "--level is given twice"},
        {{"--size", "540"}, "--size takes WIDTHxHEIGHT"},
        {{"--size", "0x960"}, "--size takes"},
        {{"--size", "540x-960"}, "--size takes"},
        {{"--size", "20000x960"}, "--size takes"},
        {{"--pixel-ratio", "0"}, "--pixel-ratio takes a number from 0.5 to 8, such as 3, not '0'"},
        {{"--pixel-ratio", "nan"}, "--pixel-ratio takes"},
        {{"--pixel-ratio", "9"}, "--pixel-ratio takes"},
        {{"--seconds", "0"}, "--seconds takes a number of seconds above 0 and up to 1000000, not '0'"},
        {{"--seconds", "nan"}, "--seconds takes"},
        {{"--seconds", "1e39"}, "--seconds takes a number of seconds above 0 and up to 1000000, not '1e39'"},
        {{"--seconds", "1000001"}, "up to 1000000"},
        {{"--seconds", "inf"}, "up to 1000000"},
        {{"--at", "-1", "--screenshot", "a.png"}, "--at takes a number of seconds from 0 up to 1000000, not '-1'"},
        {{"--at", "1e30", "--screenshot", "a.png"}, "--at takes a number of seconds from 0 up to 1000000"},
        {{"--count", "0", "--autoplay"}, "--count takes a number of levels, 1 or more"},
        {{"--count", "2"}, "--count needs --autoplay"},
        {{"--at", "3"}, "--at needs --screenshot"},
        {{"--screenshot", "a.png", "--headless"}, "drop --headless"},
        {{"--screenshot", "a.png", "--screenshot-script", "lose"}, "--screenshot-script takes burst, win or hint, not 'lose'"},
        {{"--hints"}, "--hints needs --autoplay"},
        {{"--screenshot-script", "burst"}, "--screenshot-script needs --screenshot"},
        {{"--screenshot", "a.png", "--screenshot-script", "win", "--at", "2"}, "drop --at"},
        {{"--screenshot", "a.png", "--screenshot-script", "burst", "--flat-demo"}, "cannot run with --flat-demo"},
        {{"--autoplay", "--flat-demo"}, "cannot run with --flat-demo"},
        {{"--mute=yes"}, "--mute takes no value"},
        {{"--levels", ""}, "--levels takes a non-empty path"},
    };
    for (const auto& c : cases) {
        const ParseResult r = Parse(c.args);
        EXPECT_EQ(r.action, Action::Error) << c.mustMention;
        // find gives npos when the text is absent, so this line demands a match and the next
        // demands that no line break occurs.
        EXPECT_NE(r.error.find(c.mustMention), std::string::npos) << "got: " << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line: " << r.error;
    }
}

TEST(CommandLine, HelpListsEveryOption) {
    const std::string help = HelpText();
    // Kept by hand: an option added to the parser is not checked until it is listed here. The
    // placeholder is part of the search text, so "--level N" cannot be satisfied by "--levels
    // DIR", nor "--screenshot FILE" by "--screenshot-script NAME".
    for (const char* option : {"--level N", "--levels DIR", "--data-dir DIR", "--size WxH", "--headless", "--seconds S",
                               "--autoplay", "--count K", "--hints", "--screenshot FILE", "--at S",
                               "--screenshot-script NAME", "--flat-demo",
                               "--analytics-log FILE", "--mute", "--fps", "--pixel-ratio R", "--verbose", "--help", "--version"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace
