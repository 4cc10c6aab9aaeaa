// Screenshots smooth the edges of the 3D view with a filter instead of multisampling: stair-steps
// along a slanted edge become blends, while flat areas and everything on the canvas keep their
// exact colours.
#include <gtest/gtest.h>

#include "platform/Canvas.h"
#include "platform/Image.h"
#include "sdl/SdlFixture.h"

namespace {

class EdgeSmootherTest : public SdlTest {};

Vec3 Pixel(const SdlPixels& p, int x, int yFromTop) {
    return Vec3(p.Channel(x, yFromTop, 0), p.Channel(x, yFromTop, 1), p.Channel(x, yFromTop, 2)) / 255.f;
}

TEST_F(EdgeSmootherTest, SlantedEdgesBlendFlatAreasAndTheCanvasStayExact) {
    const Color background{0.f, 0.f, 0.f, 1.f};
    MakeCamera(background);
    // A wide white box turned a little: its long edges are shallow slants, the worst stair-steps.
    MeshRenderer* box = MakeBox({0.f, 1.f, 0.f}, {12.f, 3.f, 0.2f}, {1.f, 1.f, 1.f, 1.f});
    box->material->smoothness = 0.f;
    box->transform().SetLocalEulerAngles({0.f, 0.f, 7.f});
    backend->renderer()->lighting.shadows = false;

    GameObject* canvasObject = GameObject::CreateUI("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* panel = GameObject::CreateUI("Panel", &canvasObject->transform());
    panel->rectTransform()->sizeDelta = {60.f, 60.f};
    panel->rectTransform()->SetAnchoredPosition({0.f, -150.f});
    panel->AddComponent<Image>()->color = {0.f, 1.f, 0.f, 1.f};

    const SdlPixels pixels = Render();
    ASSERT_EQ(pixels.width, kWidth);

    // Down each column, from the black above into the box: a hard edge goes straight from black to
    // the box's colour; a smoothed one passes through blends on most columns.
    int blendedColumns = 0;
    int columns = 0;
    for (int x = 20; x < kWidth - 20; x += 3) {
        ++columns;
        float previous = Pixel(pixels, x, 0).r;
        for (int y = 1; y < kHeight / 2; ++y) {
            const float value = Pixel(pixels, x, y).r;
            if (previous < 0.02f && value > 0.02f) {
                if (value < Pixel(pixels, x, y + 2).r - 0.05f) ++blendedColumns;
                break;
            }
            previous = value;
        }
    }
    EXPECT_GT(blendedColumns, columns / 2) << blendedColumns << " of " << columns << " columns blend at the edge";

    // Far from any edge the picture is exact: the background above, the box's middle.
    EXPECT_EQ(Pixel(pixels, kWidth / 2, 5), Vec3(0.f));
    const Vec3 middle = PixelAtWorld(pixels, {0.f, 1.f, 0.f});
    EXPECT_EQ(Pixel(pixels, kWidth / 2 + 2, pixels.height / 2 - 28), middle);

    // The canvas is drawn after the filter: the panel's edges are as hard as drawn.
    const int panelRight = kWidth / 2 + 30;
    const int panelRow = kHeight / 2 + 150;
    EXPECT_EQ(Pixel(pixels, panelRight - 1, panelRow), Vec3(0.f, 1.f, 0.f));
    EXPECT_EQ(Pixel(pixels, panelRight + 1, panelRow), Vec3(0.f));
}

}  // namespace
