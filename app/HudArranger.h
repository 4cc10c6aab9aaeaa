#pragma once
// HudArranger: keeps the HUD's fixed elements where HudPlacesFor puts them for the canvas of the
// moment: the caption and level buttons under the top edge, the two rows over the bottom edge and
// the tutorial caption under the top bar. It arranges at once when the HUD is built and again
// whenever the canvas changes size (a window resized, a phone turned). The HUD layer owns it.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "app/HudFrame.h"
#include "platform/Math.h"

class PlatesCollectionView;
class RectTransform;
class UIManager;

class HudArranger : public Behaviour {
public:
    Ref<RectTransform> caption;
    Ref<RectTransform> previousButton;
    Ref<RectTransform> restartButton;
    Ref<RectTransform> nextButton;
    Ref<RectTransform> pauseButton;
    Ref<RectTransform> settingsButton;
    Ref<RectTransform> hintButton;
    Ref<RectTransform> comboRow;
    Ref<RectTransform> platesRow;
    Ref<RectTransform> tutorialCaption;
    Ref<RectTransform> fpsCounter;
    // The plate lands where its mount hangs in the plates row: a moved row moves the landing too.
    Ref<PlatesCollectionView> platesView;
    Vec2 plateMountOffset{0.f};
    // Floating texts stay in the play area, tutorial band included.
    Ref<UIManager> ui;

    void Update() override;
    void Arrange(Vec2 canvasSize, SafeInsets insets);

private:
    Vec2 arrangedFor{-1.f};
    SafeInsets insetsFor;
};
