#pragma once
// MuteKey: the player's mute control. Key M turns every sound channel off, and on again, through the
// sound manager's own MuteAll; it starts from what --mute asked for.
#include "platform/Component.h"

class MuteKey : public Behaviour {
public:
    bool muted = false;
    void Update() override;
};
