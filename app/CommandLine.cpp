/*
 * Turns the program's arguments into an AppOptions or one error sentence, and writes the help and
 * version texts. One table of options drives parsing and help: each entry names an option and its
 * value, explains it, and holds a function that checks the value and stores it. Parsing walks the
 * arguments from left to right, looks each one up, fetches its value and calls that function,
 * stopping at the first error. Rules that involve several options wait until the whole line is
 * read, so typing order does not matter to them. An empty error text means success throughout.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string_view>

namespace {

// One row of the option table. The views point at string literals, so a row owns no text and stays
// valid for the whole run.
struct OptionInfo {
    std::string_view name;
    // Empty: a flag without value.
    std::string_view valueName;
    std::string_view help;
    // Returns an error text, or empty when the value is good.
    std::function<std::string(AppOptions&, const std::string& value)> apply;
};

// Puts the text between quotes so that an empty or space-led value still shows in an error, as ''
// or ' 3'. Quotes inside the text are not escaped.
std::string Quote(std::string_view text) {
    std::string out = "'";
    out += text;
    out += "'";
    return out;
}

// Whole decimal integers only: "3", "+3", " 3", "3x" and "0x10" are refused.
std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars takes a minus sign, so "-3" parses here and it is the caller's range check that
    // turns it down.
    if (begin == end || *begin == '+') return std::nullopt;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // The first test catches text without digits and numbers too large for an int. The second
    // catches leftovers: "3x" stops at the x, and "0x10" reads as 0 and stops there too.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// A number of seconds as written; read as a double, so that a value beyond any float is still a
// number (too large) rather than no number at all.
std::optional<double> ParseSeconds(const std::string& text) {
    // strtod would skip a leading space and take a plus sign, so both are turned away before it
    // runs.
    if (text.empty() || text.front() == ' ' || text.front() == '+') return std::nullopt;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // be mistaken for one of this call.
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text must be used up, or "5s" would count as 5. Infinity passes, whether typed as
    // "inf" or overflowed from "1e999", and falls to the callers' upper bounds.
    if (end != text.c_str() + text.size() || std::isnan(value)) return std::nullopt;
    // "1e-400" ends here as 0, which --at accepts and --seconds refuses. An overflow also sets
    // ERANGE but is infinite, so it goes on to the return below.
    if (errno == ERANGE && std::isfinite(value)) return 0.0;  // too small to tell from 0
    return value;
}

// Stores the number only when it parses and is at least `least`; otherwise the field keeps its
// state. `what` completes the sentence: "--count 0" gives "--count takes a number of levels, 1 or
// more, not '0'".
std::string SetIntAtLeast(std::optional<int>& field, std::string_view option, const std::string& value, int least,
                          std::string_view what) {
    const auto parsed = ParseInt(value);
    if (!parsed || *parsed < least) {
        std::string error = std::string(option) + " takes " + std::string(what) + ", not " + Quote(value);
        return error;
    }
    field = *parsed;
    return {};
}

std::string SetSeconds(std::optional<float>& field, std::string_view option, const std::string& value,
                       bool zeroAllowed) {
    // The range is checked on the double, before the narrowing to float, so the limit is compared
    // with the number as read.
    const auto parsed = ParseSeconds(value);
    if (!parsed || *parsed < 0.0 || (!zeroAllowed && *parsed == 0.0) ||
        *parsed > static_cast<double>(AppOptions::kMaxSeconds)) {
        return std::string(option) + " takes " +
               (zeroAllowed ? "a number of seconds from 0" : "a number of seconds above 0 and") + " up to " +
               std::to_string(static_cast<long>(AppOptions::kMaxSeconds)) + ", not " + Quote(value);
    }
    field = static_cast<float>(*parsed);
    return {};
}

// Checks only that there is some text, as in "--levels=" with nothing after the sign; whether the
// path exists is not looked at here.
std::string SetText(std::optional<std::string>& field, std::string_view option, const std::string& value) {
    if (value.empty()) return std::string(option) + " takes a non-empty path";
    field = value;
    return {};
}

std::string SetSize(AppOptions& o, const std::string& value) {
    const std::string bad = "--size takes WIDTHxHEIGHT in pixels, each " + std::to_string(AppOptions::kMinWindowSide) +
                            " to " + std::to_string(AppOptions::kMaxWindowSide) + ", such as 540x960, not " +
                            Quote(value);
    // Splits at the first x: "540x960" gives "540" and "960". In "540x960x2" the second part is
    // "960x2", which ParseInt refuses, and "x960" fails on its empty width.
    const auto x = value.find('x');
    if (x == std::string::npos) return bad;
    const auto w = ParseInt(value.substr(0, x));
    const auto h = ParseInt(value.substr(x + 1));
    if (!w || !h) return bad;
    for (int side : {*w, *h})
        if (side < AppOptions::kMinWindowSide || side > AppOptions::kMaxWindowSide) return bad;
    // Both sides are written only after both have passed, so a refused size never leaves a new
    // width beside an old height.
    o.windowWidth = *w;
    o.windowHeight = *h;
    return {};
}

std::string SetPixelRatio(AppOptions& o, const std::string& value) {
    // ParseSeconds serves here as a plain number reader; nothing in it depends on the unit.
    const auto parsed = ParseSeconds(value);
    if (!parsed || !(*parsed >= 0.5) || *parsed > static_cast<double>(AppOptions::kMaxPixelRatio))
        return "--pixel-ratio takes a number from 0.5 to " + std::to_string(static_cast<int>(AppOptions::kMaxPixelRatio)) +
               ", such as 3, not " + Quote(value);
    o.pixelRatio = static_cast<float>(*parsed);
    return {};
}

// The names must match exactly, in lower case. Without this option the script stays None, which
// CheckCombinations takes as not asked for.
std::string SetScreenshotScript(AppOptions& o, const std::string& value) {
    if (value == "burst") {
        o.screenshotScript = ScreenshotScript::Burst;
    } else if (value == "win") {
        o.screenshotScript = ScreenshotScript::Win;
    } else if (value == "hint") {
        o.screenshotScript = ScreenshotScript::Hint;
    } else {
        return "--screenshot-script takes burst, win or hint, not " + Quote(value);
    }
    return {};
}

// Built on the first call and kept for the run, so the pointers Find returns and the name views
// kept while parsing stay valid. The order of the rows is the order of the help text. A new option
// needs a row here, plus a rule in CheckCombinations if it depends on another. The rows for --help
// and --version store nothing: ParseCommandLine recognises them by name.
const std::vector<OptionInfo>& KnownOptions() {
    static const std::vector<OptionInfo> options = {
        {"--level", "N", "start at level index N (from 0) instead of resuming the stored progress",
         [](AppOptions& o, const std::string& v) { return SetIntAtLeast(o.level, "--level", v, 0, "a level index, 0 or more"); }},
        {"--levels", "DIR", "read the level files level_NNN.json from DIR (default: the project's levels/)",
         [](AppOptions& o, const std::string& v) { return SetText(o.levelsDir, "--levels", v); }},
        {"--data-dir", "DIR", "keep the stored settings in DIR (default: the per-user data folder)",
         [](AppOptions& o, const std::string& v) { return SetText(o.dataDir, "--data-dir", v); }},
        {"--size", "WxH", "window size in pixels (default 540x960, portrait)",
         [](AppOptions& o, const std::string& v) { return SetSize(o, v); }},
        {"--headless", "", "no window and no sound: run on the headless backend as fast as possible",
         [](AppOptions& o, const std::string&) {
             o.headless = true;
             return std::string();
         }},
        {"--seconds", "S", "stop after S seconds of game time (default with --headless: 30)",
         [](AppOptions& o, const std::string& v) { return SetSeconds(o.seconds, "--seconds", v, false); }},
        {"--autoplay", "", "the solver plays through the game's own pointer input, one line per level",
         [](AppOptions& o, const std::string&) {
             o.autoplay = true;
             return std::string();
         }},
        {"--count", "K", "with --autoplay: play K levels (default: up to the catalogue's last level)",
         [](AppOptions& o, const std::string& v) { return SetIntAtLeast(o.count, "--count", v, 1, "a number of levels, 1 or more"); }},
        {"--hints", "", "with --autoplay: press the hint button before every move and play what it lights",
         [](AppOptions& o, const std::string&) {
             o.hints = true;
             return std::string();
         }},
        {"--screenshot", "FILE", "render offscreen, write a PNG to FILE and exit",
         [](AppOptions& o, const std::string& v) { return SetText(o.screenshotFile, "--screenshot", v); }},
        {"--at", "S", "with --screenshot: take it S seconds of game time after start-up (default: once the first "
                      "level is built)",
         [](AppOptions& o, const std::string& v) { return SetSeconds(o.screenshotAt, "--at", v, true); }},
        {"--screenshot-script", "NAME", "with --screenshot: play to a moment first: burst (a tray that matches, shot "
                                        "mid-burst), win (a forced win, shot on the end screen) or hint (the hint "
                                        "button pressed, shot once the hint shows)",
         [](AppOptions& o, const std::string& v) { return SetScreenshotScript(o, v); }},
        {"--flat-demo", "", "show the flat board on the canvas and run one scripted exchange",
         [](AppOptions& o, const std::string&) {
             o.flatDemo = true;
             return std::string();
         }},
        {"--analytics-log", "FILE", "append the analytics events to FILE as JSON lines",
         [](AppOptions& o, const std::string& v) { return SetText(o.analyticsLog, "--analytics-log", v); }},
        {"--mute", "", "no sound in this run (the stored sound switch is left as it is)",
         [](AppOptions& o, const std::string&) {
             o.mute = true;
             return std::string();
         }},
        {"--fps", "", "show the frame counter",
         [](AppOptions& o, const std::string&) {
             o.fps = true;
             return std::string();
         }},
        {"--until-shown", "", "in a window: quit once the first frame that shows the level is on screen",
         [](AppOptions& o, const std::string&) {
             o.untilShown = true;
             return std::string();
         }},
        {"--pixel-ratio", "R", "the screen's pixels per CSS pixel, as on a phone (default: as the window measures it, 1 "
                               "off screen)",
         [](AppOptions& o, const std::string& v) { return SetPixelRatio(o, v); }},
        {"--verbose", "", "write the debug log to stderr",
         [](AppOptions& o, const std::string&) {
             o.verbose = true;
             return std::string();
         }},
        {"--help", "", "this text", [](AppOptions&, const std::string&) { return std::string(); }},
        {"--version", "", "the version", [](AppOptions&, const std::string&) { return std::string(); }},
    };
    return options;
}

const OptionInfo* Find(std::string_view name) {
    for (const auto& info : KnownOptions())
        if (info.name == name) return &info;
    return nullptr;
}

// Starts from a fresh result, so the options gathered before the error are dropped with it.
ParseResult Fail(std::string error) {
    ParseResult result;
    result.action = ParseResult::Action::Error;
    result.error = std::move(error);
    return result;
}

// Options that only mean something beside another, and pairs that cannot run together.
std::string CheckCombinations(const AppOptions& o) {
    // The optional fields are tested for being given, not for their value, so "--at 0" still
    // counts as a given --at. The first broken rule is the one reported.
    if (o.count && !o.autoplay) return "--count needs --autoplay";
    if (o.hints && !o.autoplay) return "--hints needs --autoplay";
    if (o.screenshotAt && !o.screenshotFile) return "--at needs --screenshot";
    if (o.screenshotScript != ScreenshotScript::None) {
        if (!o.screenshotFile) return "--screenshot-script needs --screenshot";
        if (o.screenshotAt) return "--screenshot-script picks the moment itself; drop --at";
        if (o.flatDemo) return "--screenshot-script plays the 3D board; it cannot run with --flat-demo";
        if (o.autoplay) return "--screenshot-script plays by itself; it cannot run with --autoplay";
    }
    if (o.screenshotFile && o.headless)
        return "--screenshot draws a picture, which the headless backend cannot; drop --headless";
    if (o.autoplay && o.flatDemo) return "--autoplay plays the 3D board; it cannot run with --flat-demo";
    return {};
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    // Holds the table's names, not the local `name`, whose text is gone after each turn of the
    // loop.
    std::set<std::string_view> seen;
    bool help = false;
    bool version = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string name = arg;
        std::optional<std::string> inlineValue;
        // Only arguments that begin with two dashes are split, and at the first equals sign:
        // "--levels=a=b" gives the value "a=b". rfind with position 0 can match only at the start,
        // so it is a prefix test.
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        const OptionInfo* info = Find(name);
        if (!info) {
            if (arg.rfind("-", 0) == 0) return Fail("unknown option " + Quote(name));
            return Fail("unexpected argument " + Quote(arg));
        }
        if (!seen.insert(info->name).second) return Fail(std::string(info->name) + " is given twice");
        std::string value;
        if (info->valueName.empty()) {
            // Tests for the equals sign rather than for text after it, so "--mute=" is refused as
            // well.
            if (inlineValue) return Fail(std::string(info->name) + " takes no value");
        } else if (inlineValue) {
            value = *inlineValue;
        } else {
            // A following argument with two dashes is taken for the next option, so "--levels
            // --mute" reports a missing value. One dash passes: "--level -3" reaches the range
            // check and gets its clearer message. A path that begins with two dashes can still be
            // given after an equals sign.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
                return Fail(std::string(info->name) + " needs a value: " + std::string(info->name) + " " +
                            std::string(info->valueName));
            // Moves the loop's index past the value, which would otherwise be read as an argument
            // of its own.
            value = args[++i];
        }
        if (info->name == "--help") help = true;
        if (info->name == "--version") version = true;
        if (std::string error = info->apply(result.options, value); !error.empty()) return Fail(std::move(error));
    }
    // Help and version are answered after the loop, so a bad option anywhere on the line still
    // fails, but before the combination rules, so "--help --count 3" shows the help. Help wins
    // when both are given.
    if (help) {
        result.action = ParseResult::Action::Help;
        return result;
    }
    if (version) {
        result.action = ParseResult::Action::Version;
        return result;
    }
    if (std::string error = CheckCombinations(result.options); !error.empty()) return Fail(std::move(error));
    return result;
}

ParseResult ParseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 to leave out the program's name; an argc of 0 gives an empty list.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseCommandLine(args);
}

std::string HelpText() {
    std::string text = "usage: cakedock [options]\n\n";
    std::size_t width = 0;
    // The widest name and value set the column: "--screenshot-script NAME" makes it 24.
    for (const auto& info : KnownOptions()) width = std::max(width, info.name.size() + 1 + info.valueName.size());
    for (const auto& info : KnownOptions()) {
        std::string left = "  " + std::string(info.name);
        if (!info.valueName.empty()) left += " " + std::string(info.valueName);
        // Two of the four extra characters are the indent and two the least gap before the help:
        // with a width of 24, every explanation starts after 28 characters. No row is longer than
        // that, so resize only pads.
        left.resize(width + 4, ' ');
        text += left + std::string(info.help) + "\n";
    }
    text += "\nExit status: 0 when the run ends normally, 1 when --autoplay did not win every level it played,\n"
            "2 for a bad command line or a start-up error.\n";
    return text;
}

std::string VersionText() {
#ifdef CAKEDOCK_VERSION
    // The macro has to expand to something that can be appended to a string, such as a quoted
    // literal; a bare number would not compile.
    return std::string("cakedock ") + CAKEDOCK_VERSION + "\n";
#else
    return "cakedock\n";
#endif
}
