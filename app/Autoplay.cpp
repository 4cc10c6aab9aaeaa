/*
 * Plays the running game through injected taps while a SolverModel makes the same moves, and
 * compares the two whenever the game has come to rest. Update is a state machine over phases: a
 * new build leads to BeginLevel, which prepares the model and, without hints, a plan; then
 * settling, OnSettled, the choice of a move, CarryOut and Press follow one another in a loop.
 * EndLevel counts the result and leaves the level through the end screen or the HUD's next-level
 * button. The two snapshot functions bring game and model into one form, so that Differences can
 * compare them field by field.
 */
#include "app/Autoplay.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdio>
#include <stdexcept>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "Deck3DView.h"
#include "Dock3DView.h"
#include "GameManager.h"
#include "GameOverView.h"
#include "LevelRNG.h"
#include "ModelManager.h"
#include "TileView3D.h"
#include "TutorialView.h"
#include "UIManager.h"
#include "app/HintView.h"
#include "app/Scene.h"
#include "platform/Application.h"
#include "platform/BoxCollider.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/EventSystem.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/RectTransformUtility.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/TweenManager.h"
#include "platform/World.h"

// An empty list gives "[]", and the colours 2 and -1 give "[2, -1]".
std::string ToString(const ColorList& colors) {
    std::string text = "[";
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(colors[i]);
    }
    return text + "]";
}

namespace {

// A press becomes the game's input one frame later and its play starts in that frame; judging the
// game quiet before then would see the moment before the move.
constexpr int kFramesBeforeJudging = 2;
// As far as the controller's own pick reaches.
constexpr float kPickDistance = 100.f;

// The slot value -1 stands for no cake. A list without slots counts as empty too, since all_of is
// true for an empty range.
bool AllEmpty(const ColorList& colors) {
    return std::all_of(colors.begin(), colors.end(), [](int c) { return c == -1; });
}

const char* YesNo(bool value) { return value ? "yes" : "no"; }

// Each tray is its id followed by its colours, so two trays can read "[7 [1, 1], 9 [3, -1]]".
std::string PileText(const std::vector<BoardSnapshot::DeckTray>& pile) {
    std::string text = "[";
    for (std::size_t i = 0; i < pile.size(); ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(pile[i].id) + " " + ToString(pile[i].colors);
    }
    return text + "]";
}

void AddIfDifferent(std::vector<std::string>& out, const std::string& field, int game, int model) {
    if (game != model)
        out.push_back(field + ": game " + std::to_string(game) + ", model " + std::to_string(model));
}

void AddIfDifferent(std::vector<std::string>& out, const std::string& field, bool game, bool model) {
    if (game != model) out.push_back(field + ": game " + YesNo(game) + ", model " + YesNo(model));
}

void AddIfDifferent(std::vector<std::string>& out, const std::string& field, const ColorList& game,
                    const ColorList& model) {
    if (game != model) out.push_back(field + ": game " + ToString(game) + ", model " + ToString(model));
}

std::string MoveText(int number, const SolverMove& move) {
    return "move " + std::to_string(number) + " (" + ToString(move) + ")";
}

}  // namespace

// Reads the game without changing it. The table follows the order of the level's records, and a
// tray that has left the table keeps its entry with onTable false, so positions in the list stay
// the same throughout the level. Without a model no tray counts as on the table.
BoardSnapshot SnapshotOfGame(GameManager& controller) {
    BoardSnapshot s;
    LevelData& level = controller.CurrLevelData();
    ModelManager* model = controller.modelManager.Get();
    for (const TileData& record : level.tiles) {
        BoardSnapshot::Tray tray;
        tray.id = record.id;
        tray.onTable = model != nullptr && model->TileDict().Contains(record.id);
        const Ref<Tile3DView>* view = controller.TileViewsDict().Find(record.id);
        // Open is what the player sees: a tray on the table whose lid has gone.
        tray.open = tray.onTable && view != nullptr && *view && !(*view)->isBlocked;
        if (record.unitColors) tray.colors = *record.unitColors;
        s.table.push_back(std::move(tray));
    }
    // Both lists get one entry per dock, even for a null dock or one without a tray, so that one
    // index serves docks and drawButtons alike.
    for (const Ref<Dock3DView>& dock : controller.CurrDockViews()) {
        const Tile3DView* tray = dock ? dock->docksTileView.Get() : nullptr;
        s.docks.push_back(tray && tray->tileData ? *tray->tileData : ColorList{});
        s.drawButtons.push_back(dock && dock->drawCardButton && dock->drawCardButton->activeSelf());
    }
    if (const Deck3DView* deck = controller.CurrDeckView().Get()) {
        for (const Transform* child : deck->transform().Children()) {
            // A child marked for destruction can still hang under the deck; counting it would
            // report a tray that is already on its way out.
            if (child->gameObject().IsMarkedForDestroy()) continue;
            const Tile3DView* view = child->gameObject().GetComponent<Tile3DView>();
            if (!view) continue;
            s.pile.push_back({view->tileID, view->tileData ? *view->tileData : ColorList{}});
        }
    }
    // This is the length of the level's own deck list, read apart from the pile of views above, so
    // a disagreement in either one shows up by itself.
    s.deckListLength = static_cast<int>(level.deckTiles.size());
    if (const UIManager* ui = controller.uiManager.Get()) {
        s.comboCounter = ui->comboCounter;
        s.platesClearedCounter = ui->platesClearedCounter;
    }
    s.addedTilesInLevel = controller.addedTilesInLevel;
    // Both flags stay false until the state is GameOver. Then an empty table means won and a tray
    // left on it means lost; a missing model counts as lost, since tableEmpty is false without
    // one.
    const bool over = controller.currentState() == GameState::GameOver;
    const bool tableEmpty = model != nullptr && model->TileDict().Empty();
    s.won = over && tableEmpty;
    s.lost = over && !tableEmpty;
    return s;
}

