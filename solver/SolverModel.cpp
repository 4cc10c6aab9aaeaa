#include "solver/SolverModel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "MatchingHelper.h"

namespace {

// Ids of trays added during play start here so that they never collide with a level's own.
constexpr int ADDED_TILE_FIRST_ID = 1000;
// The tutorial script has eight captions; requests after the last only hide the overlay.
constexpr int TUTORIAL_STEPS = 8;
// The step whose caption asks for a draw: it rewrites the pile's top tray and shows the button.
constexpr int TUTORIAL_DRAW_STEP = 3;
// The first level's two trays that the tutorial names.
constexpr int TUTORIAL_TRAY_A = 29;
constexpr int TUTORIAL_TRAY_B = 30;

bool AllEmpty(const ColorList& list) {
    return std::all_of(list.begin(), list.end(), [](int c) { return c == -1; });
}

// splitmix64's finaliser: every input bit reaches every output bit.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30U)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27U)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31U);
}

class Hasher {
  public:
    void AddWord(std::uint64_t value) { h = Mix(h ^ value) + 0x632be59bd9b4e019ULL; }
    void Add(int value) { AddWord(static_cast<std::uint32_t>(value)); }
    void Add(const ColorList& list) {
        AddWord(static_cast<std::uint64_t>(list.size()) | (std::uint64_t{1} << 32U));
        for (int c : list) Add(c);
    }
    std::uint64_t Value() const { return h; }

  private:
    std::uint64_t h = 0x84222325cbf29ce4ULL;
};

}  // namespace

struct SolverModel::Layout {
    struct Tray {
        int id = 0;
        int level = 0;
        float x = 0.f;
        float y = 0.f;
        std::vector<int> coveredBy;  // indices of the trays of a higher layer that overlap this one
    };
    std::vector<Tray> trays;
    std::unordered_map<int, int> indexById;
    int tileUnits = 0;
    int numDocks = 0;
    int numComboForDeckTile = 0;
    int numClearPlatesForDeckTile = 0;
};

SolverModel::SolverModel(const LevelData& level, bool tutorial) : rng(level.seed), withTutorial(tutorial) {
    if (level.tileUnits < 1)
        throw std::invalid_argument("SolverModel: tileUnits is " + std::to_string(level.tileUnits) +
                                    ", a tray needs at least one slot");
    if (level.numDocks < 1)
        throw std::invalid_argument("SolverModel: numDocks is " + std::to_string(level.numDocks) +
                                    ", a level needs at least one dock");
    const auto units = static_cast<std::size_t>(level.tileUnits);
    auto checkTray = [&](const TileData& tray, const char* list) {
        if (!tray.unitColors || tray.unitColors->size() != units)
            throw std::invalid_argument(std::string("SolverModel: tray ") + std::to_string(tray.id) + " of " +
                                        list + " must have tileUnits (" + std::to_string(level.tileUnits) +
                                        ") colours");
    };

    auto fixed = std::make_shared<Layout>();
    fixed->tileUnits = level.tileUnits;
    fixed->numDocks = level.numDocks;
    fixed->numComboForDeckTile = level.numComboForDeckTile;
    fixed->numClearPlatesForDeckTile = level.numClearPlatesForDeckTile;
    const auto& tiles = level.tiles;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        checkTray(tiles[i], "tiles");
        Layout::Tray tray{tiles[i].id, tiles[i].level, tiles[i].position.x, tiles[i].position.y, {}};
        for (std::size_t j = 0; j < tiles.size(); ++j) {
            if (tiles[j].id != tiles[i].id && MatchingHelper::Covers(tiles[j], tiles[i]))
                tray.coveredBy.push_back(static_cast<int>(j));
        }
        // A repeated id would make a tap ambiguous; the game's dictionary keeps the later tray.
        fixed->indexById[tiles[i].id] = static_cast<int>(i);
        fixed->trays.push_back(std::move(tray));
        trayColors.insert(trayColors.end(), tiles[i].unitColors->begin(), tiles[i].unitColors->end());
    }
    onTable.assign(tiles.size(), 1);
    layout = std::move(fixed);

    // The pile is built from the last deck entry up, so that entry 0 ends on top.
    for (auto it = level.deckTiles.rbegin(); it != level.deckTiles.rend(); ++it) {
        checkTray(*it, "deckTiles");
        pile.push_back({it->id, *it->unitColors});
    }
    deckListLength = static_cast<int>(level.deckTiles.size());
    docks.assign(static_cast<std::size_t>(level.numDocks), ColorList{});
    drawButtons.assign(static_cast<std::size_t>(level.numDocks), 0);

    // Every level opens with a draw into dock 0, made by the game rather than the player.
    ApplyDraw(0);
}

