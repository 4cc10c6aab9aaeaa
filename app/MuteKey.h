#pragma once
// MuteKey: key M is the sound switch of the settings panel (GameSettings), for players at a
// keyboard. It keeps working while the game is paused.
#include "platform/Component.h"

class MuteKey : public Behaviour {
public:
    void Awake() override;
    void Update() override;
};
