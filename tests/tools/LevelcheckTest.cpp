// levelcheck run as a program on the fixture files of tests/fixtures/levelcheck/.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Data.h"
#include "solver/SolverModel.h"

namespace {

// The trailing slash lets the tests name a fixture by appending to it, as in FIXTURES + "gap".
const std::string FIXTURES = std::string(CAKEDOCK_FIXTURES_DIR) + "/levelcheck/";

// An exitCode of -1 means that the pipe could not be opened or that the command did not exit
// normally. No test expects it, so either case shows up as a mismatch.
struct Outcome {
    int exitCode = -1;
    std::string out;
};

// Wraps an argument in single quotes so that the shell started by popen passes it on unchanged. A
// single quote cannot be escaped within single quotes, so each one closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) {
        if (c == '\'')
            q.append("'\\''");
        else
            q.push_back(c);
    }
    q.push_back('\'');
    return q;
}

// Runs levelcheck with `args`; stderr joins stdout when `withStderr`, and is dropped otherwise. A
// run that has not ended after a minute is stopped (and then fails its test).
Outcome Levelcheck(const std::vector<std::string>& args, bool withStderr = false) {
    // timeout exits with 124 when it stops a run. The tests expect only 0, 1 or 2, so a hang
    // cannot be taken for a result.
    std::string command = "timeout 60 " + Quoted(LEVELCHECK_PATH);
    for (const auto& arg : args) {
        command.push_back(' ');
        command.append(Quoted(arg));
    }
    // The redirection belongs to the shell, so it is added after the quoted arguments; quoted
    // itself, it would reach levelcheck as a path.
    command += withStderr ? " 2>&1" : " 2>/dev/null";
    Outcome run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    // The loop above reads to the end of the output first. Closing the pipe earlier could end a
    // command that is still writing, and its status would then say nothing about the levels.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Parses each line of a --json run on its own. A line that is not JSON makes parse throw, which
// fails the test, so callers leave stderr out of the output. Empty output gives an empty list.
std::vector<nlohmann::json> JsonLines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// The length is compared first because the subtraction is unsigned: with a shorter s it would wrap
// round to a huge position and compare would throw.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Reads the bytes as they are. A file that cannot be opened gives an empty string rather than an
// error, so a wrong path shows up later, when the text is parsed or checked.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Pins the three exit codes: 2 for a command line that cannot be used, 1 for a level that fails, 0
// when all pass. unwinnable.json appears with and without --solve because it is valid and fails
// only when it is searched.
TEST(Levelcheck, ExitCodeSaysWhetherEveryLevelPasses) {
    const struct {
        std::vector<std::string> args;
        int want;
    } cases[] = {
        {{}, 2},
        {{"--frobnicate", FIXTURES + "catalogue"}, 2},
        {{FIXTURES + "no_such_level.json"}, 2},
        {{"--max-states", "0", FIXTURES + "catalogue"}, 2},
        {{"--max-states"}, 2},
        {{FIXTURES + "catalogue"}, 0},
        {{"--solve", FIXTURES + "catalogue"}, 0},
        {{FIXTURES + "unwinnable.json"}, 0},
        {{"--solve", FIXTURES + "unwinnable.json"}, 1},
        {{"--solve", FIXTURES + "catalogue", FIXTURES + "unwinnable.json"}, 1},
        {{FIXTURES + "bad_tray.json"}, 1},
        {{FIXTURES + "broken"}, 1},
        {{FIXTURES + "stray"}, 1},
        {{FIXTURES + "empty"}, 1},
        {{FIXTURES + "gap"}, 1},
        {{FIXTURES + "from_one"}, 1},
        // As a catalogue's first level it runs with the tutorial, which hides the draw it needs first
        // while tray 1 fits the dock (and playing tray 1 loses).
        {{"--solve", FIXTURES + "tutorial"}, 1},
        {{"--solve", FIXTURES + "tutorial/level_000.json"}, 0},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += " " + a;
        EXPECT_EQ(Levelcheck(c.args).exitCode, c.want) << "levelcheck" << shown;
    }
    // The usage text goes to stderr, so this call asks for both streams; with stderr dropped the
    // output would not hold it.
    EXPECT_NE(Levelcheck({"--frobnicate", FIXTURES + "catalogue"}, true).out.find("usage:"),
              std::string::npos);
}

TEST(Levelcheck, JsonLineNamesEachLevelWithAWinThatReplays) {
    const Outcome run = Levelcheck({"--solve", "--json", FIXTURES + "catalogue"});
    // ASSERT rather than EXPECT: without a successful run there is little point in parsing the
    // lines and replaying their moves.
    ASSERT_EQ(run.exitCode, 0);
    const auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 2u) << "README.md is no level";
    const char* names[] = {"level_000.json", "level_001.json"};
    // The lines come in name order, so the index serves both to pick the expected name and to tell
    // which level has the tutorial.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        const std::string file = line.at("file");
        EXPECT_TRUE(EndsWith(file, names[i])) << file;
        EXPECT_EQ(line.at("tutorial"), i == 0) << "the first level of a folder plays the tutorial";
        EXPECT_EQ(line.at("valid"), true);
        EXPECT_TRUE(line.at("errors").empty());
        EXPECT_EQ(line.at("winnable"), true);
        EXPECT_GT(line.at("states").get<long>(), 0);
        EXPECT_GE(line.at("ms").get<double>(), 0.0);

        // The moves are the game's own: replayed on the model they win.
        SolverModel m(ReadLevelJson(ReadFile(file)), i == 0);
        // Counted during the replay and compared with the reported figure below, so the draws
        // field is checked against the move list and not against itself.
        int draws = 0;
        for (const auto& move : line.at("moves")) {
            // A move is an object with one key, either tap or draw. The size check rules out an
            // object with both, which the branch below would treat as a tap.
            ASSERT_EQ(move.size(), 1u) << move.dump();
            if (move.contains("tap")) {
                // A tap that the model refuses ends the test here, since the moves after it would
                // be replayed from a different position than the solver had.
                ASSERT_TRUE(m.ApplyMove(SolverMove::Tap(move.at("tap").get<int>()))) << move.dump();
            } else {
                m.ApplyMove(SolverMove::Draw(move.at("draw").get<int>()));
                ++draws;
            }
        }
        EXPECT_TRUE(m.IsWon()) << file;
        EXPECT_EQ(line.at("draws"), draws);
    }
}