SolverModel SolverModel::AtPosition(const LevelData& level, bool withTutorial, const Position& position) {
    SolverModel model(level, withTutorial);
    const auto fail = [](const std::string& why) {
        throw std::invalid_argument("SolverModel::AtPosition: " + why);
    };
    const auto units = static_cast<std::size_t>(model.layout->tileUnits);
    const auto docks = static_cast<std::size_t>(model.layout->numDocks);
    const auto& trays = model.layout->trays;
    if (position.table.size() != trays.size())
        fail("the position has " + std::to_string(position.table.size()) + " table trays, the level " +
             std::to_string(trays.size()));
    for (std::size_t i = 0; i < trays.size(); ++i) {
        const Position::Tray& tray = position.table[i];
        if (tray.id != trays[i].id)
            fail("table tray " + std::to_string(i) + " is " + std::to_string(tray.id) + ", the level's is " +
                 std::to_string(trays[i].id));
        if (tray.colors.size() != units) fail("tray " + std::to_string(tray.id) + " must have tileUnits colours");
        std::copy(tray.colors.begin(), tray.colors.end(), model.TrayColors(static_cast<int>(i)));
        model.onTable[i] = tray.onTable ? 1 : 0;
    }
    if (position.docks.size() != docks || position.drawButtons.size() != docks)
        fail("the level has " + std::to_string(docks) + " docks");
    for (std::size_t k = 0; k < docks; ++k) {
        const ColorList& dock = position.docks[k];
        if (!dock.empty() && dock.size() != units)
            fail("dock " + std::to_string(k) + " must hold no tray or tileUnits colours");
        model.docks[k] = dock;
        model.drawButtons[k] = position.drawButtons[k] ? 1 : 0;
    }
    for (const DeckTray& tray : position.pile)
        if (tray.colors.size() != units) fail("deck tray " + std::to_string(tray.id) + " must have tileUnits colours");
    model.pile = position.pile;
    if (position.deckListLength < 0 || position.comboCounter < 0 || position.platesClearedCounter < 0 ||
        position.addedTilesInLevel < 0 || position.tutorialIndex < 0)
        fail("a counter is negative");
    model.deckListLength = position.deckListLength;
    model.comboCounter = position.comboCounter;
    model.platesClearedCounter = position.platesClearedCounter;
    model.addedTilesInLevel = position.addedTilesInLevel;
    model.tutorialIndex = withTutorial ? position.tutorialIndex : 0;
    model.rng = position.rng;
    model.CheckGameOver();
    return model;
}

// --- moves -------------------------------------------------------------------------------------

std::vector<SolverMove> SolverModel::LegalMoves() const {
    std::vector<SolverMove> moves;
    if (IsOver()) return moves;
    for (std::size_t i = 0; i < onTable.size(); ++i) {
        const int index = static_cast<int>(i);
        if (IsOpenAt(index) && DockTakingAt(index)) moves.push_back(SolverMove::Tap(layout->trays[i].id));
    }
    for (std::size_t k = 0; k < drawButtons.size(); ++k) {
        if (drawButtons[k]) moves.push_back(SolverMove::Draw(static_cast<int>(k)));
    }
    return moves;
}

bool SolverModel::ApplyMove(const SolverMove& move) {
    if (IsOver()) throw std::invalid_argument("SolverModel: " + ToString(move) + " after the level ended");
    if (move.IsDraw()) {
        if (!DrawButtonShown(move.value))
            throw std::invalid_argument("SolverModel: " + ToString(move) +
                                        " while that dock's draw button is hidden");
        ApplyDraw(move.value);
        return true;
    }
    const int index = TrayIndexOf(move.value);
    if (index < 0)
        throw std::invalid_argument("SolverModel: " + ToString(move) + ": the level has no such tray");
    if (!onTable[static_cast<std::size_t>(index)])
        throw std::invalid_argument("SolverModel: " + ToString(move) + ": that tray has been played already");
    if (!IsOpenAt(index))
        throw std::invalid_argument("SolverModel: " + ToString(move) + ": that tray is covered");
    return ApplyTap(index);
}

