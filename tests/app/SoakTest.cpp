// The soak: a long, seeded, random game of the real scene on the headless backend, played through
// the pointer, the draw buttons, the end screen's button and the development keys, with the game's
// invariants checked after every move.
//
// The CI run plays kSoakLevels rounds of kSoakMoves moves. Each round starts by walking the level
// keys to its own level (rounds are spread over the whole catalogue), so that one scene lives
// through every build of the run and a slow leak adds up. Longer runs:
//   CAKEDOCK_SOAK_LEVELS=45 CAKEDOCK_SOAK_MOVES=400 ./build/dev/tests/app_tests --gtest_filter='Soak*'
// CAKEDOCK_SOAK_SEED picks another game; a failure names the seed, the round and the move.
// The second soak plays generated levels (support/LevelGenerator.h) after the shipped first level,
// one round each, walking up one level a round:
//   CAKEDOCK_SOAK_GENERATED=10000 CAKEDOCK_SOAK_MOVES=30 ./build/release/tests/app_tests --gtest_filter='*Generated*'
//
// What is checked:
//   - after every move, the controller's state is the one that move leads to (a tap plays only in
//     Playing, a draw replaces the dock's tray only when it may, R and the arrows start a build, G
//     ends the level, the end screen's button builds the next or the same level and stores the
//     progress after a win);
//   - cake conservation, per colour. Cakes only come and go through the game's own doors: whole sets
//     that burst, trays the game awards to the deck, and the dock tray a draw replaces (and, on the
//     first level, the tutorial's rewrite of the deck's top tray). So the test keeps a ledger per
//     colour (the level file's cakes, plus every awarded tray, minus every replaced dock tray) and,
//     whenever nothing is in flight, counts what the table, the docks and the pile hold. The
//     shortfall of each colour must be a whole number of sets and may only grow: a cake lost, left
//     behind, doubled or made up shows as a remainder or a shrinking shortfall;
//   - whenever nothing is in flight: the model's trays and the controller's views agree, the deck
//     list is as long as the pile, the end screen shows exactly in GameOver, a lost level really has
//     no move left, and a level in play always offers a move or a draw;
//   - while every move of a build came when the game was quiet and was a tap or a draw, the solver's
//     pure model follows the game: after each such move both show the same table, docks, pile and
//     counters, and the same end;
//   - at the first quiet moment of every build (when no A or G hurried it): the table, the docks and
//     the pile hold exactly what the level file says after the opening draw, no log line of the
//     level left behind came after the rebuild, and once everything has settled the live objects
//     and active tweens are back to the size of that level's first build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Deck3DView.h"
#include "Dock3DView.h"
#include "GameManager.h"
#include "GameOverView.h"
#include "TileView3D.h"
#include "UIManager.h"
#include "app/LevelFolder.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/EventSystem.h"
#include "platform/Input.h"
#include "platform/Invoke.h"
#include "platform/Physics.h"
#include "platform/PrefabStock.h"
#include "platform/Random.h"
#include "platform/RectTransformUtility.h"
#include "platform/Routine.h"
#include "platform/Settings.h"
#include "platform/Task.h"
#include "platform/TweenManager.h"
#include "platform/World.h"
#include "solver/SolverModel.h"
#include "support/LevelGenerator.h"
#include "support/SceneFixture.h"

namespace {

namespace fs = std::filesystem;

// The CI soak: kSoakLevels rounds of kSoakMoves moves each.
constexpr int kSoakLevels = 12;
constexpr int kSoakMoves = 60;
constexpr int kSoakSeed = 7;
// The CI run of generated levels: this many levels of kGeneratedMoves moves each.
constexpr int kGeneratedLevels = 24;
constexpr int kGeneratedMoves = 30;
constexpr int kGeneratedColours = 6;

// Out of 100 moves, how many come while the game is still busy with the last one (a rebuild or a
// tap in the middle of an animation) instead of once it is quiet, and how long they wait at most.
constexpr int kHastyPercent = 20;
constexpr int kHastyMaxFrames = 45;
// Longer than any play, draw or build of the catalogue takes.
constexpr int kQuietFrameCap = 60 * 30;
// The end screen's button works once its opening fade has ended.
constexpr int kEndScreenFrameCap = 60 * 5;

// Log lines only a play, an end or an award writes: none may come between a rebuild and the first
// quiet moment of the new level, since nothing was played there yet.
constexpr const char* kStaleLines[] = {
    "played. Returning to Playing state", "Game Over!", "dock complete", "AddTileToDeck", "Combo ",
    "Bug in dock resolve", "Stack tile view not found",
};

int FromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 1 || value > 1'000'000) {
        ADD_FAILURE() << name << " takes a whole number from 1 to 1000000, not '" << text << "'";
        return fallback;
    }
    return static_cast<int>(value);
}

// Cakes per colour.
using Census = std::map<int, long>;

void Count(Census& census, const ColorList& colours, long sign = 1) {
    for (const int c : colours)
        if (c != -1) census[c] += sign;
}

ColorList ColoursOf(const Tile3DView* tray) { return tray && tray->tileData ? *tray->tileData : ColorList{}; }

std::string Text(const ColorList& colours) {
    std::ostringstream out;
    out << '[';
    for (std::size_t i = 0; i < colours.size(); ++i) out << (i ? ", " : "") << colours[i];
    out << ']';
    return out.str();
}

enum class Move { TapFitting, TapOpen, Draw, Restart, LevelUp, LevelDown, ForceWin, Award, Continue };

