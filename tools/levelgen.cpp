// levelgen: proposes the catalogue's levels 1 and up and keeps only those the solver proves winnable.
// Level 0, the tutorial, is designed by hand and never written here.
//
//   levelgen [--from N] [--to M] [--verbose] FOLDER
//
// For each level it lays out trays in layers on the 5 x 8 grid (mirrored about the middle column),
// plans an order of play that the block rule allows, and colours the trays along that plan so that
// each planned tap completes a cake with a dock: the level is winnable by construction, and the
// solver checks it against the real rules (awards included). The plan spends every deck tray on a
// cleared dock and ends with every dock empty, so each colour's count over table and deck is a
// multiple of three. The plan's colours are then renamed to the cakes the player has by that level
// (CakeUnlocks), which changes nothing the rules or the seeded draws decide. Of several candidates
// it keeps the one whose share of random players that win lies nearest the level's target, which
// falls down the catalogue. Trays are placed so that none
// hides much of another as the tilted camera sees them, unless it must be gone before that one
// opens (it covers it by the block rule, or covers one that does, and so on). Everything is
// seeded: the same build writes the same files.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "CakeUnlocks.h"
#include "Data.h"
#include "MatchingHelper.h"
#include "platform/Random.h"
#include "solver/RandomPlayer.h"
#include "solver/Solver.h"

namespace fs = std::filesystem;

