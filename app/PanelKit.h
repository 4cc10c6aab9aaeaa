#pragma once
// PanelKit: the parts the HUD's modal panels are made of (pause, settings, the hint's "no winning
// line" card): a layer that dims the whole screen and takes every press, a card with a title, and
// buttons with a word on them. Each call makes new canvas objects under the parent given.
#include "platform/GameObject.h"
#include "platform/Math.h"

class Button;
class Text;

namespace PanelKit {

inline const Color kInk = ColorFromHex(0x4A2E1F);
inline const Color kCard = ColorFromHex(0xFFF6E8);
// Deep enough that white words on them read at 4.5:1 or more.
inline const Color kGreen = ColorFromHex(0x23703C);
inline const Color kOrange = ColorFromHex(0xA84A08);
inline const Color kPurple = ColorFromHex(0x6C4A8C);

struct Modal {
    GameObject* layer = nullptr;
    Transform* card = nullptr;
    Text* title = nullptr;
};

// A layer under `canvasRoot`, inactive: the dim over the screen, then a card of `cardSize` at the
// centre with `title` near its top.
Modal BuildModal(const char* name, Transform& canvasRoot, Vec2 cardSize, const char* title);

// A rounded button of `face` colour and `size` with `label` in white on it. Its rectangle, which
// takes the presses, is `target` where that is larger: a touch target padded round the face.
Button* TextButton(const char* name, Transform& parent, Vec2 at, Vec2 size, const char* label, Color face,
                   Vec2 target = Vec2(0.f));

}  // namespace PanelKit
