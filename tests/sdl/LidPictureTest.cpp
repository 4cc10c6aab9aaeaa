// What a lid hides, proven on the picture: a level drawn once as shipped and once with other
// colours in every covered tray and in the deck's hidden trays gives the very same pixels; another
// colour in an open tray does not.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "Data.h"
#include "LevelVisualizer.h"
#include "app/LevelFolder.h"
#include "app/Palette.h"
#include "platform/Screen.h"
#include "platform/World.h"
#include "sdl/SdlSceneFixture.h"

namespace {

// Four layers, two docks and a deck of three: lids on the table and in the pile.
constexpr int kLevel = 38;
constexpr int kWidth = 390;
constexpr int kHeight = 844;

int OtherColour(int colour) { return colour < 0 ? colour : (colour + 1) % Palette::Count(); }

class LidPictureTest : public SdlSceneTest {
protected:
    // The level drawn once it is built and all is quiet, after `recolour` changed its record.
    SdlPixels Draw(const std::function<void(LevelData&)>& recolour) {
        World::Reset();
        HeadlessBackend::Reset();
        HeadlessBackend::Install(kWidth, kHeight);
        Screen::SetSize(kWidth, kHeight);
        LevelFolderResult read = ReadLevelFolder(std::filesystem::path(CAKEDOCK_SOURCE_DIR) / "levels");
        EXPECT_TRUE(read.ok()) << read.error;
        if (!read.ok() || read.files.size() <= static_cast<std::size_t>(kLevel)) return {};
        LevelFileText& file = read.files[static_cast<std::size_t>(kLevel)];
        LevelData level = ReadLevelJson(file.text);
        recolour(level);
        file.text = WriteLevelJson(level);
        file.read = nullptr;
        SceneOptions options;
        options.levels = read.files;
        options.levelIndex = kLevel;
        BuildGame(std::move(options));
        EXPECT_TRUE(RunUntilPlaying());
        EXPECT_TRUE(Settle());
        return backend->RenderToPixels();
    }
};

int DifferentPixels(const SdlPixels& a, const SdlPixels& b) {
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) return -1;
    int different = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4)
        if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2]) ++different;
    return different;
}

TEST_F(LidPictureTest, CoveredTraysAndTheDecksHiddenTraysShowNoColour) {
    const SdlPixels shipped = Draw([](LevelData&) {});
    ASSERT_EQ(shipped.width, kWidth);

    int covered = 0;
    const SdlPixels recoloured = Draw([&covered](LevelData& level) {
        for (TileData& tile : level.tiles) {
            if (!LevelVisualizer::ComputeBlockState(tile, level.tiles)) continue;
            ++covered;
            for (int& c : *tile.unitColors) c = OtherColour(c);
        }
        // The first deck tray goes to dock 0 as play starts; the others stay in the pile, lids on.
        for (std::size_t i = 1; i < level.deckTiles.size(); ++i)
            for (int& c : *level.deckTiles[i].unitColors) c = OtherColour(c);
    });
    ASSERT_GT(covered, 0);
    EXPECT_EQ(DifferentPixels(shipped, recoloured), 0) << "a covered tray's colours show";

    // The test sees colours where they are not covered.
    const SdlPixels openChanged = Draw([](LevelData& level) {
        for (TileData& tile : level.tiles) {
            if (LevelVisualizer::ComputeBlockState(tile, level.tiles)) continue;
            for (int& c : *tile.unitColors) c = OtherColour(c);
            break;
        }
    });
    EXPECT_GT(DifferentPixels(shipped, openChanged), 100) << "another colour in an open tray changes nothing";
}

}  // namespace
