// bench_report: turns the JSON output of the measuring programs into the figures we track, as
// ratios and counts: prints them as a table against their targets, and writes them as one JSON
// object (and the same table as Markdown, for the README).
//
//   bench_report RESULTS_DIR OUT_JSON OUT_MARKDOWN
//
// RESULTS_DIR holds one Google Benchmark JSON file per program (bench_tween_step.json, ...). With
// repetitions a benchmark's median is used, otherwise the mean of its runs. A figure whose inputs
// are missing, or whose benchmark skipped with an error, is null, and the reason is printed and
// kept in the object's "null_reasons".
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A value or the reason there is none.
struct Figure {
    // Exactly one side carries meaning: a set value comes with an empty reason, and an empty value
    // comes with the text that ends up in "null_reasons". The helpers below test `value` before
    // they dereference it, and new ones must do the same.
    std::optional<double> value;
    std::string reason;
};

// Builds the valueless side of a Figure. The reason should name the program or benchmark
// concerned, because it is passed unchanged through Ratio, Max, Difference and Scale and printed
// far from where it arose.
Figure Missing(std::string reason) {
    return {std::nullopt, std::move(reason)};
}

// Looks figures up by program, benchmark and field, reading a program's file on the first request
// for it and answering later requests from memory. A failed lookup comes back as a Figure with a
// reason, so the table in main can be built whole even when some programs left no results.
class Results {
public:
    // The folder is merely remembered here; no file is opened until Get first asks for a program.
    explicit Results(fs::path folder) : dir(std::move(folder)) {}

    // Field `field` of benchmark `name` in program `program`: "real_time" and "cpu_time" in
    // nanoseconds, anything else a user counter.
    Figure Get(const std::string& program, const std::string& name, const std::string& field) {
        // Null stands for three cases alike: the file cannot be opened, its text does not parse,
        // or it has no "benchmarks" entry. All of them give the one reason below.
        const json* runs = Load(program);
        if (!runs) return Missing(program + " has no results (it did not build or did not run; see its output above)");
        // Plain runs are collected here while the median is kept apart, because a file written
        // with repetitions can hold both the single runs and their aggregates.
        std::vector<double> values;
        std::optional<double> median;
        // Tells a benchmark that is absent from the file from one that ran but lacks the field, so
        // that the two get different reasons at the end.
        bool seen = false;
        for (const json& run : *runs) {
            // Settings such as Iterations(1) show in the name after a slash: "Solve/iterations:1".
            const std::string runName = run.value("run_name", run.value("name", std::string()));
            // A name with a slash names one case of a benchmark ("WindowPlayLargest/540x960").
            const bool same = name.find('/') == std::string::npos ? runName.substr(0, runName.find('/')) == name
                                                                  : runName == name || runName.rfind(name + "/", 0) == 0;
            // The slash added to the name in the test above keeps cases apart:
            // "WindowBare/540x960" accepts "WindowBare/540x960/iterations:1" but not
            // "WindowBare/540x960_msaa4". A name without a slash accepts every case of its
            // benchmark, and their values would then be averaged together, so name the case when a
            // benchmark has several.
            if (!same) continue;
            seen = true;
            // One failed run discards the whole figure, even if other repetitions succeeded: a
            // mean over the survivors would hide the failure.
            if (run.value("error_occurred", false)) return Missing(name + ": " + run.value("error_message", "failed"));
            // A run without a numeric value for the field is passed over but still counts as seen,
            // so the reason becomes "has no ..." rather than "did not run".
            std::optional<double> v = Field(run, field);
            if (!v) continue;
            // Aggregate entries such as the mean, the standard deviation and the coefficient of
            // variation are summaries, not samples. Letting them fall into `values` would distort
            // the mean, so of the aggregates just the median is taken.
            if (run.value("run_type", "iteration") == "aggregate") {
                if (run.value("aggregate_name", "") == "median") median = v;
            } else {
                // A file written without repetitions gives one value per matching run, and these
                // feed the mean below.
                values.push_back(*v);
            }
        }
        if (!seen) return Missing(program + " did not run " + name);
        // The median wins over the single runs whatever order the entries had in the file, which
        // is why this waits until the loop has ended.
        if (median) return {median, {}};
        // This also keeps the division below from running with a count of zero.
        if (values.empty()) return Missing(name + " has no " + field);
        // Plain arithmetic mean: runs of 4 ms and 6 ms arrive here as 4e6 and 6e6 ns and give 5e6
        // ns.
        double sum = 0.0;
        for (double v : values) sum += v;
        return {sum / static_cast<double>(values.size()), {}};
    }

private:
    // Reads one number from a run and brings times to nanoseconds, so that benchmarks reported in
    // different units can be divided by each other. User counters come back as written:
    // "median_ms" stays in milliseconds.
    static std::optional<double> Field(const json& run, const std::string& field) {
        // The null that Load puts in place of a NaN or an infinity is not a number, so such a
        // counter counts as absent here.
        if (!run.contains(field) || !run[field].is_number()) return std::nullopt;
        double v = run[field].get<double>();
        if (field == "real_time" || field == "cpu_time") {
            // Example: a real_time of 2.5 with time_unit "ms" becomes 2.5 * 1e6 = 2,500,000 ns.
            // The map is static so that it is built once, not for each run read.
            static const std::map<std::string, double> kToNs = {{"ns", 1.0}, {"us", 1e3}, {"ms", 1e6}, {"s", 1e9}};
            const auto unit = kToNs.find(run.value("time_unit", "ns"));
            // A unit that is not in the map leaves the number unscaled, as if it were nanoseconds.
            v *= unit == kToNs.end() ? 1.0 : unit->second;
        }
        return v;
    }

