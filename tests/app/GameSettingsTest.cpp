// The player's sound and haptics switches: kept in settings.json, honoured at start, the same from
// the settings panel and from key M, and --mute silencing one run only.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Assets/Scripts/SoundsManager.h"
#include "app/GameSettings.h"
#include "app/LevelFolder.h"
#include "app/SettingsPanel.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/Haptics.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "support/SceneFixture.h"

namespace {

class GameSettingsTest : public SceneTest {
protected:
    void Build(bool mute) {
        const LevelFolderResult read = ReadLevelFolder(std::filesystem::path(CAKEDOCK_SOURCE_DIR) / "levels");
        ASSERT_TRUE(read.ok()) << read.error;
        SceneOptions options;
        options.levels = read.files;
        options.levelIndex = 3;
        options.mute = mute;
        BuildGame(std::move(options));
        Step();
    }

    // Every channel of the sound manager muted (true), every one sounding (false); fails otherwise.
    bool Muted() {
        const SoundsManager& s = *scene.sounds;
        int muted = 0;
        int all = 0;
        for (const Ref<AudioSource>* c : {&s._SFX_Source1, &s._SFX_Source2, &s._SFX_Source3, &s._SFX_Source4,
                                          &s._SFX_Source5, &s._ambianceLoop, &s._menuSourceLoop}) {
            ++all;
            if ((*c)->mute) ++muted;
        }
        EXPECT_TRUE(muted == 0 || muted == all) << muted << " of " << all << " channels muted";
        return muted == all;
    }

    // The stored settings as a fresh start reads them from the file.
    static int StoredAfterRestart(const char* key) {
        const std::filesystem::path folder = Settings::FilePath().parent_path();
        Settings::Close();
        Settings::Open(folder);
        return Settings::GetInt(key, -1);
    }

    std::string FileText() const {
        Settings::Flush();
        std::ifstream in(DataDir() / "settings.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    void ClickSwitch(const SettingsPanel::Switch& s) { ClickButton(*s.button); }
};

TEST_F(GameSettingsTest, ANewPlayerHasSoundAndHaptics) {
    Build(false);
    EXPECT_FALSE(Muted());
    EXPECT_TRUE(Haptics::Enabled());
    EXPECT_TRUE(scene.settings->SoundOn());
}

TEST_F(GameSettingsTest, StoredChoicesAreHonouredAtStart) {
    Settings::SetInt(GameSettings::SOUND_KEY, 0);
    Settings::SetInt(GameSettings::HAPTICS_KEY, 0);
    Build(false);
    EXPECT_TRUE(Muted());
    EXPECT_FALSE(Haptics::Enabled());
    // Haptic taps of the game go nowhere.
    Haptics::LightTap();
    EXPECT_TRUE(Taps().empty());
}

TEST_F(GameSettingsTest, KeyMAndTheSoundSwitchAreOneSwitchKeptBesideTheProgress) {
    Build(false);
    PressKey(Key::M);
    EXPECT_TRUE(Muted());
    EXPECT_EQ(Settings::GetInt(GameSettings::SOUND_KEY, -1), 0);
    EXPECT_NE(FileText().find("\"Sound\": 0"), std::string::npos) << FileText();

    // The panel shows what key M did, and its switch turns the sound back on.
    ClickButton(*scene.hud.settingsButton);
    ASSERT_TRUE(scene.hud.settingsPanel->IsOpen());
    EXPECT_EQ(scene.hud.settingsPanel->sound.state->text, "OFF");
    ClickSwitch(scene.hud.settingsPanel->sound);
    EXPECT_FALSE(Muted());
    EXPECT_EQ(scene.hud.settingsPanel->sound.state->text, "ON");
    // Key M works while the panel shows, and the switch follows it.
    PressKey(Key::M);
    Step();
    EXPECT_TRUE(Muted());
    EXPECT_EQ(scene.hud.settingsPanel->sound.state->text, "OFF");

    ClickSwitch(scene.hud.settingsPanel->haptics);
    EXPECT_FALSE(Haptics::Enabled());
    EXPECT_EQ(StoredAfterRestart(GameSettings::SOUND_KEY), 0);
    EXPECT_EQ(StoredAfterRestart(GameSettings::HAPTICS_KEY), 0);
}

TEST_F(GameSettingsTest, MuteSilencesOneRunAndTheSwitchCanStillTurnSoundOn) {
    Settings::SetInt(GameSettings::SOUND_KEY, 1);
    Build(true);
    EXPECT_TRUE(Muted());
    EXPECT_FALSE(scene.settings->SoundOn());
    // The run's silence is not stored.
    EXPECT_EQ(StoredAfterRestart(GameSettings::SOUND_KEY), 1);

    ClickButton(*scene.hud.settingsButton);
    EXPECT_EQ(scene.hud.settingsPanel->sound.state->text, "OFF");
    ClickSwitch(scene.hud.settingsPanel->sound);
    EXPECT_FALSE(Muted());
    EXPECT_EQ(StoredAfterRestart(GameSettings::SOUND_KEY), 1);
}

TEST_F(GameSettingsTest, ThePanelPausesTheGameUntilDone) {
    Build(false);
    ASSERT_TRUE(RunUntilPlaying());
    ClickButton(*scene.hud.settingsButton);
    EXPECT_TRUE(Application::IsPausedBy(PauseReason::Player));
    ClickButton(*scene.hud.settingsPanel->doneButton);
    EXPECT_FALSE(scene.hud.settingsPanel->IsOpen());
    EXPECT_FALSE(Application::IsPaused());
}

}  // namespace
