#pragma once
// HudBuilder: everything the game shows on the screen canvas, made once with the scene: the board
// layer (where the level builder puts each dock's draw button and cleared indication), the HUD
// (caption, combo and plates rows with the flying plate, floating texts, the level buttons), the
// tutorial overlay, the end screen with its unlock progress, and the frame counter. Layers later in
// the canvas draw over earlier ones and take presses first.
//
// Layout, in canvas units of the 1080 x 1920 reference (origin at the centre): the table fills the
// screen's upper part and the docks and deck its bottom, so the HUD rows sit in the band between
// the table's lowest row and the docks, and the caption and level buttons in the bottom right
// corner, where no tray ever lies (a press on a button also reaches the board).
#include "platform/GameObject.h"
#include "platform/Math.h"

class Button;
class ComboCollectionView;
class EndScreenUnlockView;
class FPSCounter2;
class GameOverView;
class Image;
class PlatesCollectionView;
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
    Ref<TutorialView> tutorial;
    Ref<Image> tutorialHandImage;
    Ref<GameOverView> gameOver;
    Ref<EndScreenUnlockView> unlockView;
    // None unless asked for.
    Ref<FPSCounter2> fpsCounter;
    // The ready slots of the two rows, which every level rebuilds in the frame that builds it.
    Ref<PrefabStock> comboSlotStock;
    Ref<PrefabStock> plateSlotStock;
};

namespace HudLayout {
inline constexpr Vec2 kComboRow{-250.f, -440.f};
inline constexpr Vec2 kPlatesRow{250.f, -440.f};
inline constexpr Vec2 kCaption{390.f, -640.f};
inline constexpr float kButtonsY = -860.f;
inline constexpr float kPreviousX = 230.f;
inline constexpr float kRestartX = 360.f;
inline constexpr float kNextX = 490.f;
inline constexpr float kButtonSize = 104.f;
inline constexpr Vec2 kTutorialCaption{0.f, 800.f};
// Around dock 0 as the camera shows it on a 9:16 screen.
inline constexpr Vec2 kDockHighlight{0.f, -746.f};
inline constexpr Vec2 kFpsCounter{-420.f, 925.f};
}  // namespace HudLayout

// Builds the layers under the canvas root and wires the level buttons to the HUD.
Hud BuildHud(Transform& canvasRoot, bool showFps);