// Each path must yield an invalid entry with exactly one error. The patterns are searched for
// anywhere in the text, so the directory in front of the fixture's name does not matter.
TEST(Levelcheck, ErrorsNameThePlaceOrTheTrayAndRule) {
    const struct {
        std::string path;
        std::string pattern;
    } cases[] = {
        {FIXTURES + "broken", R"(broken/level_000\.json:4:\d+: .+)"},
        {FIXTURES + "bad_tray.json", R"(bad_tray\.json: tray 7 \(tiles\[0\]\): .*tileUnits.*)"},
        {FIXTURES + "stray", R"(stray/notes\.json: not a level file.*level_000\.json)"},
        {FIXTURES + "bad_name", R"(bad_name/level_1\.json: not a level file)"},
        {FIXTURES + "empty", R"(empty: no level files)"},
        {FIXTURES + "gap", R"(gap/level_001\.json: missing; .*from level_000\.json without a gap)"},
        {FIXTURES + "from_one", R"(from_one/level_000\.json: missing;)"},
    };
    for (const auto& c : cases) {
        const Outcome run = Levelcheck({"--json", c.path});
        EXPECT_EQ(run.exitCode, 1) << c.path;
        const auto lines = JsonLines(run.out);
        // Takes the first invalid line, because a folder also reports its good levels. For gap,
        // with its two missing stretches, this is the line for level_001.json.
        const auto invalid =
            std::find_if(lines.begin(), lines.end(), [](const auto& l) { return !l.at("valid"); });
        // Must stop the test when nothing was found, because the next lines dereference the
        // iterator.
        ASSERT_NE(invalid, lines.end()) << run.out;
        ASSERT_EQ(invalid->at("errors").size(), 1u) << invalid->dump();
        const std::string error = invalid->at("errors")[0];
        EXPECT_TRUE(std::regex_search(error, std::regex(c.pattern))) << error;
    }
}

