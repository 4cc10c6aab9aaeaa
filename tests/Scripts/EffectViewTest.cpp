// One floating text: what it says, how it moves, and when it leaves.
#include "EffectView.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/CanvasGroup.h"
#include "platform/Text.h"
#include "support/HeadlessFixture.h"
#include "support/HudTemplates.h"

namespace {

class EffectViewTest : public HeadlessTest {
protected:
    // Every call puts a new effect under a new canvas, so cases in one test share no state. The
    // dereference relies on the template carrying an EffectView.
    EffectView& Make() {
        GameObject* object = Instantiate(HudTemplates::FloatingTextTemplate(), &HudTemplates::MakeCanvas());
        return *object->GetComponent<EffectView>();
    }
};

TEST_F(EffectViewTest, TheComboTextNamesTheCountFromTwoOn) {
    const struct {
        int multi;
        const char* want;
    } cases[] = {{0, "GREAT"}, {1, "GREAT"}, {2, "COMBO\nx2"}, {12, "COMBO\nx12"}};
    for (const auto& c : cases) {
        EffectView& effect = Make();
        effect.InitEffect(c.multi, {0.f, 0.f, 0.f}, Colors::White, nullptr, nullptr);
        EXPECT_EQ(effect.comboText->text, c.want) << c.multi;
    }
    // A given text wins over the count, even an empty one.
    const std::string empty;
    EffectView& effect = Make();
    // The count of 5 would give "COMBO\nx5". What decides is whether a text pointer was passed,
    // not what the string holds.
    effect.InitEffect(5, {0.f, 0.f, 0.f}, Colors::White, &empty, nullptr);
    EXPECT_EQ(effect.comboText->text, "");
}

TEST_F(EffectViewTest, ItRisesGrowsFadesAndDestroysItselfAfterItsCallback) {
    const struct {
        bool withText;
        float lifetime;
    } cases[] = {{false, 1.55f}, {true, 1.8f}};
    for (const auto& c : cases) {
        EffectView& effect = Make();
        // The Ref turns false once the object is destroyed, which lets the test watch the end of
        // an effect without touching it.
        Ref<GameObject> object(&effect.gameObject());
        const std::string text = "CAKE AWARDED";
        int done = 0;
        effect.InitEffect(1, {30.f, 40.f, 0.f}, {0.2f, 0.4f, 0.6f, 1.f}, c.withText ? &text : nullptr, [&] {
            EXPECT_TRUE(object) << "the callback runs before the effect dies";
            ++done;
        });
        EXPECT_EQ(effect.comboText->fontSize, 80);
        EXPECT_EQ(effect.comboText->color, (Color{0.2f, 0.4f, 0.6f, 1.f}));
        EXPECT_EQ(effect.canvasGroup->alpha, 0.f);
        EXPECT_EQ(effect.rect->localPosition, (Vec3{30.f, 40.f, 0.f}));

        World::Advance(0.52f);
        EXPECT_FLOAT_EQ(effect.canvasGroup->alpha, 1.f);
        EXPECT_NEAR(effect.rect->localScale.x, 1.25f, 1e-4f);
        World::Advance(1.f);
        // A rise of 100 from the starting height of 40; x keeps its 30.
        EXPECT_NEAR(effect.rect->localPosition.y, 140.f, 1e-3f);
        EXPECT_EQ(effect.rect->localPosition.x, 30.f);
        World::Advance(c.lifetime - 1.52f - 0.05f);
        ASSERT_TRUE(object) << "withText " << c.withText;
        EXPECT_EQ(done, 0);
        // With a text, the clock goes from 1.75 to 1.85 seconds and so crosses the 1.8 lifetime.
        // The callback and the destruction both have to fall inside this step.
        World::Advance(0.1f);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(object) << "withText " << c.withText;
    }
}

TEST_F(EffectViewTest, WithoutARectangleItGoesAtOnceAndCallsNothingBack) {
    EffectView& effect = Make();
    // The rectangle has to be taken away before InitEffect, because that call decides whether
    // there is anything to animate.
    effect.rect = nullptr;
    Ref<GameObject> object(&effect.gameObject());
    bool called = false;
    effect.InitEffect(2, {0.f, 0.f, 0.f}, Colors::White, nullptr, [&] { called = true; });
    Frames(1);
    EXPECT_FALSE(object);
    // Two seconds is longer than either lifetime tested above, so a callback that was merely late
    // would show here.
    World::Advance(2.f);
    EXPECT_FALSE(called);
}

}  // namespace
