// The layout on every screen a player may hold, measured from what the camera projects and where
// the canvas puts the HUD: for every shipped level, every tray stands whole in the play area and
// the trays fill it; the deck, the docks and their draw buttons stand in the safe area clear of
// the HUD and of the trays.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "ComboCollectionView.h"
#include "Deck3DView.h"
#include "Dock3DView.h"
#include "GameManager.h"
#include "ModelManager.h"
#include "PlatesCollectionView.h"
#include "TileView3D.h"
#include "TutorialView.h"
#include "UIManager.h"
#include "app/HudArea.h"
#include "app/SceneFramer.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/MeshRenderer.h"
#include "platform/RectTransformUtility.h"
#include "platform/Screen.h"
#include "platform/Text.h"
#include "support/SceneFixture.h"
#include "support/ScreenShapes.h"

namespace {

using ScreenShapes::Inside;
using ScreenShapes::kShapes;
using ScreenShapes::Overlap;
using ScreenShapes::Shape;

constexpr float kLeastSpan = 0.8f;

std::string Text(const Rect& r) { return ScreenShapes::Show(r); }

// The screen rectangle around everything an object draws in 3D: its active renderers' world boxes,
// every corner projected.
Rect ScreenBox(const GameObject& object) {
    const Camera* camera = Camera::Main();
    Rect box{Vec2(1e9f), Vec2(-1e9f)};
    for (const MeshRenderer* renderer : object.GetComponentsInChildren<MeshRenderer>()) {
        const Bounds b = renderer->bounds();
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner{(i & 1) ? b.max().x : b.min().x, (i & 2) ? b.max().y : b.min().y,
                              (i & 4) ? b.max().z : b.min().z};
            const Vec3 s = camera->WorldToScreenPoint(corner);
            box.min = glm::min(box.min, Vec2(s.x, s.y));
            box.max = glm::max(box.max, Vec2(s.x, s.y));
        }
    }
    return box;
}

class LayoutTest : public SceneTest, public ::testing::WithParamInterface<Shape> {
protected:
    // What the HUD shows, element by element, as the canvas puts it.
    std::vector<std::pair<std::string, Rect>> HudRects() {
        std::vector<std::pair<std::string, Rect>> rects;
        const auto add = [&](const char* name, const RectTransform* rect) {
            if (rect && rect->gameObject().activeInHierarchy()) rects.emplace_back(name, RectTransformUtility::ScreenRect(*rect));
        };
        const Hud& hud = scene.hud;
        add("combo row", hud.comboRow ? hud.comboRow->gameObject().rectTransform() : nullptr);
        add("plates row", hud.platesRow ? hud.platesRow->gameObject().rectTransform() : nullptr);
        add("previous button", hud.previousButton ? hud.previousButton->gameObject().rectTransform() : nullptr);
        add("restart button", hud.restartButton ? hud.restartButton->gameObject().rectTransform() : nullptr);
        add("next button", hud.nextButton ? hud.nextButton->gameObject().rectTransform() : nullptr);
        add("pause button", hud.pauseButton ? hud.pauseButton->gameObject().rectTransform() : nullptr);
        add("settings button", hud.settingsButton ? hud.settingsButton->gameObject().rectTransform() : nullptr);
        add("hint button", hud.hintButton ? hud.hintButton->gameObject().rectTransform() : nullptr);
        if (hud.ui && hud.ui->levelCaption) add("level caption", hud.ui->levelCaption->gameObject().rectTransform());
        if (Controller().showingTutorial && hud.tutorial && hud.tutorial->tutorialCaption) {
            const Transform* panel = hud.tutorial->tutorialCaption->transform().parent();
            add("tutorial caption", panel ? panel->gameObject().rectTransform() : nullptr);
        }
        return rects;
    }

