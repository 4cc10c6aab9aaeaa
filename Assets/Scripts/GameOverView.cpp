/*
 * Fills in the end screen while it is transparent, fades it in, and only then lets the button work
 * and, after a win, updates the unlock widget. InitEndScreen stores the level index and the
 * callback first, because the fade's completion handler reads the index and the button click runs
 * the callback. Both the button listener and that handler hold a Ref to the view and do nothing
 * once it is gone.
 */
#include "GameOverView.h"

#include <string>
#include <vector>

#include "ModelManager.h"
#include "Views/EndScreenUnlockView.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "platform/Tweens.h"

void GameOverView::InitEndScreen(bool levelWon, int levelIndex, Callback endGameResumeClicked) {
    currLevelIndex = levelIndex;
    if (endScreenUnlockView) {
        if (endScreenUnlockView->backParticles) endScreenUnlockView->backParticles->SetActive(false);
        if (endScreenUnlockView->canvasGroup) endScreenUnlockView->canvasGroup->alpha = 0.f;
    }
    if (mainCanvasGroup) mainCanvasGroup->alpha = 0.f;
    gameObject().SetActive(true);

    endGameComplete = std::move(endGameResumeClicked);
    if (endGameButton) {
        // The listener is added once per button: the screen opens again after later levels, and a
        // second listener would make one click run the callback twice.
        if (!(wiredButton == endGameButton)) {
            Ref<GameOverView> self(this);
            endGameButton->AddListener([self] {
                if (self) self->EndGameButtonClicked();
            });
            wiredButton = endGameButton;
        }
        endGameButton->interactable = false;
    }
    if (buttonImage) buttonImage->sprite = levelWon ? continueButton : tryAgainButton;

    const std::string n = std::to_string(levelIndex + 1);
    if (titleText) titleText->text = levelWon ? "TABLE CLEARED\nLEVEL " + n + " COMPLETE" : "LEVEL " + n + " FAILED";
    if (reasonText) {
        reasonText->text = levelWon ? "" : LOSS_REASON;
        reasonText->gameObject().SetActive(!levelWon);
    }

    Ref<GameOverView> self(this);
    auto opened = [self, levelWon] {
        if (!self) return;
        if (self->endGameButton) self->endGameButton->interactable = true;
        if (!levelWon) return;
        self->InitEndScreenUnlockView();
        if (!self->noMoreUnlocks && self->endScreenUnlockView) self->endScreenUnlockView->UpdateProgress();
    };
    if (mainCanvasGroup) {
        CanvasGroup& fade = *mainCanvasGroup;
        Tweens::FloatOf(fade, &fade.alpha, 1.f, OPEN_FADE_TIME).OnComplete(std::move(opened));
    } else {
        // No fade group to wait on: the screen is "open" when its fade would have ended.
        Tweens::Float(this, 0.f, 1.f, OPEN_FADE_TIME, [](float) {}).OnComplete(std::move(opened));
    }
}

void GameOverView::EndGameButtonClicked() {
    // Hidden before the callback runs, so a callback that opens this screen again is not undone by
    // the hide.
    gameObject().SetActive(false);
    RunIfPresent(endGameComplete);
}

void GameOverView::InitEndScreenUnlockView() {
    ModelManager* model = ModelManager::Instance();
    const std::vector<int> unlocks = model ? model->UnlocksIndexList() : std::vector<int>{};
    int presentIndex = -1;
    // Takes the first entry beyond the current level, which relies on the list being in ascending
    // order; an unlock at exactly the current level counts as reached.
    for (std::size_t i = 0; i < unlocks.size(); ++i) {
        if (unlocks[i] > currLevelIndex) {
            presentIndex = static_cast<int>(i);
            break;
        }
    }
    // Worked out afresh each time: after the level order wraps, the unlocks ahead show again.
    noMoreUnlocks = presentIndex < 0;
    if (noMoreUnlocks) {
        if (endScreenUnlockView) endScreenUnlockView->HideEndScreenUnlocks();
        return;
    }
    const auto at = static_cast<std::size_t>(presentIndex);
    const int next = unlocks[at];
    // Progress is measured from the previous unlock, or from 0 before the first. With unlocks {3,
    // 8} and level index 5, the goal is 8 - 3 = 5 and the progress 5 - 3 = 2.
    const int previous = at == 0 ? 0 : unlocks[at - 1];
    Log::Debug([presentIndex] { return "presentIndex " + std::to_string(presentIndex); });
    if (!endScreenUnlockView) return;
    // The model cannot be null here: without one the list is empty and the function has already
    // returned.
    std::shared_ptr<const Sprite> picture = model->GetImageByColorIndex(presentIndex);
    endScreenUnlockView->InitDisplay(picture, picture, next - previous, currLevelIndex - previous);
}