    // Returns the program's array of runs, or null if there is none. The pointer leads into
    // `cache` and stays valid while other programs are loaded, because inserting into a std::map
    // does not move its existing elements.
    const json* Load(const std::string& program) {
        auto it = cache.find(program);
        if (it == cache.end()) {
            // Stays empty unless every step below succeeds; the empty optional is what later marks
            // the program as having no results.
            std::optional<json> runs;
            // The program's name is also its file's name, so the strings in main must match the
            // files in the results folder.
            std::ifstream in(dir / (program + ".json"));
            if (in) {
                // Google Benchmark writes a NaN or an infinity as a bare word (the spread of a
                // counter that never changes), which JSON has no word for; such a value is null.
                std::stringstream text;
                // The text is read whole before parsing because the bare words have to be replaced
                // first; the parser would reject the entire file over one of them.
                text << in.rdbuf();
                std::string body = text.str();
                // Each word is matched together with the colon and single space before it, so
                // "nan" inside a name is left alone and the form with a minus sign is not mistaken
                // for the one without. The search goes on from the replaced spot, and since ":
                // null" contains none of the words, it comes to an end.
                for (const char* word : {"-NaN", "NaN", "-Infinity", "Infinity", "-nan", "nan", "-inf", "inf"}) {
                    const std::string bare = std::string(": ") + word;
                    for (std::size_t at = body.find(bare); at != std::string::npos; at = body.find(bare, at))
                        body.replace(at, bare.size(), ": null");
                }
                // A file that does not parse, for instance one cut short when its program died, is
                // treated like a missing one. The empty handler leaves `runs` unset, and the
                // report goes on with the other programs.
                try {
                    json doc = json::parse(body);
                    // Just the array of runs is kept. It has to be copied out because `doc` ends
                    // with this block.
                    if (doc.contains("benchmarks")) runs = doc["benchmarks"];
                } catch (const json::exception&) {
                }
            }
            // Failures are stored as well, so a program without results is tried once and not
            // again for each of its figures.
            it = cache.emplace(program, std::move(runs)).first;
        }
        // The test is on the optional, not on the JSON inside it: an empty array of runs is a
        // valid result here, and Get then reports that the benchmark did not run.
        return it->second ? &*it->second : nullptr;
    }

    fs::path dir;
    // Keyed by program name. An entry holding an empty optional means the file was tried and gave
    // nothing; no entry means it was not tried yet.
    std::map<std::string, std::optional<json>> cache;
};

// Divides a by b; both must be in the same unit for the result to be a plain ratio. If an operand
// is missing, its own reason is handed on, the numerator's first, so a nested calculation still
// names the benchmark that caused the gap.
Figure Ratio(const Figure& a, const Figure& b) {
    if (!a.value) return a;
    if (!b.value) return b;
    // Checked here so that a zero denominator, such as two levels with equal tray counts in
    // growthOf, becomes a null with a reason instead of an infinity or a NaN.
    if (*b.value == 0.0) return Missing("division by zero");
    return {*a.value / *b.value, {}};
}

// Needs both operands. Falling back on the one that was measured could understate the worst case
// and let a target appear met.
Figure Max(const Figure& a, const Figure& b) {
    if (!a.value) return a;
    if (!b.value) return b;
    return {std::max(*a.value, *b.value), {}};
}

// Signed, a minus b: if the smaller level's frame happened to be the slower one, the result is
// negative and stays so.
Figure Difference(const Figure& a, const Figure& b) {
    if (!a.value) return a;
    if (!b.value) return b;
    return {*a.value - *b.value, {}};
}

