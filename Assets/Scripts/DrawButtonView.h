#pragma once
// DrawButtonView: how a dock's draw button looks: plain while a press on it would draw, faded while
// the game cannot draw now (a play resolving, a tray flying into a dock, a draw already on its way,
// the pile empty). The press itself still goes to the controller, which decides. The button's
// object owns it.
#include "platform/Component.h"
#include "platform/GameObject.h"

class CanvasGroup;

class DrawButtonView : public Behaviour {
public:
    static constexpr float DISABLED_ALPHA = 0.45f;

    Ref<CanvasGroup> fade;

    void Update() override;
    // What the button shows now.
    bool LooksEnabled() const;
};
