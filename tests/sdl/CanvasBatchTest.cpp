#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/CanvasScaler.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Screen.h"
#include "platform/SpriteShapes.h"
#include "platform/Text.h"
#include "platform/gl/CanvasBatch.h"
#include "platform/gl/QuadBatch.h"
#include "platform/gl/TextRaster.h"
#include "support/WorldFixture.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class CanvasBatchTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Screen::Reset();
        Screen::SetSize(540, 960);
        canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>()->matchWidthOrHeight = 1.f;
    }
    void TearDown() override {
        WorldTest::TearDown();
        Screen::Reset();
    }
    Image* Panel(const char* name, Vec2 at, Vec2 size, Color color, Transform* parent = nullptr) {
        GameObject* o = GameObject::CreateUI(name, parent ? parent : &canvas->transform());
        o->rectTransform()->SetAnchoredPosition(at);
        o->rectTransform()->sizeDelta = size;
        auto* image = o->AddComponent<Image>();
        image->color = color;
        return image;
    }
    // The screen box around a range's vertices.
    static Rect BoxOf(const QuadBatch& batch, const QuadBatch::Range& range) {
        Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (std::uint32_t i = range.first; i < range.first + range.count; ++i) {
            r.min = glm::min(r.min, Vec2(batch.vertices[i].position));
            r.max = glm::max(r.max, Vec2(batch.vertices[i].position));
        }
        return r;
    }
    GameObject* canvas = nullptr;
};

TEST_F(CanvasBatchTest, ImagesLandInScreenPixelsScaledByTheCanvas) {
    Panel("Panel", {200.f, -400.f}, {400.f, 100.f}, Colors::White);
    QuadBatch batch;
    BuildCanvasBatch(batch, nullptr);
    ASSERT_EQ(batch.ranges.size(), 1u);
    // 960 / 1920: half a pixel per canvas unit, from the screen's centre (270, 480).
    const Rect box = BoxOf(batch, batch.ranges[0]);
    EXPECT_NEAR(box.min.x, 270.f + 100.f - 100.f, 1e-3f);
    EXPECT_NEAR(box.max.x, 270.f + 100.f + 100.f, 1e-3f);
    EXPECT_NEAR(box.min.y, 480.f - 200.f - 25.f, 1e-3f);
    EXPECT_NEAR(box.max.y, 480.f - 200.f + 25.f, 1e-3f);
}

