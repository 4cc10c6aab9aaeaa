#include "platform/Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <mutex>
#include <string>
#include <thread>

#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Each test gets a fresh folder and a Settings that starts closed and is closed again after.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::Close();
        std::string pattern = (fs::temp_directory_path() / "cakedock-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        Settings::Close();
        std::error_code ec;
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(folder, ec);
    }
    fs::path File() const { return folder / "settings.json"; }

    fs::path folder;
};

}  // namespace

TEST_F(SettingsTest, ValuesSurviveAReopen) {
    LogCapture log;
    Settings::Open(folder);
    EXPECT_EQ(Settings::GetInt("LastPlayedLevel", 0), 0);
    Settings::SetInt("LastPlayedLevel", 7);
    Settings::SetInt("LastPlayedLevel", 8);
    Settings::SetInt("Volume", -3);
    Settings::Close();
    EXPECT_EQ(Settings::GetInt("LastPlayedLevel", 0), 0);  // closed: nothing remembered

    Settings::Open(folder);
    EXPECT_EQ(Settings::GetInt("LastPlayedLevel", 0), 8);
    EXPECT_EQ(Settings::GetInt("Volume", 0), -3);
    EXPECT_EQ(Settings::GetInt("Missing", 42), 42);
    EXPECT_FALSE(fs::exists(folder / "settings.json.tmp"));
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
}

TEST_F(SettingsTest, OpenMakesAMissingFolder) {
    const fs::path nested = folder / "a" / "b";
    Settings::Open(nested);
    Settings::SetInt("LastPlayedLevel", 2);
    Settings::Flush();
    EXPECT_TRUE(fs::is_regular_file(nested / "settings.json"));
}

TEST_F(SettingsTest, WithoutOpenValuesLiveInMemory) {
    LogCapture log;
    Settings::SetInt("LastPlayedLevel", 5);
    EXPECT_EQ(Settings::GetInt("LastPlayedLevel", 0), 5);
    EXPECT_EQ(Settings::FilePath(), fs::path{});
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SettingsTest, UnreadableFileIsSetAsideWithOneWarning) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"half an object", "{\"LastPlayedLevel\": 4"},
        {"empty", ""},
        {"an array", "[1, 2]"},
        {"a number", "4"},
        {"bad UTF-8", "{\"LastPlayedLevel\": \"\xff\"}"},
        {"deep nesting", std::string(100000, '[')},
        {"deep nesting closed", std::string(100000, '[') + std::string(100000, ']')},
    };
    for (const auto& c : cases) {
        Settings::Close();
        fs::remove(folder / "settings.json.bad");
        WriteFile(File(), c.text);
        LogCapture log;
        Settings::Open(folder);
        EXPECT_EQ(Settings::GetInt("LastPlayedLevel", 9), 9) << c.name;
        const auto warnings = log.Texts(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u) << c.name;
        EXPECT_NE(warnings[0].find("set aside as settings.json.bad"), std::string::npos) << warnings[0];
        EXPECT_FALSE(fs::exists(File())) << c.name;
        EXPECT_EQ(ReadFile(folder / "settings.json.bad"), c.text) << c.name;

        // The next write starts a good file again.
        Settings::SetInt("LastPlayedLevel", 1);
        Settings::Open(folder);
        EXPECT_EQ(Settings::GetInt("LastPlayedLevel", 9), 1) << c.name;
        EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u) << c.name;
    }
}

// A crash between writing the temporary file and renaming it leaves both files behind.
TEST_F(SettingsTest, LeftoverTemporaryFileIsIgnored) {
    WriteFile(File(), "{\"LastPlayedLevel\": 3}");
    WriteFile(folder / "settings.json.tmp", "{\"LastPlayedLevel\": 9");
    LogCapture log;
    Settings::Open(folder);
    EXPECT_EQ(Settings::GetInt("LastPlayedLevel", 0), 3);
    EXPECT_TRUE(log.Lines().empty());

    Settings::SetInt("LastPlayedLevel", 4);
    Settings::Flush();
    EXPECT_FALSE(fs::exists(folder / "settings.json.tmp"));
    Settings::Open(folder);
    EXPECT_EQ(Settings::GetInt("LastPlayedLevel", 0), 4);
}

