// The cakedock program as a script or a player meets it: a child process, its exit status and its
// two streams. A start that cannot go on ends with exactly one line on stderr and status 2, and
// nothing on stdout; a start that can (hostile settings, no home folder) plays and ends with 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The program sits beside this test binary's folder in the build tree (build/X/tests/app_tests,
// build/X/app/cakedock).
fs::path ProgramPath() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return self.parent_path().parent_path() / "app" / "cakedock";
}

struct Outcome {
    int status = -1;  // the exit status; -1 when the program did not exit by itself
    int signal = 0;   // the signal it died of, when that was the one it was sent
    std::string out;
    std::string err;
};

// Runs the program with `args` and the given environment (nullptr: this one), and gives up on a
// run that takes longer than any start-up should. With `stopWith`, that signal is sent three
// seconds after the start, and dying of it is an outcome, not a failure.
Outcome RunProgram(const std::vector<std::string>& args, char* const* env = nullptr, int stopWith = 0) {
    Outcome outcome;
    const std::string program = ProgramPath().string();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int outPipe[2], errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return outcome;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), env ? env : environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (spawned != 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
        return outcome;
    }

    const auto started = std::chrono::steady_clock::now();
    const auto deadline = started + std::chrono::seconds(120);
    bool stopSent = false;
    constexpr auto kReadable = static_cast<short>(POLLIN);
    std::array<pollfd, 2> fds{{{outPipe[0], kReadable, 0}, {errPipe[0], kReadable, 0}}};
    std::string* sinks[] = {&outcome.out, &outcome.err};
    int open = 2;
    bool timedOut = false;
    while (open > 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        if (stopWith != 0 && !stopSent && std::chrono::steady_clock::now() > started + std::chrono::seconds(3)) {
            ::kill(pid, stopWith);
            stopSent = true;
        }
        if (::poll(fds.data(), fds.size(), 200) < 0 && errno != EINTR) break;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& fd : fds)
        if (fd.fd >= 0) ::close(fd.fd);
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    EXPECT_FALSE(timedOut) << "cakedock did not end within two minutes";
    if (WIFSIGNALED(wstatus) && stopWith != 0 && WTERMSIG(wstatus) == stopWith)
        outcome.signal = stopWith;
    else if (WIFSIGNALED(wstatus))
        ADD_FAILURE() << "cakedock died of signal " << WTERMSIG(wstatus) << "; stderr: " << outcome.err;
    if (WIFEXITED(wstatus)) outcome.status = WEXITSTATUS(wstatus);
    return outcome;
}

fs::path Fixtures() { return fs::path(CAKEDOCK_FIXTURES_DIR); }

class ReliabilityCommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(ProgramPath()))
            GTEST_SKIP() << "the cakedock program is not built at " << ProgramPath() << " (build the target cakedock)";
        std::string pattern = (fs::temp_directory_path() / "cakedock-cli-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        for (const fs::path& path : closed) fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        if (!scratch.empty()) fs::remove_all(scratch, ec);
    }

    // Takes every permission from `path`; TearDown gives them back.
    void Close(const fs::path& path) {
        closed.push_back(path);
        fs::permissions(path, fs::perms::none);
    }

    // A folder under the scratch folder, made now.
    fs::path Folder(const std::string& name) {
        const fs::path folder = scratch / name;
        fs::create_directories(folder);
        return folder;
    }

    static void Write(const fs::path& file, const std::string& text) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }

    static void ExpectOneMessageAndStatusTwo(const Outcome& o, const std::string& mustMention) {
        EXPECT_EQ(o.status, 2) << mustMention << "; stderr: " << o.err;
        EXPECT_TRUE(o.out.empty()) << "nothing on stdout: " << o.out;
        EXPECT_EQ(o.err.rfind("cakedock: ", 0), 0u) << o.err;
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << "exactly one line: " << o.err;
        EXPECT_NE(o.err.find(mustMention), std::string::npos) << "got: " << o.err;
    }

    fs::path scratch;
    std::vector<fs::path> closed;
};

