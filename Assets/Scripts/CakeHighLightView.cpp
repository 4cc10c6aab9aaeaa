/*
 * Drives the sprite's alpha with one looping tween per activation, killing the previous sequence
 * first so two never compete.
 */
#include "CakeHighLightView.h"

#include "platform/SpriteRenderer.h"
#include "platform/Tweens.h"

void CakeHighLightView::OnEnable() {
    blink.Kill();
    blink = Tweens::CreateSequence();
    if (highlightImage) {
        SpriteRenderer& sprite = *highlightImage;
        // 200 passes at 0.65 s last 130 s.
        blink.Append(Tweens::AlphaOf(sprite, &sprite.color, minBlinkValue, BLINK_PASS_TIME)
                         .SetLoops(BLINK_PASSES, LoopType::Yoyo));
    }
    blink.Play();
}

void CakeHighLightView::OnDisable() { blink.Kill(); }
