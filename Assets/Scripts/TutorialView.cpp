/*
 * Plays the tutorial one step for each ShowPileTap call, with tutorialIndex as the only record of
 * progress. A call first hides what the previous step showed, then sets up its own cakes, hand or
 * deck colours, writes the caption and fades the overlay in. The pulse and the fade are kept as
 * handles, so a new step or HideTutorial can stop them. InitTutorial starts the count again and
 * shows nothing by itself.
 */
#include "TutorialView.h"

#include <array>
#include <string>

#include "Dock3DView.h"
#include "GameManager.h"
#include "TileItem3DView.h"
#include "TileItemView3D.h"
#include "TileView3D.h"
#include "platform/CanvasGroup.h"
#include "platform/Text.h"
#include "platform/Transform.h"
#include "platform/Tweens.h"

namespace {

constexpr float kOverlayFadeTime = 0.15f;
constexpr float kDrawStepFadeDelay = 1.f;
constexpr float kHandStartScale = 1.5f;
constexpr float kHandPulseTime = 1.25f;
constexpr float kHandPulseDelay = 0.25f;
// At 1.25 s each, 100 pulses last at least 125 s, unless the next step or HideTutorial ends them
// sooner.
constexpr int kHandPulses = 100;
// Over dock 0's draw button.
constexpr Vec3 kHandAtDrawButton{-300.f, -800.f, 0.f};
// The hand's fingertip over dock 0's draw button, wherever the layout put it (both layers share
// the canvas's space).
constexpr Vec3 kHandFromDrawButton{-50.f, 80.f, 0.f};
// Step 7 parks the hidden hand here, where a later step could show it.
constexpr Vec3 kHandParked{-200.f, -800.f, 0.f};

// Indexed by tutorialIndex, so the order here is the order of the steps. An entry left out at the
// end would be a null pointer.
const std::array<const char*, TutorialView::LAST_STEP + 1> kCaptions = {
    "TAP TRAY TO MATCH 3 BLUE CAKES",
    "TAP TRAY TO MATCH 3 CHERRY CAKES",
    "GAME TRAY CLEARED\nPLAY ANY TRAY",
    "NO TRAY TO PLAY\nDRAW NEW CAKE",
    "GREAT\nMATCH 3 CAKES",
    "NICE\nKEEP GOING",
    "CLEAR THE TABLE\nTO COMPLETE THE LEVEL",
    "CLEAR THE TABLE\nTO COMPLETE THE LEVEL",
};

// The cake model in a tray's slot; null for a missing tray, slot or cake.
TileItemView3D* CakeIn(Tile3DView* tray, std::size_t slotIndex) {
    if (!tray || slotIndex >= tray->tilesContents.size() || !tray->tilesContents[slotIndex]) return nullptr;
    return tray->tilesContents[slotIndex]->GetChildTileItem();
}

// Null when there is no first dock or it holds no tray; CakeIn accepts that.
Tile3DView* DockZeroTray(GameManager& controller) {
    std::vector<Ref<Dock3DView>>& docks = controller.CurrDockViews();
    if (docks.empty() || !docks.front()) return nullptr;
    return docks.front()->docksTileView.Get();
}

// Follows the button where there is one: a button at (-250, -880, 0) puts the hand at (-300, -800,
// 0), the same place as the fixed fallback.
Vec3 HandAtDrawButton(GameManager* controller) {
    if (!controller) return kHandAtDrawButton;
    std::vector<Ref<Dock3DView>>& docks = controller->CurrDockViews();
    if (docks.empty() || !docks.front() || !docks.front()->drawCardButton) return kHandAtDrawButton;
    return docks.front()->drawCardButton->transform().localPosition + kHandFromDrawButton;
}

}  // namespace

// Writes into the caller's list, so the tray that owns it must be redrawn afterwards. A list {5,
// 5, 5} becomes {0, 3, 2} for tray A and {0, 1, 2} for tray B; for another tray, or with fewer
// than three colours, it stays as it is.
void TutorialView::SetDrawStepColours(int pointedTrayID, ColorList& deckColours) {
    if (deckColours.size() < 3) return;
    if (pointedTrayID == SCRIPT_TRAY_A) {
        deckColours[0] = 0;
        deckColours[2] = 2;
        deckColours[1] = 3;
    } else if (pointedTrayID == SCRIPT_TRAY_B) {
        deckColours[0] = 0;
        deckColours[2] = 2;
        deckColours[1] = 1;
    }
}

void TutorialView::InitTutorial() { tutorialIndex = 0; }

