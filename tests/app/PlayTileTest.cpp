// Tile play on the real scene: trays tapped through the camera and the ray pick, draw buttons
// pressed through the canvas, on a fixed clock. Each scenario is a small level of
// tests/fixtures/play/<name>/ at index 1 (index 0 would run the tutorial, which hides the draw
// buttons and lights cakes of its own).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CollectionIndicationView.h"
#include "ComboCollectionView.h"
#include "Deck3DView.h"
#include "Dock3DView.h"
#include "EffectView.h"
#include "GameManager.h"
#include "PlatesCollectionView.h"
#include "ResolveEffectView.h"
#include "TileItem3DView.h"
#include "TileView3D.h"
#include "UIManager.h"
#include "app/Palette.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Input.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "support/SceneFixture.h"

namespace {

constexpr int kPlayed = 1;  // the tray each scenario taps first
constexpr int kKeepAlive = 2;  // a tray no dock of the scenarios takes, so the level goes on

class PlayTileTest : public SceneTest {
protected:
    // The floating texts on the HUD right now.
    std::vector<std::string> FloatingTexts() {
        std::vector<std::string> texts;
        for (EffectView* effect : Ui().dynamicHolder->gameObject().GetComponentsInChildren<EffectView>(true))
            if (effect->comboText && !effect->gameObject().IsMarkedForDestroy()) texts.push_back(effect->comboText->text);
        return texts;
    }
};

// A game time that a routine waiting `want` seconds reaches: a wait ends in the first frame at or
// after its time, so each of `waits` waits in a row may end up to a frame late.
void ExpectAfter(double actual, double want, int waits, const std::string& what) {
    EXPECT_GE(actual, want - 1e-4) << what;
    EXPECT_LT(actual, want + waits * (1.0 / 60.0) + 1e-4) << what;
}

struct ResolveCase {
    const char* scenario;
    ColorList dockBefore, dockAfter;
    int combos;
    bool flewWhole;
};

const ResolveCase kResolveCases[] = {
    // An empty dock takes the tray whole: its cakes become the dock's, no set is made.
    {"whole_tray", {-1, -1, -1}, {0, 0, 1}, 0, true},
    // The tray's two 0s and the dock's 0 make a set; the tray's 1 takes the freed dock slot 0.
    {"one_set", {0, 2, 2}, {1, 2, 2}, 1, false},
    // A tray that is a set by itself bursts alone and leaves the dock as it was.
    {"own_colour", {0, 2, 2}, {0, 2, 2}, 1, false},
    // Two sets in one play, one of each colour, and the dock is left empty.
    {"two_sets", {0, 1, 1}, {-1, -1, -1}, 2, false},
    {"cleared_plate", {0, -1, -1}, {-1, -1, -1}, 1, false},
};

class PlayResolveTest : public PlayTileTest, public ::testing::WithParamInterface<ResolveCase> {};

TEST_P(PlayResolveTest, TheTappedTrayResolvesIntoTheDockAsTheColoursSay) {
    const ResolveCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartScenario(c.scenario));
    ASSERT_EQ(DockColours(0), c.dockBefore);
    const Ref<Tile3DView> played = Tray(kPlayed);

    TapTray(kPlayed);
    EXPECT_EQ(Logs().Count("TileClicked1"), 1) << "the pick reached the tray";
    ASSERT_TRUE(Settle());

    EXPECT_EQ(Controller().currentState(), GameState::Playing);
    EXPECT_EQ(DockColours(0), c.dockAfter);
    ExpectShowsItsColours(*Dock(0).docksTileView, "dock tray");
    EXPECT_EQ(Ui().comboCounter, c.combos);
    EXPECT_EQ(Tray(kPlayed), nullptr);
    EXPECT_FALSE(Model().TileDict().Contains(kPlayed));
    EXPECT_EQ(Logs().Count("Tile 1 played. Returning to Playing state."), 1);
    if (c.flewWhole) {
        EXPECT_FALSE(played) << "a tray that flew in whole is gone; the dock tray holds its cakes";
    } else {
        // After a set the emptied tray stays where it was, without its plate and without a cake:
        // the set burst and what was left moved into the dock.
        ASSERT_TRUE(played);
        EXPECT_FALSE(played->tileFloorBG->activeSelf());
        for (const Ref<TileItem3DView>& slot : played->tilesContents)
            EXPECT_EQ(slot->transform().childCount(), 0) << "a cake stayed behind on the played tray";
    }
    const bool cleared = c.dockAfter == ColorList{-1, -1, -1};
    EXPECT_EQ(Dock(0).docksTileView->tileFloorBG->activeSelf(), !cleared) << "the dock's plate";
    EXPECT_EQ(Dock(0).dockClearedIndication->activeSelf(), cleared);
    EXPECT_EQ(Ui().platesClearedCounter, cleared ? 1 : 0);
    ExpectShowsItsColours(*Tray(kKeepAlive), "tray left on the table");
}

