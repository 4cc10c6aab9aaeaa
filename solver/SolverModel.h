#pragma once
// A pure model of one level's rules, for a player who waits until every animation has ended before
// the next move: the table trays with the block rule, the docks, the deck pile, the two award
// counters with the level's seeded draws, the first level's tutorial script, win and loss.
// The search (Solve), the random player and levelcheck drive it; the real game is cross-checked
// against it move by move through the read-only accessors below.
//
// Ownership: the model copies what it needs from the LevelData at construction and shares nothing
// with it afterwards. Copies of a model are independent states (the fixed layout is shared
// read-only between copies, so a copy costs only the changing parts).
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Data.h"
#include "platform/Random.h"
#include "solver/SolverMove.h"

class SolverModel {
  public:
    // One table tray as the game's record of it stands now.
    struct TableTray {
        int id = 0;
        int level = 0;
        float x = 0.f;
        float y = 0.f;
        bool onTable = false;  // still in the tile dictionary
        bool open = false;     // on the table and covered by nothing
        // The record's colour list: a played tray keeps its leftovers here, with only its
        // matched slots set to -1, because the game never writes the moved cakes back.
        ColorList colors;
        bool operator==(const TableTray&) const = default;
    };

    struct DeckTray {
        int id = 0;
        ColorList colors;
        bool operator==(const DeckTray&) const = default;
    };

    // A state reached in play, as the game stands at a quiet moment (nothing moving, no award on
    // its way): everything a model needs to go on from there, for a hint.
    struct Position {
        struct Tray {
            int id = 0;
            bool onTable = false;
            // The record's colour list as it stands (a played tray keeps its leftovers).
            ColorList colors;
        };
        // Every table tray of the level, played or not, in file order.
        std::vector<Tray> table;
        // One list per dock; an empty list for a dock that holds no tray yet.
        std::vector<ColorList> docks;
        std::vector<bool> drawButtons;
        // Bottom first; back() is the tray the next draw takes.
        std::vector<DeckTray> pile;
        int deckListLength = 0;
        int comboCounter = 0;
        int platesClearedCounter = 0;
        int addedTilesInLevel = 0;
        // The tutorial's next step (first level only).
        int tutorialIndex = 0;
        // The level's generator as it stands: the trays still to be awarded are drawn from it.
        Random rng{0};
    };

    // `withTutorial` plays the first level's tutorial script, as the game does for level index 0.
    // Runs the opening draw into dock 0. Throws std::invalid_argument for a level the rules cannot
    // run at all: tileUnits or numDocks below 1, or a tray whose colour list has not tileUnits
    // entries (levelcheck reports those as invalid before it builds a model).
    SolverModel(const LevelData& level, bool withTutorial);
    // The model of `level` (its layout, its rules) standing at `position` instead of at its start.
    // Throws std::invalid_argument when the position does not fit the level: other trays or
    // another order, lists of the wrong length, another number of docks, a negative counter.
    static SolverModel AtPosition(const LevelData& level, bool withTutorial, const Position& position);

    // --- moves ---------------------------------------------------------------------------------
    // Every move that changes the state: taps of open trays that some dock takes, and draws into
    // docks whose draw button shows. Empty once the level is over. Taps come in file order, then
    // draws in dock order.
    std::vector<SolverMove> LegalMoves() const;
    // Plays a move. Throws std::invalid_argument for a move the game refuses outright (an unknown
    // or covered tray, a hidden draw button, a level already over). An open tray that no dock takes
    // is accepted and changes nothing, as in the game; the result is then false.
    bool ApplyMove(const SolverMove& move);
    // The dock that a tap on this open tray would go to, or none.
    std::optional<int> DockTaking(int trayId) const;

    bool IsWon() const { return won; }
    bool IsLost() const { return lost; }
    bool IsOver() const { return won || lost; }

    // --- what the game shows ---------------------------------------------------------------------
    // Every table tray of the level, played or not, in file order.
    std::vector<TableTray> TableTrays() const;
    bool IsOnTable(int trayId) const;
    bool IsOpen(int trayId) const;
    int TraysOnTable() const;
    // Dock i's colour list; an empty list means the dock has held no tray yet.
    const std::vector<ColorList>& DockLists() const { return docks; }
    // The deck's pile, bottom first; back() is the tray the next draw takes.
    const std::vector<DeckTray>& Pile() const { return pile; }
    // The length of the level record's deck list, which gates the draw buttons and the loss.
    int DeckListLength() const { return deckListLength; }
    int ComboCounter() const { return comboCounter; }
    int PlatesClearedCounter() const { return platesClearedCounter; }
    int AddedTilesInLevel() const { return addedTilesInLevel; }
    int TutorialIndex() const { return tutorialIndex; }
    bool DrawButtonShown(int dockIndex) const;
    int NumDocks() const;
    int TileUnits() const;

    // A digest of everything that decides the future of the game, for the search's visited set.
    std::uint64_t Hash() const;

  private:
    struct Layout;

    bool ApplyTap(int trayIndex);
    void ApplyDraw(int dockIndex);
    bool IsOpenAt(int trayIndex) const;
    std::optional<int> DockTakingAt(int trayIndex) const;
    int* TrayColors(int trayIndex);
    const int* TrayColors(int trayIndex) const;
    int TrayIndexOf(int trayId) const;  // -1 when the level has no such tray
    bool ResolveStep(int trayIndex, ColorList& dock);
    void AddTileToDeck();
    void CheckGameOver();
    // The game's stuck test: no open tray fits any dock.
    bool NoMoreMoves() const;
    void ShowTutorialTap();
    void ShowAllDrawButtons();

    std::shared_ptr<const Layout> layout;
    // tileUnits entries per table tray, file order: the records' colour lists as they stand.
    std::vector<int> trayColors;
    std::vector<std::uint8_t> onTable;
    std::vector<ColorList> docks;
    std::vector<DeckTray> pile;
    std::vector<std::uint8_t> drawButtons;
    Random rng;
    int deckListLength = 0;
    int comboCounter = 0;
    int platesClearedCounter = 0;
    int addedTilesInLevel = 0;
    int tutorialIndex = 0;
    bool withTutorial = false;
    bool won = false;
    bool lost = false;
};
