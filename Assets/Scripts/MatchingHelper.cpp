/*
 * Decides which cakes of two colour lists combine into one full tray, and whether the table still
 * has a playable move. Coordinates pass through InSteps before any comparison, so SquaresOverlap,
 * SamePlace and Covers share one rounding. Both FindMatchingIndices overloads rest on FindMatch,
 * which picks a colour and two counts that are then turned into slot positions. The stuck-game
 * test relies on the header's CompletesATray instead, since it needs only a yes or no. No state is
 * kept between calls, so they can come in any order.
 */
#include "MatchingHelper.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "ModelConstants.h"

namespace {

constexpr int EMPTY_SLOT = -1;

const char* const NULL_LISTS = "Input lists cannot be null.";

// Places are compared in thousandths of a grid unit.
constexpr double PLACE_STEPS_PER_UNIT = 1000.0;

// A coordinate in whole thousandths. The product is exact in a double (a float's 24 bits times
// 1000 need at most 34), and so is the rounding to a whole number; the whole numbers compared
// below are differences of such values, exact wherever they are near one unit.
double InSteps(float coordinate) { return std::nearbyint(static_cast<double>(coordinate) * PLACE_STEPS_PER_UNIT); }

// Strictly less than one unit apart on one axis.
bool WithinOneUnit(float a, float b) { return std::fabs(InSteps(a) - InSteps(b)) < PLACE_STEPS_PER_UNIT; }

// Searches only the first `end` entries, so `end` must not exceed the list's size. With `end` set
// to the current index it tells whether a colour has already been seen.
bool Contains(std::span<const int> list, std::size_t end, int color) {
    const auto head = list.first(end);
    return std::find(head.begin(), head.end(), color) != head.end();
}

std::size_t CountIn(std::span<const int> list, int color) {
    return static_cast<std::size_t>(std::count(list.begin(), list.end(), color));
}

}  // namespace

// Both axes must overlap: (0, 0) and (0.5, 1) are 500 and 1000 steps apart, and 1000 is not below
// 1000, so they only touch.
bool MatchingHelper::SquaresOverlap(glm::vec2 a, glm::vec2 b) { return WithinOneUnit(a.x, b.x) && WithinOneUnit(a.y, b.y); }

bool MatchingHelper::SamePlace(glm::vec2 a, glm::vec2 b) {
    return InSteps(a.x) == InSteps(b.x) && InSteps(a.y) == InSteps(b.y);
}

bool MatchingHelper::Covers(const TileData& upper, const TileData& lower) {
    return upper.level > lower.level && SquaresOverlap(upper.position, lower.position);
}

std::optional<MatchingHelper::Pair> MatchingHelper::FindMatchingIndices(const ColorList* listA,
                                                                         const ColorList* listB) {
    if (listA == nullptr || listB == nullptr) throw std::invalid_argument(NULL_LISTS);
    return FindMatchingIndices(*listA, *listB);
}

std::optional<MatchingHelper::Pair> MatchingHelper::FindMatchingIndices(const ColorList& listA,
                                                                         const ColorList& listB) {
    // For {1,1,2} and {1,2,2} the match is colour 1 with counts 2 and 1, giving slots {0,1} and
    // {0}.
    const std::optional<Match> match = FindMatch(listA, listB);
    if (!match) return std::nullopt;
    Pair pair;
    pair.first.reserve(match->fromFirst);
    pair.second.reserve(match->fromSecond);
    ForEachSlotOf(listA, match->color, match->fromFirst, [&](std::size_t s) { pair.first.push_back(static_cast<int>(s)); });
    ForEachSlotOf(listB, match->color, match->fromSecond,
                  [&](std::size_t s) { pair.second.push_back(static_cast<int>(s)); });
    return pair;
}

std::optional<MatchingHelper::Match> MatchingHelper::FindMatch(std::span<const int> listA, std::span<const int> listB) {
    if (listA.size() != listB.size()) throw std::invalid_argument("Input lists must have the same length.");
    const std::size_t n = listA.size();
    // The first match is always kept: the bar starts below any list length. Colours are weighed
    // by their counts alone.
    std::ptrdiff_t bar = -1;
    std::optional<Match> retained;
    const auto consider = [&](int color) {
        const std::size_t countA = CountIn(listA, color);
        // Passing this test guarantees that listB holds at least n - countA cakes of the colour,
        // so the count taken from it can be met.
        if (countA + CountIn(listB, color) < n) return;
        // The comparison is signed because an unsigned -1 would be huge and reject every colour.
        // Equal counts are rejected too, which keeps the earlier colour.
        if (static_cast<std::ptrdiff_t>(countA) <= bar) return;
        bar = static_cast<std::ptrdiff_t>(countA);
        // A whole list of the colour takes nothing from the other.
        retained = Match{color, countA, n - countA};
    };
    for (std::size_t i = 0; i < n; ++i)
        if (listA[i] != EMPTY_SLOT && !Contains(listA, i, listA[i])) consider(listA[i]);
    // These colours have no cake in listA, so they qualify only when they fill listB entirely.
    for (std::size_t i = 0; i < n; ++i)
        if (listB[i] != EMPTY_SLOT && !Contains(listA, n, listB[i]) && !Contains(listB, i, listB[i]))
            consider(listB[i]);
    return retained;
}

bool MatchingHelper::CanAnyTileBePlayed(const std::vector<ColorList>* docksData,
                                        const std::vector<TrayState>* trays) {
    if (docksData == nullptr || trays == nullptr) throw std::invalid_argument(NULL_LISTS);
    // The first open tray is checked before any dock, so its missing or empty colours settle the
    // result even if a dock is empty.
    const auto firstOpen =
        std::find_if(trays->begin(), trays->end(), [](const TrayState& t) { return !t.isBlocked; });
    if (firstOpen == trays->end()) return false;
    if (firstOpen->colors == nullptr) throw std::invalid_argument(NULL_LISTS);
    if (firstOpen->colors->empty()) return false;

    for (const TrayState& tray : *trays) {
        if (tray.isBlocked) continue;
        // A later open tray's null list throws only if the scan gets this far; an earlier playable
        // tray returns true first.
        if (tray.colors == nullptr) throw std::invalid_argument(NULL_LISTS);
        for (const ColorList& dock : *docksData) {
            // all_of is true for a list without entries, so a zero-length dock counts as empty.
            const bool dockEmpty =
                std::all_of(dock.begin(), dock.end(), [](int c) { return c == EMPTY_SLOT; });
            if (dockEmpty) return true;
            if (CompletesATray(*tray.colors, dock)) return true;
        }
    }
    return false;
}

float MatchingHelper::GetFlyTimeForDistance(glm::vec2 pos1, glm::vec2 pos2) {
    const float dx = pos1.x - pos2.x;
    const float dy = pos1.y - pos2.y;
    return std::sqrt(dx * dx + dy * dy) * ModelConstants::DISTANCE_TO_FLY_TIME_COEFF;
}

// Counts 0, 1 and 5 give 0, 1 and 1, so the index never passes the end of the pile.
std::size_t MatchingHelper::AwardPileIndex(std::size_t count) { return count < 1 ? count : 1; }

std::array<glm::vec3, 3> MatchingHelper::CreatePathWithMidpoint(glm::vec3 start, glm::vec3 end, float midZ) {
    // The ends' own z values play no part in the middle point: (0,0,0) to (2,4,1) with midZ -3
    // passes through (1,2,-3).
    const glm::vec3 middle{(start.x + end.x) / 2.f, (start.y + end.y) / 2.f, midZ};
    return {start, middle, end};
}
