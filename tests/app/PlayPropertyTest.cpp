// Seeded random play of shipped levels on the real scene, through the pointer, on a fixed clock.
// After every move has settled, the cakes are accounted for colour by colour: they leave the board
// only as whole sets at bursts and with the dock tray a draw replaces, and come only with the trays
// awarded to the deck. And every tray shows what its colour list says.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Deck3DView.h"
#include "Dock3DView.h"
#include "GameManager.h"
#include "TileItem3DView.h"
#include "TileView3D.h"
#include "UIManager.h"
#include "app/Palette.h"
#include "platform/Button.h"
#include "support/SceneFixture.h"

namespace {

using CakeCounts = std::map<int, int>;

struct PropertyCase {
    int level;
    unsigned seed;
};

std::string Describe(const CakeCounts& counts) {
    std::ostringstream out;
    for (const auto& [colour, n] : counts) out << colour << ":" << n << " ";
    return out.str();
}

void Add(CakeCounts& counts, const ColorList& colours, int sign) {
    for (const int c : colours)
        if (c != -1) counts[c] += sign;
}

class PlayPropertyTest : public SceneTest, public ::testing::WithParamInterface<PropertyCase> {
protected:
    static constexpr int kMaxMoves = 120;

    // What the board holds between two moves.
    struct Board {
        CakeCounts cakes;
        int combos = 0;
        int comboLines = 0;
        std::set<int> trayIds;  // every tray in the pile and the docks
        // The dock trays as they were (a replaced one is destroyed, so its Ref would read as none).
        std::vector<const Tile3DView*> dockTrays;
        std::vector<ColorList> dockColours;
    };

    std::vector<Tile3DView*> PileTrays() {
        std::vector<Tile3DView*> trays;
        for (const Transform* child : Deck().transform().Children())
            if (!child->gameObject().IsMarkedForDestroy())
                if (auto* view = child->gameObject().GetComponent<Tile3DView>()) trays.push_back(view);
        return trays;
    }

    int ComboLines() const {
        int n = 0;
        for (const std::string& line : Logs().Texts(LogLevel::Debug))
            if (line.starts_with("Combo ")) ++n;
        return n;
    }

    Board Read() {
        Board board;
        for (const auto& [id, view] : Controller().TileViewsDict())
            if (view && view->tileData) Add(board.cakes, *view->tileData, +1);
        for (const Ref<Dock3DView>& dock : Docks()) {
            Tile3DView* tray = dock ? dock->docksTileView.Get() : nullptr;
            board.dockTrays.push_back(tray);
            board.dockColours.push_back(tray && tray->tileData ? *tray->tileData : ColorList{});
            if (tray && tray->tileData) Add(board.cakes, *tray->tileData, +1);
            if (tray) board.trayIds.insert(tray->tileID);
        }
        for (Tile3DView* tray : PileTrays()) {
            if (tray->tileData) Add(board.cakes, *tray->tileData, +1);
            board.trayIds.insert(tray->tileID);
        }
        board.combos = Ui().comboCounter;
        board.comboLines = ComboLines();
        return board;
    }


    void ExpectTheViewsShowTheModel() {
        for (const auto& [id, view] : Controller().TileViewsDict()) {
            ASSERT_TRUE(view) << "table tray " << id;
            ExpectShowsItsColours(*view, "table tray " + std::to_string(id));
            // Open exactly when nothing covers it any more, with its lid gone.
            EXPECT_EQ(view->isBlocked, !Model().CanPlayTile(id)) << "table tray " << id;
            EXPECT_EQ(view->tileCover->activeSelf(), view->isBlocked) << "the lid of table tray " << id;
        }
        for (std::size_t i = 0; i < Docks().size(); ++i)
            if (Tile3DView* tray = Docks()[i]->docksTileView.Get()) ExpectShowsItsColours(*tray, "dock " + std::to_string(i));
        for (Tile3DView* tray : PileTrays()) ExpectShowsItsColours(*tray, "deck tray " + std::to_string(tray->tileID));
        EXPECT_EQ(Controller().CurrLevelData().deckTiles.size(), PileTrays().size()) << "the deck list and the pile";
        if (Controller().currentState() == GameState::Playing) {
            GameObject* button = Docks()[0]->drawCardButton.Get();
            EXPECT_EQ(button->activeInHierarchy(), !Controller().CurrLevelData().deckTiles.empty())
                << "dock 0's draw button shows while the deck holds trays";
        }
    }