// Plain panels share the white texel, so a HUD of them is one draw; a picture in between must cut
// the run, or it would be drawn out of order.
TEST_F(CanvasBatchTest, NeighboursOnOneTextureShareARangeInDrawingOrder) {
    Image* back = Panel("Back", {0.f, 0.f}, {500.f, 500.f}, {0.f, 0.f, 0.f, 1.f});
    Panel("Child", {0.f, 0.f}, {100.f, 100.f}, {1.f, 0.f, 0.f, 1.f}, &back->transform());
    Image* icon = Panel("Icon", {0.f, 300.f}, {100.f, 100.f}, Colors::White);
    icon->sprite = SpriteShapes::Circle(32);
    Panel("Front", {0.f, -300.f}, {100.f, 100.f}, {0.f, 0.f, 1.f, 1.f});
    Panel("Front 2", {0.f, -500.f}, {100.f, 100.f}, {0.f, 1.f, 0.f, 1.f});
    QuadBatch batch;
    BuildCanvasBatch(batch, nullptr);
    ASSERT_EQ(batch.ranges.size(), 3u);
    EXPECT_EQ(batch.ranges[0].texture.kind, TextureRef::Kind::White);
    EXPECT_EQ(batch.ranges[0].count, 12u);
    // The parent first, its child over it.
    EXPECT_EQ(batch.vertices[0].color, Color(0.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(batch.vertices[6].color, Color(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(batch.ranges[1].texture.kind, TextureRef::Kind::Sprite);
    EXPECT_EQ(batch.ranges[1].texture.id, icon->sprite->id());
    EXPECT_EQ(batch.ranges[2].count, 12u);
}

TEST_F(CanvasBatchTest, FadeGroupsMultiplyTheAlphaOfWhatIsUnderThem) {
    GameObject* popup = GameObject::CreateUI("Popup", &canvas->transform());
    popup->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Panel("Glass", {0.f, 0.f}, {100.f, 100.f}, {1.f, 0.5f, 0.f, 0.8f}, &popup->transform());
    GameObject* hidden = GameObject::CreateUI("Hidden", &canvas->transform());
    hidden->AddComponent<CanvasGroup>()->alpha = 0.f;
    Panel("Invisible", {0.f, 0.f}, {100.f, 100.f}, Colors::White, &hidden->transform());
    Panel("Off", {0.f, 0.f}, {100.f, 100.f}, Colors::White)->SetEnabled(false);
    Panel("Inactive", {0.f, 0.f}, {100.f, 100.f}, Colors::White)->gameObject().SetActive(false);
    QuadBatch batch;
    BuildCanvasBatch(batch, nullptr);
    ASSERT_EQ(batch.vertices.size(), 6u);
    // Premultiplied: alpha 0.8 * 0.5.
    const Color c = batch.vertices[0].color;
    EXPECT_NEAR(c.a, 0.4f, 1e-5f);
    EXPECT_NEAR(c.r, 0.4f, 1e-5f);
    EXPECT_NEAR(c.g, 0.2f, 1e-5f);
}

TEST_F(CanvasBatchTest, LabelsAreCentredInTheirRectangleAtTheirPixelSize) {
    TextRaster raster;
    std::string error;
    if (!raster.Open(kFont, error)) GTEST_SKIP() << error;
    GameObject* o = GameObject::CreateUI("Caption", &canvas->transform());
    o->rectTransform()->SetAnchoredPosition({100.f, 0.f});
    o->rectTransform()->sizeDelta = {800.f, 200.f};
    auto* label = o->AddComponent<Text>();
    label->text = "GREAT";
    label->fontSize = 80;
    QuadBatch batch;
    BuildCanvasBatch(batch, &raster);
    ASSERT_EQ(batch.ranges.size(), 1u);
    const QuadBatch::Range& range = batch.ranges[0];
    ASSERT_EQ(range.texture.kind, TextureRef::Kind::Label);
    const LabelImage& image = *range.texture.label;
    const Rect box = BoxOf(batch, range);
    // Drawn one texel per pixel, so the glyphs stay sharp, around the rectangle's centre.
    EXPECT_NEAR(box.width(), static_cast<float>(image.width), 1e-3f);
    EXPECT_NEAR(box.height(), static_cast<float>(image.height), 1e-3f);
    EXPECT_NEAR(box.center().x, 270.f + 50.f, 1.f);
    EXPECT_NEAR(box.center().y, 480.f, 1.f);
    EXPECT_EQ(box.min.x, std::round(box.min.x));
    // Half a pixel per canvas unit: an 80-unit font is rasterised 40 pixels tall.
    EXPECT_NEAR(image.pixelsPerUnit, 0.5f, 1e-4f);
    EXPECT_GT(image.height, 30);
    EXPECT_LT(image.height, 70);
}

// A window of any size: the label is rasterised at the canvas's own scale, not a rounded one, so
// it is drawn texel for pixel; a label that is being scaled up is rasterised near its new size.
TEST_F(CanvasBatchTest, LabelsAreRasterisedAtTheScaleTheyAreDrawnAt) {
    TextRaster raster;
    std::string error;
    if (!raster.Open(kFont, error)) GTEST_SKIP() << error;
    Screen::SetSize(600, 1000);
    GameObject* o = GameObject::CreateUI("Caption", &canvas->transform());
    auto* label = o->AddComponent<Text>();
    label->text = "LEVEL";
    const float canvasScale = canvas->GetComponent<Canvas>()->scaleFactor();
    const struct {
        float localScale;
        float minPpu, maxPpu;
    } cases[] = {{1.f, canvasScale, canvasScale}, {2.f, canvasScale * 1.8f, canvasScale * 2.2f}, {1.05f, canvasScale, canvasScale}};
    for (const auto& c : cases) {
        o->transform().localScale = Vec3(c.localScale);
        QuadBatch batch;
        BuildCanvasBatch(batch, &raster);
        ASSERT_EQ(batch.ranges.size(), 1u);
        const float ppu = batch.ranges[0].texture.label->pixelsPerUnit;
        EXPECT_GE(ppu, c.minPpu * 0.999f) << "scale " << c.localScale;
        EXPECT_LE(ppu, c.maxPpu * 1.001f) << "scale " << c.localScale;
    }
}

}  // namespace

namespace {

// What is drawn of a label too long for its box stays inside the box, at any window size.
TEST_F(CanvasBatchTest, ALabelTooLongForItsBoxIsDrawnInsideIt) {
    TextRaster raster;
    std::string error;
    if (!raster.Open(kFont, error)) GTEST_SKIP() << error;
    for (const Vec2 screen : {Vec2(540.f, 960.f), Vec2(1170.f, 2532.f), Vec2(1280.f, 720.f)}) {
        Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        GameObject* o = GameObject::CreateUI("Caption", &canvas->transform());
        o->rectTransform()->sizeDelta = {500.f, 160.f};
        auto* label = o->AddComponent<Text>();
        label->text = "TAP TRAY TO MATCH 3 CHERRY CAKES";
        label->fontSize = 52;
        QuadBatch batch;
        BuildCanvasBatch(batch, &raster);
        ASSERT_EQ(batch.ranges.size(), 1u);
        const Rect drawn = BoxOf(batch, batch.ranges[0]);
        const float scale = canvas->GetComponent<Canvas>()->scaleFactor();
        const Vec2 centre = screen * 0.5f;
        const Vec2 half = Vec2(250.f, 80.f) * scale;
        EXPECT_GE(drawn.min.x, centre.x - half.x - 1.f) << screen.x;
        EXPECT_LE(drawn.max.x, centre.x + half.x + 1.f) << screen.x;
        EXPECT_GE(drawn.min.y, centre.y - half.y - 1.f) << screen.x;
        EXPECT_LE(drawn.max.y, centre.y + half.y + 1.f) << screen.x;
        // Wrapped, not shrunk to a speck: two lines use most of the box's height.
        EXPECT_GT(drawn.height(), half.y);
        DestroyImmediate(o);
    }
}

}  // namespace
