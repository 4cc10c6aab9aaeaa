#pragma once
// LabelBacking: a panel that follows the size of its label's laid-out text, so a floating text
// has a dark ground of its own wherever it passes (over white plates or the brown table alike)
// and only as large as what it says. Its object owns it; the label's layout is cached, so asking
// each frame costs a comparison.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

class Text;
class RectTransform;

class LabelBacking : public Behaviour {
public:
    Ref<Text> label;
    Ref<RectTransform> backing;
    Vec2 padding{0.f};

    void Update() override { Fit(); }
    void Fit();
};