INSTANTIATE_TEST_SUITE_P(Scenarios, PlayResolveTest, ::testing::ValuesIn(kResolveCases),
                         [](const ::testing::TestParamInfo<ResolveCase>& param) { return std::string(param.param.scenario); });

TEST_F(PlayTileTest, ATrayNoDockTakesPlaysNothing) {
    ASSERT_NO_FATAL_FAILURE(StartScenario("one_set"));
    // [3, 4, 4] and the dock's [0, 2, 2]: no colour reaches three.
    TapTray(kKeepAlive);
    EXPECT_TRUE(Logs().Contains("TileClicked2")) << "the press reached the tray";
    EXPECT_EQ(Controller().currentState(), GameState::Playing);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Controller().currentState(), GameState::Playing);
    ASSERT_NE(Tray(kKeepAlive), nullptr);
    EXPECT_FALSE(Tray(kKeepAlive)->resolved);
    EXPECT_EQ(*Tray(kKeepAlive)->tileData, (ColorList{3, 4, 4}));
    EXPECT_EQ(DockColours(0), (ColorList{0, 2, 2}));
    EXPECT_FALSE(Logs().Contains("Tile 2 played. Returning to Playing state."));
    // The tray can still be played once a dock fits it.
    TapTray(kPlayed);
    EXPECT_EQ(Controller().currentState(), GameState::ResolvingDock);
}

TEST_F(PlayTileTest, PressesOnTheDockAndTheDeckPlayNothing) {
    ASSERT_NO_FATAL_FAILURE(StartScenario("one_set"));
    const auto press = [this](Vec3 world) {
        Input::InjectTap(ScreenPointOf(world));
        Step();
    };
    // The dock's tray answers a press but is no tray of the table.
    press(Dock(0).docksTileView->transform().position());
    EXPECT_TRUE(Logs().Contains("TileClicked10"));
    EXPECT_TRUE(Logs().Contains("Tray 10 is not on the table."));
    EXPECT_EQ(Controller().currentState(), GameState::Playing);
    // The deck's trays wear their lids and take no press at all.
    press(Deck().GetTopDeckTile()->transform().position());
    EXPECT_FALSE(Logs().Contains("TileClicked11"));
    EXPECT_EQ(Controller().currentState(), GameState::Playing);
    EXPECT_EQ(Deck().PileCount(), 1);

    // After a play the dock's tray is the refreshed one, id -1.
    TapTray(kPlayed);
    ASSERT_TRUE(Settle());
    press(Dock(0).docksTileView->transform().position());
    EXPECT_TRUE(Logs().Contains("Tray -1 is not on the table."));
    EXPECT_EQ(DockColours(0), (ColorList{1, 2, 2}));
    EXPECT_EQ(Controller().currentState(), GameState::Playing);
}

struct TimelineCase {
    const char* scenario;
    std::vector<double> bursts;
    double completed;
    std::vector<std::string> comboTexts;
};

// Times from the tap: with one set the burst at 0.35 s and the play done at 0.6 s; a second set
// waits a further 0.25 s and 0.35 s, and everything after it shifts by as much.
const TimelineCase kTimelineCases[] = {
    {"one_set", {0.35}, 0.6, {"GREAT"}},
    // The second combo text comes a third of a second into its burst, after the plate has cleared.
    {"two_sets", {0.35, 0.95}, 1.2, {"GREAT", "GAME TRAY\nCLEARED", "COMBO\nx2"}},
};

