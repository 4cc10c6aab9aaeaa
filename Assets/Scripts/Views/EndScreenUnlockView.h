#pragma once
// EndScreenUnlockView: the end screen's progress towards the next unlockable cake. It shows the
// cake's picture filling up by one step per won level, a caption of the levels left and particles
// behind the picture. The end screen drives it; its parts are scene objects set with the scene.
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"

class CanvasGroup;
class Image;
class RectTransform;
class Sprite;
class Text;

class EndScreenUnlockView : public Behaviour {
public:
    static constexpr float FADE_TIME = 0.35f;
    static constexpr float STEP_FILL_TIME = 1.f;

    // Set with the scene; the end screen reads and writes canvasGroup and backParticles too.
    Ref<CanvasGroup> canvasGroup;
    Ref<Image> fillBGImage;
    Ref<Image> fillImage;
    Ref<RectTransform> mainImageRect;
    Ref<GameObject> backParticles;
    Ref<Text> bottomLevelsLeftText;

    // Won levels from the previous unlock to the next, and how many of those are done.
    int totalSteps = 0;
    int currentStep = 0;

    void InitDisplay(std::shared_ptr<const Sprite> spriteBG, std::shared_ptr<const Sprite> spriteFill,
                     int totalSteps, int currentStep);
    // One more step: the fill runs there over a second, then the caption follows (and the unlock
    // sound plays on the last step).
    void UpdateProgress();
    void HideEndScreenUnlocks();
    void SetProgessText();

    static std::string ProgressText(int levelsLeft);

private:
    // The fill of a step; a widget without steps shows full rather than dividing by zero.
    float FillOf(int step) const;
};