// The step count is kept, so a later ShowPileTap goes on with the next step. The overlay fades out
// from its current alpha.
void TutorialView::HideTutorial() {
    animSequence.Kill();
    for (const Ref<TileItemView3D>& cake : highlightedTiles)
        if (cake) cake->ShowHideHighlight(false);
    highlightedTiles.clear();
    FadeOverlay(0.f, 0.f);
}

void TutorialView::FadeOverlay(float alpha, float delay) {
    // The running fade is stopped first, since two at once would both write the same alpha.
    overlayFade.Kill();
    if (!tutorialCanvas) return;
    CanvasGroup& fade = *tutorialCanvas;
    overlayFade = Tweens::FloatOf(fade, &fade.alpha, alpha, kOverlayFadeTime).SetDelay(delay);
}

void TutorialView::LightCakes(std::initializer_list<TileItemView3D*> cakes) {
    for (TileItemView3D* cake : cakes)
        if (cake) highlightedTiles.emplace_back(cake);
    // The list also holds cakes of earlier steps until HideTutorial clears it, so those are lit
    // again too; the Ref test skips cakes destroyed since.
    for (const Ref<TileItemView3D>& cake : highlightedTiles)
        if (cake) cake->ShowHideHighlight(true);
}

void TutorialView::ShowPileTap(Vec3 handPosition, Ref<Tile3DView> tile3DView) {
    GameManager* controller = GameManager::Instance();
    if (tutorialHand) {
        tutorialHand->localPosition = handPosition;
        tutorialHand->localScale = Vec3(kHandStartScale);
    }
    if (dockHighlight) dockHighlight->SetActive(false);
    if (tutorialCanvas) tutorialCanvas->alpha = 0.f;
    if (tutorialHand) tutorialHand->gameObject().SetActive(false);
    if (controller) controller->ShowHideDrawCardButton(false);

    // The count passes LAST_STEP once the last step has been shown, so the call after that one
    // closes the tutorial. The return also keeps the caption index below in range.
    if (tutorialIndex > LAST_STEP) {
        HideTutorial();
        return;
    }

    Tile3DView* tray = tile3DView.Get();
    Tile3DView* dockTray = controller ? DockZeroTray(*controller) : nullptr;
    bool handShown = false;
    float fadeDelay = 0.f;
    switch (tutorialIndex) {
        case 0:
            if (tray) tray->ShowHidePlateHighlight(true);
            // Three cakes make the match: one from the tray and two from the dock here, two from
            // the tray and one from the dock in the next step.
            LightCakes({CakeIn(tray, 1), CakeIn(dockTray, 0), CakeIn(dockTray, 2)});
            break;
        case 1:
            if (tray) tray->ShowHidePlateHighlight(true);
            LightCakes({CakeIn(tray, 1), CakeIn(tray, 2), CakeIn(dockTray, 0)});
            break;
        case 2:
            if (controller) controller->HighLightTraysTutorial(true);
            break;
        case 3:
            if (controller) {
                controller->HighLightTraysTutorial(false);
                if (Tile3DView* deckTop = controller->GetDeckTop()) {
                    if (tray && deckTop->tileData) SetDrawStepColours(tray->tileID, *deckTop->tileData);
                    // Rebuilds the deck tray's cakes from the changed list; passing false keeps
                    // the lid off unless the tray is blocked.
                    deckTop->UpdateVisuals(false);
                }
            }
            if (tutorialHand) {
                tutorialHand->localPosition = HandAtDrawButton(controller);
                tutorialHand->gameObject().SetActive(true);
                handShown = true;
            }
            if (controller) controller->ShowHideDrawCardButton(true);
            // The overlay is full after 1.15 s in this step, against 0.15 s in the others.
            fadeDelay = kDrawStepFadeDelay;
            break;
        case 7:
            if (tutorialHand) tutorialHand->localPosition = kHandParked;
            break;
        // Steps 4 to 6 change nothing but the caption.
        default:
            break;
    }
    if (tutorialCaption) tutorialCaption->text = kCaptions[static_cast<std::size_t>(tutorialIndex)];

    FadeOverlay(1.f, fadeDelay);
    // Stopped in every step, so a pulse from the draw step does not run on into one without a
    // hand.
    animSequence.Kill();
    // handShown is set only where tutorialHand exists, so the hand can be used here untested. Each
    // pulse shrinks it from the 1.5 set above to 1, then starts over.
    if (handShown) {
        animSequence = Tweens::CreateSequence()
                           .Append(Tweens::LocalScale(*tutorialHand, 1.f, kHandPulseTime).SetEase(Ease::InQuint))
                           .SetDelay(kHandPulseDelay)
                           .SetLoops(kHandPulses, LoopType::Restart)
                           .Play();
    }
    // Counted up last, because the switch and the caption both need the number of the step being
    // shown.
    ++tutorialIndex;
}