TEST_F(ReliabilityCommandLineTest, BadValuesAndUnknownOptionsEndInOneMessage) {
    const struct {
        std::vector<std::string> args;
        const char* mustMention;
    } cases[] = {
        {{"--headless", "--level", "x"}, "--level takes a level index, 0 or more, not 'x'"},
        {{"--headless", "--size", "10"}, "--size takes WIDTHxHEIGHT in pixels, each 64 to 16384"},
        {{"--headless", "--size", "10x10"}, "not '10x10'"},
        {{"--headless", "--frobnicate"}, "unknown option '--frobnicate' (see --help)"},
        {{"--headless", "--levels"}, "--levels needs a value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mustMention);
        ExpectOneMessageAndStatusTwo(RunProgram(c.args), c.mustMention);
    }
}

TEST_F(ReliabilityCommandLineTest, LevelFoldersTheGameCannotUseEndInOneMessage) {
    const fs::path missing = scratch / "missing";
    const fs::path aFile = scratch / "levels.txt";
    Write(aFile, "level_000.json\n");
    const fs::path empty = Folder("empty");
    const fs::path emptyLevel = Folder("empty_level");
    Write(emptyLevel / "level_000.json", "");
    const fs::path otherJson = Fixtures() / "reliability" / "levels_other_json";
    const struct {
        fs::path folder;
        std::string mustMention;
    } cases[] = {
        {missing, "the levels folder \"" + missing.string() + "\" does not exist"},
        {aFile, "\"" + aFile.string() + "\" is not a folder"},
        {empty, "\"" + empty.string() + "\" holds no level files"},
        {otherJson, "holds .json files that are not level files (level_0001.json, levels.json)"},
        {emptyLevel, "cannot play the level files in \"" + emptyLevel.string() + "\": level_000.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.string());
        ExpectOneMessageAndStatusTwo(RunProgram({"--headless", "--levels", c.folder.string(), "--data-dir", scratch.string()}),
                                     c.mustMention);
    }
}

TEST_F(ReliabilityCommandLineTest, LevelFilesTheGameMayNotReadEndInOneMessage) {
    if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
    const fs::path small = Fixtures() / "level_folders" / "small";
    const fs::path closedFolder = Folder("closed_folder");
    fs::copy(small, closedFolder);
    Close(closedFolder);
    const fs::path closedFile = Folder("closed_file");
    fs::copy(small, closedFile);
    Close(closedFile / "level_001.json");
    const struct {
        fs::path folder;
        std::string mustMention;
    } cases[] = {
        {closedFolder, "cannot read the levels folder \"" + closedFolder.string() + "\""},
        {closedFile, "the level file \"" + (closedFile / "level_001.json").string() + "\" cannot be opened (permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.string());
        ExpectOneMessageAndStatusTwo(RunProgram({"--headless", "--levels", c.folder.string(), "--data-dir", scratch.string()}),
                                     c.mustMention);
    }
}

// Settings are not worth stopping the game for: it plays, warns once on stderr and ends with 0.
TEST_F(ReliabilityCommandLineTest, HostileSettingsOrNoHomeStillPlay) {
    const std::string small = (Fixtures() / "level_folders" / "small").string();
    const fs::path directory = Folder("directory_in_place");
    fs::create_directory(directory / "settings.json");
    const fs::path array = Folder("array");
    Write(array / "settings.json", "[1, 2, 3]");

    const struct {
        std::vector<std::string> args;
        const char* warning;
    } cases[] = {
        {{"--data-dir", directory.string()}, "is a directory; settings are kept in memory only"},
        {{"--data-dir", array.string()}, "holds an array, not an object; set aside as settings.json.bad"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--headless", "--seconds", "2", "--levels", small};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome o = RunProgram(args);
        SCOPED_TRACE(c.warning);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << "one warning line: " << o.err;
        EXPECT_NE(o.err.find(c.warning), std::string::npos) << o.err;
    }

    // No data folder to be found at all.
    char* bare[] = {nullptr};
    const Outcome o = RunProgram({"--headless", "--seconds", "2", "--levels", small}, bare);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << "one warning line: " << o.err;
    EXPECT_NE(o.err.find("progress is kept for this run only"), std::string::npos) << o.err;
}

}  // namespace

// A picture that cannot be written (the always-full device stands for a full disk) is one message
// and status 2, never a success; a FIFO that nobody reads is refused at once, not waited on.
TEST_F(ReliabilityCommandLineTest, AScreenshotThatCannotBeWrittenEndsInOneMessage) {
    const std::string small = (Fixtures() / "level_folders" / "small").string();
    const auto shoot = [&](const fs::path& file) {
        return RunProgram({"--screenshot", file.string(), "--levels", small, "--data-dir", scratch.string()});
    };
    const Outcome good = shoot(scratch / "good.png");
    if (good.status != 0 && good.err.find("off screen") != std::string::npos) GTEST_SKIP() << good.err;
    ASSERT_EQ(good.status, 0) << good.err;
    ASSERT_TRUE(fs::is_regular_file(scratch / "good.png"));

    const fs::path fifo = scratch / "fifo.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const struct {
        fs::path file;
        const char* mustMention;
    } cases[] = {
        {"/dev/full", "could not be written whole (No space left on device)"},
        {fifo, "is a FIFO (named pipe) that nobody reads"},
        {Folder("a_folder.png"), "is a folder"},
        {scratch / "missing" / "shot.png", "does not exist"},
    };
    for (const auto& c : cases) {
        if (!fs::exists(fs::symlink_status(c.file.parent_path() == "/dev" ? c.file : c.file.parent_path()))) continue;
        SCOPED_TRACE(c.file.string());
        ExpectOneMessageAndStatusTwo(shoot(c.file), c.mustMention);
    }
}

// A screenshot run, however far off its moment, ends at Ctrl-C or SIGTERM: it dies of the signal
// as a script expects, and writes nothing.
TEST_F(ReliabilityCommandLineTest, AScreenshotRunStopsAtCtrlCOrSigterm) {
    const std::string small = (Fixtures() / "level_folders" / "small").string();
    for (int stop : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(stop);
        const fs::path file = scratch / ("late" + std::to_string(stop) + ".png");
        const Outcome o = RunProgram(
            {"--screenshot", file.string(), "--at", "900000", "--levels", small, "--data-dir", scratch.string()}, nullptr,
            stop);
        if (o.status == 2 && o.err.find("off screen") != std::string::npos) GTEST_SKIP() << o.err;
        EXPECT_EQ(o.signal, stop) << "status " << o.status << "; stderr: " << o.err;
        EXPECT_FALSE(fs::exists(file));
        if (!o.err.empty()) {
            EXPECT_NE(o.err.find("stopped by"), std::string::npos) << o.err;
        }
    }
}

// An event log that is a FIFO nobody reads costs one warning; the game plays on.
TEST_F(ReliabilityCommandLineTest, AnEventLogThatIsAFifoNobodyReadsIsOneWarning) {
    const fs::path fifo = scratch / "events.jsonl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const Outcome o = RunProgram({"--headless", "--seconds", "2", "--levels", (Fixtures() / "level_folders" / "small").string(),
                                  "--data-dir", scratch.string(), "--analytics-log", fifo.string()});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << "one warning line: " << o.err;
    EXPECT_NE(o.err.find("is a FIFO (named pipe) that nobody reads"), std::string::npos) << o.err;
}
