#pragma once
// EventSystem: how presses reach the canvas. The targets are, in drawing order (canvases by
// sortingOrder then creation, then depth first in sibling order): images with raycastTarget, labels
// with raycastTarget, and buttons, each enabled, on an active object, under no fade group that
// stops blocking raycasts, and with the press inside its rectangle. The last such target is the
// topmost; the press goes to the nearest Button at or above it, which is clicked if it is
// interactable. A topmost target without a button takes the press and clicks nothing: an opaque
// panel shields the buttons under it.
#include "platform/Math.h"

class Button;
class GameObject;

class EventSystem {
public:
    EventSystem() = delete;

    // The topmost target under a screen point, nullptr over nothing.
    static GameObject* RaycastCanvas(Vec2 screenPoint);
    // A primary press at a screen point: the button clicked, or nullptr.
    static Button* Press(Vec2 screenPoint);
    // Presses every primary press of this frame (Input::PrimaryPressesThisFrame), in order.
    static void ProcessFrame();
    // Whether a press of this frame's input phase went to a button, clicked or swallowed by one
    // that is not interactable. The press still reaches the game's own pointer handling; this lets
    // that handling tell a press meant for the canvas from one on the board.
    static bool ButtonTookPressThisFrame();
};
