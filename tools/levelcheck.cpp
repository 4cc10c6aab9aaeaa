// levelcheck: validates level files as the game's catalogue does and, with --solve, proves each one
// winnable with the solver. Folders are read as the game reads a catalogue: the files level_NNN.json
// sorted by name, the first of them played with the tutorial.
//
//   levelcheck [--solve] [--json] [--max-states N] [--max-seconds S] PATH...
//   levelcheck --readme [--players N] FOLDER      the catalogue's README.md, on stdout
//
// Exit status: 0 when every level is valid (and winnable with --solve), 1 otherwise, 2 for bad usage.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Data.h"
#include "LevelValidation.h"
#include "platform/Files.h"
#include "solver/RandomPlayer.h"
#include "solver/Solver.h"

namespace fs = std::filesystem;

namespace {

// What the game's scene provides: every tray has three slices and the palette has eight cakes.
constexpr int TRAY_SLOT_COUNT = 3;
// Passed to CheckLevelText together with the slot count, so a change to the scene has to be
// repeated here for the tool to judge levels by the same limits.
constexpr int PALETTE_COLOURS = 8;
// USAGE spells this number out in its text, so the two must be changed together.
constexpr int DEFAULT_PLAYERS = 500;

const char* const USAGE =
    "usage: levelcheck [--solve] [--json] [--max-states N] [--max-seconds S] PATH...\n"
    "       levelcheck --readme [--players N] [--max-states N] FOLDER\n"
    "  PATH      a level file, or a catalogue folder (its level_NNN.json files, sorted by name;\n"
    "            the first is searched with the first level's tutorial)\n"
    "  --solve   also search each valid level for a win\n"
    "  --json    one JSON object per level per line instead of a table\n"
    "  --max-states N, --max-seconds S\n"
    "            the search's budget for each level (default 2000000 states, 60 s); a level\n"
    "            that needs more is reported undecided\n"
    "  --readme  print the catalogue's README.md: a table of every level with its difficulty\n"
    "  --players random players per level for the difficulty figure (default 500)\n";

// What the command line asks for, filled in by ParseOptions and only read afterwards. readme
// implies solve, and it takes precedence over json when both are given.
struct Options {
    bool solve = false;
    bool json = false;
    bool readme = false;
    int players = DEFAULT_PLAYERS;
    SolveLimits limits;
    std::vector<std::string> paths;
};

// One level file to check, or a problem with a folder that stands in a level's place.
struct Entry {
    // ListFolder and main build entries from braces by position, so the order of these members
    // matters. warnings has a default and stands last so that they can leave it out.
    std::string file;
    bool withTutorial = false;
    // An empty list is what makes an entry valid. One that ListFolder creates with an error is
    // therefore never read or searched.
    std::vector<std::string> errors;
    // Set together with solved, and only for a valid level under --solve. The printing code must
    // test for them before use.
    std::optional<LevelData> level;
    std::optional<SolveResult> solved;
    // What the game plays but a designer may not mean; a level with warnings still passes.
    std::vector<std::string> warnings = {};
    bool Valid() const { return errors.empty(); }
};

// Carries a mistake on the command line from the parsing functions to main, which prints it with
// the usage text and returns 2. Problems with a level are not thrown but stored in its Entry.
struct UsageError {
    std::string message;
};

// A null value stands for an option at the end of the line with nothing after it. Accepted numbers
// run from 1 to 1000000000, which fits an int, so the cast loses nothing.
int ParsePositive(const std::string& option, const char* value) {
    if (value == nullptr) throw UsageError{option + " needs a number"};
    try {
        std::size_t used = 0;
        const long long n = std::stoll(value, &used);
        // stoll stops at the first character that is not part of the number, so used must reach
        // the end of the text: "5x" gives 5 with used 1 and is refused. Text without digits, or a
        // number too large for long long, throws instead and ends at the same message below.
        if (used == std::string(value).size() && n > 0 && n <= 1'000'000'000) return static_cast<int>(n);
    } catch (const std::exception&) {
    }
    throw UsageError{option + " needs a positive number, not '" + value + "'"};
}

// Uses the error_code form so that a link loop or a denied path gives false instead of an
// exception; the path is then handled as a file and gets its error in Check. A link to a folder
// counts as a folder.
bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--solve") {
            options.solve = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--readme") {
            options.readme = true;
        } else if (arg == "--players") {
            // Takes the next argument as the value whatever it looks like, and skips it in the
            // loop. In "--players --solve" the second word is thus refused as a number and not
            // read as an option.
            options.players = ParsePositive(arg, i + 1 < argc ? argv[++i] : nullptr);
        } else if (arg == "--max-states") {
            options.limits.maxStates = ParsePositive(arg, i + 1 < argc ? argv[++i] : nullptr);
        } else if (arg == "--max-seconds") {
            options.limits.maxTime = std::chrono::seconds(ParsePositive(arg, i + 1 < argc ? argv[++i] : nullptr));
        } else if (arg == "--help" || arg == "-h") {
            std::cout << USAGE;
            // Leaves at once, so arguments after --help are not looked at, while a mistake before
            // it has already been thrown.
            std::exit(0);
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" is not an option by this test and falls through to the paths.
            throw UsageError{"unknown option " + arg};
        } else {
            options.paths.push_back(arg);
        }
    }
    if (options.paths.empty()) throw UsageError{"no level file or folder given"};
    for (const auto& path : options.paths) {
        // Only a name that is not there at all is a slip of the command line; anything else that
        // stands at it (a dangling link, a FIFO) is reported as that level's error.
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link still counts as being there. A
        // file in a folder without access gives an error and not not_found, so it too goes on to
        // become an entry.
        if (fs::symlink_status(path, ec).type() == fs::file_type::not_found)
            throw UsageError{"no such file or folder: " + path};
    }
    if (options.readme && (options.paths.size() != 1 || !IsFolder(options.paths[0])))
        throw UsageError{"--readme takes exactly one catalogue folder"};
    // The README's rows need the level data and the search result, which Check stores only when
    // solve is set.
    if (options.readme) options.solve = true;
    return options;
}