TEST_F(SettingsTest, ValuesThatAreNotIntsReadAsTheDefaultWithOneWarningEach) {
    WriteFile(File(), R"({"text": "3", "fraction": 3.0, "big": 2147483648, "small": -2147483649,
                         "null": null, "list": [1], "flag": true,
                         "min": -2147483648, "max": 2147483647})");
    LogCapture log;
    Settings::Open(folder);
    for (const char* key : {"text", "fraction", "big", "small", "null", "list", "flag"})
        EXPECT_EQ(Settings::GetInt(key, 11), 11) << key;
    EXPECT_EQ(Settings::GetInt("min", 0), -2147483647 - 1);
    EXPECT_EQ(Settings::GetInt("max", 0), 2147483647);
    EXPECT_EQ(Settings::GetInt("text", 12), 12);  // a second read warns no more
    const auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 7u);
    EXPECT_EQ(warnings[0], "Settings: \"text\" holds \"3\", not an int; using the default 11");
    EXPECT_TRUE(fs::exists(File()));  // a readable object is kept, only its bad values are skipped

    // Only integers are written back; the bad value gives way to the new one.
    Settings::SetInt("text", 1);
    Settings::Open(folder);
    EXPECT_EQ(Settings::GetInt("text", 0), 1);
    EXPECT_EQ(Settings::GetInt("fraction", 5), 5);
    EXPECT_EQ(Settings::GetInt("max", 0), 2147483647);
}

TEST_F(SettingsTest, DirectoryInPlaceOfTheFileKeepsValuesInMemory) {
    fs::create_directory(File());
    LogCapture log;
    Settings::Open(folder);
    EXPECT_EQ(Settings::GetInt("LastPlayedLevel", 6), 6);
    Settings::SetInt("LastPlayedLevel", 2);
    Settings::SetInt("LastPlayedLevel", 3);
    EXPECT_EQ(Settings::GetInt("LastPlayedLevel", 6), 3);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(fs::is_directory(File()));
}

// SetInt does not wait for the disk. A pipe stands in place of the temporary file: opening it for
// writing waits until someone reads it, so a SetInt that wrote in place would never return. It
// returns, the value reads back at once, and what the write then sends down the pipe is the whole
// object with the new value. A pipe cannot be put on a disk, so that write fails: one warning once
// it is done, and the file keeps the value before.
TEST_F(SettingsTest, SetIntDoesNotWaitForTheDisk) {
    Settings::Open(folder);
    Settings::SetInt("LastPlayedLevel", 1);
    Settings::Flush();
    const fs::path pipe = folder / "settings.json.tmp";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    LogCapture log;

    // Should SetInt wait for the write, this reads the pipe after a while, so that the test ends.
    std::mutex m;
    std::condition_variable cv;
    bool returned = false;
    std::atomic<bool> rescued{false};
    std::thread rescue([&] {
        std::unique_lock lock(m);
        if (cv.wait_for(lock, std::chrono::seconds(20), [&] { return returned; })) return;
        rescued = true;
        const int fd = ::open(pipe.c_str(), O_RDONLY);
        char buffer[256];
        while (fd >= 0 && ::read(fd, buffer, sizeof buffer) > 0) {
        }
        if (fd >= 0) ::close(fd);
    });
    Settings::SetInt("LastPlayedLevel", 2);
    {
        std::lock_guard lock(m);
        returned = true;
    }
    cv.notify_one();
    rescue.join();
    ASSERT_FALSE(rescued) << "SetInt waited for the write to the disk";
    EXPECT_EQ(Settings::GetInt("LastPlayedLevel", 0), 2);

    const std::string sent = ReadFile(pipe);  // waits for the writer, then reads to its end
    EXPECT_NE(sent.find("\"LastPlayedLevel\": 2"), std::string::npos) << sent;
    Settings::Flush();
    const auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cannot flush"), std::string::npos) << warnings[0];
    EXPECT_NE(ReadFile(File()).find("\"LastPlayedLevel\": 1"), std::string::npos) << ReadFile(File());
    EXPECT_FALSE(fs::exists(fs::symlink_status(pipe)));
}

// A folder that cannot exist (its parent is a file) fails every write, even for root.
TEST_F(SettingsTest, FailedWritesKeepValuesInMemoryWithOneWarning) {
    WriteFile(folder / "plain", "");
    LogCapture log;
    Settings::Open(folder / "plain" / "data");
    Settings::SetInt("LastPlayedLevel", 2);
    Settings::SetInt("LastPlayedLevel", 3);
    Settings::Flush();
    EXPECT_EQ(Settings::GetInt("LastPlayedLevel", 0), 3);
    const auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("kept in memory"), std::string::npos) << warnings[0];
}

