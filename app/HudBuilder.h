#pragma once
// HudBuilder: everything the game shows on the screen canvas, made once with the scene: the board
// layer (where the level builder puts each dock's draw button and cleared indication), the HUD
// (caption, combo and plates rows with the flying plate, floating texts, the level buttons), the
// tutorial overlay, the end screen with its unlock progress, and the frame counter. Layers later in
// the canvas draw over earlier ones and take presses first.
//
// Layout (HudFrame.h): the caption and buttons in a bar under the top edge, the combo and plates
// rows over the bottom edge, the tutorial caption under the top bar; or, on a wide screen, the
// caption and buttons in a bar at the left, the rows at the right. HudArranger keeps them there,
// at a finger's size, when the canvas changes size. The board lies between the bars.
#include "app/HudFrame.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

class Button;
class ComboCollectionView;
class EndScreenUnlockView;
class FPSCounter2;
class GameOverView;
class HintView;
class HudArranger;
class Image;
class PausePanel;
class RectTransform;
class PlatesCollectionView;
class SettingsPanel;
class PrefabStock;
class TutorialView;
class UIManager;

struct Hud {
    Ref<Transform> boardLayer;
    Ref<UIManager> ui;
    Ref<ComboCollectionView> comboRow;
    Ref<PlatesCollectionView> platesRow;
    Ref<Button> previousButton;
    Ref<Button> restartButton;
    Ref<Button> nextButton;
    // In the top bar beside the level buttons; their panels lie over everything else.
    Ref<Button> pauseButton;
    Ref<Button> settingsButton;
    // Left of the pause button: the proven hint (HintView), its light, note and panel.
    Ref<Button> hintButton;
    Ref<HintView> hint;
    Ref<PausePanel> pausePanel;
    Ref<SettingsPanel> settingsPanel;
    Ref<TutorialView> tutorial;
    Ref<Image> tutorialHandImage;
    Ref<GameOverView> gameOver;
    Ref<EndScreenUnlockView> unlockView;
    // None unless asked for.
    Ref<FPSCounter2> fpsCounter;
    Ref<HudArranger> arranger;
    // The end screen's card, which the arranger fits to the screen.
    Ref<RectTransform> endCard;
    // The ready slots of the two rows, which every level rebuilds in the frame that builds it.
    Ref<PrefabStock> comboSlotStock;
    Ref<PrefabStock> plateSlotStock;
};

namespace HudLayout {
// Around dock 0 as the camera shows it on a 9:16 screen.
inline constexpr Vec2 kDockHighlight{0.f, -746.f};
}  // namespace HudLayout

// Builds the layers under the canvas root and wires the level buttons to the HUD.
Hud BuildHud(Transform& canvasRoot, bool showFps);
