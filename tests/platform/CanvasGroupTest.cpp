/*
 * Checks how canvas groups on nested UI objects combine into the effective alpha, interactable and
 * raycast-blocking values of a transform. Groups on the object itself and on its ancestors count,
 * up to and including one that ignores its parents. The values are read straight after a field
 * changes, with no frame run in between.
 */
#include <gtest/gtest.h>

#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "support/WorldFixture.h"

namespace {
class CanvasGroupTest : public WorldTest {};

// The end screen fades as a whole while its unlock widget fades inside it.
TEST_F(CanvasGroupTest, AlphaMultipliesThroughNestedGroups) {
    GameObject* screen = GameObject::CreateUI("End screen");
    GameObject* widget = GameObject::CreateUI("Unlock widget", &screen->transform());
    // Has no group of its own, so its result must equal that of the widget above it.
    GameObject* picture = GameObject::CreateUI("Picture", &widget->transform());
    GameObject* outside = GameObject::CreateUI("Outside");
    auto* outer = screen->AddComponent<CanvasGroup>();
    auto* inner = widget->AddComponent<CanvasGroup>();

    const struct {
        const char* what;
        float outerAlpha, innerAlpha;
        bool innerEnabled, innerIgnoresParents;
        float expected;
    } cases[] = {
        {"both opaque", 1.f, 1.f, true, false, 1.f},
        {"halves multiply", 0.5f, 0.5f, true, false, 0.25f},
        {"outer closed hides all", 0.f, 1.f, true, false, 0.f},
        {"disabled inner group counts for nothing", 0.5f, 0.2f, false, false, 0.5f},
        {"inner ignores its parents", 0.5f, 0.2f, true, true, 0.2f},
        {"out of range alphas are clamped", 2.f, -1.f, true, false, 0.f},
        {"over one is one", 2.f, 0.5f, true, false, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both groups are reused, so each case writes all four settings and nothing carries over
        // from the one before.
        outer->alpha = c.outerAlpha;
        inner->alpha = c.innerAlpha;
        inner->SetEnabled(c.innerEnabled);
        inner->ignoreParentGroups = c.innerIgnoresParents;
        // Each alpha is clamped before the product: 2 and 0.5 give 1 * 0.5 = 0.5, where clamping
        // the product alone would give 1.
        EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(picture->transform()), c.expected);
        EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(widget->transform()), c.expected);
    }
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(outside->transform()), 1.f);
}

TEST_F(CanvasGroupTest, InteractableAndBlockingAreInheritedUpToAnIgnoringGroup) {
    GameObject* root = GameObject::CreateUI("Root");
    GameObject* child = GameObject::CreateUI("Child", &root->transform());
    auto* top = root->AddComponent<CanvasGroup>();
    top->interactable = false;
    top->blocksRaycasts = false;
    EXPECT_FALSE(CanvasGroup::EffectiveInteractable(child->transform()));
    EXPECT_FALSE(CanvasGroup::EffectiveBlocksRaycasts(child->transform()));
    // The new group allows both by default, and ignoring its parents keeps the root's two false
    // values from reaching the child.
    child->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_TRUE(CanvasGroup::EffectiveInteractable(child->transform()));
    EXPECT_TRUE(CanvasGroup::EffectiveBlocksRaycasts(child->transform()));
}
}  // namespace