namespace {

constexpr int UNITS = 3;
constexpr int GRID_WIDTH = 5;
constexpr int GRID_HEIGHT = 8;
constexpr int FIRST_GENERATED = 1;
constexpr int LAST_GENERATED = 44;
// Players per candidate while choosing; the README's figure uses more.
constexpr int CHOOSING_PLAYERS = 200;
// A candidate the solver needs more states for is refused: shipped levels must solve quickly.
constexpr std::int64_t MAX_SOLVE_STATES = 60'000;

// What one level asks of the generator.
struct Recipe {
    int trays = 0;
    int layers = 1;
    int colours = 3;
    int docks = 1;
    int deck = 3;            // trays in the deck, the opening one included
    bool halfSteps = false;  // upper layers may sit half a unit off the grid
    double target = 0.5;     // wanted share of random players who win
};

bool IsMilestone(int index) {
    return std::find(CakeUnlocks::LEVELS.begin(), CakeUnlocks::LEVELS.end(), index) != CakeUnlocks::LEVELS.end();
}

// The cakes a level of `colours` colours shows, in increasing order: the player has the base cakes
// and those unlocked at or before the level (and no others). A level after an unlock always shows
// the newest cake, so the unlock level is where it first appears; the other cakes are taken in
// turn from a place that moves on by one each level, so that every cake keeps coming back (and the
// levels before the first unlock show all four base cakes between them).
std::vector<int> CakesFor(int index, int colours) {
    std::vector<int> have;
    for (int c = 0; c < CakeUnlocks::BASE_COLOURS; ++c) have.push_back(c);
    for (std::size_t i = 0; i < CakeUnlocks::LEVELS.size(); ++i)
        if (CakeUnlocks::LEVELS[i] <= index) have.push_back(CakeUnlocks::COLOURS[i]);
    if (colours > static_cast<int>(have.size())) {
        std::cerr << "level " << index << " asks for " << colours << " colours; the player has " << have.size()
                  << " cakes by then\n";
        std::exit(2);
    }
    if (colours == static_cast<int>(have.size())) return have;
    std::vector<int> cakes;
    if (index >= CakeUnlocks::LEVELS.front()) {
        cakes.push_back(have.back());
        have.pop_back();
    }
    const std::size_t offset = static_cast<std::size_t>(index) % have.size();
    for (std::size_t i = 0; cakes.size() < static_cast<std::size_t>(colours); ++i)
        cakes.push_back(have[(offset + i) % have.size()]);
    std::sort(cakes.begin(), cakes.end());
    return cakes;
}

// The difficulty curve: more trays, layers and colours, smaller decks further down; the milestone
// levels, where a new cake is unlocked, are a breather.
Recipe RecipeFor(int index) {
    const double t = static_cast<double>(index - FIRST_GENERATED) / (LAST_GENERATED - FIRST_GENERATED);
    Recipe s;
    s.trays = static_cast<int>(std::lround(7 + 36 * t));
    s.layers = std::min(5, 1 + static_cast<int>(std::floor(t * 4.6)));
    s.colours = std::min(8, 3 + static_cast<int>(std::floor(t * 5.5)));
    s.deck = index < 10 ? 4 : index < 25 ? 3 : 2;
    s.docks = (index >= 8 && index % 5 == 3) ? 2 : 1;
    // A second dock makes a level much more forgiving; one more colour takes that back.
    if (s.docks == 2) s.colours = std::min(8, s.colours + 1);
    s.halfSteps = index >= 6;
    s.target = 0.85 - 0.8 * t;
    if (IsMilestone(index)) {
        s.trays = std::max(7, s.trays * 2 / 3);
        s.layers = std::max(1, s.layers - 1);
        s.colours = std::max(3, s.colours - 1);
        s.deck += 1;
        s.docks = 1;
        s.target = std::min(0.9, s.target + 0.3);
    }
    return s;
}

struct Place {
    float x = 0.f;
    float y = 0.f;
    int level = 0;
};

bool Overlap(const Place& a, const Place& b) {
    return std::fabs(a.x - b.x) < 1.f && std::fabs(a.y - b.y) < 1.f;
}

// How much of square p rests on the trays of layer `below`, in tray areas.
float Support(const Place& p, const std::vector<Place>& places, int below) {
    float area = 0.f;
    for (const auto& q : places) {
        if (q.level == below && Overlap(p, q))
            area += (1.f - std::fabs(p.x - q.x)) * (1.f - std::fabs(p.y - q.y));
    }
    return area;
}

// --- what the player sees -------------------------------------------------------------------

// The camera looks up the table, tilted 32 degrees about x. Measured in grid rows on the screen, a
// tray one layer up (0.5 world units nearer the camera) shows 0.5 x tan 32 = 0.31 rows higher than
// its grid place, and what stands on a tray (the lid's knob is the tallest, 0.42 up) stretches its
// image upwards by its height x tan 32. So a tray two or three layers up and a row or so nearer the
// player lands on the image of the tray behind it, although by the block rule (squares, seen
// straight down) it does not cover that tray: the tray behind opens and can hardly be seen or
// tapped. The images are taken a whole unit wide and as tall as the lid, more than the 0.96 x 0.4
// box that takes a press, which is part of the margin; the rest is that half of a tray's image must
// stay in sight, where a quarter of its plate would do for a press.
constexpr double CAMERA_TILT_DEGREES = 32.0;
constexpr double LAYER_STEP = 0.5;
constexpr double STANDING_HEIGHT = 0.42;
constexpr double MAX_HIDDEN_SHARE = 0.5;

// A tray's image on the screen, in columns (x) and in rows up the screen (v).
struct Image {
    double left = 0, right = 0, bottom = 0, top = 0;
};

Image ScreenImage(const Place& p) {
    const double slope = std::tan(CAMERA_TILT_DEGREES * std::acos(-1.0) / 180.0);
    const double v = -static_cast<double>(p.y) + p.level * LAYER_STEP * slope;
    const double x = p.x;
    return {x - 0.5, x + 0.5, v - 0.5, v + 0.5 + STANDING_HEIGHT * slope};
}

// The camera frames the table so that its top row on the lowest layer just fits on the screen: what
// a tray of that row on a higher layer lifts above it is off the screen.
double ScreenTop() { return ScreenImage({0.f, 0.f, 0}).top; }

bool Covers(const Place& upper, const Place& lower) { return upper.level > lower.level && Overlap(upper, lower); }

// The share of t's image that the images of `front` hide or that lies above the screen, on a grid
// of samples.
double HiddenShare(const Place& t, const std::vector<Place>& front) {
    constexpr int SAMPLES = 24;
    const Image image = ScreenImage(t);
    const double top = ScreenTop();
    std::vector<Image> hiders;
    for (const auto& u : front) hiders.push_back(ScreenImage(u));
    int hidden = 0;
    for (int i = 0; i < SAMPLES; ++i) {
        const double x = image.left + (image.right - image.left) * (i + 0.5) / SAMPLES;
        for (int j = 0; j < SAMPLES; ++j) {
            const double v = image.bottom + (image.top - image.bottom) * (j + 0.5) / SAMPLES;
            hidden += v > top || std::any_of(hiders.begin(), hiders.end(), [&](const Image& h) {
                return x > h.left && x < h.right && v > h.bottom && v < h.top;
            });
        }
    }
    return static_cast<double>(hidden) / (SAMPLES * SAMPLES);
}

// The trays that may still stand when tray t opens, in front of it: every tray that is nearer the
// camera (a higher layer, or the same layer and nearer the player) and is not above t in a chain of
// covers, since all of those are gone before t opens.
std::vector<Place> StandingInFront(const std::vector<Place>& places, std::size_t t) {
    std::vector<bool> above(places.size(), false);
    std::vector<std::size_t> todo{t};
    while (!todo.empty()) {
        const std::size_t lower = todo.back();
        todo.pop_back();
        for (std::size_t u = 0; u < places.size(); ++u) {
            if (above[u] || !Covers(places[u], places[lower])) continue;
            above[u] = true;
            todo.push_back(u);
        }
    }
    std::vector<Place> front;
    for (std::size_t u = 0; u < places.size(); ++u) {
        const bool nearer = places[u].level > places[t].level ||
                            (places[u].level == places[t].level && places[u].y > places[t].y);
        if (u != t && nearer && !above[u]) front.push_back(places[u]);
    }
    return front;
}

bool Touch(const Image& a, const Image& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// Whether every tray whose image the trays from `firstNew` on reach keeps enough of it in sight.
// Trays only ever go onto higher layers, so what stands in front of a tray only grows: a layout
// that fails here cannot be mended by the trays still to come.
bool InSight(const std::vector<Place>& places, std::size_t firstNew) {
    for (std::size_t t = 0; t < places.size(); ++t) {
        const Image image = ScreenImage(places[t]);
        bool reached = t >= firstNew;
        for (std::size_t u = firstNew; u < places.size() && !reached; ++u)
            reached = Touch(image, ScreenImage(places[u]));
        if (reached && HiddenShare(places[t], StandingInFront(places, t)) > MAX_HIDDEN_SHARE) return false;
    }
    return true;
}

// The bottom layer is a block of rows, each row a pattern mirrored about column 2; every upper
// tray rests well on the layer below (half of it at least), preferring the places that straddle
// the most trays, so that stacks read as pyramids. No two trays of a layer overlap, and no tray
// hides much of one it does not cover (InSight).
std::optional<std::vector<Place>> LayOut(const Recipe& recipe, Random& rng) {
    std::vector<int> counts(static_cast<std::size_t>(recipe.layers), 0);
    {
        double weightSum = 0;
        for (int k = 0; k < recipe.layers; ++k) weightSum += recipe.layers - k + 1;
        int given = 0;
        for (int k = 0; k < recipe.layers; ++k) {
            counts[static_cast<std::size_t>(k)] =
                static_cast<int>(std::floor(recipe.trays * (recipe.layers - k + 1) / weightSum));
            given += counts[static_cast<std::size_t>(k)];
        }
        counts[0] += recipe.trays - given;
    }
    static const std::vector<std::vector<int>> ROW_PATTERNS[] = {
        {}, {{2}}, {{1, 3}, {0, 4}}, {{1, 2, 3}, {0, 2, 4}}, {{0, 1, 3, 4}}, {{0, 1, 2, 3, 4}}};
    std::vector<Place> places;
    {
        std::vector<int> rowCounts;
        int left = counts[0];
        while (left > 0) {
            int n = std::min(left, 3 + rng.Next(0, 3));
            if (left - n == 1 || left - n == 2)
                n = left <= 5 ? left : left - 3;  // no stray tray in a last row
            rowCounts.push_back(n);
            left -= n;
        }
        if (static_cast<int>(rowCounts.size()) > GRID_HEIGHT) return std::nullopt;
        const int firstRow = rng.Next(0, GRID_HEIGHT - static_cast<int>(rowCounts.size()) + 1);
        for (std::size_t r = 0; r < rowCounts.size(); ++r) {
            const auto& patterns = ROW_PATTERNS[rowCounts[r]];
            const auto& pattern =
                patterns[static_cast<std::size_t>(rng.Next(0, static_cast<int>(patterns.size())))];
            for (int x : pattern)
                places.push_back(
                    {static_cast<float>(x), static_cast<float>(firstRow + static_cast<int>(r)), 0});
        }
    }
    for (int k = 1; k < recipe.layers; ++k) {
        const float step = recipe.halfSteps ? 0.5f : 1.f;
        int placed = 0;
        const int wanted = counts[static_cast<std::size_t>(k)];
        while (placed < wanted) {
            const bool pairsOnly = wanted - placed >= 2;
            std::vector<Place> candidates;
            std::vector<float> weights;
            float total = 0.f;
            for (float x = 0.f; x <= 2.f; x += step) {
                for (float y = 0.f; y <= GRID_HEIGHT - 1; y += step) {
                    const Place p{x, y, k};
                    const Place mirror{4.f - x, y, k};
                    const bool self = std::fabs(x - 2.f) < 0.01f;
                    if (!self && (!pairsOnly || Overlap(p, mirror))) continue;
                    const auto clash = [&](const Place& q) {
                        return std::any_of(places.begin(), places.end(),
                                           [&](const Place& r) { return r.level == k && Overlap(q, r); });
                    };
                    if (clash(p) || (!self && clash(mirror))) continue;
                    const float support = Support(p, places, k - 1);
                    if (support < 0.5f) continue;
                    std::vector<Place> tried = places;
                    tried.push_back(p);
                    if (!self) tried.push_back(mirror);
                    if (!InSight(tried, places.size())) continue;
                    candidates.push_back(p);
                    weights.push_back(support * support);
                    total += support * support;
                }
            }
            if (candidates.empty()) return std::nullopt;
            float pick = static_cast<float>(rng.Next(0, 1 << 20)) / static_cast<float>(1 << 20) * total;
            std::size_t chosen = 0;
            while (chosen + 1 < candidates.size() && pick >= weights[chosen]) pick -= weights[chosen++];
            const Place p = candidates[chosen];
            places.push_back(p);
            ++placed;
            if (std::fabs(p.x - 2.f) >= 0.01f) {
                places.push_back({4.f - p.x, p.y, k});
                ++placed;
            }
        }
    }
    return places;
}

// --- the plan --------------------------------------------------------------------------------

bool AllEmpty(const ColorList& list) {
    return std::all_of(list.begin(), list.end(), [](int c) { return c == -1; });
}

bool Fits(const ColorList& tray, const ColorList& dock) {
    if (AllEmpty(dock)) return true;
    for (int c : tray) {
        if (c == -1) continue;
        const auto n = std::count(tray.begin(), tray.end(), c) + std::count(dock.begin(), dock.end(), c);
        if (n >= static_cast<long>(tray.size())) return true;
    }
    for (int c : dock) {
        if (c == -1) continue;
        const auto n = std::count(tray.begin(), tray.end(), c) + std::count(dock.begin(), dock.end(), c);
        if (n >= static_cast<long>(tray.size())) return true;
    }
    return false;
}

// The game's resolution of a tap, without the awards: which dock takes the tray, and what it holds
// afterwards. -1 when no dock takes it.
int Play(std::vector<ColorList>& docks, ColorList tray) {
    for (std::size_t k = 0; k < docks.size(); ++k) {
        ColorList& dock = docks[k];
        if (!Fits(tray, dock)) continue;
        if (AllEmpty(dock)) {
            dock = tray;
            return static_cast<int>(k);
        }
        for (int step = 0; step < 2 && !AllEmpty(dock); ++step) {
            const auto pair = MatchingHelper::FindMatchingIndices(tray, dock);
            if (!pair) break;
            for (int s : pair->first) tray[static_cast<std::size_t>(s)] = -1;
            for (int s : pair->second) dock[static_cast<std::size_t>(s)] = -1;
        }
        for (int c : tray) {
            if (c == -1) continue;
            const auto free = std::find(dock.begin(), dock.end(), -1);
            if (free != dock.end()) *free = c;
        }
        return static_cast<int>(k);
    }
    return -1;
}

bool AllDocksEmpty(const std::vector<ColorList>& docks) {
    return std::all_of(docks.begin(), docks.end(), [](const ColorList& d) { return AllEmpty(d); });
}

bool AllSame(const ColorList& tray) {
    return std::adjacent_find(tray.begin(), tray.end(), std::not_equal_to<>()) == tray.end();
}

ColorList Shuffled(ColorList tray, Random& rng) {
    for (std::size_t i = tray.size(); i > 1; --i)
        std::swap(tray[i - 1], tray[static_cast<std::size_t>(rng.Next(0, static_cast<int>(i)))]);
    return tray;
}

ColorList RandomTray(int colours, Random& rng) {
    ColorList tray;
    do {
        tray.clear();
        for (int s = 0; s < UNITS; ++s) tray.push_back(rng.Next(0, colours));
    } while (AllSame(tray));
    return tray;
}

struct Option {
    ColorList tray;
    std::vector<ColorList> docksAfter;
    bool clears = false;  // leaves some dock that held cakes empty
};

// Colourings of the next tray that some dock takes: for each colour a dock holds, the cakes that
// complete it, and every choice of the remaining cakes from `palette`.
std::vector<Option> Options(const std::vector<ColorList>& docks, const std::vector<int>& palette, int colours,
                            Random& rng) {
    std::vector<Option> options;
    auto consider = [&](const ColorList& tray) {
        if (AllSame(tray)) return;
        Option o{Shuffled(tray, rng), docks, false};
        const int k = Play(o.docksAfter, o.tray);
        if (k < 0) return;
        o.clears = !AllEmpty(docks[static_cast<std::size_t>(k)]) &&
                   AllEmpty(o.docksAfter[static_cast<std::size_t>(k)]);
        options.push_back(std::move(o));
    };
    bool anyEmpty = false;
    for (const auto& dock : docks) {
        if (AllEmpty(dock)) {
            anyEmpty = true;
            continue;
        }
        std::vector<int> seen;
        for (int c : dock) {
            if (c == -1 || std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
            seen.push_back(c);
            const int need = UNITS - static_cast<int>(std::count(dock.begin(), dock.end(), c));
            if (need <= 0) continue;
            const int rest = UNITS - need;
            ColorList base(static_cast<std::size_t>(need), c);
            if (rest == 0) {
                consider(base);
            } else if (rest == 1) {
                for (int a : palette) {
                    ColorList t = base;
                    t.push_back(a);
                    consider(t);
                }
            } else {
                for (std::size_t i = 0; i < palette.size(); ++i) {
                    for (std::size_t j = i; j < palette.size(); ++j) {
                        ColorList t = base;
                        t.push_back(palette[i]);
                        t.push_back(palette[j]);
                        consider(t);
                    }
                }
            }
        }
    }
    if (anyEmpty) consider(RandomTray(colours, rng));
    return options;
}

struct Plan {
    std::vector<ColorList> trayColours;  // by tray, in the order of `order`
    std::vector<ColorList> deck;         // in draw order: entry 0 opens the level
};

class Planner {
  public:
    Planner(const Recipe& s, Random& r) : recipe(s), rng(r) {
        for (int c = 0; c < recipe.colours; ++c) palette.push_back(c);
    }

    std::optional<Plan> Run(int trays) {
        Plan plan;
        std::vector<ColorList> docks(static_cast<std::size_t>(recipe.docks), ColorList(UNITS, -1));
        plan.deck.push_back(RandomTray(recipe.colours, rng));
        docks[0] = plan.deck[0];
        int drawsLeft = recipe.deck - 1;
        const int endgame = recipe.docks == 1 ? 3 : 4;
        for (int t = 0; t < trays; ++t) {
            // A planned draw only ever lands in an emptied dock, so no cake is thrown away.
            if (drawsLeft > 0) {
                for (auto& dock : docks) {
                    if (AllEmpty(dock) && rng.Next(0, 10) < 8) {
                        plan.deck.push_back(RandomTray(recipe.colours, rng));
                        dock = plan.deck.back();
                        --drawsLeft;
                        break;
                    }
                }
            }
            const int left = trays - t;
            if (left <= endgame) {
                budget = 30'000;
                std::vector<ColorList> tail;
                if (!Finish(docks, left, drawsLeft, plan, tail)) return std::nullopt;
                plan.trayColours.insert(plan.trayColours.end(), tail.begin(), tail.end());
                return plan;
            }
            auto options = Options(docks, palette, recipe.colours, rng);
            if (options.empty()) return std::nullopt;
            // Clearing a dock is what lets a deck tray in; do it more often while draws are owed.
            const int clearWeight = drawsLeft > 0 ? (left < 3 * drawsLeft + endgame ? 10 : 3) : 1;
            std::vector<int> weights;
            int total = 0;
            for (const auto& o : options) {
                weights.push_back(o.clears ? clearWeight * 4 : 1);
                total += weights.back();
            }
            int pick = rng.Next(0, total);
            std::size_t chosen = 0;
            while (pick >= weights[chosen]) pick -= weights[chosen++];
            plan.trayColours.push_back(options[chosen].tray);
            docks = options[chosen].docksAfter;
        }
        return std::nullopt;
    }

  private:
    // The last trays: a depth-first search for colourings that leave every dock empty with every
    // planned deck tray spent, drawing into emptied docks on the way.
    bool Finish(const std::vector<ColorList>& docks, int left, int drawsLeft, Plan& plan,
                std::vector<ColorList>& tail) {
        if (--budget < 0) return false;
        if (left == 0) return drawsLeft == 0 && AllDocksEmpty(docks);
        if (drawsLeft > 0) {
            for (std::size_t k = 0; k < docks.size(); ++k) {
                if (!AllEmpty(docks[k])) continue;
                auto drawn = docks;
                plan.deck.push_back(RandomTray(recipe.colours, rng));
                drawn[k] = plan.deck.back();
                if (Finish(drawn, left, drawsLeft - 1, plan, tail)) return true;
                plan.deck.pop_back();
            }
        }
        // Only the colours already in the docks can still make whole cakes of every cake.
        std::vector<int> inDocks;
        for (const auto& dock : docks)
            for (int c : dock)
                if (c != -1 && std::find(inDocks.begin(), inDocks.end(), c) == inDocks.end())
                    inDocks.push_back(c);
        auto options = Options(docks, inDocks.empty() ? palette : inDocks, recipe.colours, rng);
        for (std::size_t i = options.size(); i > 1; --i)
            std::swap(options[i - 1], options[static_cast<std::size_t>(rng.Next(0, static_cast<int>(i)))]);
        for (const auto& o : options) {
            tail.push_back(o.tray);
            if (Finish(o.docksAfter, left - 1, drawsLeft, plan, tail)) return true;
            tail.pop_back();
        }
        return false;
    }

    Recipe recipe;
    Random& rng;
    std::vector<int> palette;
    int budget = 0;
};

// An order of play that the block rule allows: each tray is taken when nothing above it is left.
std::vector<std::size_t> PlayOrder(const std::vector<Place>& places, Random& rng) {
    std::vector<std::size_t> order;
    std::vector<bool> played(places.size(), false);
    while (order.size() < places.size()) {
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < places.size(); ++i) {
            if (played[i]) continue;
            bool covered = false;
            for (std::size_t j = 0; j < places.size() && !covered; ++j)
                covered = !played[j] && places[j].level > places[i].level && Overlap(places[i], places[j]);
            if (!covered) open.push_back(i);
        }
        const std::size_t pick = open[static_cast<std::size_t>(rng.Next(0, static_cast<int>(open.size())))];
        played[pick] = true;
        order.push_back(pick);
    }
    return order;
}

TileData Tray(int id, const Place& p, const ColorList& colours) {
    TileData tray;
    tray.id = id;
    tray.level = p.level;
    tray.position = {p.x, p.y};
    tray.rotation = {0.f, 0.f, 0.f, 1.f};
    *tray.unitColors = colours;
    return tray;
}

std::optional<LevelData> Propose(int index, const Recipe& recipe, int seed) {
    Random rng(seed);
    const auto places = LayOut(recipe, rng);
    if (!places || !InSight(*places, 0)) return std::nullopt;
    // File order: bottom layer first, then row by row, left to right.
    std::vector<Place> sorted = *places;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Place& a, const Place& b) {
        if (a.level != b.level) return a.level < b.level;
        if (a.y != b.y) return a.y < b.y;
        return a.x < b.x;
    });
    const auto order = PlayOrder(sorted, rng);
    Planner planner(recipe, rng);
    const auto plan = planner.Run(static_cast<int>(sorted.size()));
    if (!plan) return std::nullopt;