std::optional<int> SolverModel::DockTaking(int trayId) const {
    const int index = TrayIndexOf(trayId);
    if (index < 0 || !IsOpenAt(index)) return std::nullopt;
    return DockTakingAt(index);
}

std::optional<int> SolverModel::DockTakingAt(int trayIndex) const {
    const int* tray = TrayColors(trayIndex);
    const auto n = static_cast<std::size_t>(layout->tileUnits);
    for (std::size_t k = 0; k < docks.size(); ++k) {
        const ColorList& dock = docks[k];
        if (AllEmpty(dock)) return static_cast<int>(k);
        if (MatchingHelper::CompletesATray({tray, n}, dock)) return static_cast<int>(k);
    }
    return std::nullopt;
}

// One resolution step of a play: the pair of slots that completes a tray of one colour, taken out of
// the played tray's record and out of the dock's list. False when the dock is empty or nothing
// matches.
bool SolverModel::ResolveStep(int trayIndex, ColorList& dock) {
    if (AllEmpty(dock)) return false;
    const std::span<int> tray(TrayColors(trayIndex), static_cast<std::size_t>(layout->tileUnits));
    const auto match = MatchingHelper::FindMatch(tray, dock);
    if (!match) return false;
    MatchingHelper::ForEachSlotOf(tray, match->color, match->fromFirst, [tray](std::size_t s) { tray[s] = -1; });
    MatchingHelper::ForEachSlotOf(dock, match->color, match->fromSecond, [&dock](std::size_t s) { dock[s] = -1; });
    // The combo award lands in the middle of the play, seeing the tray's record as it now stands.
    ++comboCounter;
    if (layout->numComboForDeckTile > 0 && comboCounter % layout->numComboForDeckTile == 0) AddTileToDeck();
    return true;
}

bool SolverModel::ApplyTap(int trayIndex) {
    const auto dockIndex = DockTakingAt(trayIndex);
    if (!dockIndex) return false;
    ColorList& dock = docks[static_cast<std::size_t>(*dockIndex)];
    const int n = layout->tileUnits;
    int* trayData = TrayColors(trayIndex);

    bool anyMatch = ResolveStep(trayIndex, dock);
    // A play makes at most two complete trays; the second step sees the first step's result.
    anyMatch = ResolveStep(trayIndex, dock) || anyMatch;
    if (anyMatch) {
        // The leftovers move into the dock's free slots; the record keeps their colours.
        for (int s = 0; s < n; ++s) {
            if (trayData[s] == -1) continue;
            const auto freeSlot = std::find(dock.begin(), dock.end(), -1);
            if (freeSlot == dock.end()) continue;  // cannot happen with lists of tileUnits entries
            *freeSlot = trayData[s];
        }
    } else {
        // An empty dock takes the tray whole and shows its very colours.
        dock.assign(trayData, trayData + n);
    }

    bool plateAward = false;
    if (AllEmpty(dock)) {
        // The cleared indication takes the place of the dock's draw button until the end of the
        // play shows the buttons again.
        drawButtons[static_cast<std::size_t>(*dockIndex)] = 0;
        ++platesClearedCounter;
        plateAward = layout->numClearPlatesForDeckTile > 0 &&
                     platesClearedCounter % layout->numClearPlatesForDeckTile == 0;
    }

    onTable[static_cast<std::size_t>(trayIndex)] = 0;
    CheckGameOver();
    if (!IsOver()) {
        if (deckListLength > 0) ShowAllDrawButtons();
        ShowTutorialTap();
    }
    // The plate flies to the HUD for 1.25 s before its award lands: after the end of the play. A
    // cleared dock takes any tray, so only a win can have ended the level then, and an ended level
    // takes no tray.
    if (plateAward && !IsOver()) AddTileToDeck();
    return true;
}

void SolverModel::ApplyDraw(int dockIndex) {
    comboCounter = 0;
    std::fill(drawButtons.begin(), drawButtons.end(), std::uint8_t{0});
    // Nothing to draw (only the opening draw of a level without a deck gets here): the end of the
    // level is still tested, so a level whose table is empty from the start is won at once.
    if (pile.empty()) {
        CheckGameOver();
        return;
    }
    if (deckListLength > 0) --deckListLength;
    docks[static_cast<std::size_t>(dockIndex)] = std::move(pile.back().colors);
    pile.pop_back();
    if (deckListLength > 0) ShowAllDrawButtons();
    CheckGameOver();
    ShowTutorialTap();
}

