#pragma once
// HudArranger: keeps the HUD's fixed elements where HudPlacesFor puts them for the canvas of the
// moment: the caption and buttons under the top edge and the two rows over the bottom edge, or
// both in bars at the sides of a wide screen, and the tutorial caption over the board; each at the
// scale that gives a finger its target (HudScaleFor). The modal cards (pause, settings, the hint's
// panel, the end screen) are scaled the same way, and shrunk where the screen is too small to hold
// them whole. It arranges at once when the HUD is built and again whenever the canvas changes size
// or the screen its density (a window resized, a phone turned). The HUD layer owns it.
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "app/HudFrame.h"
#include "platform/Math.h"

class GameManager;
class Image;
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
    // The tutorial's panel and the caption's box in it.
    Ref<RectTransform> tutorialCaption;
    Ref<RectTransform> tutorialText;
    Ref<Image> tutorialPanelImage;
    Ref<RectTransform> fpsCounter;
    // The plate lands where its mount hangs in the plates row: a moved row moves the landing too.
    Ref<PlatesCollectionView> platesView;
    Vec2 plateMountOffset{0.f};
    // Floating texts stay in the play area, and out of the tutorial's band while the controller
    // shows the tutorial (set with the scene; without it the band is always kept).
    Ref<UIManager> ui;
    Ref<GameManager> controller;

    // A card centred on the screen: `extent` is what it covers (canvas units, around the canvas's
    // centre), `leastTarget` the shortest side of a touch target on it, `leastText` the size of its
    // smallest words as drawn (after any shrinking to fit their boxes).
    struct Card {
        Ref<RectTransform> card;
        Vec2 extent{0.f};
        float leastTarget = 1.f;
        float leastText = 1.f;
    };
    std::vector<Card> cards;

    void Update() override;
    void Arrange(Vec2 canvasSize, SafeInsets insets, float canvasScale);
    // Of the last arrangement.
    const HudPlaces& Places() const { return places; }

    // The scale of a card that gives its least target kLeastTouchDp and its least words
    // kLeastTextDp, but no more than lets the card stand whole in the safe area (with the edge
    // margin), for a canvas of `canvasScale` pixels per unit at `pixelRatio` pixels per dp.
    static float CardScale(const Card& card, Vec2 canvasSize, SafeInsets insets, float canvasScale, float pixelRatio);

private:
    Vec2 arrangedFor{-1.f};
    SafeInsets insetsFor;
    float scaleFor = -1.f;
    float ratioFor = -1.f;
    bool tutorialFor = false;
    bool TutorialShows() const;
    void SetFloatingArea();
    HudPlaces places;
};
