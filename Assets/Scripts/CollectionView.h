#pragma once
// CollectionView: one row of award slots on the HUD (the combo row or the plates row). It builds
// its slots from the slot template under indicationsHolder, lights them up to a slot, darkens them
// and plays the row's completion. The slots are children of indicationsHolder and die with the next
// rebuild; indicationsViews only refers to them.
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

class CollectionIndicationView;

class CollectionView : public Behaviour {
public:
    // Time between the completion flashes of two neighbouring slots.
    static constexpr float COMPLETE_STAGGER = 0.15f;
    // The row goes dark this long after its completion starts.
    static constexpr float CLEAR_AFTER_COMPLETE = 1.f;

    // Set with the scene.
    Ref<Transform> indicationsHolder;
    Prefab indicationTemplate;

    // Slot 0 first, in creation order.
    std::vector<Ref<CollectionIndicationView>> indicationsViews;

    // Replaces every slot with numItems fresh dark ones (none for numItems <= 0).
    void BuildCollectionView(int numItems);
    // Lights slots 0 to index (lit ones pop again) and plays the row's sound. A negative index
    // lights nothing; on the combo row it plays nothing either, since no slot sound belongs to it.
    void MarkIndication(int index, bool isCombo);
    void ClearAllIndications();
    // Flashes every slot in turn, then darkens the row a second later: the slots of the completed
    // round, not those that a mark of the next round has lit meanwhile.
    void CollectionComplete();

private:
    void ClearCompletedRound();
    // Since the last completion: the highest slot that a mark of the next round lit, or -1. A mark
    // of the last slot still belongs to the round that completed (its mark follows the award).
    int nextRoundLit = -1;
};