// The game's own rule for a level file's name: "level_", three digits, ".json", so that name order
// is catalogue order.
bool IsLevelFileName(const std::string& name) {
    constexpr std::string_view prefix = "level_";
    constexpr std::string_view suffix = ".json";
    // The length is tested first: 6 + 3 + 5 makes 14 characters. That leaves exactly three between
    // prefix and suffix and keeps the subtraction below from wrapping on a short name.
    if (name.size() != prefix.size() + 3 + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    // The cast to unsigned char is required, because isdigit is undefined for negative values and
    // a char above 127 may be negative.
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()),
                       name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// "level_007.json" for 7.
std::string LevelFileName(std::size_t number) {
    // The inverse of the name rule for numbers up to 999. A larger number would print four digits,
    // which IsLevelFileName does not accept.
    char name[32];
    std::snprintf(name, sizeof name, "level_%03zu.json", number);
    return name;
}

// A folder is a catalogue: its level files in name order, the first with the tutorial. The game
// refuses a folder that holds any other .json file, so that a misnamed level is never skipped in
// silence; other files (README.md) are no concern of the catalogue.
std::vector<Entry> ListFolder(const fs::path& folder) {
    std::vector<std::string> levels;
    std::vector<std::string> strays;
    std::vector<Entry> entries;
    std::error_code ec;
    // With an error_code the constructor reports an unreadable folder in ec instead of throwing.
    // The folder then gets one entry of its own that carries the error.
    fs::directory_iterator items(folder, ec);
    if (ec) {
        entries.push_back({folder.string(), false, {folder.string() + ": cannot be read (" + ec.message() + ")"}, {}, {}});
        return entries;
    }
    for (const auto& item : items) {
        const std::string name = item.path().filename().string();
        if (item.path().extension() != ".json") continue;
        // A good name is not enough: a FIFO, a folder or a link loop called level_001.json goes to
        // the strays and is described there. is_regular_file follows links, so a link to a real
        // file passes.
        if (IsLevelFileName(name) && item.is_regular_file(ec))
            levels.push_back(name);
        else
            strays.push_back(name);
    }
    // Directory order is unspecified, so both lists are sorted. With three digits in each name,
    // text order is also number order, which the gap check below depends on.
    std::sort(levels.begin(), levels.end());
    std::sort(strays.begin(), strays.end());
    for (const auto& name : levels)
        entries.push_back({(folder / name).string(), entries.empty(), {}, {}, {}});
    // The game numbers its levels by their place in name order and refuses a folder whose numbers
    // leave one out, since every later level (and the stored progress) would shift: each gap is
    // an error in the first missing file's name.
    for (std::size_t i = 0, number = 0; i < levels.size(); ++i, ++number) {
        // The three digits start at position 6, after "level_". Names in a folder are unique and
        // sorted, so found is never below number and the unsigned differences below cannot wrap.
        const std::size_t found = static_cast<std::size_t>(std::stoi(levels[i].substr(6, 3)));
        if (found == number) continue;
        const std::string file = (folder / LevelFileName(number)).string();
        // For levels 0, 2 and 5: at 2 the expected number is 1 and the difference 1, so only
        // level_001.json is named. At 5 the expected number is 3 and the difference 2, so the
        // error names level_003.json and runs up to level_004.json.
        const std::string upTo =
            found - number > 1 ? ", and so is every number up to " + LevelFileName(found - 1) : "";
        entries.push_back({file,
                           false,
                           {file + ": missing" + upTo +
                            "; a catalogue folder numbers its levels from level_000.json without a gap"},
                           {},
                           {}});
        // Resumes counting from the level that was found, so one gap is reported once and does not
        // make every later level look misplaced.
        number = found;
    }
    for (const auto& name : strays) {
        const std::string file = (folder / name).string();
        // An empty description leaves the name as the problem, and the message then states the
        // naming rule. Otherwise the message says what stands there instead of a file.
        const std::string odd = DescribeNonFile(file);
        entries.push_back({file,
                           false,
                           {file + ": " +
                            (odd.empty() ? "not a level file; a catalogue folder holds level_000.json, "
                                           "level_001.json, ... and no other .json"
                                         : odd + ", not a level file")},
                           {},
                           {}});
    }
    // Gives a folder without levels an entry, even when strays were already reported. Every folder
    // thus yields at least one entry, and an empty one cannot pass for want of levels.
    if (levels.empty())
        entries.push_back({folder.string(),
                           false,
                           {folder.string() + ": no level files (level_000.json, level_001.json, ...)"},
                           {},
                           {}});
    return entries;
}

// Takes one entry through reading, validation, warnings and search, stopping at the first stage
// that fails. What it leaves unset tells the printing code how far the level came.
void Check(Entry& entry, const Options& options) {
    if (!entry.Valid()) return;
    const FileText file = ReadRegularFile(entry.file, MAX_LEVEL_FILE_BYTES);
    if (!file.ok()) {
        entry.errors.push_back(entry.file + ": " + file.error);
        return;
    }
    LevelData read;
    // Replaces the error list, which is known to be empty at this point, and fills read. read is
    // used further only if no errors came back.
    entry.errors = CheckLevelText(entry.file, file.text, TRAY_SLOT_COUNT, PALETTE_COLOURS, read);
    if (!entry.Valid()) return;
    for (const std::string& warning : LevelWarnings(read)) entry.warnings.push_back(entry.file + ": warning: " + warning);
    if (!options.solve) return;
    // read is moved from here, so the search below has to use entry.level. The level is kept
    // because the README measures it and plays it again later.
    entry.level = std::move(read);
    entry.solved = Solve(*entry.level, entry.withTutorial, options.limits);
}

// Under --solve a valid level needs a found win: an undecided one fails just like an unwinnable
// one. Warnings are not considered.
bool Passes(const Entry& entry, const Options& options) {
    return entry.Valid() && (!options.solve || (entry.solved && entry.solved->Winnable()));
}

// Writes a move as an object with one key that tells its kind, for example {"tap":7}, so that a
// reader can branch on the key.
nlohmann::ordered_json MoveJson(const SolverMove& move) {
    return move.IsTap() ? nlohmann::ordered_json{{"tap", move.value}}
                        : nlohmann::ordered_json{{"draw", move.value}};
}

// ordered_json keeps the keys in the order they are added here. dump without an indent stays on
// one line and escapes line breaks inside strings, so each entry takes exactly one line.
void PrintJson(const Entry& entry, const Options& options) {
    nlohmann::ordered_json line{{"file", entry.file},
                                {"valid", entry.Valid()},
                                {"errors", entry.errors},
                                {"warnings", entry.warnings},
                                {"tutorial", entry.withTutorial}};
    if (options.solve) {
        // Stands in for the result of a level that was not searched, so every line has the same
        // keys under --solve. Its verdict is not printed; "invalid" takes its place below.
        const SolveResult none;
        const SolveResult& r = entry.solved ? *entry.solved : none;
        nlohmann::ordered_json moves = nlohmann::ordered_json::array();
        for (const auto& move : r.moves) moves.push_back(MoveJson(move));
        line["verdict"] = entry.solved ? ToString(r.verdict) : "invalid";
        line["winnable"] = r.Winnable();
        line["moves"] = std::move(moves);
        line["draws"] = r.draws;
        line["states"] = r.states;
        line["ms"] = r.milliseconds;
    }
    std::cout << line.dump() << '\n';
}

std::string Fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// Collects all cells as text first, because the column widths are known only when every row is
// there. Row 0 is the heading, so row r belongs to entries[r - 1].
void PrintTable(const std::vector<Entry>& entries, const Options& options) {
    std::vector<std::vector<std::string>> rows;
    rows.push_back({"file", "valid", "winnable", "moves", "draws", "states", "ms"});
    // Without a search only file and valid remain. The rows below add their other five cells under
    // the same condition, so every row is as long as the heading.
    if (!options.solve) rows.back().resize(2);
    for (const auto& entry : entries) {
        std::vector<std::string> row{entry.file + (entry.withTutorial ? " (tutorial)" : ""),
                                     entry.Valid() ? "yes" : "NO"};
        if (options.solve) {
            if (entry.solved) {
                const auto& r = *entry.solved;
                // Moves and draws describe a solution and are dashes without one, while states and
                // time are shown in any case, since they tell how far an undecided search went.
                row.insert(
                    row.end(),
                    {r.Winnable() ? "yes" : (r.verdict == SolveResult::Verdict::Unknown ? "undecided" : "NO"),
                     r.Winnable() ? std::to_string(r.moves.size()) : "-",
                     r.Winnable() ? std::to_string(r.draws) : "-", std::to_string(r.states),
                     Fixed(r.milliseconds, 1)});
            } else {
                row.insert(row.end(), {"-", "-", "-", "-", "-"});
            }
        }
        rows.push_back(std::move(row));
    }
    // Sized by the heading, so no row may have more cells than it does, or the loop below would
    // write past the end.
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::string line;
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const std::string& cell = rows[r][c];
            // Never negative, because the column's width is the maximum over its cells. With a
            // width of 6, the cell "12" gets four spaces.
            const std::string pad(widths[c] - cell.size(), ' ');
            // Names read left-aligned, figures right-aligned.
            line += c == 0 ? cell + pad : "  " + pad + cell;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        std::cout << line << '\n';
        // The heading has no entry, so row 0 must be skipped before the index is reduced by one.
        // The two leading spaces set these lines apart from the table rows.
        if (r > 0)
            for (const auto& error : entries[r - 1].errors) std::cout << "  " << error << '\n';
        if (r > 0)
            for (const auto& warning : entries[r - 1].warnings) std::cout << "  " << warning << '\n';
    }
}

