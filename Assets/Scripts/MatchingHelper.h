#pragma once
// MatchingHelper: stateless helpers the controller and the views share. This part is pure: the
// matching analysis (which slots of a tray and a dock tray complete one tray of a colour, and whether
// any open tray can still go into any dock) and the motion helpers (flight time, arc path).
// Nothing here keeps or owns anything; inputs are read, never changed.
#include <array>
#include <cstddef>
#include <glm/vec2.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "Data.h"
#include "platform/Object.h"
#include "platform/OrderedMap.h"

class Tile3DView;

class MatchingHelper {
public:
    MatchingHelper() = delete;

    // first: slot positions in the first list, second: slot positions in the second, each ascending.
    using Pair = std::pair<std::vector<int>, std::vector<int>>;

    // Which slots together make one tray of a single colour: the pair names exactly n slots in all,
    // n being the common length. Colours are tried in order of first appearance in listA, then those
    // only in listB; -1 (empty) is never a colour. Among the colours that reach n cakes over both
    // lists, the one taking the most cakes out of listA wins, the earlier one on a tie. When all of
    // listA is the colour, the second list is empty. None when no colour reaches n.
    // Throws std::invalid_argument "Input lists cannot be null." for a null list and
    // "Input lists must have the same length." for lists of different lengths.
    static std::optional<Pair> FindMatchingIndices(const ColorList* listA, const ColorList* listB);
    static std::optional<Pair> FindMatchingIndices(const ColorList& listA, const ColorList& listB);

    // The same choice, named without lists: the colour that fills the tray, and how many of its
    // cakes come out of each list. The first list gives every slot it has of that colour, the
    // second its first `fromSecond` slots of it (ForEachSlotOf walks them).
    struct Match {
        int color = -1;
        std::size_t fromFirst = 0;
        std::size_t fromSecond = 0;
        bool operator==(const Match&) const = default;
    };
    // FindMatchingIndices' answer over views of the two lists (the game's tray records, the
    // solver's rows of colours); allocates nothing. Throws std::invalid_argument "Input lists
    // must have the same length." for lists of different lengths.
    static std::optional<Match> FindMatch(std::span<const int> listA, std::span<const int> listB);

    // Calls visit(slot) for the first `count` slots of `list` that hold `color`, in ascending
    // order. `visit` may empty the slot it is given: each slot is read before it is visited.
    template <typename Visit>
    static void ForEachSlotOf(std::span<const int> list, int color, std::size_t count, Visit&& visit) {
        for (std::size_t s = 0; s < list.size() && count > 0; ++s) {
            if (list[s] != color) continue;
            --count;
            visit(s);
        }
    }

    // The block rule, the one place where it is decided (the model, the level builder, the solver and
    // levelcheck all ask here): `upper` covers `lower` when it lies on a higher layer and the unit
    // squares at their positions overlap with a positive area; squares that only touch along an
    // edge or at a corner do not cover, and trays of one layer never cover each other.
    // Positions are compared in whole thousandths of a grid unit, in exact integer arithmetic, so
    // the rule reads a level's positions as its file writes them: trays at 0.3 and 1.3 touch, as
    // the text says, although the nearest floats lie a hair less than 1 apart (and 0.8 and 1.8 a
    // hair more). Rounding float sums instead would make that answer depend on the pair.
    static bool Covers(const TileData& upper, const TileData& lower);
    // The squares alone: unit squares at `a` and `b` overlap with a positive area.
    static bool SquaresOverlap(glm::vec2 a, glm::vec2 b);
    // `a` and `b` are one place as the block rule reads places: a tray there hides the other whole.
    static bool SamePlace(glm::vec2 a, glm::vec2 b);

    // The match condition, the one place where it is decided (the tap, the stuck-game test, the
    // solver's moves): some colour reaches a whole tray, the length of `tray`, over `tray` and a
    // dock's `dock` together; -1 (empty) is never a colour. Lists nothing and allocates nothing;
    // inline, as the solver asks it for every open tray and dock each time it lists the moves.
    static bool CompletesATray(std::span<const int> tray, std::span<const int> dock) noexcept {
        const std::size_t n = tray.size();
        const auto reaches = [tray, dock, n](int color) {
            std::size_t k = 0;
            for (const int c : tray) k += c == color ? 1U : 0U;
            for (const int c : dock) k += c == color ? 1U : 0U;
            return k >= n;
        };
        for (const int c : tray)
            if (c != -1 && reaches(c)) return true;
        for (const int c : dock)
            if (c != -1 && reaches(c)) return true;
        return false;
    }