    void CheckLevel(int level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const auto hud = HudRects();
        const Rect safe = ScreenShapes::SafeArea();
        const Rect play = scene.framer->LastPlayArea();
        ASSERT_TRUE(Inside(play, safe)) << "play area " << Text(play);
        for (const auto& [name, rect] : hud) EXPECT_FALSE(Overlap(play, rect)) << "the play area overlaps the " << name;

        // The counter: deck, docks and their draw buttons.
        // Each with the index of the dock it belongs to (-1: the deck): a dock's own button may
        // touch its stand, nothing else may touch.
        struct Item {
            std::string what;
            Rect box;
            int owner;
        };
        std::vector<Item> counter{{"deck", ScreenBox(Deck().gameObject()), -1}};
        for (const Ref<Dock3DView>& dock : Docks()) {
            ASSERT_TRUE(dock);
            const std::string name = "dock " + std::to_string(dock->dockIndex);
            counter.push_back({name, ScreenBox(dock->gameObject()), dock->dockIndex});
            counter.push_back({name + "'s draw button", RectTransformUtility::ScreenRect(*dock->drawCardButton->rectTransform()),
                               dock->dockIndex});
        }
        for (const Item& item : counter) {
            EXPECT_TRUE(Inside(item.box, safe)) << item.what << " " << Text(item.box) << " leaves the safe area";
            for (const auto& [name, rect] : hud)
                EXPECT_FALSE(Overlap(item.box, rect)) << item.what << " " << Text(item.box) << " under the " << name << " " << Text(rect);
        }
        for (std::size_t i = 0; i < counter.size(); ++i)
            for (std::size_t j = i + 1; j < counter.size(); ++j)
                if (counter[i].owner != counter[j].owner) {
                    EXPECT_FALSE(Overlap(counter[i].box, counter[j].box)) << counter[i].what << " on " << counter[j].what;
                }

        Rect trays{Vec2(1e9f), Vec2(-1e9f)};
        for (const auto& [id, view] : Controller().TileViewsDict()) {
            const Rect box = ScreenBox(view->gameObject());
            trays = {glm::min(trays.min, box.min), glm::max(trays.max, box.max)};
            EXPECT_TRUE(Inside(box, play)) << "tray " << id << " " << Text(box) << " is not whole in the play area " << Text(play);
            for (const Item& item : counter) EXPECT_FALSE(Overlap(box, item.box)) << "tray " << id << " on the " << item.what;
        }
        const float span = std::max(trays.width() / play.width(), trays.height() / play.height());
        EXPECT_GE(span, kLeastSpan) << "the trays " << Text(trays) << " fill too little of the play area " << Text(play);
    }
};

TEST_P(LayoutTest, EveryLevelFitsThePlayAreaAndTheCounterKeepsClearOfTheHud) {
    const Shape& shape = GetParam();
    Screen::SetSize(shape.width, shape.height);
    Screen::SetSafeAreaInsets(shape.insets);
    Screen::SetPixelRatio(shape.pixelRatio);
    BuildGame(0);
    ASSERT_TRUE(RunUntilPlaying());
    const int levels = Model().LevelCount();
    ASSERT_GT(levels, 0);
    for (int level = 0; level < levels; ++level) {
        ASSERT_EQ(Controller().levelIndex, level);
        CheckLevel(level);
        if (HasFatalFailure()) return;
        Controller().LevelUpDownRestart(true, false);
        ASSERT_TRUE(RunUntilPlaying()) << "level " << level + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& param) { return std::string(param.param.name); });

// Turning the phone refits the level in play: the layout holds on the new shape at once.
TEST_F(SceneTest, AResizeRefitsTheLevelInPlay) {
    BuildGame(38);
    ASSERT_TRUE(RunUntilPlaying());
    const float portraitSize = scene.camera->orthographicSize;
    Screen::SetSize(1280, 720);
    // The HUD lays itself out again in its own update: a few frames see both settle.
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_NE(scene.camera->orthographicSize, portraitSize);
    const Rect play = scene.framer->LastPlayArea();
    for (const Rect& hud : HudScreenRects(scene.hud, false))
        EXPECT_FALSE(Overlap(play, hud)) << "the play area " << Text(play) << " under the HUD at " << Text(hud);
    // Between the HUD's side bars, which take less than a third of the width.
    EXPECT_GT(play.width(), 0.7f * 1280.f) << "the play area follows the screen";
    for (const auto& [id, view] : Controller().TileViewsDict()) {
        const Vec2 at = ScreenPointOf(view->transform().position());
        EXPECT_TRUE(play.Contains(at)) << "tray " << id << " at " << at.x << ", " << at.y;
    }
    // The docks moved with the view: each stands where the framing now puts it.
    for (std::size_t i = 0; i < Docks().size(); ++i)
        EXPECT_LT(glm::distance(Docks()[i]->transform().position(), scene.framer->LastCounter().docks[i]), 1e-4f);
}

}  // namespace