// Builds a model that stands where the game stands now, not at the level's start. Open, won and
// lost are not handed over with the position. The tutorial step is set only while the tutorial
// shows; otherwise the position keeps its default.
SolverModel ModelOfGame(GameManager& controller) {
    const BoardSnapshot game = SnapshotOfGame(controller);
    SolverModel::Position position;
    for (const BoardSnapshot::Tray& tray : game.table) position.table.push_back({tray.id, tray.onTable, tray.colors});
    position.docks = game.docks;
    position.drawButtons = game.drawButtons;
    position.pile = game.pile;
    position.deckListLength = game.deckListLength;
    position.comboCounter = game.comboCounter;
    position.platesClearedCounter = game.platesClearedCounter;
    position.addedTilesInLevel = game.addedTilesInLevel;
    if (controller.showingTutorial && controller.tutorialView)
        position.tutorialIndex = controller.tutorialView->tutorialIndex;
    position.rng = LevelRNG::Rng();
    return SolverModel::AtPosition(controller.CurrLevelData(), controller.showingTutorial, position);
}

// The counterpart of SnapshotOfGame, filling the same fields. Here open, won and lost are the
// model's own answers, while the game's side derives them from its views, its state and its table,
// so comparing them tests the rules and not just the data.
BoardSnapshot SnapshotOfModel(const SolverModel& model) {
    BoardSnapshot s;
    for (const SolverModel::TableTray& tray : model.TableTrays())
        s.table.push_back({tray.id, tray.onTable, tray.open, tray.colors});
    s.docks = model.DockLists();
    for (int i = 0; i < model.NumDocks(); ++i) s.drawButtons.push_back(model.DrawButtonShown(i));
    s.pile = model.Pile();
    s.deckListLength = model.DeckListLength();
    s.comboCounter = model.ComboCounter();
    s.platesClearedCounter = model.PlatesClearedCounter();
    s.addedTilesInLevel = model.AddedTilesInLevel();
    s.won = model.IsWon();
    s.lost = model.IsLost();
    return s;
}

