#include "app/MuteKey.h"

#include "Assets/Scripts/SoundsManager.h"
#include "platform/Input.h"

void MuteKey::Update() {
    if (!Input::GetKeyUp(Key::M)) return;
    muted = !muted;
    if (SoundsManager* sounds = SoundsManager::Instance()) sounds->MuteAll(muted);
}
