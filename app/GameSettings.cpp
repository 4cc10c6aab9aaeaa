#include "app/GameSettings.h"

#include "Assets/Scripts/SoundsManager.h"
#include "platform/Haptics.h"
#include "platform/Settings.h"

void GameSettings::Awake() { instance = this; }

void GameSettings::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameSettings::Start() {
    // Anything but 0 is on: a damaged value never silences a player who did not ask for it.
    soundStored = Settings::GetInt(SOUND_KEY, 1) != 0;
    hapticsStored = Settings::GetInt(HAPTICS_KEY, 1) != 0;
    Apply();
}

void GameSettings::SetSound(bool on) {
    if (on) mutedForRun = false;
    soundStored = on;
    Settings::SetInt(SOUND_KEY, on ? 1 : 0);
    Apply();
}

void GameSettings::SetHaptics(bool on) {
    hapticsStored = on;
    Settings::SetInt(HAPTICS_KEY, on ? 1 : 0);
    Apply();
}

void GameSettings::Apply() const {
    if (SoundsManager* sounds = SoundsManager::Instance()) sounds->MuteAll(!SoundOn());
    Haptics::SetEnabled(HapticsOn());
}