class PlayTimelineTest : public PlayTileTest, public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(PlayTimelineTest, BurstsFollowTheResolveTimeline) {
    const TimelineCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartScenario(c.scenario));
    TapTray(kPlayed);
    const double t0 = Time::time();
    std::vector<double> bursts;
    std::vector<int> countersAtBursts;
    double completed = -1;
    std::size_t taps = Taps().size();
    std::vector<std::string> comboTexts;
    StepFor(2.f, [&] {
        const double t = Time::time() - t0;
        for (const std::string& text : FloatingTexts())
            if (std::find(comboTexts.begin(), comboTexts.end(), text) == comboTexts.end()) comboTexts.push_back(text);
        // Each burst starts with a medium haptic tap; the combo is counted in the same frame.
        for (; taps < Taps().size(); ++taps) {
            if (Taps()[taps] != HapticTap::Medium) continue;
            bursts.push_back(t);
            countersAtBursts.push_back(Ui().comboCounter);
        }
        if (completed < 0 && Logs().Contains("Tile 1 played. Returning to Playing state.")) completed = t;
    });
    ASSERT_EQ(bursts.size(), c.bursts.size());
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        ExpectAfter(bursts[i], c.bursts[i], static_cast<int>(2 * i + 1), "burst " + std::to_string(i));
        EXPECT_EQ(countersAtBursts[i], static_cast<int>(i) + 1);
    }
    ExpectAfter(completed, c.completed, static_cast<int>(2 * c.bursts.size() + 1), "play completed");
    // The first set after the opening draw is greeted, the second counted.
    EXPECT_EQ(comboTexts, c.comboTexts);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, PlayTimelineTest, ::testing::ValuesIn(kTimelineCases),
                         [](const ::testing::TestParamInfo<TimelineCase>& param) { return std::string(param.param.scenario); });

TEST_F(PlayTileTest, AClearedPlateFliesToTheHudAndItsAwardComesWhenItLands) {
    // numClearPlatesForDeckTile is 1: the first plate earns a deck tray.
    ASSERT_NO_FATAL_FAILURE(StartScenario("cleared_plate"));
    PlatesCollectionView& plates = *scene.hud.platesRow;
    const int pileBefore = Deck().PileCount();
    const std::size_t deckBefore = Controller().CurrLevelData().deckTiles.size();

    TapTray(kPlayed);
    const double t0 = Time::time();
    double flightStart = -1;
    double landed = -1;
    std::set<std::string> texts;
    StepFor(2.5f, [&] {
        const double t = Time::time() - t0;
        for (const std::string& text : FloatingTexts()) texts.insert(text);
        if (flightStart < 0 && plates.flyingPlateCanvas->alpha > 0.f) {
            flightStart = t;
            // The dock is cleared in the same frame as the plate starts.
            EXPECT_FALSE(Dock(0).docksTileView->tileFloorBG->activeSelf());
            EXPECT_TRUE(Dock(0).dockClearedIndication->activeSelf());
            EXPECT_EQ(Ui().platesClearedCounter, 1);
        }
        if (landed < 0 && Logs().Contains("dock complete")) {
            landed = t;
            EXPECT_EQ(plates.flyingPlate->localPosition, plates.endPosition) << "the award comes as the plate lands";
        }
        if (landed < 0) {
            EXPECT_EQ(Deck().PileCount(), pileBefore) << "no tray before the plate lands, at " << t;
            EXPECT_EQ(Controller().CurrLevelData().deckTiles.size(), deckBefore);
        }
    });
    ExpectAfter(flightStart, 0.6, 3, "the plate starts when the play is done");
    ExpectAfter(landed - flightStart, 1.25, 1, "the plate's flight");
    EXPECT_TRUE(texts.count("GAME TRAY\nCLEARED"));
    EXPECT_TRUE(texts.count("CAKE AWARDED"));
    EXPECT_EQ(Deck().PileCount(), pileBefore + 1);
    ASSERT_EQ(Controller().CurrLevelData().deckTiles.size(), deckBefore + 1);
    EXPECT_EQ(Controller().CurrLevelData().deckTiles.front().id, 1000) << "a deck of one tray takes the award on top";
    EXPECT_TRUE(ButtonShown(0));
    ASSERT_EQ(plates.indicationsViews.size(), 1u);
    EXPECT_TRUE(Settle());
}

