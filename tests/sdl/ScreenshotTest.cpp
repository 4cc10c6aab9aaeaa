/*
 * Builds one small scene, two coloured shapes in the world plus a panel and a two-coloured caption
 * on a canvas, and checks the drawn pixels. The scene is drawn once to a PNG, of which only the
 * signature is read, and once to memory, where the colours are sampled. World points find the
 * shapes, while canvas units scaled to pixels find the panel and the caption.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/Canvas.h"
#include "platform/CanvasScaler.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "sdl/SdlFixture.h"

namespace {

class ScreenshotTest : public SdlTest {};

bool IsBackground(Vec3 pixel, Color background, float tolerance = 0.02f) {
    return glm::all(glm::lessThan(glm::abs(pixel - Vec3(background)), Vec3(tolerance)));
}

TEST_F(ScreenshotTest, ATinySceneLandsWhereTheCameraSeesIt) {
    const Color background{0.1f, 0.15f, 0.3f, 1.f};
    MakeCamera(background);
    MakeBox({-1.5f, 1.5f, 0.f}, Vec3(1.5f), {0.9f, 0.1f, 0.1f, 1.f});
    MakeBox({1.5f, -1.5f, 0.f}, Vec3(1.5f), {0.1f, 0.8f, 0.2f, 1.f}, MeshShapes::Cylinder(0.8f, 1.f));

    GameObject* canvasObject = GameObject::CreateUI("Canvas");
    canvasObject->AddComponent<Canvas>();
    // Matching height alone lets the checks below turn canvas units into pixels from kHeight,
    // whatever the width.
    canvasObject->AddComponent<CanvasScaler>()->matchWidthOrHeight = 1.f;
    GameObject* panel = GameObject::CreateUI("Panel", &canvasObject->transform());
    panel->rectTransform()->sizeDelta = {800.f, 200.f};
    panel->rectTransform()->SetAnchoredPosition({0.f, -750.f});
    panel->AddComponent<Image>()->color = {1.f, 0.85f, 0.2f, 1.f};
    GameObject* caption = GameObject::CreateUI("Caption", &canvasObject->transform());
    caption->rectTransform()->sizeDelta = {1000.f, 300.f};
    caption->rectTransform()->SetAnchoredPosition({0.f, 700.f});
    auto* text = caption->AddComponent<Text>();
    text->text = "Level <color=#FF4040>1</color>";
    text->fontSize = 140;

    const std::string path = ::testing::TempDir() + "cakedock_tiny_scene.png";
    // A picture left by an earlier run would otherwise pass the signature check.
    std::remove(path.c_str());
    ASSERT_TRUE(backend->RenderScreenshot(path)) << backend->LastError();
    std::ifstream png(path, std::ios::binary);
    char signature[8] = {};
    png.read(signature, 8);
    // The letters follow a first byte that is not ASCII. The zeroed buffer makes an unreadable
    // file fail here.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG") << "not a PNG: " << path;

    const SdlPixels pixels = Render();
    ASSERT_EQ(pixels.width, kWidth);
    ASSERT_EQ(pixels.height, kHeight);

    const Vec3 red = PixelAtWorld(pixels, {-1.5f, 1.5f, 0.f});
    EXPECT_GT(red.r, 0.4f);
    // The ratio tests hue apart from brightness: the box's own colour has nine times as much red
    // as green.
    EXPECT_GT(red.r, 2.f * red.g);
    const Vec3 green = PixelAtWorld(pixels, {1.5f, -1.5f, 0.f});
    EXPECT_GT(green.g, 0.4f);
    EXPECT_GT(green.g, 2.f * green.r);

    // The panel: 800 x 200 canvas units at y -750, a quarter of a pixel per unit here.
    const float scale = static_cast<float>(kHeight) / 1920.f;
    const Vec3 panelPixel = PixelAt(pixels, {kWidth * 0.5f, kHeight * 0.5f - 750.f * scale});
    EXPECT_NEAR(panelPixel.r, 1.f, 0.02f);
    EXPECT_NEAR(panelPixel.g, 0.85f, 0.02f);
    EXPECT_NEAR(panelPixel.b, 0.2f, 0.02f);

    // The caption draws something bright in its band and nothing outside the glyphs' reach.
    int bright = 0;
    int reddish = 0;
    // Channel counts rows from the top, so heights are flipped. With a height of 480, 800 units up
    // is 440 pixels, row 39, and 600 units is row 89.
    const int bandTop = kHeight - 1 - static_cast<int>(kHeight * 0.5f + 800.f * scale);
    const int bandBottom = kHeight - 1 - static_cast<int>(kHeight * 0.5f + 600.f * scale);
    for (int y = bandTop; y <= bandBottom; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Vec3 p = Vec3(pixels.Channel(x, y, 0), pixels.Channel(x, y, 1), pixels.Channel(x, y, 2)) / 255.f;
            if (p.g > 0.8f && p.b > 0.8f) ++bright;
            // The run's green, 0x40, is about 0.25, so it counts here and not as bright.
            if (p.r > 0.8f && p.g < 0.4f) ++reddish;
        }
    EXPECT_GT(bright, 50) << "the white part of the caption is missing";
    EXPECT_GT(reddish, 10) << "the coloured run of the caption is missing";

    for (Vec2 corner : {Vec2(2.f, 2.f), Vec2(kWidth - 3.f, kHeight - 3.f), Vec2(2.f, kHeight * 0.5f)})
        EXPECT_TRUE(IsBackground(PixelAt(pixels, corner), background)) << corner.x << ", " << corner.y;
}

}  // namespace
