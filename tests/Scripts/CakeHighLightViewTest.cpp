// The cake highlight blinks while it is shown and stops where it is when hidden.
#include "CakeHighLightView.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/SpriteRenderer.h"
#include "support/WorldFixture.h"

namespace {

class CakeHighLightViewTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // As the tray template builds it: hidden until the tutorial lights the cake.
        object = GameObject::Create("Highlight");
        object->SetActive(false);
        sprite = object->AddComponent<SpriteRenderer>();
        view = object->AddComponent<CakeHighLightView>();
        view->highlightImage = sprite;
    }

    GameObject* object = nullptr;
    SpriteRenderer* sprite = nullptr;
    CakeHighLightView* view = nullptr;
};

TEST_F(CakeHighLightViewTest, ItBlinksDownToTheLowValueAndBackForTwoHundredPasses) {
    object->SetActive(true);
    EXPECT_TRUE(view->blink.IsActive());
    // Four passes: down to 0.75, back to 1, and again.
    float low = 1.f, highAfterLow = 0.f;
    for (int frame = 0; frame < 156; ++frame) {
        Frames(1);
        low = std::min(low, sprite->color.a);
        if (frame > 39 && frame < 78) highAfterLow = std::max(highAfterLow, sprite->color.a);
    }
    EXPECT_NEAR(low, 0.75f, 1e-3f);
    EXPECT_NEAR(highAfterLow, 1.f, 1e-2f);
    EXPECT_EQ(sprite->color.r, 1.f) << "only the alpha blinks";

    // 200 passes of 0.65 s: the last is a return pass, so the blink ends where it started.
    World::Advance(130.f - 2.6f - 0.2f);
    EXPECT_TRUE(view->blink.IsActive());
    World::Advance(0.4f);
    EXPECT_FALSE(view->blink.IsActive());
    EXPECT_NEAR(sprite->color.a, 1.f, 1e-3f);
}

TEST_F(CakeHighLightViewTest, HidingStopsTheBlinkWhereItIsAndShowingStartsAFreshOne) {
    view->minBlinkValue = 0.2f;
    object->SetActive(true);
    World::Advance(0.3f);
    object->SetActive(false);
    const float stopped = sprite->color.a;
    EXPECT_GT(stopped, 0.2f);
    EXPECT_LT(stopped, 1.f);
    EXPECT_FALSE(view->blink.IsActive());
    World::Advance(1.f);
    EXPECT_EQ(sprite->color.a, stopped);

    object->SetActive(true);
    World::Advance(0.66f);
    EXPECT_NEAR(sprite->color.a, 0.2f, 1e-3f);
}

}  // namespace
