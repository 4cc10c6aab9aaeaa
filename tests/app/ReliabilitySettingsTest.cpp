// Stored progress the game cannot trust: whatever the settings file holds, or whatever stands in its
// place, the real scene starts, at level 0 or at the level a usable stored value names, says what
// is wrong in one warning, plays, and keeps a won level (on the disk when it can, else for the
// session).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "Dock3DView.h"
#include "GameManager.h"
#include "GameOverView.h"
#include "TileView3D.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/Settings.h"
#include "support/SceneFixture.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

struct HostileSettings {
    const char* name;
    // Spoils the data folder before the game opens it.
    std::function<void(const fs::path& dataDir)> spoil;
    // The level the game starts at: 0, or the one after a usable stored value (the shipped
    // catalogue holds more than 25 levels; past its end the game loops over the first 25).
    int startLevel;
    // Part of the one warning the start gives; nullptr: a start without a warning.
    const char* warning;
    enum class Kept { OnDisk, ForTheSession } kept = Kept::OnDisk;
    // Permission bits do not stop root.
    bool needsNonRoot = false;
    // Where the game is told to keep its settings, under the test's data folder; empty: there.
    const char* openAt = "";
};

void PrintTo(const HostileSettings& c, std::ostream* out) { *out << c.name; }

std::function<void(const fs::path&)> FileHolding(std::string text) {
    return [text](const fs::path& dir) { Write(dir / "settings.json", text); };
}

const HostileSettings kCases[] = {
    {"a usable value", FileHolding(R"({"LastPlayedLevel": 3})"), 4, nullptr},
    {"a string", FileHolding(R"({"LastPlayedLevel": "3"})"), 0, "holds \"3\", not an int"},
    {"a fraction", FileHolding(R"({"LastPlayedLevel": 3.5})"), 0, "not an int"},
    {"a number beyond any int", FileHolding(R"({"LastPlayedLevel": 99999999999999999999999})"), 0, "not an int"},
    {"a huge exponent", FileHolding(R"({"LastPlayedLevel": 1e400})"), 0, "is not valid JSON"},
    {"the largest int", FileHolding(R"({"LastPlayedLevel": 2147483647})"), 0, nullptr},
    {"a large int", FileHolding(R"({"LastPlayedLevel": 2000000000})"), 1, nullptr},
    {"a negative int", FileHolding(R"({"LastPlayedLevel": -40})"), 0, nullptr},
    {"a JSON array", FileHolding("[4, 5]"), 0, "holds an array, not an object"},
    {"half an object", FileHolding(R"({"LastPlayedLevel": 4)"), 0, "is not valid JSON"},
    {"binary noise", FileHolding(std::string("\x7f" "ELF\x02\x01\x01\0\0\xff\xfe", 12)), 0, "is not valid JSON"},
    {"a directory in its place", [](const fs::path& dir) { fs::create_directory(dir / "settings.json"); }, 0,
     "is a directory", HostileSettings::Kept::ForTheSession},
    {"a file in place of the data folder", [](const fs::path& dir) { Write(dir / "blocker", "not a folder"); }, 0,
     nullptr, HostileSettings::Kept::ForTheSession, false, "blocker"},
    {"an unreadable file",
     [](const fs::path& dir) {
         Write(dir / "settings.json", R"({"LastPlayedLevel": 3})");
         fs::permissions(dir / "settings.json", fs::perms::none);
     },
     0, "cannot be read", HostileSettings::Kept::OnDisk, true},
    {"a folder without write permission",
     [](const fs::path& dir) {
         Write(dir / "settings.json", R"({"LastPlayedLevel": 3})");
         fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
     },
     4, nullptr, HostileSettings::Kept::ForTheSession, true},
};

class ReliabilitySettingsTest : public SceneTest, public testing::WithParamInterface<HostileSettings> {
protected:
    void TearDown() override {
        // Give the folder back its permissions, so that it can be removed.
        std::error_code ec;
        fs::permissions(DataDir(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(DataDir() / "settings.json", fs::perms::owner_all, fs::perm_options::add, ec);
        SceneTest::TearDown();
    }

    std::vector<std::string> Warnings() const { return Logs().Texts(LogLevel::Warning); }

    int WarningsMentioning(const std::string& text) const {
        int n = 0;
        for (const std::string& w : Warnings()) n += w.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    // An open tray that some dock takes, or -1.
    int PlayableTray() {
        for (const auto& [id, view] : Controller().TileViewsDict()) {
            if (!view || view->isBlocked) continue;
            for (std::size_t d = 0; d < Docks().size(); ++d)
                if (Controller().CheckTileMatchesDock(id, static_cast<int>(d))) return id;
        }
        return -1;
    }
};

TEST_P(ReliabilitySettingsTest, TheGameStartsPlaysAndKeepsAWin) {
    const HostileSettings& c = GetParam();
    if (c.needsNonRoot && ::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
    c.spoil(DataDir());
    const fs::path folder = DataDir() / c.openAt;
    Settings::Open(folder);

    BuildGame(-1);
    ASSERT_TRUE(RunUntilPlaying()) << "the game did not start";
    EXPECT_EQ(Controller().levelIndex, c.startLevel);
    if (c.warning) {
        EXPECT_EQ(WarningsMentioning(c.warning), 1) << "one warning saying what is wrong; got "
                                                    << testing::PrintToString(Warnings());
    } else {
        EXPECT_TRUE(Warnings().empty()) << Warnings().front();
    }
    EXPECT_TRUE(Controller().StartupErrors().empty());

    // Playable: a tray goes into a dock.
    const int tray = PlayableTray();
    ASSERT_NE(tray, -1) << "the level starts with a tray to play";
    TapTray(tray);
    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_FALSE(Controller().TileViewsDict().Contains(tray)) << "the tray was not played";

    // A win is kept.
    const int won = Controller().levelIndex;
    Input::InjectKeyUp(Key::G);
    Step();
    ASSERT_EQ(Controller().currentState(), GameState::GameOver);
    Button& proceed = *scene.hud.gameOver->endGameButton;
    ASSERT_TRUE(RunUntil([&] { return proceed.IsInteractable(); }));
    ClickButton(proceed);
    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_EQ(Controller().levelIndex, won + 1);
    EXPECT_EQ(Settings::GetInt(GameManager::LAST_PLAYED_LEVEL, -1), won);
    Settings::Flush();
    if (c.kept == HostileSettings::Kept::OnDisk) {
        std::ifstream in(folder / "settings.json");
        std::stringstream text;
        text << in.rdbuf();
        const nlohmann::json stored = nlohmann::json::parse(text.str(), nullptr, false);
        ASSERT_TRUE(stored.is_object()) << "the progress was not written: '" << text.str() << "'";
        EXPECT_EQ(stored.value(GameManager::LAST_PLAYED_LEVEL, -1), won);
    } else {
        EXPECT_EQ(WarningsMentioning("could not be saved") + WarningsMentioning("kept in memory only"), 1)
            << "one warning that the progress lasts only this session";
    }
}

std::string CaseName(const testing::TestParamInfo<HostileSettings>& info) {
    std::string name;
    bool upper = true;
    for (const char ch : std::string(info.param.name)) {
        if (ch == ' ') {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
        upper = false;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(HostileFiles, ReliabilitySettingsTest, testing::ValuesIn(kCases), CaseName);

}  // namespace