void SolverModel::AddTileToDeck() {
    // Colours of the level in order of first occurrence, over every table tray as built.
    std::vector<int> colours;
    for (int c : trayColors) {
        if (c == -1) continue;
        bool seen = false;
        for (int known : colours) seen = seen || known == c;
        if (!seen) colours.push_back(c);
    }
    // Only a level whose every cake has burst can get here, and it is won by then; there is
    // nothing to draw a colour from, so nothing is added.
    if (colours.empty()) return;

    DeckTray tray{ADDED_TILE_FIRST_ID + addedTilesInLevel, {}};
    const int count = static_cast<int>(colours.size());
    tray.colors.resize(static_cast<std::size_t>(layout->tileUnits));
    for (int& c : tray.colors) c = colours[static_cast<std::size_t>(rng.Next(0, count))];
    // A tray drawn all of one colour would already be complete: its first slot stays empty.
    if (std::adjacent_find(tray.colors.begin(), tray.colors.end(), std::not_equal_to<>()) ==
        tray.colors.end())
        tray.colors.at(0) = -1;

    ++deckListLength;
    const std::size_t at = MatchingHelper::AwardPileIndex(pile.size());
    pile.insert(pile.begin() + static_cast<std::ptrdiff_t>(at), std::move(tray));
    ++addedTilesInLevel;
    drawButtons[0] = 1;
}

void SolverModel::CheckGameOver() {
    won = TraysOnTable() == 0;
    lost = !won && deckListLength == 0 && NoMoreMoves();
    // An ended level shows no draw button, as the game hides them behind its end screen.
    if (won || lost) std::fill(drawButtons.begin(), drawButtons.end(), std::uint8_t{0});
}

bool SolverModel::NoMoreMoves() const {
    // Some open tray fitting some dock settles it at once; otherwise the game's own test decides,
    // on lists built for it.
    for (std::size_t i = 0; i < onTable.size(); ++i) {
        const int index = static_cast<int>(i);
        if (IsOpenAt(index) && DockTakingAt(index)) return false;
    }
    std::vector<MatchingHelper::TrayState> trays;
    for (std::size_t i = 0; i < onTable.size(); ++i) {
        if (!onTable[i]) continue;
        trays.push_back({!IsOpenAt(static_cast<int>(i)), nullptr});
    }
    // The helper reads colour lists by pointer: keep them alive beside the tray states.
    std::vector<ColorList> lists;
    lists.reserve(trays.size());
    for (std::size_t i = 0; i < onTable.size(); ++i) {
        if (!onTable[i]) continue;
        const int* data = TrayColors(static_cast<int>(i));
        lists.emplace_back(data, data + layout->tileUnits);
    }
    for (std::size_t i = 0; i < trays.size(); ++i) trays[i].colors = &lists[i];
    const std::vector<ColorList> dockCopies = docks;
    return !MatchingHelper::CanAnyTileBePlayed(&dockCopies, &trays);
}

void SolverModel::ShowTutorialTap() {
    if (!withTutorial) return;
    // The tray the hint points at: the highest layer, the first in file order among equals.
    int chosen = -1;
    for (std::size_t i = 0; i < onTable.size(); ++i) {
        if (onTable[i] &&
            (chosen < 0 || layout->trays[i].level > layout->trays[static_cast<std::size_t>(chosen)].level))
            chosen = static_cast<int>(i);
    }
    // Nothing left to point at: the request does nothing at all.
    if (chosen < 0) return;
    drawButtons[0] = 0;
    // A player whom no tray fits keeps the draw button the step hides, as in the game.
    if (!IsOver() && deckListLength > 0 && NoMoreMoves()) drawButtons[0] = 1;
    if (tutorialIndex >= TUTORIAL_STEPS) return;
    if (tutorialIndex == TUTORIAL_DRAW_STEP) {
        const int chosenId = layout->trays[static_cast<std::size_t>(chosen)].id;
        // The caption promises a useful draw: the pile's top tray is rewritten to fit the table.
        // An empty pile has no top tray to rewrite, and a tray of fewer slots keeps what it has.
        if (!pile.empty() && (chosenId == TUTORIAL_TRAY_A || chosenId == TUTORIAL_TRAY_B)) {
            ColorList& top = pile.back().colors;
            const std::array<int, 3> colours =
                chosenId == TUTORIAL_TRAY_A ? std::array{0, 3, 2} : std::array{0, 1, 2};
            for (std::size_t s = 0; s < colours.size() && s < top.size(); ++s) top[s] = colours[s];
        }
        if (!IsOver()) drawButtons[0] = 1;
    }
    ++tutorialIndex;
}