// Every gap is named, a run of missing numbers by its first and last; the files there are still checked.
TEST(Levelcheck, EachGapInAFoldersNumbersIsAnError) {
    // The folder holds levels 0, 2 and 5. Number 1 is missing alone and 3 to 4 as a run, so two
    // errors are expected next to three valid levels.
    const Outcome run = Levelcheck({"--json", FIXTURES + "gap"});
    EXPECT_EQ(run.exitCode, 1);
    std::vector<std::string> valid, errors;
    for (const auto& line : JsonLines(run.out)) {
        // The file field carries the whole path; only its last part is compared, so the result
        // does not depend on where the fixtures lie.
        if (line.at("valid")) valid.push_back(std::filesystem::path(line.at("file").get<std::string>()).filename());
        for (const auto& error : line.at("errors")) errors.push_back(error);
    }
    EXPECT_EQ(valid, (std::vector<std::string>{"level_000.json", "level_002.json", "level_005.json"})) << run.out;
    ASSERT_EQ(errors.size(), 2u) << run.out;
    EXPECT_NE(errors[0].find("level_001.json: missing;"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("level_003.json: missing, and so is every number up to level_004.json"), std::string::npos)
        << errors[1];
}

TEST(Levelcheck, TableRowsLineUpAndListErrorsBelowTheirLevel) {
    const Outcome run = Levelcheck({"--solve", FIXTURES + "stray"});
    std::istringstream in(run.out);
    // A line that starts with two spaces is an error under its level, and any other line is a
    // table row. This relies on the first column being left-aligned, so that a row begins with its
    // file name.
    std::vector<std::string> rows, errors;
    for (std::string line; std::getline(in, line);)
        (line.rfind("  ", 0) == 0 ? errors : rows).push_back(line);
    ASSERT_EQ(rows.size(), 3u) << run.out;
    EXPECT_EQ(rows[0].rfind("file", 0), 0u);
    // Figures are right-aligned, so every complete row ends in the same column.
    EXPECT_EQ(rows[1].size(), rows[0].size()) << run.out;
    // The third row is the stray file, which was never searched. Its figures are dashes, and they
    // must fill the columns just as numbers do.
    EXPECT_EQ(rows[2].size(), rows[0].size()) << run.out;
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("notes.json"), std::string::npos);
}

// The search's budget is the one given: never a state more, and a level that needs more is
// reported undecided rather than unwinnable.
TEST(Levelcheck, TheSearchStaysWithinItsBudgetAndReportsUndecided) {
    const std::string largest = std::string(CAKEDOCK_SOURCE_DIR) + "/levels/level_044.json";
    // All three limits are too small to settle this level. They differ so that the reported count
    // is seen to follow the option and not a fixed step of the search.
    for (const char* limit : {"1", "5", "100"}) {
        const Outcome run = Levelcheck({"--solve", "--json", "--max-states", limit, largest});
        EXPECT_EQ(run.exitCode, 1) << "an undecided level does not pass";
        const auto lines = JsonLines(run.out);
        ASSERT_EQ(lines.size(), 1u) << run.out;
        EXPECT_EQ(lines[0].at("verdict"), "undecided") << limit;
        EXPECT_LE(lines[0].at("states").get<long>(), std::stol(limit));
    }
    // The table words its verdict separately from the JSON output, so it is checked on its own.
    EXPECT_NE(Levelcheck({"--solve", "--max-states", "5", largest}).out.find("undecided"), std::string::npos);
    // With the default number of states and a minute of time the same level is solved, which shows
    // that the small budgets above were what left it undecided. Zero seconds is refused as bad
    // usage, hence 2.
    EXPECT_EQ(Levelcheck({"--solve", "--max-seconds", "60", largest}).exitCode, 0);
    EXPECT_EQ(Levelcheck({"--solve", "--max-seconds", "0", largest}).exitCode, 2);
}