// Used to change units. 1e-6 turns nanoseconds into milliseconds, and 60.0 / 1000.0 turns
// milliseconds into a share of a 60 Hz frame: 8 ms * 0.06 = 0.48 of the frame.
Figure Scale(const Figure& a, double factor) {
    if (!a.value) return a;
    return {*a.value * factor, {}};
}

// One line of the report. Rows are written below as brace lists in the order of these fields, so
// inserting or reordering a field means changing every row.
struct Row {
    // The name in the JSON object, so it must be unique: a second row with the same key would
    // overwrite the first one's value there, though both would still show in the tables.
    std::string key;
    std::string what;
    Figure figure;
    // Text for the reader, not evaluated. The check is done by `meets`, so a changed limit has to
    // be changed in both places.
    std::string target;
    std::function<bool(double)> meets;  // empty: no target, shown for context
    // Affects the printed tables alone. The verdict and the JSON use the full value, so 2.04 shown
    // with one decimal reads "2.0" and still misses a limit of 2.
    int decimals = 2;
};

// The precision is passed through the `*` in the format, so 0.12345 with 3 decimals gives "0.123".
// snprintf cuts the text at the buffer's size rather than writing past it.
std::string Format(const Figure& f, int decimals) {
    if (!f.value) return "null";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, *f.value);
    return buffer;
}

// The order of the tests matters: a row without a target stays blank even when its value is
// missing, and `meets` is called once a value is known to exist.
std::string Verdict(const Row& row) {
    if (!row.meets) return "";
    if (!row.figure.value) return "not measured";
    return row.meets(*row.figure.value) ? "meets" : "MISSES";
}

}  // namespace

