/*
 * Sets the button's opacity from the game's state each frame; without a GameManager it shows
 * plain.
 */
#include "DrawButtonView.h"

#include "GameManager.h"
#include "platform/CanvasGroup.h"

void DrawButtonView::Update() {
    if (!fade) return;
    const GameManager* game = GameManager::Instance();
    fade->alpha = game == nullptr || game->CanDrawNow() ? 1.f : DISABLED_ALPHA;
}

bool DrawButtonView::LooksEnabled() const { return !fade || fade->alpha >= 1.f; }