void SolverModel::ShowAllDrawButtons() {
    std::fill(drawButtons.begin(), drawButtons.end(), std::uint8_t{1});
}

// --- reading the state -------------------------------------------------------------------------

std::vector<SolverModel::TableTray> SolverModel::TableTrays() const {
    std::vector<TableTray> result;
    result.reserve(onTable.size());
    for (std::size_t i = 0; i < onTable.size(); ++i) {
        const auto& tray = layout->trays[i];
        const int* data = TrayColors(static_cast<int>(i));
        result.push_back({tray.id, tray.level, tray.x, tray.y, onTable[i] != 0, IsOpenAt(static_cast<int>(i)),
                          ColorList(data, data + layout->tileUnits)});
    }
    return result;
}

bool SolverModel::IsOnTable(int trayId) const {
    const int index = TrayIndexOf(trayId);
    return index >= 0 && onTable[static_cast<std::size_t>(index)];
}

bool SolverModel::IsOpen(int trayId) const {
    const int index = TrayIndexOf(trayId);
    return index >= 0 && IsOpenAt(index);
}

int SolverModel::TraysOnTable() const {
    return static_cast<int>(std::count(onTable.begin(), onTable.end(), std::uint8_t{1}));
}

bool SolverModel::DrawButtonShown(int dockIndex) const {
    return dockIndex >= 0 && dockIndex < NumDocks() && drawButtons[static_cast<std::size_t>(dockIndex)];
}

int SolverModel::NumDocks() const {
    return layout->numDocks;
}

int SolverModel::TileUnits() const {
    return layout->tileUnits;
}

bool SolverModel::IsOpenAt(int trayIndex) const {
    const auto i = static_cast<std::size_t>(trayIndex);
    if (!onTable[i]) return false;
    const auto& coveredBy = layout->trays[i].coveredBy;
    return std::none_of(coveredBy.begin(), coveredBy.end(),
                        [&](int j) { return onTable[static_cast<std::size_t>(j)] != 0; });
}

int* SolverModel::TrayColors(int trayIndex) {
    return trayColors.data() + static_cast<std::ptrdiff_t>(trayIndex) * layout->tileUnits;
}

const int* SolverModel::TrayColors(int trayIndex) const {
    return trayColors.data() + static_cast<std::ptrdiff_t>(trayIndex) * layout->tileUnits;
}

int SolverModel::TrayIndexOf(int trayId) const {
    const auto it = layout->indexById.find(trayId);
    return it == layout->indexById.end() ? -1 : it->second;
}

std::uint64_t SolverModel::Hash() const {
    Hasher h;
    // Played trays' records take part: the colours of added trays are drawn from them.
    for (std::size_t i = 0; i < onTable.size(); ++i) h.Add(static_cast<int>(onTable[i]));
    for (int c : trayColors) h.Add(c);
    for (const auto& dock : docks) h.Add(dock);
    h.Add(static_cast<int>(pile.size()));
    for (const auto& tray : pile) {
        h.Add(tray.id);
        h.Add(tray.colors);
    }
    for (auto shown : drawButtons) h.Add(static_cast<int>(shown));
    h.Add(deckListLength);
    h.Add(comboCounter);
    h.Add(platesClearedCounter);
    h.Add(addedTilesInLevel);
    h.Add(tutorialIndex);
    h.Add(static_cast<int>(won) | (static_cast<int>(lost) << 1));
    // The generator's whole state, read as bytes: the draws still to come depend on it.
    static_assert(std::is_trivially_copyable_v<Random> && std::has_unique_object_representations_v<Random>);
    const auto bytes = std::bit_cast<std::array<std::byte, sizeof(Random)>>(rng);
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        word = (word << 8U) | static_cast<std::uint64_t>(bytes[i]);
        if (i % 8 == 7 || i + 1 == bytes.size()) {
            h.AddWord(word);
            word = 0;
        }
    }
    return h.Value();
}