const char* Name(Move move) {
    switch (move) {
        case Move::TapFitting: return "tap a tray a dock takes";
        case Move::TapOpen: return "tap an open tray";
        case Move::Draw: return "click a draw button";
        case Move::Restart: return "key R";
        case Move::LevelUp: return "key up";
        case Move::LevelDown: return "key down";
        case Move::ForceWin: return "key G";
        case Move::Award: return "key A";
        case Move::Continue: return "click the end screen's button";
    }
    return "?";
}

struct Sizes {
    std::size_t liveObjects = 0;
    std::size_t sceneObjects = 0;
    std::size_t tweens = 0;
    bool operator==(const Sizes&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Sizes& s) {
    return out << s.liveObjects << " live objects, " << s.sceneObjects << " scene objects, " << s.tweens << " tweens";
}

class SoakTest : public SceneTest {
protected:
    // What the test knows of the build in play; a new build starts a new book.
    struct Book {
        int build = -1;
        int level = -1;
        int slots = 3;
        // The level file's cakes, plus awarded trays, minus replaced dock trays.
        Census ledger;
        // Per colour, what had burst by the last quiet moment.
        Census burst;
        std::vector<int> awardedIds;
        std::vector<int> fileIds;
        // The dock trays and pile trays as the last frame left them.
        struct Seen {
            Ref<Tile3DView> tray;
            ColorList colours;
            bool held = false;
        };
        std::vector<Seen> docks;
        std::vector<std::pair<Ref<Tile3DView>, ColorList>> pile;
        // Key A or G came before the first quiet moment: the hand-over is not the level file's.
        bool hurried = false;
        bool forcedWin = false;
        bool quietOnce = false;
        std::size_t logMark = 0;
        // The solver's model of this build, while every move so far is one it can follow.
        std::optional<SolverModel> shadow;
        // The move just made, when the model should follow it once the game is quiet again.
        std::optional<SolverMove> toFollow;
    };

    void SetUp() override {
        SceneTest::SetUp();
        levels = FromEnvironment("CAKEDOCK_SOAK_LEVELS", kSoakLevels);
        moves = FromEnvironment("CAKEDOCK_SOAK_MOVES", kSoakMoves);
        seed = FromEnvironment("CAKEDOCK_SOAK_SEED", kSoakSeed);
    }

    // ---- frames -----------------------------------------------------------------------------

    // One frame, and the bookkeeping that must see every frame (awards, draws and rewrites come
    // and go within frames the moves do not look at).
    void Frame() {
        const std::size_t logBefore = Logs().Lines().size();
        Step();
        Observe(logBefore);
    }

    void StepFrames(int n) {
        for (int i = 0; i < n && !HasFailure(); ++i) Frame();
    }

    // Nothing in flight: no build, resolve or draw, and the level in play or over.
    bool Quiet() {
        const GameState s = Controller().currentState();
        return RoutineScheduler::RunningCount() == 0 && TaskScheduler::PendingCount() == 0 &&
               InvokeScheduler::PendingCount() == 0 && (s == GameState::Playing || s == GameState::GameOver);
    }

    bool RunUntilQuiet() {
        for (int i = 0; i < kQuietFrameCap; ++i) {
            if (Quiet()) return true;
            Frame();
            if (HasFailure()) return false;
        }
        return Quiet();
    }

    // Until nothing is pending and the tweens have not changed for SceneTest::kQuietSeconds (what
    // is left then runs forever, like the tutorial's pulses), or none is left.
    bool RunUntilSettled() {
        const int quietFrames = static_cast<int>(kQuietSeconds * 60.f);
        std::size_t lastTweens = TweenManager::ActiveCount();
        int quiet = 0;
        for (int i = 0; i < 60 * 60; ++i) {
            const bool busy = RoutineScheduler::RunningCount() > 0 || TaskScheduler::PendingCount() > 0 ||
                              InvokeScheduler::PendingCount() > 0;
            const std::size_t tweens = TweenManager::ActiveCount();
            quiet = (!busy && tweens == lastTweens) ? quiet + 1 : 0;
            lastTweens = tweens;
            if (quiet >= quietFrames || (!busy && tweens == 0)) return true;
            Frame();
            if (HasFailure()) return false;
        }
        return false;
    }

    bool StocksFull() const {
        for (const PrefabStock* stock : {scene.trayStock.Get(), scene.cakeStock.Get()})
            if (stock && stock->Ready() < stock->Target()) return false;
        return true;
    }

    // ---- what the board holds ---------------------------------------------------------------

    std::vector<Tile3DView*> Pile() {
        std::vector<Tile3DView*> trays;
        for (Transform* child : Deck().transform().Children()) {
            if (child->gameObject().IsMarkedForDestroy()) continue;
            if (auto* tray = child->gameObject().GetComponent<Tile3DView>()) trays.push_back(tray);
        }
        return trays;
    }

    std::vector<int> OpenTrays() {
        std::vector<int> ids;
        for (const auto& [id, view] : Controller().TileViewsDict())
            if (view && !view->isBlocked && !view->resolved) ids.push_back(id);
        return ids;
    }

    // The dock that takes tray `id`: the first that can, as the controller picks.
    std::optional<int> DockTaking(int id) {
        for (std::size_t d = 0; d < Docks().size(); ++d)
            if (Docks()[d] && Controller().CheckTileMatchesDock(id, static_cast<int>(d))) return static_cast<int>(d);
        return std::nullopt;
    }

    std::vector<int> FittingTrays() {
        std::vector<int> ids;
        for (const int id : OpenTrays())
            if (DockTaking(id)) ids.push_back(id);
        return ids;
    }

