#pragma once
// CakeHighLightView: a highlight that blinks while its object is shown (the tutorial's lit cakes).
// It fades its sprite's alpha down to minBlinkValue and back, for as long as the object stays
// active (up to 200 passes); hiding the object stops it where it is. The sprite is the scene's.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Sequence.h"

class SpriteRenderer;

class CakeHighLightView : public Behaviour {
public:
    static constexpr float BLINK_PASS_TIME = 0.65f;
    static constexpr int BLINK_PASSES = 200;

    // Set with the scene.
    Ref<SpriteRenderer> highlightImage;
    float minBlinkValue = 0.75f;
    Sequence blink;

    void OnEnable() override;
    void OnDisable() override;
};
