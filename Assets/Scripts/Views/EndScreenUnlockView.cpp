/*
 * Fades an unlock panel in and out and advances its picture's fill one step at a time. InitDisplay
 * stores the step counts from which both the fill and the caption are computed, so it has to come
 * before UpdateProgress. Fades and fills run as tweens, whose callbacks hold Refs and test them
 * before use.
 */
#include "Views/EndScreenUnlockView.h"


#include "SoundsManager.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "platform/Transform.h"
#include "platform/Tweens.h"

std::string EndScreenUnlockView::ProgressText(int levelsLeft) {
    if (levelsLeft == 0) return "UNLOCKS <color=#FEF123>NOW</color>";
    if (levelsLeft == 1) return "UNLOCKS IN <color=#FEF123>1</color> LEVEL";
    return "UNLOCKS IN <color=#FEF123>" + std::to_string(levelsLeft) + "</color> LEVELS";
}

float EndScreenUnlockView::FillOf(int step) const {
    if (totalSteps <= 0) return 1.f;
    // Both casts matter: integer division would give 0 for every step short of the last, where 2
    // of 5 should give 0.4.
    return static_cast<float>(step) / static_cast<float>(totalSteps);
}

void EndScreenUnlockView::InitDisplay(std::shared_ptr<const Sprite> spriteBG, std::shared_ptr<const Sprite> spriteFill,
                                      int totalSteps_, int currentStep_) {
    if (canvasGroup) {
        Ref<GameObject> particles = backParticles;
        CanvasGroup& fade = *canvasGroup;
        Tweens::FloatOf(fade, &fade.alpha, 1.f, FADE_TIME).OnComplete([particles] {
            if (particles) particles->SetActive(true);
        });
    }
    // Stored before FillOf and SetProgessText run, since both read the members.
    totalSteps = totalSteps_;
    currentStep = currentStep_;
    if (fillImage) {
        fillImage->sprite = std::move(spriteFill);
        fillImage->fillAmount = FillOf(currentStep);
    }
    if (fillBGImage) fillBGImage->sprite = std::move(spriteBG);
    if (mainImageRect) mainImageRect->localScale = Vec3(1.f);
    SetProgessText();
}

void EndScreenUnlockView::UpdateProgress() {
    // Starts from the fill on show, so the picture does not jump; with 5 steps, going from step 2
    // to 3 runs it from 0.4 to 0.6.
    const float from = fillImage ? fillImage->fillAmount : 0.f;
    ++currentStep;
    Ref<Image> fill = fillImage;
    Ref<EndScreenUnlockView> self(this);
    Tweens::Float(this, from, FillOf(currentStep), STEP_FILL_TIME,
                  [fill](float value) {
                      if (fill) fill->fillAmount = value;
                  })
        .OnComplete([self] {
            if (!self) return;
            if (self->currentStep == self->totalSteps)
                if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlayCakeFeatureUnlocked();
            self->SetProgessText();
        });
}

void EndScreenUnlockView::HideEndScreenUnlocks() {
    // The particles go at once, while the rest fades.
    if (backParticles) backParticles->SetActive(false);
    if (canvasGroup) {
        CanvasGroup& fade = *canvasGroup;
        Tweens::FloatOf(fade, &fade.alpha, 0.f, FADE_TIME);
    }
}

void EndScreenUnlockView::SetProgessText() {
    // With 4 of 5 steps done this passes 1, which picks the singular caption.
    if (bottomLevelsLeftText) bottomLevelsLeftText->text = ProgressText(totalSteps - currentStep);
}