    std::vector<int> VisibleDrawButtons() {
        std::vector<int> docks;
        for (std::size_t d = 0; d < Docks().size(); ++d) {
            const Dock3DView* dock = Docks()[d].Get();
            if (dock && dock->drawCardButton && dock->drawCardButton->activeInHierarchy()) docks.push_back(static_cast<int>(d));
        }
        return docks;
    }

    // A screen point where the pick reaches table tray `id`, as a player's finger would find one:
    // the tray's centre, else a point nearer its edges. Higher layers show a little above the
    // trays under them, so a higher neighbour may hide part of an open tray without covering it.
    std::optional<Vec2> PickablePointOf(int id) {
        const Tile3DView* tray = Tray(id);
        const Camera* camera = Camera::Main();
        if (!tray || !camera) return std::nullopt;
        const Vec3 centre = tray->transform().position();
        for (const float dy : {0.f, 0.3f, -0.3f, 0.42f, -0.42f})
            for (const float dx : {0.f, 0.3f, -0.3f, 0.42f, -0.42f}) {
                const Vec2 point = ScreenPointOf(centre + Vec3(dx, dy, 0.f));
                RaycastHit hit;
                if (!Physics::Raycast(camera->ScreenPointToRay(point), hit, 100.f) || !hit.transform) continue;
                const Transform* parent = hit.transform->parent();
                if (parent && parent->gameObject().GetComponent<Tile3DView>() == tray) return point;
            }
        return std::nullopt;
    }

    static std::string WhatThePickFinds(Vec2 point) {
        RaycastHit hit;
        if (!Physics::Raycast(Camera::Main()->ScreenPointToRay(point), hit, 100.f) || !hit.transform) return "nothing";
        std::string path;
        for (const Transform* t = hit.transform; t; t = t->parent()) path += (path.empty() ? "" : " in ") + t->gameObject().name;
        return path;
    }

    // The trays among `ids` that a press can reach somewhere. Some trays pass in front of the table
    // for a moment and take the presses there: a tray flying whole into a dock, the tray being
    // played, an awarded tray sliding into the pile, a drawn tray on its way into a dock. Taps are refused or ignored then anyway, so
    // while a tray flies every tray counts (pressed at its centre), and the others skip what they
    // hide. A tray on a higher layer may also hide an open tray for good: the camera's tilt lifts
    // higher layers on the screen by about a row per three layers, further than the rules' reach
    // of covering. Those are counted in the summary and skipped. Anything else in front of an open
    // tray, a tray that has left the table above all, is a fault.
    std::vector<int> Tappable(const std::vector<int>& ids) {
        if (FlightInProgress()) return ids;
        std::vector<int> tappable;
        for (const int id : ids) {
            if (PickablePointOf(id)) {
                tappable.push_back(id);
                continue;
            }
            const Tile3DView* tray = Tray(id);
            RaycastHit hit;
            const Vec2 centre = ScreenPointOf(tray->transform().position());
            const Tile3DView* front = nullptr;
            if (Physics::Raycast(Camera::Main()->ScreenPointToRay(centre), hit, 100.f) && hit.transform &&
                hit.transform->parent())
                front = hit.transform->parent()->gameObject().GetComponent<Tile3DView>();
            const bool onTable = front && Controller().TileViewsDict().Contains(front->tileID) &&
                                 Tray(front->tileID) == front;
            const bool inPile = front && front->transform().parent() == &Deck().transform();
            if (onTable && front->resolved) continue;
            if (inPile) continue;
            if (onTable && front->tileLevel > tray->tileLevel) {
                if (hiddenTrays.insert({Controller().levelIndex, id}).second) ++tally["open trays hidden by a higher one"];
                continue;
            }
            ADD_FAILURE() << "open tray " << id << " shows nowhere on the screen where a press reaches it; at its "
                          << "centre the pick finds " << WhatThePickFinds(centre);
        }
        return tappable;
    }

    // A tray on its way into a dock: a played tray rests in the dock's landing area until it lands,
    // and a drawn one arcs from its place in the pile (or, for an award still sliding in, from over
    // the table) to the middle of the dock's holder.
    bool FlightInProgress() {
        for (const Ref<Dock3DView>& dock : Docks()) {
            if (!dock) continue;
            if (dock->stackedTileTargetArea && dock->stackedTileTargetArea->childCount() > 0) return true;
            if (dock->docksTileView && dock->docksTileView->transform().localPosition != Vec3(0.f)) return true;
        }
        return false;
    }

    static Vec2 CentreOf(const GameObject& object) {
        return RectTransformUtility::ScreenRect(*object.rectTransform()).center();
    }

    // The dock whose draw button takes a press at `point` (docks share one place, so the one drawn
    // last, on top, takes it), or -1.
    int DockTakingPressAt(Vec2 point) {
        const GameObject* hit = EventSystem::RaycastCanvas(point);
        for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
            for (std::size_t d = 0; d < Docks().size(); ++d)
                if (Docks()[d] && Docks()[d]->drawCardButton.Get() == &t->gameObject()) return static_cast<int>(d);
        return -1;
    }

    GameOverView& EndScreen() { return *scene.hud.gameOver; }
    bool EndScreenShown() { return EndScreen().gameObject().activeInHierarchy(); }

    // ---- the bookkeeping of every frame -----------------------------------------------------

