#include "app/MuteKey.h"

#include "app/GameSettings.h"
#include "platform/Input.h"

void MuteKey::Awake() { SetUpdatesWhilePaused(true); }

void MuteKey::Update() {
    if (!Input::GetKeyUp(Key::M)) return;
    if (GameSettings* settings = GameSettings::Instance()) settings->ToggleSound();
}