// An empty result means that game and model agree. A dock that differs reads, for instance, "dock
// 1: game [2, 2, -1], model [2, -1, -1]".
std::vector<std::string> Differences(const BoardSnapshot& game, const BoardSnapshot& model) {
    std::vector<std::string> out;
    if (game.table.size() != model.table.size()) {
        // Lists of different length are reported by length alone, as going through them by index
        // would run past the shorter one. The cast to int picks the overload: a size_t converts
        // equally well to int and to bool, and the call would be ambiguous.
        AddIfDifferent(out, "table trays", static_cast<int>(game.table.size()), static_cast<int>(model.table.size()));
    } else {
        for (std::size_t i = 0; i < game.table.size(); ++i) {
            const BoardSnapshot::Tray& g = game.table[i];
            const BoardSnapshot::Tray& m = model.table[i];
            const std::string name = "tray " + std::to_string(g.id);
            if (g.id != m.id) {
                out.push_back("table tray " + std::to_string(i) + ": game id " + std::to_string(g.id) +
                              ", model id " + std::to_string(m.id));
                // With different ids at the same place, comparing the other fields would set two
                // unrelated trays against each other.
                continue;
            }
            AddIfDifferent(out, name + " on the table", g.onTable, m.onTable);
            AddIfDifferent(out, name + " open", g.open, m.open);
            AddIfDifferent(out, name + " colours", g.colors, m.colors);
        }
    }
    if (game.docks.size() != model.docks.size()) {
        AddIfDifferent(out, "docks", static_cast<int>(game.docks.size()), static_cast<int>(model.docks.size()));
    } else {
        for (std::size_t i = 0; i < game.docks.size(); ++i) {
            AddIfDifferent(out, "dock " + std::to_string(i), game.docks[i], model.docks[i]);
            // Relies on drawButtons being as long as docks in both snapshots; only the lengths of
            // docks were compared.
            AddIfDifferent(out, "dock " + std::to_string(i) + " draw button shown", game.drawButtons[i],
                           model.drawButtons[i]);
        }
    }
    if (game.pile != model.pile)
        out.push_back("deck pile (bottom first): game " + PileText(game.pile) + ", model " + PileText(model.pile));
    AddIfDifferent(out, "deck list length", game.deckListLength, model.deckListLength);
    AddIfDifferent(out, "combo counter", game.comboCounter, model.comboCounter);
    AddIfDifferent(out, "plates counter", game.platesClearedCounter, model.platesClearedCounter);
    AddIfDifferent(out, "trays added in the level", game.addedTilesInLevel, model.addedTilesInLevel);
    AddIfDifferent(out, "won", game.won, model.won);
    AddIfDifferent(out, "lost", game.lost, model.lost);
    return out;
}

namespace {

// Bursts first, then trays into empty docks, then draws: the order in which a player without a
// plan tries things.
int Preference(const SolverModel& model, const SolverMove& move) {
    // A lower number is tried earlier. A draw gets 2, a tray bound for an empty dock 1, and a tray
    // bound for a dock with cakes 0; a tray that no dock takes also gets 1.
    if (move.IsDraw()) return 2;
    const std::optional<int> dock = model.DockTaking(move.value);
    // A dock that holds cakes takes a tray only for a match.
    return dock && !AllEmpty(model.DockLists()[static_cast<std::size_t>(*dock)]) ? 0 : 1;
}

}  // namespace

// Looks no further than the next move. The stable sort keeps moves of equal rank in the order
// LegalMoves gave them, so of two matching trays the one listed first wins. The result is nullopt
// when no move is legal.
std::optional<SolverMove> GreedyMove(const SolverModel& model) {
    std::vector<SolverMove> moves = model.LegalMoves();
    if (moves.empty()) return std::nullopt;
    std::stable_sort(moves.begin(), moves.end(), [&](const SolverMove& a, const SolverMove& b) {
        return Preference(model, a) < Preference(model, b);
    });
    return moves.front();
}

namespace {

// Points of a square of side `size` around its centre, the centre first and then ever farther out,
// for looking for a place where a press reaches what it is meant for.
std::vector<Vec2> Around(Vec2 centre, Vec2 size) {
    // Gives 9 by 9 points at tenths of the size, from -4/10 to +4/10 around the centre. For a
    // width of 100 the offsets run from -40 to 40 in steps of 10, so the very edges are left out.
    constexpr int kSteps = 4;
    std::vector<Vec2> points;
    for (int i = -kSteps; i <= kSteps; ++i)
        for (int j = -kSteps; j <= kSteps; ++j)
            points.push_back(centre + Vec2(size.x * static_cast<float>(i), size.y * static_cast<float>(j)) /
                                          (2.f * static_cast<float>(kSteps + 1)));
    // Squared distances order the points just as real distances would, without a square root.
    std::stable_sort(points.begin(), points.end(), [centre](Vec2 a, Vec2 b) {
        const Vec2 da = a - centre;
        const Vec2 db = b - centre;
        return da.x * da.x + da.y * da.y < db.x * db.x + db.y * db.y;
    });
    return points;
}

// The upper bounds are exclusive: on a screen 800 wide, x = 799.5 is on it and x = 800 is not.
bool OnScreen(Vec2 point) {
    return point.x >= 0.f && point.y >= 0.f && point.x < static_cast<float>(Screen::Width()) &&
           point.y < static_cast<float>(Screen::Height());
}

}  // namespace

