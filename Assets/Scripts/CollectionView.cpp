/*
 * Turns counter updates into slot animations, sounds and a haptic tap. BuildCollectionView fills
 * the list that marking, clearing and completion walk. CollectionComplete and its delayed
 * ClearCompletedRound share nextRoundLit: completion resets it, marks arriving during the delay
 * raise it, and the clear spares the slots up to it.
 */
#include "CollectionView.h"

#include <algorithm>
#include <vector>

#include "CollectionIndicationView.h"
#include "SoundsManager.h"
#include "platform/Haptics.h"
#include "platform/Invoke.h"
#include "platform/Log.h"

void CollectionView::BuildCollectionView(int numItems) {
    if (indicationsHolder) {
        // Copy first: destroying edits the children list.
        const TransformList oldSlots = indicationsHolder->Children();
        for (Transform* item : oldSlots) Destroy(&item->gameObject());
    }
    // Runs even without a holder or template, leaving an empty row rather than references to old
    // slots.
    indicationsViews.clear();
    if (!indicationsHolder || !indicationTemplate) return;
    for (int i = 0; i < numItems; ++i) {
        GameObject* item = Instantiate(indicationTemplate, indicationsHolder.Get());
        CollectionIndicationView* view = item ? item->GetComponentInChildren<CollectionIndicationView>(true) : nullptr;
        if (!view) {
            Log::Warning("CollectionView: the item template carries no CollectionIndicationView");
            continue;
        }
        indicationsViews.emplace_back(view);
    }
}

void CollectionView::MarkIndication(int index, bool isCombo) {
    // A row rebuilt shorter than the counter it shows lights what it has, never past its end.
    const int last = std::min(index, static_cast<int>(indicationsViews.size()) - 1);
    // In a row of five, marking index 1 records 1, while index 4 or beyond gives last = 4 and
    // records nothing.
    if (last < static_cast<int>(indicationsViews.size()) - 1) nextRoundLit = std::max(nextRoundLit, last);
    for (int i = 0; i <= last; ++i) {
        const Ref<CollectionIndicationView>& item = indicationsViews[static_cast<std::size_t>(i)];
        if (item) item->ShowHideCompleteIndication(true);
    }
    SoundsManager* sounds = SoundsManager::Instance();
    if (!sounds) return;
    if (isCombo) {
        if (index >= 0) sounds->PlayCollectionSounds(index);
    } else {
        sounds->PlayClip(sounds->_plateCollected, 1.f, 1.f);
    }
}

void CollectionView::ClearAllIndications() {
    nextRoundLit = -1;
    for (const Ref<CollectionIndicationView>& item : indicationsViews)
        if (item) item->ShowHideCompleteIndication(false);
}

void CollectionView::CollectionComplete() {
    Haptics::MediumTap();
    if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlayClip(sounds->_collectionComplete, 1.f, 1.f);
    // Slot 2 waits 0.3 s, so its 0.6 s flash ends before the clear at 1 s.
    for (std::size_t i = 0; i < indicationsViews.size(); ++i)
        if (indicationsViews[i]) indicationsViews[i]->ShowComplete(static_cast<float>(i) * COMPLETE_STAGGER);
    // Forgets marks made during the round just completed; only those arriving before the delayed
    // clear should survive it.
    nextRoundLit = -1;
    Ref<CollectionView> self(this);
    Invoke(*this, CLEAR_AFTER_COMPLETE, [self] {
        if (self) self->ClearCompletedRound();
    });
}

void CollectionView::ClearCompletedRound() {
    // With 1 recorded, slots 0 and 1 stay lit and the rest darken; with -1 the whole row does.
    const int keep = nextRoundLit;
    for (std::size_t i = 0; i < indicationsViews.size(); ++i)
        if (static_cast<int>(i) > keep && indicationsViews[i]) indicationsViews[i]->ShowHideCompleteIndication(false);
    nextRoundLit = -1;
}
