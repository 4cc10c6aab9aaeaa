/*
 * Sets the label, then runs rise, growth and fade side by side as tweens; the fade-out ends last,
 * calls back and destroys the object. EnvelopeFrom measures the text the label holds at that
 * moment, so the text must be set before the envelope is asked for.
 */
#include "EffectView.h"

#include "platform/CanvasGroup.h"
#include "platform/Text.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/Tweens.h"

std::string EffectView::ComboText(int currentComboMulti) {
    return currentComboMulti >= 2 ? "COMBO\nx" + std::to_string(currentComboMulti) : std::string("GREAT");
}

Rect EffectView::EnvelopeFrom(Vec2 at) const {
    Vec2 size = rect ? rect->sizeDelta : Vec2(0.f);
    if (comboText) {
        const RectTransform* box = comboText->gameObject().rectTransform();
        size = comboText->LaidOut(box ? box->sizeDelta : size).size;
    }
    // A 200 by 80 text without padding gives half = (125, 50); from (0, 0) the envelope then runs
    // from (-125, -50) to (125, 150).
    const Vec2 half = (size + padding) * (GROW_SCALE * 0.5f);
    return {at - half, at + Vec2(0.f, RISE) + half};
}

void EffectView::InitEffect(int currentComboMulti, Vec3 position, Color color, const std::string* text,
                            Callback animationDone) {
    if (rect) rect->localPosition = position;
    if (canvasGroup) canvasGroup->alpha = 0.f;
    if (comboText) {
        comboText->fontSize = FONT_SIZE;
        // Assigned, not built anew: a text the label holds already costs nothing.
        if (text)
            comboText->text = *text;
        else
            comboText->text = ComboText(currentComboMulti);
        comboText->color = color;
    }
    if (!rect) {
        Destroy(&gameObject());
        return;
    }
    RectTransform& r = *rect;
    Tweens::LocalMoveY(r, r.localPosition.y + RISE, RISE_TIME).SetEase(Ease::OutSine);
    Tweens::LocalScale(r, GROW_SCALE, GROW_TIME).SetEase(Ease::InOutSine);
    Ref<GameObject> self(&gameObject());
    // The callback runs first and may itself destroy the object, so self is tested after it.
    auto finish = [self, done = std::move(animationDone)] {
        RunIfPresent(done);
        if (self) Destroy(self.Get());
    };
    if (!canvasGroup) {
        // Nothing to fade: the text still leaves when its fade-out would have ended.
        Tweens::Float(this, 0.f, 1.f, (text ? FADE_OUT_DELAY_TEXT : FADE_OUT_DELAY_COMBO) + FADE_OUT_TIME, [](float) {})
            .OnComplete(std::move(finish));
        return;
    }
    CanvasGroup& fade = *canvasGroup;
    Tweens::FloatOf(fade, &fade.alpha, 1.f, FADE_IN_TIME);
    // Waits until the 0.25 s fade-in is over, as both tweens write alpha. It ends at 1.55 s for a
    // combo text and 1.8 s for a given one, after the 1.5 s rise.
    Tweens::FloatOf(fade, &fade.alpha, 0.f, FADE_OUT_TIME)
        .SetDelay(text ? FADE_OUT_DELAY_TEXT : FADE_OUT_DELAY_COMBO)
        .OnComplete(std::move(finish));
}