TEST_F(SettingsTest, ReadOnlyFolderKeepsTheOldFileAndTheNewValueInMemory) {
    if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root from writing";
    WriteFile(File(), "{\"LastPlayedLevel\": 3}");
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    LogCapture log;
    Settings::Open(folder);
    Settings::SetInt("LastPlayedLevel", 4);
    Settings::SetInt("LastPlayedLevel", 5);
    Settings::Flush();
    EXPECT_EQ(Settings::GetInt("LastPlayedLevel", 0), 5);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_EQ(ReadFile(File()), "{\"LastPlayedLevel\": 3}");
}

// A second damaged file takes the next free name; whatever already stands at a set-aside name (an
// earlier damaged file, a folder) is left as it is.
TEST_F(SettingsTest, AnEarlierSetAsideFileIsNeverReplaced) {
    WriteFile(File(), "first damage");
    Settings::Open(folder);
    Settings::SetInt("LastPlayedLevel", 1);
    Settings::Flush();
    WriteFile(File(), "second damage");
    fs::create_directory(folder / "settings.json.bad.1");
    LogCapture log;
    Settings::Open(folder);
    const auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("set aside as settings.json.bad.2"), std::string::npos) << warnings[0];
    EXPECT_EQ(ReadFile(folder / "settings.json.bad"), "first damage");
    EXPECT_TRUE(fs::is_directory(folder / "settings.json.bad.1"));
    EXPECT_EQ(ReadFile(folder / "settings.json.bad.2"), "second damage");
    Settings::SetInt("LastPlayedLevel", 2);
    Settings::Open(folder);
    EXPECT_EQ(Settings::GetInt("LastPlayedLevel", 0), 2);
}

// A damaged file that cannot be moved away is never written over: the session keeps its values in
// memory, and the one warning says why.
TEST_F(SettingsTest, ADamagedFileThatCannotBeSetAsideIsNotOverwritten) {
    WriteFile(folder / "settings.json.bad", "kept");
    for (int n = 1; n < 10; ++n) fs::create_directory(folder / ("settings.json.bad." + std::to_string(n)));
    WriteFile(File(), "{\"LastPlayedLevel\": 4");
    LogCapture log;
    Settings::Open(folder);
    Settings::SetInt("LastPlayedLevel", 5);
    Settings::SetInt("LastPlayedLevel", 6);
    EXPECT_EQ(Settings::GetInt("LastPlayedLevel", 0), 6);
    EXPECT_EQ(ReadFile(File()), "{\"LastPlayedLevel\": 4");
    EXPECT_EQ(ReadFile(folder / "settings.json.bad"), "kept");
    const auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("could not be set aside"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("kept in memory"), std::string::npos) << warnings[0];
}

// The disk fills up (the temporary file is the always-full device), and later the folder itself
// disappears: the old file stays whole while it exists, the game says so once, and saving resumes
// when there is room again.
TEST_F(SettingsTest, AFullDiskOrAVanishedFolderKeepsTheOldFileAndWarnsOnce) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const fs::path data = folder / "data";
    Settings::Open(data);
    Settings::SetInt("LastPlayedLevel", 3);
    Settings::Flush();
    const std::string old = ReadFile(data / "settings.json");
    LogCapture log;
    for (int value : {4, 5}) {
        fs::create_symlink("/dev/full", data / "settings.json.tmp");
        Settings::SetInt("LastPlayedLevel", value);
        Settings::Flush();
        EXPECT_EQ(ReadFile(data / "settings.json"), old);
        EXPECT_FALSE(fs::exists(fs::symlink_status(data / "settings.json.tmp")));
    }
    auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("No space left"), std::string::npos) << warnings[0];
    EXPECT_EQ(Settings::GetInt("LastPlayedLevel", 0), 5);

    Settings::SetInt("LastPlayedLevel", 6);  // room again
    Settings::Flush();
    EXPECT_NE(ReadFile(data / "settings.json").find("6"), std::string::npos);

    fs::remove_all(data);
    Settings::SetInt("LastPlayedLevel", 7);
    Settings::SetInt("LastPlayedLevel", 8);
    Settings::Flush();
    EXPECT_EQ(Settings::GetInt("LastPlayedLevel", 0), 8);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
}