    // What the stuck-game test reads of a table tray: whether it is covered, and its colours.
    struct TrayState {
        bool isBlocked;
        const ColorList* colors;
    };

    // True when some open tray can go into some dock: a dock whose list is empty or all -1 takes any
    // open tray; otherwise a colour must reach the open tray's own length over the tray and the dock.
    // `trays` in the controller's dictionary order. False when no tray is open or when the first open
    // tray has no colours at all (that tray stands for the whole table). Throws std::invalid_argument
    // "Input lists cannot be null." for a null argument or a null colour list of an open tray.
    static bool CanAnyTileBePlayed(const std::vector<ColorList>* docksData, const std::vector<TrayState>* trays);

    // Where an awarded tray enters the deck, the one place where it is decided (the controller's
    // deck list, the deck view's pile and the solver's model all ask here): the index, counted from
    // the bottom of a pile of `count` trays, that the new tray takes. Just above the bottom tray, so
    // that the award is not the next draw; on top of a pile of one, alone in an empty pile.
    static std::size_t AwardPileIndex(std::size_t count);

    // Straight-line distance times DISTANCE_TO_FLY_TIME_COEFF; no clamp, equal points give 0.
    static float GetFlyTimeForDistance(glm::vec2 pos1, glm::vec2 pos2);

    // start, the x/y midpoint of start and end at height midZ, end: the arc a tray follows into a dock.
    static std::array<glm::vec3, 3> CreatePathWithMidpoint(glm::vec3 start, glm::vec3 end, float midZ);

    // ---- View helpers (MatchingHelperViews.cpp): they read tray views, never change them. ----

    // One table tray's fly-in at level start. The builder owns the list; the view is only named.
    struct TileFlyInstruction {
        int tileID = 0;
        Ref<Tile3DView> tileView;
        glm::vec3 startPosition{0.f};
        glm::vec3 finalPosition{0.f};
        glm::quat startRotation{0.f, 0.f, 0.f, 0.f};
        glm::quat finalRotation{0.f, 0.f, 0.f, 0.f};
    };

    class TileAnimationHelper {
    public:
        TileAnimationHelper() = delete;

        // Lower layers fly first and, within a layer, left to right, so nearer trays never pass
        // through ones that have already landed. A tray left of the middle comes in from the left,
        // `offscreenOffset` further out and 20 units towards the camera, turned a quarter about y.
        // Reads only the views (the model is the builder's, passed for symmetry); views that have
        // died are left out.
        static std::vector<TileFlyInstruction> ComputeFlyInstructions(const OrderedMap<int, TileData*>& modelDict,
                                                                      const OrderedMap<int, Ref<Tile3DView>>& tileViewsDict,
                                                                      float offscreenOffset);
        // One tray's: landing at `place` (world space), under a parent whose world x is `parentX`.
        static TileFlyInstruction FlyInstructionFor(int tileID, glm::vec3 place, float parentX, float offscreenOffset);
        // The fly-in order, the one place where it is decided (the instructions above, the level
        // builder that makes each tray just before its flight): a tray on layer `layerA` at `xA`
        // under the table flies before one on `layerB` at `xB`. A stable sort by it keeps the
        // level file's order for trays of one layer at the same x.
        static bool FliesBefore(int layerA, float xA, int layerB, float xB) {
            if (layerA != layerB) return layerA < layerB;
            return xA < xB;
        }
    };

    // The stuck-game test on the controller's tray views, in dictionary order; views that have died
    // are skipped. Throws like the TrayState version (a null argument, an open view without colours).
    static bool CanAnyTileBePlayed(const std::vector<ColorList>* docksData,
                                   const OrderedMap<int, Ref<Tile3DView>>* stackTileViews);
};
