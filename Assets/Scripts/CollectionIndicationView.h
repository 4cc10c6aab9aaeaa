#pragma once
// CollectionIndicationView: one slot of a HUD row. It is dark while its mark is inactive and lit
// while it is active; it pops when lit and flashes yellow when its row completes. The mark and its
// image belong to the slot template; the slot owns the one sequence it is playing.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Sequence.h"

class Image;

class CollectionIndicationView : public Behaviour {
public:
    static constexpr float POP_SCALE = 2.f;
    static constexpr float POP_TIME = 0.25f;

    // Set with the scene.
    Ref<GameObject> completeIndication;
    // Looked up on completeIndication when the slot starts (or first needs it).
    Ref<Image> completionImage;
    Sequence sequence;

    void Start() override;
    void OnDestroy() override;

    void ShowHideCompleteIndication(bool show);
    void ShowComplete(float initialDelay);

private:
    Image* CompletionImage();
};
