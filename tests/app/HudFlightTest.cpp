// The HUD's flights start where the player sees the event, however the view frames the level on
// the screen: the plate that flies to the plates row leaves from the dock tray that was emptied,
// and "CAKE AWARDED" rises over the dock that earned the tray.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "Dock3DView.h"
#include "EffectView.h"
#include "GameManager.h"
#include "PlatesCollectionView.h"
#include "UIManager.h"
#include "platform/CanvasGroup.h"
#include "platform/Rect.h"
#include "platform/RectTransformUtility.h"
#include "platform/Screen.h"
#include "platform/Text.h"
#include "support/SceneFixture.h"
#include "support/ScreenShapes.h"

namespace {

using ScreenShapes::Shape;

// A phone held upright, whose docks stand under the middle of the board, and a desktop window,
// whose board is framed left of the middle, docks and all.
const Shape kFlightShapes[] = {
    {"w390x844", 390, 844, {}},
    {"w1280x720", 1280, 720, {}},
};

class HudFlightTest : public SceneTest, public ::testing::WithParamInterface<Shape> {
protected:
    // tests/fixtures/play/award_at_dock, with dock 1 holding [0, -1, -1].
    void Start() {
        Screen::SetSize(GetParam().width, GetParam().height);
        Screen::SetSafeAreaInsets(GetParam().insets);
        Screen::SetPixelRatio(GetParam().pixelRatio);
        ASSERT_NO_FATAL_FAILURE(StartScenario("award_at_dock"));
        ASSERT_EQ(Docks().size(), 2u);
        ASSERT_NO_FATAL_FAILURE(PressDraw(1));
        ASSERT_TRUE(RunUntilPlaying());
        ASSERT_TRUE(Settle());
        ASSERT_EQ(DockColours(1), (ColorList{0, -1, -1}));
    }
    static Vec2 ScreenOf(const Transform& t) {
        const RectTransform* rect = t.gameObject().rectTransform();
        return rect ? RectTransformUtility::ScreenRect(*rect).center() : Vec2(0.f);
    }
};

TEST_P(HudFlightTest, ThePlateAndTheAwardLeaveFromTheDockThatEarnedThem) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const Vec2 dock0 = ScreenPointOf(Dock(0).transform().position());
    const Vec2 dockTray = ScreenPointOf(Dock(1).tileHolder->position());
    const Vec2 dock1 = ScreenPointOf(Dock(1).transform().position());
    ASSERT_GT(std::fabs(dock1.x - dock0.x), 20.f) << "the two docks stand apart";

    PlatesCollectionView& plates = *scene.hud.platesRow;
    TapTray(1);
    bool plateSeen = false;
    // Each text's dark ground where it first shows, by its object.
    std::map<const GameObject*, Rect> awards;
    StepFor(3.f, [&] {
        if (!plateSeen && plates.flyingPlateCanvas->alpha > 0.f) {
            plateSeen = true;
            const Vec2 plate = ScreenOf(*plates.flyingPlate);
            EXPECT_LT(glm::length(plate - dockTray), 2.f)
                << "the plate starts at " << plate.x << ", " << plate.y << "; dock 1's tray is at " << dockTray.x << ", "
                << dockTray.y;
        }
        for (const Transform* child : Ui().dynamicHolder->Children()) {
            const EffectView* effect = child->gameObject().GetComponent<EffectView>();
            if (!effect || effect->envelope.width() <= 0.f || effect->comboText->text != "CAKE AWARDED") continue;
            // The ground takes the text's size once the text has been laid out.
            const Rect ground = RectTransformUtility::ScreenRect(*child->GetChild(0)->gameObject().rectTransform());
            if (ground.width() > 0.f) awards.emplace(&child->gameObject(), ground);
        }
    });
    EXPECT_TRUE(plateSeen);
    // One for the set, one for the plate. Each stands over the dock (it may move aside a little to
    // pass clear of the texts rising with it), above it.
    EXPECT_EQ(awards.size(), 2u);
    for (const auto& [object, box] : awards) {
        EXPECT_TRUE(box.min.x <= dock1.x && dock1.x <= box.max.x)
            << "CAKE AWARDED starts at x " << box.min.x << " to " << box.max.x << "; dock 1 is at " << dock1.x;
        EXPECT_GT(box.center().y, dock1.y) << "CAKE AWARDED starts under its dock";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudFlightTest, ::testing::ValuesIn(kFlightShapes),
                         [](const ::testing::TestParamInfo<Shape>& param) { return std::string(param.param.name); });

}  // namespace