    void Observe(std::size_t logBefore) {
        GameManager& gm = Controller();
        // Until the first build nothing of a level exists, not even the catalogue.
        if (gm.BuildCount() == 0) return;
        if (gm.BuildCount() != book.build) {
            book = Book{};
            book.build = gm.BuildCount();
            book.level = gm.levelIndex;
            book.logMark = logBefore;
            const LevelData& file = Model().Level(book.level);
            book.slots = file.tileUnits;
            for (const auto* list : {&file.tiles, &file.deckTiles})
                for (const TileData& tray : *list) {
                    Count(book.ledger, *tray.unitColors);
                    book.fileIds.push_back(tray.id);
                }
        }

        // A dock tray that was replaced took its cakes with it.
        std::vector<Ref<Dock3DView>>& docks = Docks();
        if (book.docks.size() < docks.size()) book.docks.resize(docks.size());
        for (std::size_t d = 0; d < docks.size(); ++d) {
            Tile3DView* now = docks[d] ? docks[d]->docksTileView.Get() : nullptr;
            Book::Seen& seen = book.docks[d];
            if (seen.held && seen.tray.Get() != now) Count(book.ledger, seen.colours, -1);
            seen = {now, ColoursOf(now), now != nullptr};
            NoteAward(now);
        }

        // The pile's trays keep their cakes, except for the first level's scripted rewrite.
        std::vector<std::pair<Ref<Tile3DView>, ColorList>> pile;
        for (Tile3DView* tray : Pile()) {
            NoteAward(tray);
            const ColorList now = ColoursOf(tray);
            for (const auto& [seen, colours] : book.pile) {
                if (seen.Get() != tray || colours == now) continue;
                if (gm.showingTutorial) {
                    Count(book.ledger, colours, -1);
                    Count(book.ledger, now);
                } else {
                    ADD_FAILURE() << "deck tray " << tray->tileID << " changed its cakes in the pile from " << Text(colours)
                                  << " to " << Text(now);
                }
            }
            pile.emplace_back(tray, now);
        }
        book.pile = std::move(pile);
    }

    void NoteAward(const Tile3DView* tray) {
        if (!tray || tray->tileID < 1000) return;
        const int id = tray->tileID;
        if (std::find(book.fileIds.begin(), book.fileIds.end(), id) != book.fileIds.end()) return;
        if (std::find(book.awardedIds.begin(), book.awardedIds.end(), id) != book.awardedIds.end()) return;
        book.awardedIds.push_back(id);
        Count(book.ledger, ColoursOf(tray));
    }

    // ---- the checks of a quiet moment -------------------------------------------------------

    void CheckQuietMoment() {
        GameManager& gm = Controller();
        const int slots = book.slots;
        Census present;
        for (const auto& [id, view] : gm.TileViewsDict()) {
            if (!view) {
                ADD_FAILURE() << "the view of table tray " << id << " is gone but the tray is still on the table";
                continue;
            }
            Count(present, ColoursOf(view.Get()));
        }
        for (const Ref<Dock3DView>& dock : Docks())
            if (dock) Count(present, ColoursOf(dock->docksTileView.Get()));
        const std::vector<Tile3DView*> pile = Pile();
        for (const Tile3DView* tray : pile) Count(present, ColoursOf(tray));

        Census all = book.ledger;
        for (const auto& [c, n] : present) all[c] += 0;
        for (const auto& [colour, expected] : all) {
            const long shortfall = expected - present[colour];
            const long before = book.burst[colour];
            EXPECT_TRUE(shortfall >= before && shortfall % slots == 0)
                << "colour " << colour << ": the table, docks and pile hold " << present[colour] << " cakes where "
                << expected << " came in; " << shortfall << " gone is not a whole number of sets of " << slots
                << " (or fewer than the " << before << " that had burst already)";
            book.burst[colour] = shortfall;
        }

        // The model and the views agree on the table.
        std::vector<int> modelIds, viewIds;
        for (const auto& [id, tray] : Model().TileDict()) modelIds.push_back(id);
        for (const auto& [id, view] : gm.TileViewsDict()) viewIds.push_back(id);
        EXPECT_EQ(modelIds, viewIds) << "the model's table and the controller's views differ";
        EXPECT_EQ(gm.CurrLevelData().deckTiles.size(), pile.size()) << "the deck list and the pile differ in length";

        const GameState state = gm.currentState();
        EXPECT_EQ(EndScreenShown(), state == GameState::GameOver)
            << "the end screen shows " << (EndScreenShown() ? "in " : "only outside ") << ToString(state);
        const bool canPlay = !FittingTrays().empty();
        if (state == GameState::Playing) {
            // A tray that a cleared plate has earned, still on its way to the deck, is a move to come.
            EXPECT_TRUE(canPlay || !pile.empty() || gm.AwardsOnTheWay() > 0)
                << "the level neither ended nor offers a move: no tray fits a dock and the deck is empty";
            if (!canPlay && !pile.empty()) {
                EXPECT_FALSE(VisibleDrawButtons().empty())
                    << "no tray fits a dock and the deck holds " << pile.size() << " trays, but no draw button shows";
            }
        }
        if (state == GameState::GameOver && !book.forcedWin && !Model().TileDict().Empty()) {
            EXPECT_TRUE(pile.empty() && !canPlay) << "the level was lost with a move left (" << pile.size()
                                                  << " trays in the deck, a tray that fits: " << canPlay << ")";
        }

        ++tally["quiet moments checked"];
        if (!book.quietOnce) {
            book.quietOnce = true;
            if (!book.hurried) CheckHandOver();
        }
    }