// Looks up the shared figures first, then builds the table of rows, then writes each row to the
// console, the JSON and the Markdown in a single pass. The exit code is 2 for a wrong number of
// arguments and otherwise 0, even when targets are missed, so a caller has to read the verdicts or
// the JSON.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_report RESULTS_DIR OUT_JSON OUT_MARKDOWN\n");
        return 2;
    }
    Results r{fs::path(argv[1])};
    // These strings serve twice: as the stem of the result file that Load opens and as the program
    // named in a reason.
    const std::string tween = "bench_tween_step";
    const std::string alloc = "bench_allocations";
    const std::string busy = "bench_busiest_frame";
    const std::string start = "bench_startup";
    const std::string draw = "bench_draw_frame";
    const std::string cat = "bench_catalogue";
    const std::string win = "bench_window_frame";
    const std::string limit = "bench_limit_level";

    // The frame in a real window, over the bare window of the same size and samples.
    auto windowRatio = [&](const std::string& size, const std::string& field) {
        // The same suffix goes into both names, so a window is compared with a bare one of its own
        // kind: "540x960_msaa4" is divided by the bare window that has 4 samples too.
        return Ratio(r.Get(win, "WindowPlayLargest/" + size, field), r.Get(win, "WindowBare/" + size, field));
    };
    // Fetched once because it divides several figures below. If it is missing, they all turn null
    // with this same reason.
    const Figure bare540 = r.Get(win, "WindowBare/540x960", "median_ms");
    // Both levels played alike (one play after each restart, WindowRounds*): what a played frame
    // grows by with the trays. Played each its own way (WindowPlay*), the smallest level is stuck
    // after a play or two and its frames are mostly quiet: that figure is kept beside it.
    const auto growthOf = [&](const std::string& largest, const std::string& smallest) {
        // Extra time per extra tray, then as a share of a bare frame. With made-up numbers: 6 ms
        // at 120 trays against 4 ms at 20 trays is 2 / 100 = 0.02 ms per tray, and over a bare
        // frame of 2 ms that is 0.01, just within the target.
        return Ratio(Ratio(Difference(r.Get(win, largest + "/540x960", "median_ms"), r.Get(win, smallest + "/540x960", "median_ms")),
                           Difference(r.Get(win, largest + "/540x960", "trays"), r.Get(win, smallest + "/540x960", "trays"))),
                     bare540);
    };
    const Figure growth = growthOf("WindowRoundsLargest", "WindowRoundsSmallest");
    const Figure growthUnlike = growthOf("WindowPlayLargest", "WindowPlaySmallest");
    // Each case over its own steady frame (the level's median frame in play), the larger of the two.
    const auto overSteady = [&](const std::string& field) {
        // The division comes before the maximum, so a start-up frame is not measured against the
        // steady frame of the other case. If either case is missing, the whole figure is null.
        return Max(Ratio(r.Get(win, "WindowFirstFrame/startup", field), r.Get(win, "WindowFirstFrame/startup", "steady_ms")),
                   Ratio(r.Get(win, "WindowFirstFrame/after_win", field), r.Get(win, "WindowFirstFrame/after_win", "steady_ms")));
    };
    // Wall time and peak memory of the bare window are the shared denominators for both the first
    // and the largest level, so those start-up ratios can be compared with each other.
    const Figure bareShown = r.Get(start, "StartupBareWindowShown", "real_time");
    const Figure bareShownMemory = r.Get(start, "StartupBareWindowShown", "peak_rss_kib");

    // The tween loops are compared by CPU time, unlike the start-up figures, which use wall time.
    // Time spent waiting for a processor therefore does not enter these ratios.
    const Figure engine = r.Get(tween, "EngineFloat", "cpu_time");
    const Figure plain = r.Get(tween, "PlainLoopFloat", "cpu_time");
    const Figure tweeny = r.Get(tween, "TweenyFloat", "cpu_time");
    const Figure engineMove = r.Get(tween, "EngineTransform", "cpu_time");
    const Figure plainMove = r.Get(tween, "PlainLoopTransform", "cpu_time");
    // 10,000 tweens times 600 frames is 6,000,000 steps in one benchmark iteration. A loop that
    // takes 60 ms, or 6e7 ns, thus costs 10 ns per step. The constant must follow the benchmark if
    // its tween or frame count changes.
    constexpr double kTweenSteps = 10'000.0 * 600.0;
    const std::string web = "bench_web";
    const Figure drawLargest = r.Get(draw, "DrawLargestLevel", "draw_calls");
    const Figure drawSmallest = r.Get(draw, "DrawSmallestLevel", "draw_calls");
    // The HUD's calls follow the level's counters (combos, plates), not its trays; the 3D pass is
    // where trays could add calls, so that is what must not grow.
    const Figure draw3dLargest = r.Get(draw, "DrawLargestLevel", "draw_calls_3d");
    const Figure draw3dSmallest = r.Get(draw, "DrawSmallestLevel", "draw_calls_3d");
    // The limit for the largest level is 1.5 times this number: 30 calls on the smallest level
    // allow 45. If the smallest level was not measured, 40 stands in and the limit is 60, so the
    // largest level still gets a verdict.
    const double smallest3d = draw3dSmallest.value.value_or(40.0);

    // Every figure is worked out while this list is built; the loop below merely prints them. The
    // rows appear in the tables in this order, and texts such as "the same" or "of which" refer to
    // the row above, so moving a row can change what its neighbours say. The JSON object sorts its
    // keys and does not follow this order.
    const std::vector<Row> rows = {
        {"window_frame_vs_bare_540x960", "median frame, largest level in play, 540 x 960 window / bare window",
         windowRatio("540x960", "median_ms"), "<= 2", [](double v) { return v <= 2.0; }, 1},
        {"window_frame_vs_bare_540x960_p99", "the same, 99th percentile", windowRatio("540x960", "p99_ms"), "<= 2",
         [](double v) { return v <= 2.0; }, 1},
        {"window_frame_vs_bare_1080x1920", "median frame, largest level in play, 1080 x 1920 / bare",
         windowRatio("1080x1920", "median_ms"), "<= 2", [](double v) { return v <= 2.0; }, 1},
        {"window_frame_vs_bare_1080x1920_p99", "the same, 99th percentile", windowRatio("1080x1920", "p99_ms"), "<= 2",
         [](double v) { return v <= 2.0; }, 1},
        {"window_frame_ms_540x960", "that median frame (ms)", r.Get(win, "WindowPlayLargest/540x960", "median_ms"), "", {}, 1},
        {"window_frame_p99_ms_540x960", "its 99th percentile (ms)", r.Get(win, "WindowPlayLargest/540x960", "p99_ms"), "", {}, 1},
        {"window_bare_frame_ms_540x960", "the bare window's median frame (ms)", bare540, "", {}, 2},
        {"window_frame_ms_1080x1920", "median frame at 1080 x 1920 (ms)", r.Get(win, "WindowPlayLargest/1080x1920", "median_ms"),
         "", {}, 1},
        {"window_bare_frame_ms_1080x1920", "the bare window's (ms)", r.Get(win, "WindowBare/1080x1920", "median_ms"), "", {}, 2},
        {"window_picture_copy_vs_bare_540x960", "a window that copies a kept picture of its size each frame / bare, 540 x 960: the least a shown picture pays",
         Ratio(r.Get(win, "WindowCopy/540x960", "median_ms"), bare540), "", {}, 2},
        {"window_picture_copy_vs_bare_1080x1920", "the same at 1080 x 1920",
         Ratio(r.Get(win, "WindowCopy/1080x1920", "median_ms"), r.Get(win, "WindowBare/1080x1920", "median_ms")), "", {}, 2},
        {"window_frame_ms_540x960_msaa4", "median frame, 540 x 960 with 4 samples instead of the edge filter (ms)",
         r.Get(win, "WindowPlayLargest/540x960_msaa4", "median_ms"), "", {}, 1},
        {"window_frame_vs_bare_540x960_msaa4", "that over a bare window of 4 samples", windowRatio("540x960_msaa4", "median_ms"),
         "", {}, 1},
        {"window_frame_at_rest_vs_bare_540x960", "median frame, largest level at rest (waiting for a tap), 540 x 960 / bare",
         Ratio(r.Get(win, "WindowRestLargest/540x960", "median_ms"), bare540), "", {}, 2},
        {"window_frame_at_rest_vs_bare_540x960_p99", "the same, 99th percentile",
         Ratio(r.Get(win, "WindowRestLargest/540x960", "p99_ms"), r.Get(win, "WindowBare/540x960", "p99_ms")), "", {}, 2},
        {"window_frame_at_rest_ms_540x960", "that median frame at rest (ms)", r.Get(win, "WindowRestLargest/540x960", "median_ms"),
         "", {}, 2},
        {"frame_growth_per_tray", "extra median frame per tray, smallest to largest level, both played alike (one play after each restart), / bare frame",
         growth, "<= 0.01", [](double v) { return v <= 0.01; }, 3},
        {"frame_growth_per_tray_unlike_play", "the same with each level played whenever the game takes a tray (the smallest level then mostly idle)",
         growthUnlike, "", {}, 3},
        {"first_frame_vs_steady", "first drawn frame of the largest level (start-up, after a win) / steady frame",
         overSteady("first_ms"), "<= 2", [](double v) { return v <= 2.0; }, 2},
        {"worst_fly_in_frame_vs_steady", "worst frame of its fly-in / steady frame", overSteady("worst_fly_in_ms"), "", {}, 2},
        // The player's frame is the whole frame: game logic, the stocks' refills and the drawing.
        {"allocations_per_drawn_frame_play", "heap allocations per frame with drawing, ten plays after three, largest level (offscreen driver): the whole frame's",
         r.Get(alloc, "DrawnPlaysLargestLevel", "allocs_per_frame"), "0", [](double v) { return v == 0.0; }, 2},
        {"allocations_per_drawn_frame_play_drawing", "of which the drawing's own",
         r.Get(alloc, "DrawnPlaysLargestLevel", "draw_allocs_per_frame"), "0", [](double v) { return v == 0.0; }, 2},
        {"allocations_per_drawn_frame_play_first_level", "the drawing's per frame, plays on the first level (tutorial)",
         r.Get(alloc, "DrawnPlaysFirstLevel", "draw_allocs_per_frame"), "0", [](double v) { return v == 0.0; }, 2},
        {"allocations_per_drawn_frame_play_window", "the drawing's per frame, plays, largest level (window)",
         r.Get(win, "WindowPlayLargest/540x960", "draw_allocations_per_frame"), "", {}, 2},
        {"allocations_per_frame_play_window", "all of the frame's, game logic included",
         r.Get(win, "WindowPlayLargest/540x960", "allocations_per_frame"), "", {}, 2},
        {"startup_to_level_shown_time_ratio", "start-up to the first frame showing level 1, window with sound / bare window",
         Ratio(r.Get(start, "StartupWindowShown/first_level", "real_time"), bareShown), "<= 2", [](double v) { return v <= 2.0; }, 2},
        {"startup_to_level_shown_memory_ratio", "the same, peak resident memory",
         Ratio(r.Get(start, "StartupWindowShown/first_level", "peak_rss_kib"), bareShownMemory), "<= 1.5",
         [](double v) { return v <= 1.5; }, 2},
        {"startup_to_largest_level_shown_time_ratio", "the same for the largest level, time",
         Ratio(r.Get(start, "StartupWindowShown/largest_level", "real_time"), bareShown), "", {}, 2},
        {"startup_to_largest_level_shown_memory_ratio", "and memory",
         Ratio(r.Get(start, "StartupWindowShown/largest_level", "peak_rss_kib"), bareShownMemory), "", {}, 2},
        // The largest level the limits accept (200 + 100 trays, a 4 MiB file nested 64 deep): its
        // start-up may cost a quarter more than the first level's, and its frames half a 60 Hz frame
        // of game work, so that it still opens promptly and shows without a dropped frame.
        {"limit_level_startup_vs_first_level_time", "start-up until the largest level the limits accept shows / until level 1 shows (window, sound)",
         Ratio(r.Get(start, "StartupLimitLevelShown", "real_time"), r.Get(start, "StartupWindowShown/first_level", "real_time")),
         "<= 1.25", [](double v) { return v <= 1.25; }, 2},
        {"limit_level_startup_vs_first_level_memory", "the same, peak resident memory",
         Ratio(r.Get(start, "StartupLimitLevelShown", "peak_rss_kib"), r.Get(start, "StartupWindowShown/first_level", "peak_rss_kib")),
         "<= 1.25", [](double v) { return v <= 1.25; }, 2},
        {"limit_level_first_frame_share_of_60hz", "its first frame (the build), headless, / 1/60 s",
         r.Get(limit, "LimitLevelFirstFrame", "first_frame_share_of_60hz"), "<= 0.5", [](double v) { return v <= 0.5; }, 3},
        {"limit_level_worst_frame_share_of_60hz", "its worst frame of fly-in and plays after it, headless, / 1/60 s",
         Scale(Max(r.Get(limit, "LimitLevelFirstFrame", "worst_fly_in_ms"), r.Get(limit, "LimitLevelFirstFrame", "worst_play_ms")),
               60.0 / 1000.0),
         "<= 0.5", [](double v) { return v <= 0.5; }, 3},
        {"limit_level_loading_ms", "its loading before that first frame (the 4 MiB file read and checked, the stocks filled), ms",
         r.Get(limit, "LimitLevelFirstFrame", "loading_ms"), "", {}, 1},
        {"busiest_frame_after_first_shown", "busiest frame from the first shown on, builds after wins and the stock's refill included (headless), / 1/60 s",
         r.Get(busy, "BusiestAfterFirstShown", "worst_share_of_60hz"), "< 0.01", [](double v) { return v < 0.01; }, 4},
        {"loading_before_first_shown_ms", "the loading before that first frame (ms)",
         r.Get(busy, "BusiestAfterFirstShown", "loading_ms"), "", {}, 1},
        {"tween_vs_plain_loop_staggered", "game-like tweens (0.25-1.5 s, mixed kinds, started over time): engine / plain scalar loop, in turns, medians",
         r.Get(tween, "StaggeredSideBySide", "engine_vs_plain"), "<= 3", [](double v) { return v <= 3.0; }, 2},
        {"tween_vs_vectorised_loop_staggered", "the same over the vectorised plain loop",
         r.Get(tween, "StaggeredSideBySide", "engine_vs_vectorised"), "", {}, 2},
        {"tween_vs_plain_loop", "10,000 float tweens, 600 frames: engine time / plain loop time", Ratio(engine, plain),
         "<= 3", [](double v) { return v <= 3.0; }, 1},
        {"tween_speedup_vs_tweeny", "the same: tweeny time / engine time", Ratio(tweeny, engine), ">= 4",
         [](double v) { return v >= 4.0; }, 2},
        {"transform_tween_vs_plain_loop", "10,000 local-position tweens: engine / plain loop", Ratio(engineMove, plainMove),
         "<= 3", [](double v) { return v <= 3.0; }, 1},
        {"engine_ns_per_float_tween_step", "engine, per tween per frame (ns)", Scale(engine, 1.0 / kTweenSteps), "", {},
         1},
        {"plain_loop_ns_per_float_tween_step", "plain loop, per tween per frame (ns)", Scale(plain, 1.0 / kTweenSteps),
         "", {}, 2},
        {"tweeny_ns_per_float_tween_step", "tweeny, per tween per frame (ns)", Scale(tweeny, 1.0 / kTweenSteps), "", {},
         1},
        {"allocs_per_frame", "heap allocations per frame, steady play on the largest level",
         r.Get(alloc, "SteadyPlayLargestLevel", "allocs_per_frame"), "0", [](double v) { return v == 0.0; }, 2},
        {"allocs_per_frame_first_level", "the same on the first level (tutorial hints running)",
         r.Get(alloc, "SteadyPlayFirstLevel", "allocs_per_frame"), "0", [](double v) { return v == 0.0; }, 2},
        {"allocs_per_frame_tween_engine", "the tween engine alone, 10,000 running tweens",
         r.Get(alloc, "EngineStepping", "allocs_per_frame"), "0", [](double v) { return v == 0.0; }, 2},
        {"allocs_per_frame_during_plays", "frames of two plays until the table rests (largest level)",
         r.Get(alloc, "PlaysLargestLevel", "allocs_per_frame"), "", {}, 1},
        {"allocs_per_tween_start", "per tween started after warm-up (move with delay, ease, small completion)",
         r.Get(alloc, "StartMoveWithSmallCompletion", "allocs_per_start"), "0", [](double v) { return v == 0.0; }, 2},
        {"allocs_per_bare_tween_start", "per bare move started", r.Get(alloc, "StartBareMove", "allocs_per_start"), "0",
         [](double v) { return v == 0.0; }, 2},
        {"allocs_per_tween_start_large_completion", "per move whose completion holds a callback",
         r.Get(alloc, "StartMoveWithCallbackCompletion", "allocs_per_start"), "", {}, 2},
        {"allocs_per_path_tween_start", "per path tween started", r.Get(alloc, "StartPath", "allocs_per_start"), "", {},
         2},
        {"allocs_per_sequence_start", "per sequence of two started", r.Get(alloc, "StartSequenceOfTwo", "allocs_per_start"),
         "", {}, 2},
        {"busiest_frame_share_of_60hz", "worst frame, fly-in and two-burst play, largest level (headless)",
         Max(r.Get(busy, "BusiestFrameFirstBuild", "worst_share_of_60hz"),
             r.Get(busy, "BusiestFrameLargestLevel", "worst_share_of_60hz")),
         "< 0.01", [](double v) { return v < 0.01; }, 4},
        {"busiest_frame_share_of_60hz_later_builds", "the same for a level built after the first",
         r.Get(busy, "BusiestFrameLargestLevel", "worst_share_of_60hz"), "< 0.01", [](double v) { return v < 0.01; },
         4},
        {"busiest_play_frame_share_of_60hz", "worst frame of the play alone",
         Scale(r.Get(busy, "BusiestFrameLargestLevel", "worst_play_ms"), 60.0 / 1000.0), "< 0.01",
         [](double v) { return v < 0.01; }, 4},
        {"mean_frame_share_of_60hz", "mean frame over fly-in and play",
         r.Get(busy, "BusiestFrameLargestLevel", "mean_share_of_60hz"), "< 0.01", [](double v) { return v < 0.01; }, 4},
        {"worst_startup_frame_ms", "worst start-up frame before the build (catalogue, analytics), ms",
         r.Get(busy, "BusiestFrameLargestLevel", "worst_startup_ms"), "", {}, 2},
        {"startup_time_ratio", "cakedock --screenshot at 0 / bare SDL2+GL window, wall time",
         Ratio(r.Get(start, "StartupGameScreenshot", "real_time"), r.Get(start, "StartupBareWindow", "real_time")),
         "<= 2", [](double v) { return v <= 2.0; }, 2},
        {"startup_memory_ratio", "the same, peak resident memory",
         Ratio(r.Get(start, "StartupGameScreenshot", "peak_rss_kib"), r.Get(start, "StartupBareWindow", "peak_rss_kib")),
         "<= 1.5", [](double v) { return v <= 1.5; }, 2},
        {"startup_ms", "cakedock --screenshot at 0, wall time (ms)",
         Scale(r.Get(start, "StartupGameScreenshot", "real_time"), 1e-6), "", {}, 0},
        {"draw_calls_largest_level", "draw calls, one frame of the largest level (offscreen GL)", drawLargest, "<= 60",
         [](double v) { return v <= 60.0; }, 0},
        {"draw_calls_smallest_level", "draw calls, one frame of the smallest level", drawSmallest, "<= 60",
         [](double v) { return v <= 60.0; }, 0},
        // One instanced call per kind of mesh and pass: a larger level shows a few more kinds of
        // topping, not a call per tray.
        {"draw_calls_3d_largest_level", "of which the 3D pass, largest level", draw3dLargest, "<= 1.5 x the smallest",
         [smallest3d](double v) { return v <= 1.5 * smallest3d; }, 0},
        {"draw_calls_3d_smallest_level", "of which the 3D pass, smallest level", draw3dSmallest, "", {}, 0},
        {"draw_frame_ms_largest_level", "that frame's time on llvmpipe, with read-back (ms)",
         Scale(r.Get(draw, "DrawLargestLevel", "real_time"), 1e-6), "", {}, 1},
        {"web_first_load_gzip_bytes", "web page, bytes a first load transfers (gzip)",
         r.Get(web, "WebFirstLoad", "gzip_bytes"), "", {}, 0},
        {"web_first_frame_ratio", "web page, first frame showing the level / a bare WebGL2 page's first frame",
         Ratio(r.Get(web, "WebFirstLevelFrame", "real_time"), r.Get(web, "WebBareFirstFrame", "real_time")), "<= 2",
         [](double v) { return v <= 2.0; }, 2},
        {"web_first_level_frame_ms", "web page, that first frame after navigation (ms, headless Chromium)",
         Scale(r.Get(web, "WebFirstLevelFrame", "real_time"), 1e-6), "", {}, 0},
        {"web_frame_ms_largest_level", "web page, frame time of the largest level in play (ms, SwiftShader)",
         Scale(r.Get(web, "WebLargestLevelFrame", "real_time"), 1e-6), "", {}, 1},
        {"web_frame_p99_ms_largest_level", "the same, 99th-percentile frame (ms)",
         r.Get(web, "WebLargestLevelFrame", "p99_ms"), "", {}, 1},
        {"web_frame_ratio_largest_level", "the same, median frame / a bare WebGL2 page's median frame (same size)",
         Ratio(r.Get(web, "WebLargestLevelFrame", "median_ms"), r.Get(web, "WebBareFrame", "median_ms")), "", {}, 1},
        {"web_frame_p99_ratio_largest_level", "the same, 99th-percentile frames",
         Ratio(r.Get(web, "WebLargestLevelFrame", "p99_ms"), r.Get(web, "WebBareFrame", "p99_ms")), "", {}, 1},
        {"web_bare_frame_ms", "a bare WebGL2 page's median frame at that size (ms)",
         r.Get(web, "WebBareFrame", "median_ms"), "", {}, 1},
        {"web_step_ms_largest_level", "of which the game's step and GL calls on the main thread (ms)",
         r.Get(web, "WebLargestLevelFrame", "step_ms"), "", {}, 1},
        {"catalogue_read_ms", "every shipped level checked and read (ms)",
         Scale(r.Get(cat, "CatalogueCheckAndRead", "real_time"), 1e-6), "", {}, 2},
        {"matching_analysis_us", "matching analysis over every level's opening table (us)",
         Scale(r.Get(cat, "MatchingAnalysis", "real_time"), 1e-3), "", {}, 1},
        {"solver_max_ms", "solver, slowest shipped level (ms)", r.Get(cat, "SolverEveryLevel", "max_ms"), "< 1000",
         [](double v) { return v < 1000.0; }, 1},
        {"solver_total_ms", "solver, every shipped level (ms)", r.Get(cat, "SolverEveryLevel", "total_ms"), "", {}, 1},
    };

    json out = json::object();
    // Created as an object, not left as a JSON null, so "null_reasons" is written as {} when every
    // figure was measured.
    json reasons = json::object();
    std::ostringstream md;
    // Four columns, the last one for the verdict. The rows written below must keep the same number
    // of cells.
    md << "| figure | measured | target | |\n|---|---|---|---|\n";
    std::printf("%-40s %12s  %-30s %s\n", "figure", "measured", "target", "");
    for (const Row& row : rows) {
        // JSON cannot express an infinity or a NaN, so a value that is not finite is written as
        // null, like a missing one.
        if (row.figure.value && std::isfinite(*row.figure.value)) {
            out[row.key] = *row.figure.value;
        } else {
            // The key is written even without a value, so a reader of the JSON finds the same set
            // of keys after each run of this program.
            out[row.key] = nullptr;
            reasons[row.key] = row.figure.reason;
        }
        std::printf("%-40s %12s  %-30s %s\n", row.key.c_str(), Format(row.figure, row.decimals).c_str(),
                    row.target.c_str(), Verdict(row).c_str());
        // Markdown shows the description with the key beside it, while the console shows the key
        // alone. A vertical bar inside `what` or `target` would start a new cell and break the
        // table, which is why ratios are written with a slash.
        md << "| " << row.what << " (`" << row.key << "`) | " << Format(row.figure, row.decimals) << " | "
           << row.target << " | " << Verdict(row) << " |\n";
    }
    // The reasons follow the table instead of interrupting it. The loop above stores nothing but
    // strings here, which get<std::string>() relies on.
    for (const auto& [key, reason] : reasons.items())
        std::printf("null %s: %s\n", key.c_str(), reason.get<std::string>().c_str());
    // Added after the loop, because the object is copied at this point and reasons stored later
    // would not reach the file. No row may use this key, since it would be replaced here.
    out["null_reasons"] = reasons;

    // Each stream is a temporary that is flushed and closed at the end of its statement, so both
    // files are complete before the program returns. An existing file is overwritten, and dump(2)
    // indents by two spaces.
    std::ofstream(argv[2]) << out.dump(2) << "\n";
    std::ofstream(argv[3]) << md.str();
    return 0;
}