// Finds a pixel where a press hits this tray and not something in front of it, the one nearest to
// the tray's centre among the points tried. It gives nullopt without a main camera or a box, when
// the box lies off the screen, or when none of the points reaches the tray.
std::optional<Vec2> TapPointOf(const Tile3DView& tray) {
    const Camera* camera = Camera::Main();
    const BoxCollider* box = tray.gameObject().GetComponentInChildren<BoxCollider>();
    if (camera == nullptr || box == nullptr) return std::nullopt;
    // The box as the screen shows it, and the point where the camera sees the tray's centre.
    const Transform& boxSpace = box->transform();
    // The bounds start reversed, so the first corner replaces both of them.
    Vec2 low{1e9f};
    Vec2 high{-1e9f};
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of corner choose the sign on each axis: corner 5 is binary 101 and gives
        // (0.5, -0.5, 0.5). Scaled by the box's size and added to its centre, the eight values are
        // its corners.
        const Vec3 sign{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
        const Vec3 screen = camera->WorldToScreenPoint(boxSpace.TransformPoint(box->center + sign * box->size));
        low = glm::min(low, Vec2(screen.x, screen.y));
        high = glm::max(high, Vec2(screen.x, screen.y));
    }
    const Vec3 centre3 = camera->WorldToScreenPoint(tray.transform().position());
    const Vec2 centre{centre3.x, centre3.y};
    // A higher tray nearer the player can leave only a strip of a few pixels of an open tray in
    // sight, so the search goes in steps finer than that.
    constexpr float kStepPixels = 2.f;
    // Only the part of the box on the screen is searched, in a whole number of steps: however far
    // off a tray lies, the search ends (a float so large that adding a step leaves it unchanged
    // would otherwise never reach the end).
    low = glm::max(low, Vec2(0.f));
    high = glm::min(high, Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())));
    std::vector<Vec2> points;
    // A box wholly off the screen has its low bound beyond its high bound after the clipping. The
    // test is written as a negation so that a NaN bound ends the search here too.
    if (!(low.x <= high.x && low.y <= high.y)) return std::nullopt;
    // Rounded down, and the loops below include the last step: a part 31 pixels wide gives 15
    // columns, hence points at 0, 2 and so on up to 30.
    const int columns = static_cast<int>((high.x - low.x) / kStepPixels);
    const int rows = static_cast<int>((high.y - low.y) / kStepPixels);
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column <= columns; ++column) {
            const Vec2 point{low.x + kStepPixels * static_cast<float>(column), low.y + kStepPixels * static_cast<float>(row)};
            // Still needed after the clipping, because high may equal the screen's width or
            // height, which is just outside it.
            if (OnScreen(point)) points.push_back(point);
        }
    const auto farFromCentre = [centre](Vec2 p) { return glm::dot(p - centre, p - centre); };
    // Sorting before casting rays lets the loop stop at the first hit, which is then also the best
    // point.
    std::stable_sort(points.begin(), points.end(), [&](Vec2 a, Vec2 b) { return farFromCentre(a) < farFromCentre(b); });
    for (const Vec2 point : points) {
        RaycastHit hit;
        if (!Physics::Raycast(camera->ScreenPointToRay(point), hit, kPickDistance)) continue;
        // The collider that was hit must sit on a direct child of this tray. A hit on another tray
        // has another parent, and the search goes on with the next point.
        if (hit.transform != nullptr && hit.transform->parent() == &tray.transform()) return point;
    }
    return std::nullopt;
}

// Climbs from the canvas object hit at the point through its parents to the nearest Button, so a
// press on a label inside a button counts for that button. Null means that nothing was hit or that
// no object on the way up has a Button.
const Button* ButtonUnder(Vec2 screenPoint) {
    for (GameObject* target = EventSystem::RaycastCanvas(screenPoint); target != nullptr;) {
        if (const Button* button = target->GetComponent<Button>()) return button;
        const Transform* parent = target->transform().parent();
        target = parent ? &parent->gameObject() : nullptr;
    }
    return nullptr;
}