    // The first quiet moment of a build nobody hurried: the level file's contents after the
    // opening draw, nothing left over from the level before, and no leak.
    void CheckHandOver() {
        GameManager& gm = Controller();
        const LevelData& file = Model().Level(book.level);
        SCOPED_TRACE("the hand-over of level " + std::to_string(book.level));

        std::vector<std::pair<int, ColorList>> want, got;
        for (const TileData& tray : file.tiles) want.emplace_back(tray.id, *tray.unitColors);
        for (const auto& [id, view] : gm.TileViewsDict()) got.emplace_back(id, ColoursOf(view.Get()));
        EXPECT_EQ(got, want) << "the table is not the level file's";

        ASSERT_EQ(Docks().size(), static_cast<std::size_t>(file.numDocks));
        for (std::size_t d = 0; d < Docks().size(); ++d) {
            const Tile3DView* tray = Docks()[d] ? Docks()[d]->docksTileView.Get() : nullptr;
            if (d == 0 && !file.deckTiles.empty()) {
                ASSERT_NE(tray, nullptr) << "the opening draw left dock 0 empty";
                EXPECT_EQ(tray->tileID, file.deckTiles[0].id) << "dock 0 holds another tray than the deck's top";
                EXPECT_EQ(ColoursOf(tray), *file.deckTiles[0].unitColors);
            } else {
                EXPECT_EQ(tray, nullptr) << "dock " << d << " holds a tray before any play";
            }
        }
        want.clear();
        got.clear();
        for (std::size_t i = 1; i < file.deckTiles.size(); ++i)
            want.emplace_back(file.deckTiles[i].id, *file.deckTiles[i].unitColors);
        const std::vector<Tile3DView*> pile = Pile();
        for (auto it = pile.rbegin(); it != pile.rend(); ++it) got.emplace_back((*it)->tileID, ColoursOf(*it));
        EXPECT_EQ(got, want) << "the pile, top first, is not the rest of the level file's deck";
        EXPECT_EQ(gm.addedTilesInLevel, 0);
        EXPECT_EQ(Ui().comboCounter, 0);
        EXPECT_EQ(Ui().platesClearedCounter, 0);

        const auto& lines = Logs().Lines();
        for (std::size_t i = book.logMark; i < lines.size(); ++i)
            for (const char* stale : kStaleLines)
                EXPECT_EQ(lines[i].text.find(stale), std::string::npos)
                    << "after the rebuild, before any play: '" << lines[i].text << "'";

        ++tally["hand-overs checked"];
        book.shadow.emplace(file, gm.showingTutorial);
        CompareWithShadow("the opening draw");
        ASSERT_TRUE(RunUntilSettled()) << "the level did not settle within a minute";
        if (gm.BuildCount() != book.build) return;
        // The stocks make a few copies a frame after a build took from them, so how full they are
        // here says how long the build took (a skipped fly-in is short), not what it left behind.
        for (int i = 0; i < kQuietFrameCap && !StocksFull() && !HasFailure(); ++i) Frame();
        ASSERT_TRUE(StocksFull()) << "the tray and cake stocks did not fill up again";
        const Sizes now{Object::LiveCount(), World::ObjectCount(), TweenManager::ActiveCount()};
        const Sizes& first = firstSizes.emplace(book.level, now).first->second;
        EXPECT_EQ(now, first) << "a rebuild of level " << book.level
                                      << " did not return to the size of its first build";
    }

    // ---- moves ------------------------------------------------------------------------------

    std::optional<Move> PickMove() {
        const GameState state = Controller().currentState();
        std::vector<std::pair<Move, int>> weights;
        if (state == GameState::GameOver) {
            weights = {{Move::Continue, 80}, {Move::Restart, 5}, {Move::LevelUp, 3}, {Move::LevelDown, 2},
                       {Move::ForceWin, 5}, {Move::Award, 5}};
        } else if (state == GameState::Playing && Quiet()) {
            weights = {{Move::Restart, 4}, {Move::LevelUp, 2}, {Move::LevelDown, 2}, {Move::ForceWin, 2}, {Move::Award, 3}};
            if (!Tappable(FittingTrays()).empty()) weights.emplace_back(Move::TapFitting, 55);
            if (!Tappable(OpenTrays()).empty()) weights.emplace_back(Move::TapOpen, 8);
            if (!VisibleDrawButtons().empty()) weights.emplace_back(Move::Draw, 14);
        } else {
            // Busy: what a player or a developer may do in the middle of an animation.
            weights = {{Move::Restart, 30}, {Move::LevelUp, 5}, {Move::LevelDown, 5}, {Move::ForceWin, 5}, {Move::Award, 5}};
            if (!Tappable(OpenTrays()).empty()) weights.emplace_back(Move::TapOpen, 30);
            if (!VisibleDrawButtons().empty()) weights.emplace_back(Move::Draw, 15);
        }
        int total = 0;
        for (const auto& weight : weights) total += weight.second;
        int pick = rng->Next(0, total);
        for (const auto& [move, w] : weights) {
            if (pick < w) return move;
            pick -= w;
        }
        return std::nullopt;
    }

    template <class T>
    const T& OneOf(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(rng->Next(0, static_cast<int>(items.size())))];
    }

