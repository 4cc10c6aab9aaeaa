// The block rule is decided in one place, and the board model, the level builder and the solver all
// read a level's places the same way, to the thousandth the file writes them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LevelVisualizer.h"
#include "MatchingHelper.h"
#include "ModelManager.h"
#include "solver/SolverFixtures.h"
#include "solver/SolverModel.h"
#include "support/WorldFixture.h"

namespace {

// A coordinate as the level reader makes it from the decimal text "k/10".
float Tenths(int k) { return static_cast<float>(k / 10.0); }

class BlockRuleTest : public WorldTest {
protected:
    // Whether tray 2 (layer 0) is free under tray 1 (layer 1), as each of the three users decides.
    struct Verdicts {
        bool model, builder, solver;
    };
    Verdicts LowerFree(glm::vec2 upper, glm::vec2 lower) {
        LevelData level = MakeLevel({{{1, 1, upper.x, upper.y, {0, 1, 2}}, {2, 0, lower.x, lower.y, {0, 1, 2}}}, {}});
        auto* model = GameObject::Create("Model")->AddComponent<ModelManager>();
        OrderedMap<int, TileData*> dict;
        for (TileData& t : level.tiles) dict.Set(t.id, &t);
        model->SetTileDict(std::move(dict));
        const Verdicts v{model->CanPlayTile(2), !LevelVisualizer::ComputeBlockState(level.tiles[1], level.tiles),
                         SolverModel(level, false).IsOpen(2)};
        DestroyImmediate(&model->gameObject());
        return v;
    }
};

// Every pair of tenths from 0 to 12 one unit apart, along either axis and in either order: the
// squares touch along an edge and the lower tray is free. Among them are the pairs whose floats a
// float sum and a float difference judge differently (0.3 / 1.3, 0.8 / 1.8, 1.1 / 2.1, ...); a
// tenth nearer, they overlap and the lower tray is covered.
TEST_F(BlockRuleTest, TraysOneUnitApartTouchAndATenthNearerCover) {
    int pairsFloatsJudgeApart = 0;
    for (int k = 0; k + 10 <= 120; ++k) {
        const float a = Tenths(k);
        const float b = Tenths(k + 10);
        const bool sumRule = b < a + 1.f && b + 1.f > a;
        const bool differenceRule = std::fabs(b - a) < 1.f;
        pairsFloatsJudgeApart += sumRule != differenceRule ? 1 : 0;
        const std::string pair = std::to_string(a) + " / " + std::to_string(b);
        for (const auto& [upper, lower, free] : {std::tuple{glm::vec2(b, 0.f), glm::vec2(a, 0.f), true},
                                                 std::tuple{glm::vec2(a, 0.f), glm::vec2(b, 0.f), true},
                                                 std::tuple{glm::vec2(0.f, b), glm::vec2(0.f, a), true},
                                                 std::tuple{glm::vec2(b, b), glm::vec2(a, a), true},
                                                 std::tuple{glm::vec2(Tenths(k + 9), 0.f), glm::vec2(a, 0.f), false},
                                                 std::tuple{glm::vec2(a, Tenths(k + 9)), glm::vec2(a, a), false}}) {
            const Verdicts v = LowerFree(upper, lower);
            const std::string where = pair + ": upper (" + std::to_string(upper.x) + ", " + std::to_string(upper.y) +
                                      "), lower (" + std::to_string(lower.x) + ", " + std::to_string(lower.y) + ")";
            EXPECT_EQ(v.model, free) << where << ", the board model";
            EXPECT_EQ(v.builder, free) << where << ", the level builder";
            EXPECT_EQ(v.solver, free) << where << ", the solver";
        }
    }
    EXPECT_GT(pairsFloatsJudgeApart, 0) << "the table must reach the pairs that float arithmetic gets wrong";
}

TEST(BlockRule, OnlyAHigherLayerCoversAndSamePlaceIsReadToTheThousandth) {
    const auto tray = [](int layer, float x, float y) {
        TileData t;
        t.level = layer;
        t.position = {x, y};
        return t;
    };
    EXPECT_TRUE(MatchingHelper::Covers(tray(1, 0.5f, 0.f), tray(0, 0.f, 0.f)));
    EXPECT_FALSE(MatchingHelper::Covers(tray(0, 0.f, 0.f), tray(1, 0.5f, 0.f))) << "a lower layer never covers";
    EXPECT_FALSE(MatchingHelper::Covers(tray(2, 0.f, 0.f), tray(2, 0.f, 0.f))) << "nor does the same layer";
    EXPECT_TRUE(MatchingHelper::Covers(tray(1, 0.999f, 0.f), tray(0, 0.f, 0.f))) << "a thousandth of overlap";
    EXPECT_FALSE(MatchingHelper::Covers(tray(1, 1.0001f, 0.f), tray(0, 0.f, 0.f)));
    EXPECT_TRUE(MatchingHelper::SamePlace({0.3f, 1.7f}, {static_cast<float>(0.1 + 0.2), 1.7f}));
    EXPECT_FALSE(MatchingHelper::SamePlace({0.3f, 1.7f}, {0.301f, 1.7f}));
}

}  // namespace