// A partly covered button is still found as long as one of the points around its centre belongs to
// it. This tells what a press would reach, not whether the button is interactable; the end
// screen's phase asks that separately.
std::optional<Vec2> PressPointOf(const Button& button) {
    const RectTransform* rect = button.gameObject().rectTransform();
    if (!rect) return std::nullopt;
    const Rect area = RectTransformUtility::ScreenRect(*rect);
    for (const Vec2 point : Around(area.center(), area.max - area.min)) {
        if (OnScreen(point) && ButtonUnder(point) == &button) return point;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------

void Autoplay::Say(const std::string& line) {
    // With a print function set, the line goes there without a line break, and nothing is written
    // to stdout.
    if (print) {
        print(line);
        return;
    }
    std::fputs((line + "\n").c_str(), stdout);
    // A script reading the lines as they come sees each level as soon as it ends.
    std::fflush(stdout);
}

// Gives 0 only when the run is over, did not fail, played as many levels as wanted and won them
// all. Three wanted, three played and two won gives 1, and so does asking before the run is done.
int Autoplay::ExitStatus() const {
    const bool allPlayed = phase == Phase::Done && !failed && wanted && levelsPlayed == *wanted;
    return allPlayed && levelsWon == levelsPlayed ? 0 : 1;
}

void Autoplay::Finish() {
    // Set before the callback or the quit, so that an Update still to come returns at once.
    phase = Phase::Done;
    if (finished)
        finished();
    else
        Application::Quit();
}

// Ends the whole run, unlike EndLevel(false), which gives up one level and may go on to the next.
// The phase is Done afterwards, so a caller must return without setting another phase.
void Autoplay::Fail(const std::string& why) {
    Say("autoplay: " + why);
    failed = true;
    Finish();
}

// Starts the wait for the game to come to rest. Frame count, tween count and both times are taken
// afresh, so quiet time from before a move does not count towards the wait after it.
void Autoplay::StartSettling() {
    phase = Phase::Settling;
    waitFrames = 0;
    lastTweens = TweenManager::ActiveCount();
    settleStart = Time::time();
    quietSince = settleStart;
}

// The game is quiet when it has no pending work, is in Playing or GameOver, and either runs no
// tweens or has kept the same number of them for kQuietSeconds. The second way lets a level settle
// while an endless tween is running. Each call counts as one frame, so call it once per frame.
bool Autoplay::Quiet() {
    ++waitFrames;
    const double now = Time::time();
    const GameState state = controller->currentState();
    const bool busy = World::HasPendingWork() || (state != GameState::Playing && state != GameState::GameOver);
    const std::size_t tweens = TweenManager::ActiveCount();
    // Pending work, a passing state or a changed tween count restarts the quiet time. This also
    // happens in the first frames, before a judgement is allowed.
    if (busy || tweens != lastTweens) quietSince = now;
    lastTweens = tweens;
    if (busy || waitFrames <= kFramesBeforeJudging) return false;
    return tweens == 0 || now - quietSince >= static_cast<double>(kQuietSeconds);
}

void Autoplay::Update() {
    if (phase == Phase::Done) return;
    if (!controller) {
        Fail("the scene has no game controller");
        return;
    }
    const double now = Time::time();
    switch (phase) {
        case Phase::WaitingForLevel:
            // Whoever enters this phase through a press sets waitFrames to 0, so the time limit
            // starts anew with the first frame of each wait.
            if (waitFrames == 0) settleStart = now;
            ++waitFrames;
            // A level whose opening draw already ends it goes from Building to GameOver unseen in Playing.
            if (controller->BuildCount() != finishedBuild && controller->currentState() != GameState::Building &&
                controller->currentState() != GameState::Initing) {
                BeginLevel();
                return;
            }
            // The first build waits for the catalogue and the analytics service as well.
            if (now - settleStart > static_cast<double>(kSettleCapSeconds))
                Fail("no level reached Playing within " + std::to_string(static_cast<int>(kSettleCapSeconds)) +
                     " s of game time");
            return;
        case Phase::Settling:
            if (Quiet()) {
                OnSettled();
                return;
            }
            // A level that never comes to rest counts as not won, but the run itself goes on if
            // more levels are wanted.
            if (now - settleStart > static_cast<double>(kSettleCapSeconds)) {
                const std::string after = lastMove ? MoveText(moves, *lastMove) : std::string("the level's start");
                Say("level " + std::to_string(levelIndex) + ": the game did not settle within " +
                    std::to_string(static_cast<int>(kSettleCapSeconds)) + " s after " + after + " (state " +
                    ToString(controller->currentState()) + ")");
                EndLevel(false);
            }
            return;
        case Phase::PressingEndButton: {
            ++waitFrames;
            const Button* button = endScreen ? endScreen->endGameButton.Get() : nullptr;
            // The button may be missing or not yet interactable when the phase begins; the frames
            // pass without a press until it is ready or the time limit is reached.
            if (button && button->IsInteractable()) {
                const std::optional<Vec2> point = PressPointOf(*button);
                if (!point) {
                    Fail("no point of the end screen's button takes a press");
                    return;
                }
                Input::InjectTap(*point);
                phase = Phase::WaitingForLevel;
                waitFrames = 0;
                return;
            }
            if (now - settleStart > static_cast<double>(kSettleCapSeconds))
                Fail("the end screen's button did not take presses within " +
                     std::to_string(static_cast<int>(kSettleCapSeconds)) + " s");
            return;
        }
        case Phase::WaitingForHint: OnHint(); return;
        case Phase::Done: return;
    }
}

namespace {
// The steady clock does not jump when the system time is changed. The wait for a hint is measured
// with it because the search takes real time on its own thread, whatever pace the game's clock
// runs at.
double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// Presses the HUD's hint button as a player would. The tries are counted here, so the first
// request for a move counts as well, and OnHint stops asking after kHintTries presses in total.
void Autoplay::AskHint() {
    const std::optional<Vec2> point = hint && hint->button ? PressPointOf(*hint->button) : std::nullopt;
    if (!point) {
        Fail("the HUD's hint button cannot be pressed");
        return;
    }
    Input::InjectTap(*point);
    ++hintTries;
    hintAskedAt = WallSeconds();
    waitFrames = 0;
    phase = Phase::WaitingForHint;
}

// Follows the hint from the press to its answer, one look per frame. A lit move goes to CarryOut,
// a hint that finds nothing is asked again and at last replaced by a greedy move, and a hint
// without a winning line ends the level.
void Autoplay::OnHint() {
    ++waitFrames;
    const std::string level = "level " + std::to_string(levelIndex);
    if (!hint) {
        Fail("the hint went away");
        return;
    }
    switch (hint->CurrentPhase()) {
        case HintView::Phase::Lit: {
            const std::optional<SolverMove> move = hint->LitMove();
            // The move alone is not enough: the light must also be active in the scene, so that
            // the run tests what the player would see.
            if (!move || !hint->light || !hint->light->gameObject().activeInHierarchy()) {
                Fail(level + ": the hint claims a move but lights nothing");
                return;
            }
            // Cleared for each move, so that failed tries from one move do not use up those of the
            // next.
            hintTries = 0;
            CarryOut(*move);
            return;
        }
        case HintView::Phase::NoLine: {
            // The panel lies over the HUD: it is closed (PLAY ON) before the run moves on.
            const std::optional<Vec2> point = hint->playOnButton ? PressPointOf(*hint->playOnButton) : std::nullopt;
            if (!point) {
                Fail(level + ": the hint's panel cannot be closed");
                return;
            }
            Input::InjectTap(*point);
            // The level is not ended yet, because the open panel would cover the HUD's next-level
            // button. The flag carries the answer over to the Idle phase, which follows once the
            // panel has closed.
            hintSaidNoLine = true;
            waitFrames = 0;
            return;
        }
        case HintView::Phase::NoHint:
            if (hintTries < kHintTries) {
                AskHint();
                return;
            }
            Say(level + ": the hint found nothing " + std::to_string(kHintTries) + " times; playing on greedily");
            hintTries = 0;
            if (const std::optional<SolverMove> move = GreedyMove(*model)) {
                CarryOut(*move);
            } else {
                Say(level + ": no move is left: no open tray fits a dock and no draw button shows");
                EndLevel(false);
            }
            return;
        case HintView::Phase::Waiting:
        case HintView::Phase::Searching:
            // The search runs on a thread of its own; a headless frame loop spinning meanwhile
            // would only take its core from it.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (WallSeconds() - hintAskedAt > kHintCapSeconds) Fail(level + ": the hint did not come within a minute");
            return;
        case HintView::Phase::Idle:
            // Idle has two meanings here: with the flag set the panel has been closed and the
            // level can end; without it the hint has not yet reacted to the press.
            if (hintSaidNoLine) {
                hintSaidNoLine = false;
                Say(level + ": the hint says no winning line is left");
                EndLevel(false);
                return;
            }
            // The press reaches the button in the next frame or the one after.
            if (waitFrames > 30) Fail(level + ": the hint button did not take the press");
            return;
    }
}

// Sets up one freshly built level: clears what the last one left, makes the plan and the model,
// and waits for the opening draw. It presses nothing itself; the first move comes from OnSettled.
void Autoplay::BeginLevel() {
    build = controller->BuildCount();
    levelIndex = controller->levelIndex;
    const ModelManager* catalogue = controller->modelManager.Get();
    if (!catalogue) {
        Fail("the game controller has no model");
        return;
    }
    const int levelCount = catalogue->LevelCount();
    // Fixed once, at the first level. Without a count the run goes to the end of the catalogue: 12
    // levels and a start at index 4 make 8.
    if (!wanted) wanted = count ? *count : levelCount - levelIndex;
    moves = 0;
    draws = 0;
    lastMove.reset();
    plan.clear();
    planStep = 0;
    planned = false;
    model.reset();

    if (skipLevel && *skipLevel == levelIndex) {
        // The game has built the lost level again: wait for its opening draw, then move on.
        skipLevel.reset();
        skipping = true;
        // Marks this build as dealt with, so that the next wait looks for the build after it. The
        // model stays empty and the level is not counted a second time, which is why OnSettled
        // checks skipping before it touches the model.
        finishedBuild = build;
        StartSettling();
        return;
    }

    const LevelData& record = catalogue->Level(levelIndex);
    const bool withTutorial = controller->showingTutorial;
    hintTries = 0;
    hintSaidNoLine = false;
    // Both the solver and the model's constructor may refuse a level with invalid_argument. It
    // then counts as played and not won, before a single move.
    try {
        // With hints the line comes one move at a time, from the hint button.
        if (!useHints) {
            const SolveResult result = Solve(record, withTutorial, limits);
            if (result.Winnable()) {
                plan = result.moves;
                planned = true;
            } else {
                Say("level " + std::to_string(levelIndex) + ": the solver says " + ToString(result.verdict) +
                    "; playing on greedily");
            }
        }
        // The model starts from the same record and the same tutorial flag as the solver did, so a
        // plan's moves fit it from the first one on.
        model.emplace(record, withTutorial);
    } catch (const std::invalid_argument& e) {
        Say("level " + std::to_string(levelIndex) + ": the solver cannot play this level: " + e.what());
        EndLevel(false);
        return;
    }
    StartSettling();
}

// Runs once after the opening draw and once after each move. The comparison comes before the
// result: a level the game counts as won is still reported as lost if the model disagrees.
void Autoplay::OnSettled() {
    if (skipping) {
        skipping = false;
        // The end screen lies over the level buttons, and its own button only tries again.
        if (controller->currentState() == GameState::GameOver) {
            Fail("level " + std::to_string(levelIndex) +
                 " is lost again as soon as it starts, and its end screen only offers to try it again");
            return;
        }
        GoToNextLevel();
        return;
    }
    const BoardSnapshot game = SnapshotOfGame(*controller);
    const std::vector<std::string> diffs = Differences(game, SnapshotOfModel(*model));
    if (!diffs.empty()) {
        std::string line = "level " + std::to_string(levelIndex) + ": the game and the solver's model disagree after " +
                           (lastMove ? MoveText(moves, *lastMove) : std::string("the opening draw")) + ": ";
        for (std::size_t i = 0; i < diffs.size(); ++i) line += (i > 0 ? "; " : "") + diffs[i];
        Say(line);
        EndLevel(false);
        return;
    }
    if (game.won || game.lost) {
        EndLevel(game.won);
        return;
    }
    PlayNextMove();
}

void Autoplay::PlayNextMove() {
    const std::string level = "level " + std::to_string(levelIndex);
    if (useHints) {
        // Checked before asking, so that no search is started for a move that would not be made.
        if (moves >= kMoveCap) {
            Say(level + ": still not over after " + std::to_string(kMoveCap) + " moves");
            EndLevel(false);
            return;
        }
        AskHint();
        return;
    }
    std::optional<SolverMove> move;
    if (planned && planStep < plan.size()) {
        // The plan is used strictly in order; the step moves on even if the move then cannot be
        // carried out, since that ends the level anyway.
        move = plan[planStep++];
    } else {
        if (planned) {
            Say(level + ": the solver's line ended before the level did; playing on greedily");
            // Keeps the message from being repeated: later moves go straight to GreedyMove.
            planned = false;
        }
        move = GreedyMove(*model);
    }
    if (!move) {
        // The tutorial hides the draw button after most moves, so the first level can get stuck.
        Say(level + ": no move is left: no open tray fits a dock and no draw button shows");
        EndLevel(false);
        return;
    }
    if (moves >= kMoveCap) {
        Say(level + ": still not over after " + std::to_string(kMoveCap) + " moves");
        EndLevel(false);
        return;
    }
    CarryOut(*move);
}

// Makes one move on both sides, first in the model and then as a press in the game. A move the
// model refuses therefore never reaches the game. Both sides are compared again once the game has
// settled.
void Autoplay::CarryOut(const SolverMove& chosen) {
    const std::string level = "level " + std::to_string(levelIndex);
    const std::optional<SolverMove> move = chosen;
    try {
        model->ApplyMove(*move);
    } catch (const std::invalid_argument& e) {
        // The move has not been counted yet, hence moves + 1; Press runs after the count and uses
        // moves as it is.
        Say(level + ": " + MoveText(moves + 1, *move) + " is refused by the solver's own model: " + e.what());
        EndLevel(false);
        return;
    }
    ++moves;
    if (move->IsDraw()) ++draws;
    lastMove = move;
    if (!Press(*move)) {
        // The model is one move ahead of the game here, which does no harm because EndLevel
        // discards it.
        EndLevel(false);
        return;
    }
    StartSettling();
}

// Turns a move into a tap on the screen. For a tap move the value is a tray's id, for a draw it is
// a dock's index. False means that nothing was pressed and the reason has been printed; true means
// only that the tap was injected, and what it does shows in the next comparison.
bool Autoplay::Press(const SolverMove& move) {
    const std::string prefix = "level " + std::to_string(levelIndex) + ": cannot carry out " + MoveText(moves, move) + ": ";
    if (move.IsTap()) {
        const Ref<Tile3DView>* view = controller->TileViewsDict().Find(move.value);
        if (view == nullptr || !*view) {
            Say(prefix + "the tray is not on the table");
            return false;
        }
        const std::optional<Vec2> point = TapPointOf(**view);
        if (!point) {
            Say(prefix + "no point of the tray on the screen reaches it; other trays hide it all");
            return false;
        }
        Input::InjectTap(*point);
        return true;
    }
    const std::vector<Ref<Dock3DView>>& docks = controller->CurrDockViews();
    // An index outside the docks gives null and ends in the message below instead of reading past
    // the list.
    const Dock3DView* dock = move.value >= 0 && static_cast<std::size_t>(move.value) < docks.size()
                                 ? docks[static_cast<std::size_t>(move.value)].Get()
                                 : nullptr;
    const GameObject* buttonObject = dock ? dock->drawCardButton.Get() : nullptr;
    const Button* button = buttonObject ? buttonObject->GetComponent<Button>() : nullptr;
    if (!button) {
        Say(prefix + "the dock has no draw button");
        return false;
    }
    const std::optional<Vec2> point = PressPointOf(*button);
    if (!point) {
        const RectTransform* rect = buttonObject->rectTransform();
        // Looked up only for the message, to name the button that takes the press at the centre.
        // That may be nothing at all, as an object without a button can cover it too.
        const Button* above = rect ? ButtonUnder(RectTransformUtility::ScreenRect(*rect).center()) : nullptr;
        Say(prefix + "other canvas objects hide the whole of the dock's draw button" +
            (above ? " (the button " + above->gameObject().name + " lies over its centre)" : std::string()));
        return false;
    }
    Input::InjectTap(*point);
    return true;
}

// Counts the level and leaves it. When enough levels are played the run finishes here, without
// pressing another button. Otherwise a finished game is left through its end screen, and one given
// up halfway through the HUD.
void Autoplay::EndLevel(bool won) {
    const std::string level = "level " + std::to_string(levelIndex);
    if (won)
        Say(level + ": won in " + std::to_string(moves) + " moves (" + std::to_string(draws) + " draws)");
    else
        Say(level + ": lost after " + std::to_string(moves) + " moves");
    ++levelsPlayed;
    if (won) ++levelsWon;
    // Must be set before the wait for the next level, or Update would take the level just ended
    // for a new one.
    finishedBuild = build;
    model.reset();
    if (wanted && levelsPlayed >= *wanted) {
        Finish();
        return;
    }
    if (controller->currentState() == GameState::GameOver) {
        // The game retries a level it counts as lost; autoplay goes past it.
        ModelManager* catalogue = controller->modelManager.Get();
        // Asks the game's table and not the won argument: after a disagreement the level counts as
        // lost here although the game may have cleared the table, and then it does not build the
        // same level again.
        if (catalogue && !catalogue->TileDict().Empty()) skipLevel = levelIndex;
        phase = Phase::PressingEndButton;
        settleStart = Time::time();
        waitFrames = 0;
        return;
    }
    GoToNextLevel();
}

// Uses the HUD's real button, so one that is missing or covered ends the run. The wait that
// follows ends when BuildCount has moved past finishedBuild.
void Autoplay::GoToNextLevel() {
    const std::optional<Vec2> point = nextLevelButton ? PressPointOf(*nextLevelButton) : std::nullopt;
    if (!point) {
        Fail("the HUD's next-level button cannot be pressed, so the run cannot move on");
        return;
    }
    Input::InjectTap(*point);
    phase = Phase::WaitingForLevel;
    waitFrames = 0;
}

// Creates the object that carries the run and hands it the scene's controller and buttons. Without
// a count, BeginLevel works out the number of levels. The print and finished hooks are not set
// here; while they are empty, lines go to stdout and the end of the run quits the application.
Ref<Autoplay> StartAutoplay(const Scene& scene, std::optional<int> count, bool hints) {
    GameObject* object = GameObject::Create("Autoplay");
    auto* autoplay = object->AddComponent<Autoplay>();
    autoplay->controller = scene.controller;
    autoplay->endScreen = scene.hud.gameOver;
    autoplay->nextLevelButton = scene.hud.nextButton;
    autoplay->count = count;
    autoplay->hint = scene.hud.hint;
    autoplay->useHints = hints;
    return Ref<Autoplay>(autoplay);
}