// Whatever stands where a level file is named, directly or in a catalogue folder, levelcheck ends
// at once with a message that says what it is: it never blocks on a FIFO, never reads the endless
// zero device or a runaway file, and never aborts on a symbolic link loop.
TEST(Levelcheck, NamesWhatStandsInPlaceOfALevelFile) {
    namespace fs = std::filesystem;
    // mkdtemp writes the unique ending over the six X characters in place, so the string must be
    // writable, and it holds the real path only after the call.
    std::string pattern = (fs::temp_directory_path() / "cakedock-levelcheck-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const std::string level = ReadFile(FIXTURES + "catalogue/level_000.json");
    // Makes a catalogue folder with one good level, so that a failure there can come only from
    // what the test then puts at level_001.json. The temporary stream closes at the end of its
    // statement, so the text is written before levelcheck runs.
    const auto folderWith = [&](const std::string& name) {
        const fs::path folder = dir / name;
        fs::create_directory(folder);
        std::ofstream(folder / "level_000.json") << level;
        return folder;
    };
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a plain
    // open would hang until the timeout.
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", dir / "zero.json");
    fs::create_symlink(dir / "missing.json", dir / "dangling.json");
    // A link to itself: following it ends in an error instead of a file, which the filesystem
    // calls without an error_code would throw.
    fs::create_symlink(dir / "loop.json", dir / "loop.json");
    fs::create_directory(dir / "folder.json");
    {
        // The inner block closes the stream, so the level's text is in the file before its size is
        // changed below. The file thus starts as a good level and is refused for its size.
        std::ofstream big(dir / "big.json");
        big << level;
    }
    fs::resize_file(dir / "big.json", MAX_LEVEL_FILE_BYTES + 1);  // a sparse file: no disk used
    const fs::path withLoop = folderWith("with_loop");
    fs::create_symlink(withLoop / "level_001.json", withLoop / "level_001.json");
    const fs::path withFifo = folderWith("with_fifo");
    ASSERT_EQ(::mkfifo((withFifo / "level_001.json").c_str(), 0644), 0);
    const fs::path withFolder = folderWith("with_folder");
    fs::create_directory(withFolder / "level_001.json");
    const fs::path withZero = folderWith("with_zero");
    fs::create_symlink("/dev/zero", withZero / "level_001.json");

    const std::string tooLarge = "bytes, more than the " + std::to_string(MAX_LEVEL_FILE_BYTES) + " allowed";
    const struct {
        fs::path path;
        std::string says;
    } cases[] = {
        {dir / "fifo.json", "is a FIFO (named pipe), not a file"},
        {dir / "zero.json", "is a symbolic link to a device, not a file"},
        {dir / "dangling.json", "is a dangling symbolic link"},
        {dir / "loop.json", "is a symbolic link loop"},
        {dir / "folder.json", ": no level files"},  // a folder is read as a catalogue
        {dir / "big.json", tooLarge},
        {withLoop, "level_001.json: is a symbolic link loop, not a level file"},
        {withFifo, "level_001.json: is a FIFO (named pipe), not a level file"},
        {withFolder, "level_001.json: is a folder, not a level file"},
        {withZero, "level_001.json: is a symbolic link to a device, not a level file"},
    };
    for (const auto& c : cases) {
        const Outcome run = Levelcheck({c.path.string()}, true);
        EXPECT_EQ(run.exitCode, 1) << c.path << "\n" << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.path << "\n" << run.out;
    }
    // The error_code keeps a failed clean-up from throwing. remove_all deletes symbolic links
    // themselves and does not follow them, so /dev/zero is left alone.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// A folder levelcheck may not read is that level's error, not an abort; root reads every folder.
TEST(Levelcheck, AnUnreadableFolderIsAnError) {
    namespace fs = std::filesystem;
    if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
    std::string pattern = (fs::temp_directory_path() / "cakedock-levelcheck-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    fs::create_directory(dir / "locked");
    // The level is written before the permissions are taken away, since afterwards this process
    // could not create it either.
    std::ofstream(dir / "locked" / "level_000.json") << ReadFile(FIXTURES + "catalogue/level_000.json");
    fs::permissions(dir / "locked", fs::perms::none);
    // The two paths fail in different places: the folder when it is listed, the file when it is
    // read. Both must give 1, although the file's own status cannot be looked up.
    for (const fs::path& path : {dir / "locked", dir / "locked" / "level_000.json"}) {
        const Outcome run = Levelcheck({path.string()}, true);
        EXPECT_EQ(run.exitCode, 1) << path << "\n" << run.out;
        EXPECT_NE(run.out.find("ermission denied"), std::string::npos) << path << "\n" << run.out;
    }
    // The rights must come back before remove_all, which has to list the folder to empty it.
    fs::permissions(dir / "locked", fs::perms::owner_all);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// What the game plays but cannot show as meant is a warning, and the level still passes: a tray
// hidden whole under another of its layer. (A gap in a catalogue's numbers is an error: the game
// refuses such a folder.)
TEST(Levelcheck, HiddenTraysAreWarningsNamingTheFile) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("levelcheck-hidden-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string levels = std::string(CAKEDOCK_SOURCE_DIR) + "/levels/";
    // Levels 0 and 1 are copied in so that the new level 2 leaves no gap in the numbers; a gap
    // would be an error and hide that a warning alone still gives exit status 0.
    std::filesystem::copy_file(levels + "level_000.json", dir / "level_000.json");
    std::filesystem::copy_file(levels + "level_001.json", dir / "level_001.json");
    std::ofstream(dir / "level_002.json") << R"({"tileUnits": 3, "gridWidth": 5, "gridHeight": 8, "tiles": [
        {"id": 1, "position": {"x": 1, "y": 1}, "unitColors": [0, 1, 2]},
        {"id": 2, "position": {"x": 1, "y": 1}, "unitColors": [2, 1, 0]}]})";
    const Outcome run = Levelcheck({"--json", dir.string()});
    // Removed before the checks, so that a failing ASSERT does not leave the folder behind.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    const auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    EXPECT_TRUE(lines[0].at("warnings").empty());
    EXPECT_TRUE(lines[1].at("warnings").empty());
    // The message names the tray by its id and by its zero-based place in the file, so the second
    // tray is tray 2 and tiles[1].
    ASSERT_EQ(lines[2].at("warnings").size(), 1u);
    EXPECT_NE(lines[2].at("warnings")[0].get<std::string>().find("tray 2 (tiles[1]): lies exactly on tray 1"),
              std::string::npos);
}
