#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/RichText.h"
#include "platform/gl/TextRaster.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class TextRasterTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!raster.Open(kFont, error)) GTEST_SKIP() << error;
    }
    const LabelImage* Get(const std::string& text, float alpha = 1.f, int size = 40) {
        return raster.Get(ParseRichText(text, size, {1.f, 1.f, 1.f, alpha}), TextAlignment::Center, 1.f, 1.f, alpha);
    }
    static int CountPixels(const LabelImage& image, bool (*match)(const std::uint8_t*)) {
        int n = 0;
        for (std::size_t i = 0; i < image.pixels.size(); i += 4) n += match(&image.pixels[i]) ? 1 : 0;
        return n;
    }
    TextRaster raster;
};

TEST_F(TextRasterTest, AnUnchangedLabelIsNotRasterisedAgainEvenWhileItFades) {
    const LabelImage* first = Get("COMBO\nx2");
    ASSERT_NE(first, nullptr);
    const std::uint64_t id = first->id;
    EXPECT_EQ(raster.Rasterisations(), 1);
    for (float alpha : {1.f, 0.8f, 0.3f, 0.05f}) {
        const LabelImage* again = Get("COMBO\nx2", alpha);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->id, id) << "alpha " << alpha;
        raster.EndFrame();
    }
    EXPECT_EQ(raster.Rasterisations(), 1);
    EXPECT_NE(Get("COMBO\nx3")->id, id);
    EXPECT_NE(Get("COMBO\nx2", 1.f, 50)->id, id);
    EXPECT_EQ(raster.Rasterisations(), 3);
}

TEST_F(TextRasterTest, RunsKeepTheirSizesColoursAndLines) {
    const LabelImage* one = Get("GAME TRAY");
    const LabelImage* two = Get("GAME TRAY\nCLEARED");
    const LabelImage* big = Get("<size=80>GAME</size> TRAY");
    ASSERT_TRUE(one && two && big);
    EXPECT_GT(two->height, one->height * 3 / 2);
    EXPECT_GT(big->width, one->width);
    EXPECT_GT(big->height, one->height);

    const LabelImage* coloured = Get("a <color=#FF0000>red</color> word");
    ASSERT_NE(coloured, nullptr);
    auto red = [](const std::uint8_t* p) { return p[3] > 200 && p[0] > 200 && p[1] < 40; };
    auto white = [](const std::uint8_t* p) { return p[3] > 200 && p[0] > 200 && p[1] > 200 && p[2] > 200; };
    EXPECT_GT(CountPixels(*coloured, red), 20);
    EXPECT_GT(CountPixels(*coloured, white), 20);
    // Premultiplied: no texel is brighter than it is opaque.
    for (std::size_t i = 0; i < coloured->pixels.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c) ASSERT_LE(coloured->pixels[i + c], coloured->pixels[i + 3]);
}

TEST_F(TextRasterTest, NothingVisibleGivesNoPicture) {
    EXPECT_EQ(Get(""), nullptr);
    EXPECT_EQ(Get("\n\n"), nullptr);
    EXPECT_EQ(Get("hidden", 0.f), nullptr);
    EXPECT_EQ(raster.Rasterisations(), 0);
}

TEST_F(TextRasterTest, PicturesNotAskedForAreDroppedAfterAWhile) {
    Get("kept");
    Get("dropped");
    for (std::int64_t i = 0; i <= TextRaster::kKeepFrames; ++i) {
        Get("kept");
        raster.EndFrame();
    }
    EXPECT_EQ(raster.CachedCount(), 1u);
}

// A counter that changes every frame: each new picture takes the room of one not asked for in this
// frame, gets a new id, and has the pixels a fresh rasteriser gives; pictures handed out in the
// frame stay as they were.
TEST_F(TextRasterTest, AChangingLabelReusesPicturesNotShownInThisFrame) {
    TextRaster fresh;
    std::string error;
    ASSERT_TRUE(fresh.Open(kFont, error)) << error;
    auto freshPixels = [&fresh](const std::string& text) {
        return fresh.Get(ParseRichText(text, 40, Colors::White), TextAlignment::Center, 1.f, 1.f, 1.f)->pixels;
    };
    const LabelImage* caption = Get("SCORE");
    ASSERT_NE(caption, nullptr);
    const std::vector<std::uint8_t> captionPixels = caption->pixels;
    std::vector<const LabelImage*> seen;
    std::uint64_t lastId = 0;
    for (int n = 8; n <= 40; ++n) {
        ASSERT_EQ(Get("SCORE"), caption);
        const LabelImage* counter = Get(std::to_string(n));
        ASSERT_NE(counter, nullptr);
        EXPECT_NE(counter, caption);
        EXPECT_NE(counter->id, lastId);
        lastId = counter->id;
        EXPECT_EQ(counter->pixels, freshPixels(std::to_string(n))) << n;
        // Another new picture in the same frame does not take this one's room.
        const LabelImage* other = Get("x" + std::to_string(n));
        ASSERT_NE(other, nullptr);
        EXPECT_NE(other, counter);
        EXPECT_EQ(counter->pixels, freshPixels(std::to_string(n))) << n;
        seen.push_back(counter);
        raster.EndFrame();
    }
    EXPECT_EQ(caption->pixels, captionPixels);
    // Once the entries made ahead are taken, the counter's pictures are a few objects used again
    // and again, not one each.
    std::sort(seen.begin(), seen.end());
    const auto distinct = static_cast<std::size_t>(std::unique(seen.begin(), seen.end()) - seen.begin());
    EXPECT_LE(distinct, TextRaster::kPicturesAhead + 3);
    EXPECT_LE(raster.CachedCount(), TextRaster::kPicturesAhead + 4);
}

// Small and large pictures in turn, as a floating text grows over the HUD's small labels: each
// takes whatever room is waiting or its entry had, and still has exactly the pixels a fresh
// rasteriser gives it.
TEST_F(TextRasterTest, PicturesOfEverySizeInTurnHaveTheirOwnPixelsWhateverRoomTheyTake) {
    for (int step = 0; step < 40; ++step) {
        const int size = 16 + (step * 37) % 150;
        const std::string text = step % 3 == 0 ? "+" : "COMBO\nx" + std::to_string(step);
        const LabelImage* got = Get(text, 1.f, size);
        ASSERT_NE(got, nullptr);
        TextRaster fresh;
        std::string error;
        ASSERT_TRUE(fresh.Open(kFont, error)) << error;
        const LabelImage* want =
            fresh.Get(ParseRichText(text, size, Colors::White), TextAlignment::Center, 1.f, 1.f, 1.f);
        ASSERT_NE(want, nullptr);
        EXPECT_EQ(got->width, want->width) << step;
        EXPECT_EQ(got->height, want->height) << step;
        EXPECT_EQ(got->pixels, want->pixels) << step;
        raster.EndFrame();
    }
}

TEST(TextRasterOpen, AMissingFontIsNamedInTheError) {
    TextRaster raster;
    std::string error;
    EXPECT_FALSE(raster.Open("/nonexistent/Font.ttf", error));
    EXPECT_NE(error.find("/nonexistent/Font.ttf"), std::string::npos) << error;
    EXPECT_EQ(raster.Get(ParseRichText("x", 10, Colors::White), TextAlignment::Center, 1.f, 1.f, 1.f), nullptr);
}

}  // namespace
