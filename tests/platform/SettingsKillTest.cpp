// The stored progress survives the process being killed at any point of a write: a child keeps
// writing a rising "LastPlayedLevel" and is killed at random moments, many times; after each kill
// the file must read cleanly and hold a value no smaller than the last one seen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/Log.h"
#include "platform/Settings.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kKey = "LastPlayedLevel";

[[noreturn]] void WriteForever(const fs::path& folder) {
    Settings::Open(folder);
    int value = Settings::GetInt(kKey, -1);
    for (;;) Settings::SetInt(kKey, ++value);
}
}  // namespace

TEST(SettingsKill, ProgressSurvivesAKillInTheMiddleOfAnyWrite) {
    const fs::path folder = fs::temp_directory_path() / ("cakedock-kill-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> pauseUs(200, 20000);
    int lastSeen = -1;
    int rounds = 0;
    for (; rounds < 40; ++rounds) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) WriteForever(folder);
        std::this_thread::sleep_for(std::chrono::microseconds(pauseUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        LogCapture log;
        Settings::Open(folder);
        const int now = Settings::GetInt(kKey, -1);
        Settings::Close();
        EXPECT_TRUE(log.Texts(LogLevel::Warning).empty()) << "round " << rounds << ": the file did not read cleanly";
        EXPECT_FALSE(fs::exists(folder / "settings.json.bad")) << "round " << rounds;
        EXPECT_GE(now, lastSeen) << "round " << rounds << ": a stored value was lost";
        lastSeen = now;
    }
    EXPECT_GT(lastSeen, 0) << "the child never finished a write; the kills came too early";
    fs::remove_all(folder);
}