    void Play(Move move) {
        GameManager& gm = Controller();
        const GameState before = gm.currentState();
        const int build = gm.BuildCount();
        const int level = gm.levelIndex;
        const int levelCount = Model().LevelCount();
        const bool wasQuiet = Quiet();
        ++tally[std::string(Name(move)) + (wasQuiet ? "" : " (busy)")];
        // Only taps and draws of a quiet game are moves the solver's waiting player makes.
        const bool followable = wasQuiet && before == GameState::Playing &&
                                (move == Move::TapFitting || move == Move::TapOpen || move == Move::Draw);
        if (!followable) book.shadow.reset();
        SCOPED_TRACE(std::string("in ") + ToString(before) + (wasQuiet ? ", quiet" : ", busy"));

        switch (move) {
            case Move::TapFitting:
            case Move::TapOpen: {
                const int id = OneOf(Tappable(move == Move::TapFitting ? FittingTrays() : OpenTrays()));
                const std::optional<int> dock = DockTaking(id);
                const bool dockEmpty = dock && Docks()[static_cast<std::size_t>(*dock)]->IsCurrentDeckTileEmpty();
                const Ref<Tile3DView> tray = Tray(id);
                const std::optional<Vec2> pickable = PickablePointOf(id);
                const Vec2 point = pickable ? *pickable : ScreenPointOf(tray->transform().position());
                const std::size_t logBefore = Logs().Lines().size();
                if (pickable) book.toFollow = SolverMove::Tap(id);
                else book.shadow.reset();
                Input::InjectTap(point);
                Step();
                Observe(logBefore);
                SCOPED_TRACE("tray " + std::to_string(id) + " " + Text(ColoursOf(tray.Get())));
                bool picked = false, refused = false;
                std::string said;
                for (std::size_t i = logBefore; i < Logs().Lines().size(); ++i) {
                    said += " '" + Logs().Lines()[i].text + "'";
                    picked = picked || Logs().Lines()[i].text == "TileClicked" + std::to_string(id);
                    refused = refused || Logs().Lines()[i].text == "A tray is still flying into a dock.";
                }
                const bool inDict = Controller().TileViewsDict().Contains(id);
                const GameState after = gm.currentState();
                if (before != GameState::Playing) {
                    EXPECT_TRUE(inDict && tray && !tray->resolved) << "a tap in " << ToString(before) << " played the tray";
                } else if (wasQuiet && !pickable) {
                    EXPECT_EQ(after, GameState::Playing);
                    EXPECT_TRUE(inDict && tray && !tray->resolved) << "a press on a tray in flight played a table tray";
                } else if (wasQuiet) {
                    EXPECT_TRUE(picked) << "the press where the camera shows the open tray did not reach it; the game said" << said;
                    if (!dock || refused) {
                        EXPECT_EQ(after, GameState::Playing);
                        EXPECT_TRUE(inDict && tray && !tray->resolved) << "a tray no dock takes was played";
                    } else if (dockEmpty) {
                        EXPECT_TRUE(after == GameState::Playing || after == GameState::GameOver) << ToString(after);
                        EXPECT_FALSE(inDict) << "a tray that flew whole into an empty dock is still on the table";
                    } else {
                        EXPECT_TRUE(after == GameState::ResolvingDock || after == GameState::GameOver) << ToString(after);
                    }
                }
                break;
            }
            case Move::Draw: {
                const std::vector<int> visible = VisibleDrawButtons();
                Dock3DView& clicked = *Docks()[static_cast<std::size_t>(OneOf(visible))];
                const Vec2 point = CentreOf(*clicked.drawCardButton);
                const int taker = DockTakingPressAt(point);
                const std::vector<Tile3DView*> pileBefore = Pile();
                std::vector<Tile3DView*> docksBefore;
                for (const Ref<Dock3DView>& d : Docks()) docksBefore.push_back(d ? d->docksTileView.Get() : nullptr);
                const std::size_t logBefore = Logs().Lines().size();
                Input::InjectTap(point);
                Step();
                Observe(logBefore);
                const GameState after = gm.currentState();
                if (taker >= 0) book.toFollow = SolverMove::Draw(taker);
                else book.shadow.reset();
                if (taker < 0) {
                    // Something above the button took the press: the end screen, say.
                    EXPECT_NE(before, GameState::Playing) << "a visible draw button in Playing is covered";
                    break;
                }
                SCOPED_TRACE("the draw button of dock " + std::to_string(taker));
                Tile3DView* now = Docks()[static_cast<std::size_t>(taker)]->docksTileView.Get();
                if (before == GameState::Playing && wasQuiet && after == GameState::CardMovingFromDeckToDock) {
                    ASSERT_FALSE(pileBefore.empty());
                    // A draw waits for an award still on its way to the pile, then takes the top as it
                    // stands then: an award into a pile of one goes on top, and is the tray drawn.
                    Tile3DView* const held = docksBefore[static_cast<std::size_t>(taker)];
                    Tile3DView* top = pileBefore.back();
                    for (int i = 0; i < kQuietFrameCap && now == held && !HasFailure() &&
                                    gm.currentState() == GameState::CardMovingFromDeckToDock;
                         ++i) {
                        const std::vector<Tile3DView*> pile = Pile();
                        top = pile.empty() ? nullptr : pile.back();
                        Frame();
                        now = Docks()[static_cast<std::size_t>(taker)]->docksTileView.Get();
                    }
                    EXPECT_EQ(now, top) << "the dock did not receive the pile's top tray";
                } else if (before == GameState::Playing && wasQuiet) {
                    // A tray still flying into a dock keeps the docks from drawing.
                    EXPECT_EQ(after, GameState::Playing);
                    EXPECT_EQ(now, docksBefore[static_cast<std::size_t>(taker)]) << "a refused draw changed the dock";
                } else if (before != GameState::Playing && before != GameState::Building && gm.BuildCount() == build) {
                    EXPECT_EQ(now, docksBefore[static_cast<std::size_t>(taker)])
                        << "a draw in " << ToString(before) << " replaced the dock's tray";
                }
                break;
            }
            case Move::Restart:
            case Move::LevelUp:
            case Move::LevelDown: {
                const Key key = move == Move::Restart ? Key::R : move == Move::LevelUp ? Key::UpArrow : Key::DownArrow;
                const int want = move == Move::Restart ? level
                                 : move == Move::LevelUp ? (level + 1) % levelCount
                                                         : (level + levelCount - 1) % levelCount;
                PressKey(key);
                EXPECT_EQ(gm.currentState(), GameState::Building);
                EXPECT_EQ(gm.BuildCount(), build + 1);
                EXPECT_EQ(gm.levelIndex, want);
                break;
            }
            case Move::ForceWin:
                PressKey(Key::G);
                book.forcedWin = true;
                if (!book.quietOnce) book.hurried = true;
                EXPECT_EQ(gm.currentState(), GameState::GameOver);
                EXPECT_TRUE(EndScreenShown());
                break;
            case Move::Award: {
                const int added = gm.addedTilesInLevel;
                if (!book.quietOnce) book.hurried = true;
                // Whether the level's trays still hold a colour to make a tray from.
                bool coloursLeft = false;
                for (const TileData& tray : gm.CurrLevelData().tiles)
                    for (const int c : *tray.unitColors) coloursLeft = coloursLeft || c != -1;
                const std::size_t logBefore = Logs().Lines().size();
                PressKey(Key::A);
                // Every tray the game makes in this frame says so first: the key's, and an award
                // that lands in the same frame (a plate still flying while the game is quiet, a set
                // of a busy play). One for which no colour is left adds nothing and says so too.
                int made = 0;
                int colourless = 0;
                for (std::size_t i = logBefore; i < Logs().Lines().size(); ++i) {
                    const std::string& text = Logs().Lines()[i].text;
                    made += text == "AddTileToDeck - Deck Tile Added" ? 1 : 0;
                    colourless += text.starts_with("AddTileToDeck: the level has no cake colour left") ? 1 : 0;
                }
                if (before == GameState::GameOver) {
                    EXPECT_EQ(made, 0);
                    EXPECT_EQ(gm.addedTilesInLevel, added) << "a tray was added to an ended level";
                } else {
                    EXPECT_GE(made, 1) << "key A made no tray";
                    EXPECT_EQ(gm.addedTilesInLevel, added + made - colourless);
                    if (coloursLeft) {
                        EXPECT_GT(gm.addedTilesInLevel, added) << "key A added no tray, with colours left";
                    }
                }
                if (wasQuiet) {
                    EXPECT_EQ(gm.currentState(), before);
                }
                break;
            }
            case Move::Continue: {
                const bool won = book.forcedWin || Model().TileDict().Empty();
                if (!book.forcedWin) ++tally[won ? "levels won by play" : "levels lost"];
                Button& button = *EndScreen().endGameButton;
                for (int i = 0; i < kEndScreenFrameCap && !button.IsInteractable() && !HasFailure(); ++i) Frame();
                ASSERT_TRUE(button.IsInteractable()) << "the end screen's button never became usable";
                ASSERT_EQ(gm.currentState(), GameState::GameOver);
                const int storedBefore = Settings::GetInt(GameManager::LAST_PLAYED_LEVEL, -1);
                const std::size_t logBefore = Logs().Lines().size();
                ClickButton(button);
                Observe(logBefore);
                EXPECT_EQ(gm.currentState(), GameState::Building);
                EXPECT_FALSE(EndScreenShown());
                EXPECT_EQ(gm.levelIndex, won ? (level + 1) % levelCount : level) << (won ? "after a win" : "after a loss");
                EXPECT_EQ(Settings::GetInt(GameManager::LAST_PLAYED_LEVEL, -1), won ? level : storedBefore)
                    << "the progress is stored after a win only";
                break;
            }
        }
        // A busy move is no move of the waiting player: the model made at the next hand-over must
        // not replay it.
        if (!followable) book.toFollow.reset();
        const GameState s = gm.currentState();
        EXPECT_NE(s, GameState::Initing) << "the controller went back to Initing";
    }