TEST_F(PlayTileTest, DockZeroTakesTheTrayEvenWhenEmptyAndDockOneOffersASet) {
    ASSERT_NO_FATAL_FAILURE(StartScenario("two_docks"));
    ASSERT_EQ(Docks().size(), 2u);
    EXPECT_EQ(DockColours(0), (ColorList{-1, -1, -1}));
    EXPECT_FALSE(Dock(1).docksTileView) << "only dock 0 gets the opening draw";
    ASSERT_TRUE(ButtonShown(0) && ButtonShown(1));
    ASSERT_NO_FATAL_FAILURE(PressDraw(1));
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    ASSERT_EQ(DockColours(1), (ColorList{0, 2, 2}));
    ASSERT_EQ(Dock(1).docksTileView->tileID, 11);
    EXPECT_EQ(DockColours(0), (ColorList{-1, -1, -1}));

    TapTray(kPlayed);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(DockColours(0), (ColorList{0, 0, 1}));
    EXPECT_EQ(DockColours(1), (ColorList{0, 2, 2}));
    EXPECT_EQ(Dock(1).docksTileView->tileID, 11);
    EXPECT_EQ(Ui().comboCounter, 0);
}

TEST_F(PlayTileTest, TheComboAwardAddsADeckTrayAtEverySetWithAThresholdOfOne) {
    ASSERT_NO_FATAL_FAILURE(StartScenario("combo_award"));
    ComboCollectionView& combos = *scene.hud.comboRow;
    ASSERT_EQ(combos.indicationsViews.size(), 1u);
    CollectionIndicationView& slot = *combos.indicationsViews[0];
    ASSERT_EQ(Controller().CurrLevelData().deckTiles.size(), 1u);

    TapTray(kPlayed);
    const double t0 = Time::time();
    std::set<std::string> texts;
    double awarded = -1;
    double lit = -1;
    StepFor(2.f, [&] {
        for (const std::string& text : FloatingTexts()) texts.insert(text);
        if (awarded < 0 && Logs().Contains("AwardComboPlateIfNeeded - Deck Tile Added")) awarded = Time::time() - t0;
        if (lit < 0 && slot.completeIndication->activeSelf()) lit = Time::time() - t0;
    });
    // The award comes with the burst; the row marks slot 0 when the burst swells to its peak.
    ExpectAfter(awarded, 0.35, 1, "award");
    ExpectAfter(lit, 0.35 + 0.5 * 2.0 / 3.0, 2, "slot 0 lit");
    EXPECT_TRUE(Logs().Contains("AddTileToDeck - Deck Tile Added"));
    EXPECT_TRUE(texts.count("CAKE AWARDED"));
    EXPECT_TRUE(texts.count("GREAT")) << "the first set after a draw";
    const std::vector<std::string> sounds = PlayedSounds();
    EXPECT_TRUE(std::find(sounds.begin(), sounds.end(), "collectionComplete") != sounds.end());
    const std::vector<TileData>& deck = Controller().CurrLevelData().deckTiles;
    ASSERT_EQ(deck.size(), 2u);
    EXPECT_EQ(deck[0].id, 1000) << "a deck of one tray takes the award on top, where the pile does";
    EXPECT_EQ(Deck().PileCount(), 2);
    EXPECT_EQ(Controller().addedTilesInLevel, 1);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(slot.completeIndication->activeSelf()) << "the completed row goes dark again";
    EXPECT_EQ(Ui().comboCounter, 1) << "an award does not reset the counter";
    EXPECT_TRUE(ButtonShown(0));
}

TEST_F(PlayTileTest, AddedTraysTakeTheirColoursFromTheLevelsSeededDraws) {
    // Seed 4242; tray 1 is [0, 0, 1] and tray 2 [3, 4, 4].
    // The award comes with the burst, when tray 1 has given up its two 0s: the colours drawn from
    // are 1, 3 and 4, in the order the table's trays show them.
    const ColorList firstAward{3, 1, 1};
    const ColorList keyA{1, 1, 4};
    const auto colours = [this](int id) {
        for (const TileData& tray : Controller().CurrLevelData().deckTiles)
            if (tray.id == id) return *tray.unitColors;
        return ColorList{};
    };
    const auto pileColours = [this](int id) {
        for (const Transform* child : Deck().transform().Children())
            if (const auto* view = child->gameObject().GetComponent<Tile3DView>(); view && view->tileID == id)
                return view->tileData ? *view->tileData : ColorList{};
        return ColorList{};
    };
    ASSERT_NO_FATAL_FAILURE(StartScenario("combo_award"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first build" : "after key R");
        TapTray(kPlayed);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(colours(1000), firstAward);
        EXPECT_EQ(pileColours(1000), firstAward) << "the pile shows the record's colours";
        Input::InjectKeyUp(Key::A);
        Step();
        EXPECT_EQ(colours(1001), keyA);
        EXPECT_EQ(pileColours(1001), keyA);

        Input::InjectKeyUp(Key::R);
        Step();
        EXPECT_EQ(Controller().currentState(), GameState::Building);
        ASSERT_TRUE(RunUntilPlaying());
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Controller().addedTilesInLevel, 0);
        EXPECT_EQ(Controller().CurrLevelData().deckTiles.size(), 1u) << "the rebuilt level starts from its file";
    }
}

