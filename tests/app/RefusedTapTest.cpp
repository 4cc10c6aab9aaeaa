// Taps the game refuses answer: a covered tray shakes with a soft knock, a tray no dock takes shakes
// the docks, a draw button that cannot draw looks faded. The controller's state still decides.
#include <gtest/gtest.h>

#include <algorithm>

#include "Dock3DView.h"
#include "DrawButtonView.h"
#include "GameManager.h"
#include "TileView3D.h"
#include "app/Autoplay.h"
#include "platform/Input.h"
#include "support/SceneFixture.h"

namespace {

class RefusedTapTest : public SceneTest {
protected:
    void Start(int level) {
        BuildGame(level);
        ASSERT_TRUE(RunUntilPlaying());
        ASSERT_TRUE(Settle());
    }
    // The first tray on the table that `wanted` says yes to, or -1.
    int FindTray(const std::function<bool(int, const Tile3DView&)>& wanted) {
        for (const auto& [id, view] : Controller().TileViewsDict())
            if (view && wanted(id, *view)) return id;
        return -1;
    }
    bool SomeDockTakes(int id) {
        for (std::size_t d = 0; d < Docks().size(); ++d)
            if (Controller().CheckTileMatchesDock(id, static_cast<int>(d))) return true;
        return false;
    }
    // A covered tray of the level, and a press where some of it shows.
    int TapACoveredTray() {
        for (const auto& [id, view] : Controller().TileViewsDict()) {
            if (!view || !view->isBlocked) continue;
            if (const std::optional<Vec2> point = TapPointOf(*view)) {
                Input::InjectTap(*point);
                Step();
                return id;
            }
        }
        ADD_FAILURE() << "no covered tray shows on the screen";
        return -1;
    }
    int KnocksHeard() {
        const std::vector<std::string> names = PlayedSounds();
        return static_cast<int>(std::count(names.begin(), names.end(), "tapRefused"));
    }
    // Steps while recording how far `t` strays from where it stood.
    float LargestSwayOver(const Transform& t, float seconds) {
        const Vec3 at = t.localPosition;
        float largest = 0.f;
        StepFor(seconds, [&] { largest = std::max(largest, glm::length(t.localPosition - at)); });
        EXPECT_LT(glm::length(t.localPosition - at), 1e-5f) << "the shake did not end where it began";
        return largest;
    }
};

TEST_F(RefusedTapTest, ACoveredTrayShakesWithASoftKnockAndStaysCovered) {
    Start(15);
    const int covered = TapACoveredTray();
    ASSERT_NE(covered, -1);
    EXPECT_EQ(KnocksHeard(), 1);
    EXPECT_GT(LargestSwayOver(Tray(covered)->transform(), 0.5f), 0.03f);
    EXPECT_TRUE(Tray(covered)->isBlocked);
    EXPECT_EQ(Controller().currentState(), GameState::Playing);
}

TEST_F(RefusedTapTest, ATrayNoDockTakesShakesTheDocks) {
    // The first shipped level past the tutorial with such a tray right after its opening draw.
    int tray = -1;
    for (const int level : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 25, 30}) {
        Start(level);
        tray = FindTray([&](int id, const Tile3DView& v) { return !v.isBlocked && !SomeDockTakes(id); });
        if (tray != -1) break;
        World::Reset();
        HeadlessBackend::Install(540, 960);
    }
    ASSERT_NE(tray, -1) << "no level offers an open tray that no dock takes";
    Dock3DView& dock = Dock(0);
    TapTray(tray);
    EXPECT_EQ(KnocksHeard(), 1);
    EXPECT_GT(LargestSwayOver(dock.transform(), 0.5f), 0.05f);
    EXPECT_NE(Tray(tray), nullptr);
    EXPECT_EQ(Controller().currentState(), GameState::Playing);
}

TEST_F(RefusedTapTest, TheDrawButtonLooksFadedWhileAPlayResolvesAndTheStateStillDecides) {
    Start(15);
    ASSERT_TRUE(ButtonShown(0));
    const Ref<const DrawButtonView> look(Dock(0).drawCardButton->GetComponent<DrawButtonView>());
    ASSERT_TRUE(look);
    EXPECT_TRUE(look->LooksEnabled());

    const int playable = FindTray([&](int id, const Tile3DView& v) { return !v.isBlocked && SomeDockTakes(id); });
    ASSERT_NE(playable, -1);
    TapTray(playable);
    Step();
    ASSERT_EQ(Controller().currentState(), GameState::ResolvingDock);
    ASSERT_TRUE(look);
    EXPECT_FALSE(look->LooksEnabled());
    // A covered tray tapped while the play resolves: the state refuses it, without a word.
    ASSERT_NE(TapACoveredTray(), -1);
    EXPECT_EQ(KnocksHeard(), 0);

    ASSERT_TRUE(Settle());
    if (ButtonShown(0)) {
        ASSERT_TRUE(look);
        EXPECT_TRUE(look->LooksEnabled());
    }
}

}  // namespace