    void PressKey(Key key) {
        const std::size_t logBefore = Logs().Lines().size();
        Input::InjectKeyUp(key);
        Step();
        Observe(logBefore);
    }

    // After a move: either the next one comes in the middle of what this one started, or the
    // game is left to finish it and the quiet moment is checked.
    void AfterMove() {
        const std::optional<SolverMove> follow = std::exchange(book.toFollow, std::nullopt);
        const int build = Controller().BuildCount();
        if (rng->Next(0, 100) < kHastyPercent) {
            book.shadow.reset();
            StepFrames(rng->Next(0, kHastyMaxFrames + 1));
            return;
        }
        ASSERT_TRUE(RunUntilQuiet()) << "the game did not come to rest within " << kQuietFrameCap / 60
                                     << " s; state " << ToString(Controller().currentState());
        CheckQuietMoment();
        if (follow && book.shadow && Controller().BuildCount() == build) {
            // A waiting player's state: the last flights and refreshes of the move have landed.
            ASSERT_TRUE(RunUntilSettled()) << "the game did not settle within a minute";
            if (Controller().BuildCount() != build) return;
            try {
                book.shadow->ApplyMove(*follow);
            } catch (const std::invalid_argument& refused) {
                ADD_FAILURE() << "the game took " << ToString(*follow) << ", which the solver's model refuses: "
                              << refused.what();
                book.shadow.reset();
                return;
            }
            CompareWithShadow(ToString(*follow));
        }
    }