    LevelData level;
    level.gridWidth = GRID_WIDTH;
    level.gridHeight = GRID_HEIGHT;
    level.tileUnits = UNITS;
    level.numColors = recipe.colours;
    level.numDocks = recipe.docks;
    level.multiDockEnabled = recipe.docks > 1;
    level.numComboForDeckTile = 5;
    level.numClearPlatesForDeckTile = 3;
    level.seed = seed;
    std::vector<ColorList> colours(sorted.size());
    for (std::size_t i = 0; i < order.size(); ++i) colours[order[i]] = plan->trayColours[i];
    // The plan uses colours 0 .. n-1; the level shows the cakes the player has. Renaming colours
    // changes neither the rules' outcome nor the seeded draws of added trays, which pick from the
    // level's own colours in the order they first occur.
    const std::vector<int> cakes = CakesFor(index, recipe.colours);
    auto rename = [&cakes](ColorList& list) {
        for (int& c : list)
            if (c != -1) c = cakes.at(static_cast<std::size_t>(c));
    };
    for (ColorList& list : colours) rename(list);
    std::vector<ColorList> deck = plan->deck;
    for (ColorList& list : deck) rename(list);
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        level.tiles.push_back(Tray(static_cast<int>(i) + 1, sorted[i], colours[i]));
        level.maxStackLevels = std::max(level.maxStackLevels, sorted[i].level);
    }
    for (std::size_t i = 0; i < deck.size(); ++i) level.deckTiles.push_back(Tray(101 + static_cast<int>(i), {}, deck[i]));
    return level;
}