    // The draw button a press reaches: the docks' buttons lie on top of each other, the last on top.
    const Button* TopDrawButton() {
        for (std::size_t i = Docks().size(); i-- > 0;) {
            GameObject* button = Docks()[i]->drawCardButton.Get();
            if (button && button->activeInHierarchy()) return button->GetComponent<Button>();
        }
        return nullptr;
    }
};

TEST_P(PlayPropertyTest, RandomPlayNeitherLosesNorMakesCakes) {
    const PropertyCase& c = GetParam();
    BuildGame(c.level);
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    const int tileUnits = Controller().CurrLevelData().tileUnits;
    ASSERT_GT(tileUnits, 0);
    EXPECT_EQ(Docks()[0]->docksTileView->tileID, Model().Level(c.level).deckTiles[0].id)
        << "the opening draw takes the file's first deck tray";
    ExpectTheViewsShowTheModel();

    std::mt19937 rng(c.seed);
    int moves = 0;
    for (; moves < kMaxMoves && Controller().currentState() == GameState::Playing; ++moves) {
        std::vector<int> open;
        for (const auto& [id, view] : Controller().TileViewsDict())
            if (view && !view->isBlocked) open.push_back(id);
        const Button* draw = TopDrawButton();
        const std::size_t choices = open.size() + (draw ? 1u : 0u);
        ASSERT_GT(choices, 0u) << "in Playing with nothing to tap or draw";
        const std::size_t pick = rng() % choices;
        const bool isDraw = pick == open.size();

        const Board before = Read();
        std::string move;
        if (isDraw) {
            move = "draw";
            ClickButton(*draw);
        } else {
            const int id = open[pick];
            move = "tap tray " + std::to_string(id);
            const int clicks = Logs().Count("TileClicked" + std::to_string(id));
            TapTray(id);
            ASSERT_EQ(Logs().Count("TileClicked" + std::to_string(id)), clicks + 1) << move << ": the press missed it";
        }
        SCOPED_TRACE("move " + std::to_string(moves) + ": " + move);
        ASSERT_TRUE(Settle());
        const GameState state = Controller().currentState();
        ASSERT_TRUE(state == GameState::Playing || state == GameState::GameOver) << ToString(state);
        const Board after = Read();

        // Bursts of this move: only a play makes them, and a play never resets the counter.
        const int bursts = isDraw ? 0 : after.combos - before.combos;
        ASSERT_GE(bursts, 0);
        EXPECT_EQ(after.comboLines - before.comboLines, bursts) << "one combo text per burst";

        CakeCounts expected = before.cakes;
        for (Tile3DView* tray : PileTrays())
            if (tray->tileID >= 1000 && !before.trayIds.count(tray->tileID)) Add(expected, *tray->tileData, +1);
        for (std::size_t i = 0; i < before.dockTrays.size(); ++i) {
            const bool replaced = before.dockTrays[i] != nullptr && after.dockTrays[i] != before.dockTrays[i];
            if (!replaced) continue;
            EXPECT_TRUE(isDraw) << "only a draw takes a dock's tray away";
            Add(expected, before.dockColours[i], -1);
        }
        // What is missing beyond that went in whole sets, one per burst.
        int setsGone = 0;
        std::set<int> colours;
        for (const auto& [colour, n] : expected) colours.insert(colour);
        for (const auto& [colour, n] : after.cakes) colours.insert(colour);
        for (const int colour : colours) {
            const int missing = expected[colour] - (after.cakes.count(colour) ? after.cakes.at(colour) : 0);
            EXPECT_GE(missing, 0) << "colour " << colour << " gained cakes";
            EXPECT_EQ(missing % tileUnits, 0) << "colour " << colour << " lost part of a set";
            setsGone += missing / tileUnits;
        }
        EXPECT_EQ(setsGone, bursts) << "before: " << Describe(before.cakes) << " after: " << Describe(after.cakes);
        ExpectTheViewsShowTheModel();
        if (HasFailure()) break;
    }
    EXPECT_TRUE(Controller().currentState() == GameState::GameOver || moves == kMaxMoves);
    RecordProperty("moves", moves);
}

const PropertyCase kCases[] = {
    {1, 11}, {1, 12}, {1, 13}, {5, 21}, {5, 22}, {5, 23}, {8, 31}, {8, 32}, {8, 33},
    {10, 41}, {10, 42}, {10, 43}, {20, 51}, {20, 52}, {20, 53},
};

INSTANTIATE_TEST_SUITE_P(ShippedLevels, PlayPropertyTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PropertyCase>& param) {
                             return "level" + std::to_string(param.param.level) + "_seed" + std::to_string(param.param.seed);
                         });

}  // namespace
