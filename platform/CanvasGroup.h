#pragma once
// CanvasGroup: a fade group. Its `alpha` multiplies the alpha of everything drawn at and under its
// object, and nested groups multiply (a 0.5 group inside a 0.5 group draws at 0.25), unless a
// group sets `ignoreParentGroups`. `interactable` false makes the buttons under it ignore presses;
// `blocksRaycasts` false lets presses pass through everything under it. A disabled group does
// nothing. Its object owns it.
#include "platform/Component.h"

class Transform;

class CanvasGroup final : public Behaviour {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The product of the enabled groups at and above `t` (alpha clamped to 0..1 each), up to and
    // including the first that ignores its parents.
    static float EffectiveAlpha(const Transform& t);
    static bool EffectiveInteractable(const Transform& t);
    static bool EffectiveBlocksRaycasts(const Transform& t);
};