std::string Number(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

// One tray per line, so that a level reads as its layout.
std::string TrayJson(const TileData& tray) {
    std::string colours;
    for (int c : *tray.unitColors) colours += (colours.empty() ? "" : ", ") + std::to_string(c);
    return "{\"id\": " + std::to_string(tray.id) + ", \"level\": " + std::to_string(tray.level) +
           ", \"position\": {\"x\": " + Number(tray.position.x) + ", \"y\": " + Number(tray.position.y) +
           "}, \"rotation\": {\"x\": 0, \"y\": 0, \"z\": 0, \"w\": 1}, \"unitColors\": [" + colours + "]}";
}

std::string LevelJson(const LevelData& level) {
    auto list = [](const std::vector<TileData>& trays) {
        std::string out = "[\n";
        for (std::size_t i = 0; i < trays.size(); ++i)
            out += "    " + TrayJson(trays[i]) + (i + 1 < trays.size() ? ",\n" : "\n");
        return out + "  ]";
    };
    return "{\n  \"gridWidth\": " + std::to_string(level.gridWidth) +
           ",\n  \"gridHeight\": " + std::to_string(level.gridHeight) +
           ",\n  \"tileUnits\": " + std::to_string(level.tileUnits) +
           ",\n  \"numColors\": " + std::to_string(level.numColors) +
           ",\n  \"maxStackLevels\": " + std::to_string(level.maxStackLevels) +
           ",\n  \"tiles\": " + list(level.tiles) + ",\n  \"deckTiles\": " + list(level.deckTiles) +
           ",\n  \"numDocks\": " + std::to_string(level.numDocks) +
           ",\n  \"multiDockEnabled\": " + (level.multiDockEnabled ? "true" : "false") +
           ",\n  \"numComboForDeckTile\": " + std::to_string(level.numComboForDeckTile) +
           ",\n  \"numClearPlatesForDeckTile\": " + std::to_string(level.numClearPlatesForDeckTile) +
           ",\n  \"seed\": " + std::to_string(level.seed) + "\n}\n";
}

int ColoursUsed(const LevelData& level) {
    std::vector<int> seen;
    for (const auto* list : {&level.tiles, &level.deckTiles})
        for (const auto& tray : *list)
            for (int c : *tray.unitColors)
                if (c != -1 && std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
    return static_cast<int>(seen.size());
}

struct Chosen {
    LevelData level;
    double share = 0;
    std::int64_t states = 0;
};

std::optional<Chosen> Generate(int index, bool verbose) {
    const Recipe recipe = RecipeFor(index);
    std::optional<Chosen> best;
    int candidates = 0;
    for (int attempt = 0; attempt < 600 && candidates < 24; ++attempt) {
        const int seed = index * 1000 + attempt;
        // The deck is the finest knob on difficulty: try one tray fewer and one more as well, but
        // never leave a player without a single spare tray.
        Recipe tried = recipe;
        tried.deck = std::max(2, recipe.deck + attempt % 3 - 1);
        auto level = Propose(index, tried, seed);
        if (!level || ColoursUsed(*level) < recipe.colours) continue;
        SolveLimits limits;
        limits.maxStates = MAX_SOLVE_STATES;
        const SolveResult solved = Solve(*level, false, limits);
        if (!solved.Winnable()) continue;
        ++candidates;
        const double share = RandomWinShare(*level, false, CHOOSING_PLAYERS);
        if (verbose)
            std::cerr << "  level " << index << " seed " << seed << ": share " << share << ", "
                      << solved.states << " states\n";
        if (!best || std::fabs(share - recipe.target) < std::fabs(best->share - recipe.target))
            best = Chosen{std::move(*level), share, solved.states};
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    int from = FIRST_GENERATED;
    int to = LAST_GENERATED;
    bool verbose = false;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--from" || arg == "--to") && i + 1 < argc) {
            (arg == "--from" ? from : to) = std::atoi(argv[++i]);
        } else if (arg == "--verbose") {
            verbose = true;
        } else if (!arg.empty() && arg[0] != '-' && folder.empty()) {
            folder = arg;
        } else {
            std::cerr << "usage: levelgen [--from N] [--to M] [--verbose] FOLDER\n";
            return 2;
        }
    }
    if (folder.empty() || from < FIRST_GENERATED || to < from) {
        std::cerr << "usage: levelgen [--from N] [--to M] [--verbose] FOLDER   (levels " << FIRST_GENERATED
                  << " and up; level 0 is designed by hand)\n";
        return 2;
    }
    int failures = 0;
    for (int index = from; index <= to; ++index) {
        const Recipe recipe = RecipeFor(index);
        const auto chosen = Generate(index, verbose);
        if (!chosen) {
            std::cerr << "level " << index << ": no winnable candidate\n";
            ++failures;
            continue;
        }
        char name[32];
        std::snprintf(name, sizeof name, "level_%03d.json", index);
        std::ofstream(fs::path(folder) / name, std::ios::binary) << LevelJson(chosen->level);
        std::cout << name << ": " << chosen->level.tiles.size() << " trays, " << recipe.layers << " layers, "
                  << recipe.colours << " colours, " << recipe.docks << " docks, deck "
                  << chosen->level.deckTiles.size() << ", random wins " << chosen->share << " (target "
                  << recipe.target << "), " << chosen->states << " states\n";
    }
    return failures == 0 ? 0 : 1;
}