// The figures of one level for the catalogue's README.
struct Figures {
    int trays = 0;
    int layers = 0;
    int colours = 0;
};

// Counts distinct values through sets. Trays on layers 0 and 2 give two layers, not three, and a
// colour used on many trays counts once.
Figures Measure(const LevelData& level) {
    Figures f;
    std::set<int> layers;
    std::set<int> colours;
    f.trays = static_cast<int>(level.tiles.size());
    for (const auto& tray : level.tiles) {
        layers.insert(tray.level);
        for (int c : *tray.unitColors) colours.insert(c);
    }
    // Trays in the deck add their colours but count neither as trays nor as layers, because those
    // two figures describe the table alone.
    for (const auto& tray : level.deckTiles)
        for (int c : *tray.unitColors) colours.insert(c);
    // -1 may occur in unitColors but is not counted as a colour. Erasing it does nothing when it
    // is absent.
    colours.erase(-1);
    f.layers = static_cast<int>(layers.size());
    f.colours = static_cast<int>(colours.size());
    return f;
}

void PrintReadme(const std::vector<Entry>& entries, const Options& options) {
    std::cout
        << "# Levels\n\n"
           "The game's catalogue: `level_000.json`, `level_001.json`, ... in play order. Level 0 is the\n"
           "tutorial, designed by hand for its script: trays 27 and 28 on top are the ones its first two\n"
           "captions light, and the only ones that can be played then; 28 covers 29 (bottom layer) and 30\n"
           "(middle layer, over 31 and 32), the two lit by the third caption. Whichever is played, nothing\n"
           "fits the dock after it, and the tray that the fourth caption has drawn suits the table: after\n"
           "29 the hint rests on 30 and the script rewrites the deck's top to 0, 1, 2; after 30 it rests\n"
           "on 31 and the file's 0, 1, 1 stays. A test walks every line of play the tutorial allows.\n\n"
           "The others come from `levelgen` (tools/levelgen.cpp), which lays out trays, plans a winning\n"
           "order, and keeps only levels that the solver proves winnable. It gives each level the cakes\n"
           "the player has by then (Assets/Scripts/CakeUnlocks.h): colours 0 to 3 (blueberry, cherry,\n"
           "lemon, mint) from the start, all shown before the first unlock, and one more at each unlock\n"
           "level that the end screen counts down to: chocolate (4) at level 4, strawberry (5) at 12,\n"
           "orange (6) at 21 and grape (7) at 29. Each first shows there, and every level shows the newest\n"
           "cake unlocked by then.\n\n"
           "This file is generated; after changing a level, regenerate it from the repository root with\n\n"
           "```sh\n"
           "cmake --build build/dev --target levelcheck\n"
           "build/dev/tools/levelcheck --readme levels/ > levels/README.md\n"
           "```\n\n"
           "Columns: trays on the table; layers in use; colours in use (table and deck); docks; trays in "
           "the\n"
           "deck (the first goes into dock 0 when the level starts); whether the solver found a win; the\n"
           "length of its solution and how many of its moves are draws; the states it visited; and the\n"
           "difficulty figure, the share of "
        << options.players
        << " random players (seeded 1, 2, ...) who win by picking each move\n"
           "uniformly among the legal ones. Level 0 is measured with its tutorial running, as the game plays "
           "it:\n"
           "the tutorial hides the draw button after every move but the one its fourth caption asks for, unless no\n"
           "tray fits a dock.\n\n"
           "| level | trays | layers | colours | docks | deck | winnable | moves | draws | states | random "
           "wins |\n"
           "|---|--:|--:|--:|--:|--:|---|--:|--:|--:|--:|\n";
    for (const auto& entry : entries) {
        const std::string name = fs::path(entry.file).filename().string();
        // The row still has all eleven columns, the rest of them empty, so the table keeps its
        // shape. This also covers entries that stand for a gap or a stray file.
        if (!entry.level || !entry.solved) {
            std::cout << "| " << name << " | invalid | | | | | | | | | |\n";
            continue;
        }
        const auto& level = *entry.level;
        const auto& r = *entry.solved;
        const Figures f = Measure(level);
        // Plays the random games here while printing, not in Check, so the other output forms do
        // not spend time on them. The share is a fraction: 0.125 is printed as 12.5 %.
        const double share = RandomWinShare(level, entry.withTutorial, options.players);
        std::cout << "| " << name << " | " << f.trays << " | " << f.layers << " | " << f.colours << " | "
                  << level.numDocks << " | " << level.deckTiles.size() << " | " << ToString(r.verdict)
                  << " | " << (r.Winnable() ? std::to_string(r.moves.size()) : "-") << " | "
                  << (r.Winnable() ? std::to_string(r.draws) : "-") << " | " << r.states << " | "
                  << Fixed(100.0 * share, 1) << " % |\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const UsageError& e) {
        // Goes to stderr so that stdout, which may be redirected into README.md or read as JSON,
        // holds nothing but results.
        std::cerr << "levelcheck: " << e.message << '\n' << USAGE;
        return 2;
    }

    std::vector<Entry> entries;
    for (const auto& path : options.paths) {
        if (IsFolder(path)) {
            // A folder's entries are placed where the folder stood among the arguments. The
            // tutorial mark is set per folder, so with two folders the first level of each has it.
            auto listed = ListFolder(path);
            entries.insert(entries.end(), std::make_move_iterator(listed.begin()),
                           std::make_move_iterator(listed.end()));
        } else {
            // A file named on its own is not the first of a catalogue: no tutorial.
            entries.push_back({path, false, {}, {}, {}});
        }
    }
    // Everything is checked before anything is printed, so a long search shows no output until the
    // last level is done.
    for (auto& entry : entries) Check(entry, options);

    if (options.readme)
        PrintReadme(entries, options);
    else if (options.json)
        for (const auto& entry : entries) PrintJson(entry, options);
    else
        PrintTable(entries, options);

    // all_of is true for an empty list, but that cannot happen here: ParseOptions demands a path,
    // and each path gives at least one entry. The result counts in every output form, including
    // --readme.
    const bool allPass =
        std::all_of(entries.begin(), entries.end(), [&](const Entry& e) { return Passes(e, options); });
    return allPass ? 0 : 1;
}
