#pragma once
// EffectView: one floating text of the HUD ("GREAT", "COMBO\nx3", "CAKE AWARDED", ...). It rises,
// grows, fades in and out, then destroys its own object. The HUD makes one from the floating-text
// template under its dynamic holder per text; the text, fade group and rectangle are the template's.
#include <string>

#include "Callback.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Rect.h"

class Text;
class CanvasGroup;
class RectTransform;

class EffectView : public Behaviour {
public:
    static constexpr int FONT_SIZE = 80;
    static constexpr float RISE = 100.f;
    static constexpr float RISE_TIME = 1.5f;
    static constexpr float GROW_SCALE = 1.25f;
    static constexpr float GROW_TIME = 0.5f;
    static constexpr float FADE_IN_TIME = 0.25f;
    static constexpr float FADE_OUT_TIME = 0.5f;
    // A given text stays a little longer than the combo text, which is read at a glance.
    static constexpr float FADE_OUT_DELAY_TEXT = 1.3f;
    static constexpr float FADE_OUT_DELAY_COMBO = 1.05f;

    // Set with the template.
    Ref<Text> comboText;
    Ref<CanvasGroup> canvasGroup;
    Ref<RectTransform> rect;
    // Room the template keeps around the text (its backing), in canvas units.
    Vec2 padding{0.f};
    // Where the effect passes over its whole life, in its parent's space: set by whoever places it.
    Rect envelope;

    // text null: the combo text for currentComboMulti ("GREAT" below 2). The label takes `color`.
    // animationDone runs when the fade-out ends, just before the effect destroys itself; an effect
    // without a rectangle destroys itself at once and calls nothing back.
    void InitEffect(int currentComboMulti, Vec3 position, Color color, const std::string* text,
                    Callback animationDone);

    static std::string ComboText(int currentComboMulti);
    // Where the effect would pass, rising and grown, starting from `at`, with the text its label
    // holds now.
    Rect EnvelopeFrom(Vec2 at) const;
};
