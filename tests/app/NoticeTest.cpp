// The notice that tells the player of a level file the game could not play and skipped.
#include "app/NoticeView.h"

#include <gtest/gtest.h>

#include "GameManager.h"
#include "app/HintView.h"
#include "app/LevelFolder.h"
#include "platform/GameObject.h"
#include "support/SceneFixture.h"

namespace {

TEST(NoticeText, NamesTheSkippedLevelsAsThePlayerCountsThem) {
    const struct {
        std::vector<int> levels;
        const char* text;
    } cases[] = {
        {{7}, "Level 8 could not be loaded\nand was skipped"},
        {{3, 4}, "Levels 4 and 5 could not be\nloaded and were skipped"},
        {{44, 0, 1}, "3 levels could not be loaded\nand were skipped"},
    };
    for (const auto& c : cases) EXPECT_EQ(NoticeView::PassedOverText(c.levels), c.text);
}

class NoticeTest : public SceneTest {
protected:
    // The shipped levels 0 to 3, read when first played (as the page reads them), with the files of
    // levels 1 and 3 broken.
    void BuildWithBrokenLevels() {
        const LevelFolderResult read = ReadLevelFolder(std::filesystem::path(CAKEDOCK_SOURCE_DIR) / "levels");
        ASSERT_TRUE(read.ok()) << read.error;
        ASSERT_GE(read.files.size(), 4u);
        SceneOptions options;
        options.levels.assign(read.files.begin(), read.files.begin() + 4);
        for (const std::size_t broken : {1u, 3u}) {
            LevelFileText& file = options.levels[broken];
            file.text = R"({"tileUnits": 3,)";
            file.read = nullptr;
            file.path.clear();
        }
        options.levelsOnDemand = true;
        options.levelIndex = 0;
        BuildGame(std::move(options));
    }
    NoticeView& Notice() { return *scene.hud.notice; }
};

TEST_F(NoticeTest, ASkippedLevelIsToldForAFewSecondsAndEachSkipAgain) {
    BuildWithBrokenLevels();
    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_EQ(Notice().Shown(), "") << "level 0 plays: nothing to tell";

    // The notice looks at the controller in its frame: it shows from the frame after the build.
    PressKey(Key::UpArrow);
    Step();
    ASSERT_EQ(Controller().levelIndex, 2);
    EXPECT_EQ(Notice().Shown(), "Level 2 could not be loaded\nand was skipped");
    StepFor(NoticeView::kSeconds - 0.5f);
    EXPECT_NE(Notice().Shown(), "") << "still shown";
    StepFor(1.f);
    EXPECT_EQ(Notice().Shown(), "") << "gone by itself";

    // The next level cannot be played either: past the end of the catalogue, back to level 0.
    PressKey(Key::UpArrow);
    Step();
    ASSERT_EQ(Controller().levelIndex, 0);
    EXPECT_EQ(Notice().Shown(), "Level 4 could not be loaded\nand was skipped");
    // A hint's note takes the same place: the notice gives way.
    scene.hud.hint->note->SetActive(true);
    Step();
    EXPECT_EQ(Notice().Shown(), "");
}

}  // namespace