    // The game against the solver's model of a waiting player, on all that a player sees.
    void CompareWithShadow(const std::string& after) {
        if (!book.shadow) return;
        const SolverModel& model = *book.shadow;
        GameManager& gm = Controller();
        SCOPED_TRACE("the solver's model, after " + after);
        std::vector<std::pair<int, bool>> want, got;
        for (const SolverModel::TableTray& tray : model.TableTrays())
            if (tray.onTable) want.emplace_back(tray.id, tray.open);
        for (const auto& [id, view] : gm.TileViewsDict()) got.emplace_back(id, view && !view->isBlocked);
        EXPECT_EQ(got, want) << "the table's trays (id, open)";
        for (std::size_t d = 0; d < Docks().size() && d < model.DockLists().size(); ++d)
            EXPECT_EQ(Text(ColoursOf(Docks()[d] ? Docks()[d]->docksTileView.Get() : nullptr)), Text(model.DockLists()[d]))
                << "dock " << d;
        std::vector<std::pair<int, ColorList>> pileWant, pileGot;
        for (const SolverModel::DeckTray& tray : model.Pile()) pileWant.emplace_back(tray.id, tray.colors);
        for (const Tile3DView* tray : Pile()) pileGot.emplace_back(tray->tileID, ColoursOf(tray));
        EXPECT_EQ(pileGot, pileWant) << "the pile, bottom first";
        EXPECT_EQ(Ui().comboCounter, model.ComboCounter()) << "the combo counter";
        EXPECT_EQ(Ui().platesClearedCounter, model.PlatesClearedCounter()) << "the plates counter";
        const bool over = gm.currentState() == GameState::GameOver;
        EXPECT_EQ(over, model.IsOver()) << "the end of the level";
        ++tally["moves followed by the solver's model"];
        if (HasFailure()) book.shadow.reset();
    }

    // The level keys, one press a frame, to the round's level: rebuilds on top of builds.
    void WalkTo(int target) {
        const int count = Model().LevelCount();
        const int up = (target - Controller().levelIndex + count) % count;
        if (up == 0) {
            Play(Move::Restart);
            return;
        }
        const bool goUp = up <= count - up;
        for (int i = 0, n = goUp ? up : count - up; i < n && !HasFailure(); ++i) Play(goUp ? Move::LevelUp : Move::LevelDown);
        EXPECT_EQ(Controller().levelIndex, target);
    }

    // From the first quiet moment of the scene built: `rounds` rounds of `moves` moves, each on the
    // level `targetOf(round)` names, walked to with the level keys; then the run's summary line.
    void PlayRounds(int rounds, const std::function<int(int)>& targetOf, const char* what) {
        ASSERT_TRUE(RunUntilQuiet());
        CheckQuietMoment();
        ASSERT_FALSE(HasFailure());
        int played = 0;
        for (int round = 0; round < rounds; ++round) {
            const int target = targetOf(round);
            SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round) + " (level " +
                         std::to_string(target) + ")");
            WalkTo(target);
            AfterMove();
            for (int m = 0; m < moves && !HasFailure(); ++m) {
                const std::optional<Move> move = PickMove();
                ASSERT_TRUE(move) << "no move to pick in " << ToString(Controller().currentState());
                SCOPED_TRACE("move " + std::to_string(m) + ": " + Name(*move) + " on level " +
                             std::to_string(Controller().levelIndex));
                Play(*move);
                if (!HasFailure()) AfterMove();
                ++played;
            }
            if (HasFailure()) return;
        }
        EXPECT_EQ(played, rounds * moves);
        std::string summary;
        for (const auto& [name, n] : tally) summary += (summary.empty() ? "" : ", ") + name + ": " + std::to_string(n);
        std::printf("%s (seed %d, %d rounds of %d moves): %s\n", what, seed, rounds, moves, summary.c_str());
    }

    // What the run went through, for its summary line.
    std::map<std::string, int> tally;
    std::set<std::pair<int, int>> hiddenTrays;

    int levels = kSoakLevels;
    int moves = kSoakMoves;
    int seed = kSoakSeed;
    std::optional<Random> rng;
    Book book;
    std::map<int, Sizes> firstSizes;
};

TEST_F(SoakTest, RandomLegalPlayKeepsEveryInvariantOverManyLevels) {
    rng.emplace(seed);
    BuildGame(0);
    // Rounds spread over the whole catalogue, which the scene's first frame reads.
    PlayRounds(levels, [this](int round) {
        const long count = static_cast<long>(Model().LevelCount());
        return static_cast<int>((static_cast<long>(round) * count / levels) % count);
    }, "soak");
}

TEST_F(SoakTest, GeneratedLevelsKeepEveryInvariant) {
    const int count = FromEnvironment("CAKEDOCK_SOAK_GENERATED", kGeneratedLevels);
    moves = FromEnvironment("CAKEDOCK_SOAK_MOVES", kGeneratedMoves);
    rng.emplace(seed);
    SceneOptions options;
    const LevelFolderResult shipped = ReadLevelFolder(fs::path(CAKEDOCK_SOURCE_DIR) / "levels");
    ASSERT_TRUE(shipped.ok()) << shipped.error;
    options.levels.push_back(shipped.files.front());
    for (LevelFileText& level : GenerateLevels(count, static_cast<std::uint32_t>(seed), kGeneratedColours))
        options.levels.push_back(std::move(level));
    options.levelIndex = 1;
    BuildGame(std::move(options));
    PlayRounds(count, [](int round) { return 1 + round; }, "soak of generated levels");
}

}  // namespace