TEST_F(PlayTileTest, DrawButtonsShowWhileTheDeckHoldsTrays) {
    ASSERT_NO_FATAL_FAILURE(StartScenario("draws"));
    // The opening draw took tray 10 into dock 0 and left two.
    EXPECT_EQ(Dock(0).docksTileView->tileID, 10);
    EXPECT_EQ(Controller().CurrLevelData().deckTiles.size(), 2u);
    EXPECT_TRUE(ButtonShown(0));

    TapTray(1);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(ButtonShown(0)) << "after a play, with two trays in the deck";

    ASSERT_NO_FATAL_FAILURE(PressDraw(0));
    EXPECT_EQ(Controller().currentState(), GameState::CardMovingFromDeckToDock);
    EXPECT_FALSE(ButtonShown(0)) << "hidden during the draw";
    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_TRUE(ButtonShown(0)) << "one tray left";
    EXPECT_EQ(Dock(0).docksTileView->tileID, 11);
    ASSERT_TRUE(Settle());

    TapTray(2);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(ButtonShown(0));

    ASSERT_NO_FATAL_FAILURE(PressDraw(0));
    EXPECT_FALSE(ButtonShown(0));
    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_EQ(Dock(0).docksTileView->tileID, 12);
    EXPECT_TRUE(Controller().CurrLevelData().deckTiles.empty());
    EXPECT_EQ(Deck().PileCount(), 0);
    EXPECT_FALSE(ButtonShown(0)) << "the last tray is drawn";
    ASSERT_TRUE(Settle());

    TapTray(3);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Controller().currentState(), GameState::Playing);
    EXPECT_FALSE(ButtonShown(0)) << "an empty deck shows no button after a play";
}

// The burst shows whole cakes to its end: the dock's own matched slice stays in it while the dock
// tray is refreshed from its new colours, and goes when the burst has played.
TEST_F(PlayTileTest, TheBurstShowsTheWholeCakeToItsEnd) {
    ASSERT_NO_FATAL_FAILURE(StartScenario("one_set"));
    // The slices parked in each claimed effect of dock 0, as many as it held at most.
    std::map<const ResolveEffectView*, int> most;
    const auto parked = [](const ResolveEffectView& effect) {
        int slices = 0;
        for (const Ref<Transform>& area : {effect.tileResolveAnimationAreaDockTile, effect.tileResolveAnimationAreaIncomingTile})
            if (area)
                for (const Transform* child : area->Children())
                    if (!child->gameObject().IsMarkedForDestroy()) ++slices;
        return slices;
    };
    int burstFrames = 0;
    TapTray(kPlayed);
    StepFor(3.f, [&] {
        for (const Ref<ResolveEffectView>& ref : Dock(0).resolveEffects) {
            const ResolveEffectView* effect = ref.Get();
            if (!effect || effect->resolvedTileID == -1) continue;
            const int now = parked(*effect);
            int& seen = most[effect];
            seen = std::max(seen, now);
            if (seen == 3) {
                ++burstFrames;
                EXPECT_EQ(now, 3) << "a slice left the burst before its end";
            }
        }
    });
    ASSERT_EQ(most.size(), 1u) << "one set, one burst";
    EXPECT_EQ(most.begin()->second, 3) << "the set gathers three slices, the dock's own included";
    EXPECT_GT(burstFrames, 20) << "the whole cake shows through the burst";
    // Once it has played, the burst leaves nothing behind.
    for (const Ref<ResolveEffectView>& ref : Dock(0).resolveEffects) EXPECT_EQ(parked(*ref), 0);
    EXPECT_EQ(DockColours(0), (ColorList{1, 2, 2}));
    ExpectShowsItsColours(*Dock(0).docksTileView, "dock tray");
}

}  // namespace
