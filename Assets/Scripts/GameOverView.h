#pragma once
// GameOverView: the end screen. The controller opens it once when a level ends; it names the level
// and its result, offers the one button (continue after a win, try again after a loss) and, after a
// win, runs the unlock progress widget. Its button closes the screen and hands control back through
// the callback the controller gave; the screen wires the button's click itself. The screen's parts
// are scene objects set with the scene.
#include <memory>

#include "Callback.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

class CanvasGroup;
class Text;
class Button;
class Image;
class Sprite;
class EndScreenUnlockView;

class GameOverView : public Behaviour {
public:
    // Set with the scene.
    Ref<CanvasGroup> mainCanvasGroup;
    Ref<Text> titleText;
    // Under the title after a loss: why the level was lost, in words. May be absent.
    Ref<Text> reasonText;
    Ref<Button> endGameButton;
    Ref<Image> buttonImage;
    std::shared_ptr<const Sprite> continueButton;
    std::shared_ptr<const Sprite> tryAgainButton;
    Ref<EndScreenUnlockView> endScreenUnlockView;

    int currLevelIndex = 0;
    // Worked out again on every win, so a later unlock shows again once the level order wraps.
    bool noMoreUnlocks = false;
    Callback endGameComplete;

    static constexpr float OPEN_FADE_TIME = 1.f;
    // A level is lost only when no open tray fits a dock and the deck has no tray left.
    static constexpr const char* LOSS_REASON = "NO TRAY FITS A DOCK\nAND THE DECK IS EMPTY";

    // levelIndex: the level just played, from 0. endGameResumeClicked runs after the button closes
    // the screen; the button only works once the opening fade (1 s) has ended.
    void InitEndScreen(bool levelWon, int levelIndex, Callback endGameResumeClicked);
    void EndGameButtonClicked();
    void InitEndScreenUnlockView();

private:
    // The screen hooks its own button the first time it opens; the scene must not add a listener too.
    Ref<Button> wiredButton;
};
