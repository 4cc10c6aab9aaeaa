// cakedock as a program, run in-process: what a player or a script sees on the streams and in the
// exit status.
#include "app/App.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless/HeadlessBackend.h"
#include "support/WorldFixture.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own temporary data folder, so stored progress and logs do not carry over
// from one run to the next.
class AppRunTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        std::string pattern = (fs::temp_directory_path() / "cakedock-app-XXXXXX").string();
        // mkdtemp replaces the X's inside the string's own buffer, so the folder's real name can
        // be read from pattern only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dataDir = pattern;
    }
    void TearDown() override {
        WorldTest::TearDown();
        HeadlessBackend::Reset();
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // the teardown.
        fs::remove_all(dataDir, ec);
    }

    struct Outcome {
        int status;
        std::string out;
        std::string err;
    };
    // The pointers in argv refer to the strings in args, so args must not change once they are
    // collected. Both captures are ended by fetching their text, which must happen before the next
    // Run starts new ones.
    static Outcome Run(std::vector<std::string> args) {
        args.insert(args.begin(), "cakedock");
        std::vector<const char*> argv;
        for (const auto& a : args) argv.push_back(a.c_str());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = RunCakedock(static_cast<int>(argv.size()), argv.data());
        Outcome o{status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
        return o;
    }
    static std::string Levels(const char* name) { return (fs::path(CAKEDOCK_FIXTURES_DIR) / "level_folders" / name).string(); }

    fs::path dataDir;
};

TEST_F(AppRunTest, HelpAndVersionPrintOnStdoutAndSucceed) {
    const Outcome help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    EXPECT_TRUE(help.err.empty());
    const Outcome version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    // rfind with position 0 looks at the start alone, so this is a prefix test.
    EXPECT_EQ(version.out.rfind("cakedock ", 0), 0u) << version.out;
}

TEST_F(AppRunTest, StartUpErrorsAreOneLineOnStderrAndStatusTwo) {
    const std::string data = dataDir.string();
    const struct {
        std::vector<std::string> args;
        // A fragment that must occur somewhere in the message; the loop checks the prefix, the
        // status and the line count for all cases alike.
        const char* mustMention;
    } cases[] = {
        {{"--levle", "2"}, "unknown option '--levle' (see --help)"},
        {{"--headless", "--levels", Levels("missing")}, "does not exist"},
        {{"--headless", "--levels", Levels("empty")}, "holds no level files"},
        {{"--headless", "--levels", Levels("stray")}, "notes.json"},
        {{"--headless", "--levels", Levels("broken")}, "level_001.json:4:"},
        {{"--headless", "--levels", Levels("small"), "--level", "2", "--data-dir", data}, "--level 2: there are 2 levels, 0 to 1"},
        // Whether or not this machine can draw off screen, the picture cannot be written: one message
        // naming the file.
        {{"--screenshot", (dataDir / "no-such-folder" / "shot.png").string(), "--levels", Levels("small"), "--data-dir", data},
         "no-such-folder/shot.png"},
    };
    for (const auto& c : cases) {
        const Outcome o = Run(c.args);
        EXPECT_EQ(o.status, 2) << c.mustMention;
        EXPECT_EQ(o.err.rfind("cakedock: ", 0), 0u) << o.err;
        EXPECT_NE(o.err.find(c.mustMention), std::string::npos) << "got: " << o.err;
        // The first newline must be the last character: "cakedock: x\n" has 12 characters and its
        // newline at index 11. An empty stream would slip through here, but the prefix check above
        // already fails on it.
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << "one line: " << o.err;
    }
}

TEST_F(AppRunTest, AHeadlessRunPlaysForItsSecondsAndSucceeds) {
    // Kept inside the data folder, so the teardown removes the log too.
    const fs::path events = dataDir / "events.jsonl";
    const Outcome o = Run({"--headless", "--seconds", "3", "--levels", Levels("small"), "--level", "1", "--data-dir",
                           dataDir.string(), "--analytics-log", events.string(), "--mute"});
    EXPECT_EQ(o.status, 0) << o.err;
    std::ifstream in(events);
    std::string first;
    std::getline(in, first);
    // Only the first line is compared, so later events may follow it. Level 1 is the second of the
    // folder's two levels, which tells the requested level apart from a start at 0.
    EXPECT_EQ(first, R"({"event":"game_started","level":1})") << "the level asked for was built";
}

}  // namespace
