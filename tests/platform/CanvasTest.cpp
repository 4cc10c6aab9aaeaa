/*
 * Checks the conversion between screen pixels and the local space of UI rectangles, under canvas
 * scaling, nesting, rotation and resizing. The scaler derives a factor from the screen size
 * against 1080 x 1920, by width at match 0 and by height at match 1. Canvas size and local points
 * are pixels divided by that factor, with the origin at the rectangle's centre. MakeCanvas comes
 * first in most tests, and Local then does the conversion and checks that it succeeded.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/RectTransformUtility.h"
#include "platform/Screen.h"
#include "support/HeadlessFixture.h"

namespace {
void ExpectNear(Vec2 a, Vec2 b, float tol = 1e-2f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

class CanvasTest : public HeadlessTest {
protected:
    // Builds a canvas with the given weight and keeps it in the canvas member, which a later call
    // overwrites. The returned rectangle belongs to the new object.
    RectTransform& MakeCanvas(float match) {
        GameObject* go = GameObject::CreateUI("Canvas");
        go->AddComponent<CanvasScaler>()->matchWidthOrHeight = match;
        canvas = go->AddComponent<Canvas>();
        return *go->rectTransform();
    }
    static Vec2 Local(const RectTransform& rect, Vec2 screen) {
        // If the conversion fails, the expectation reports it and the caller goes on with this
        // start value or whatever was written over it.
        Vec2 local{-1.f};
        EXPECT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen, Camera::Main(), local));
        return local;
    }
    Canvas* canvas = nullptr;
};

// The phone shapes the game meets, matched by width and by height.
TEST_F(CanvasTest, ScreenPointsToCanvasPointsOnEveryScreenShape) {
    const struct {
        const char* shape;
        int width, height;
        float match;
        float scale;
    } cases[] = {
        {"9:16", 1080, 1920, 0.f, 1.f},
        {"9:16", 1080, 1920, 1.f, 1.f},
        {"9:16 half size", 540, 960, 0.f, 0.5f},
        {"9:16 half size", 540, 960, 1.f, 0.5f},
        {"9:19.5", 1080, 2340, 0.f, 1.f},
        {"9:19.5", 1080, 2340, 1.f, 2340.f / 1920.f},
        {"3:4", 1536, 2048, 0.f, 1536.f / 1080.f},
        {"3:4", 1536, 2048, 1.f, 2048.f / 1920.f},
        {"3:4 small", 768, 1024, 0.f, 768.f / 1080.f},
        {"3:4 small", 768, 1024, 1.f, 1024.f / 1920.f},
        // Halfway blends the logarithms: the geometric mean of the two ratios.
        {"9:19.5 halfway", 1080, 2340, 0.5f, std::sqrt(2340.f / 1920.f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.shape << " match " << c.match);
        World::Reset();
        Screen::SetSize(c.width, c.height);
        const RectTransform& rect = MakeCanvas(c.match);
        const Vec2 screen{static_cast<float>(c.width), static_cast<float>(c.height)};
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        // At 1080 x 2340 matched by height the factor is 1.21875, so the canvas is about 886 x
        // 1920 units.
        ExpectNear(rect.sizeDelta, screen / c.scale);
        ExpectNear(Local(rect, screen * 0.5f), {0.f, 0.f});
        ExpectNear(Local(rect, {0.f, 0.f}), -screen * 0.5f / c.scale);
        ExpectNear(Local(rect, screen), screen * 0.5f / c.scale);
        // Offsets scale too: on the half-size screen 100 pixels are 200 canvas units.
        ExpectNear(Local(rect, screen * 0.5f + Vec2(100.f, -40.f)), Vec2(100.f, -40.f) / c.scale);
        // The opposite direction: local units are multiplied by the factor and counted from the
        // screen's centre.
        ExpectNear(RectTransformUtility::LocalPointToScreenPoint(rect, {30.f, 50.f}),
                   screen * 0.5f + Vec2(30.f, 50.f) * c.scale);
    }
}

TEST_F(CanvasTest, ChildRectanglesConvertInTheirOwnSpace) {
    MakeCanvas(0.f);
    GameObject* panel = GameObject::CreateUI("Panel", &canvas->transform());
    panel->rectTransform()->SetAnchoredPosition({200.f, 300.f});
    // Doubles the slot's offset from the panel as well as its size.
    panel->transform().localScale = Vec3(2.f, 2.f, 1.f);
    // The slot's size is left at its default of 100 x 100, which the ScreenRect values below
    // depend on.
    GameObject* slot = GameObject::CreateUI("Slot", &panel->transform());
    slot->rectTransform()->SetAnchoredPosition({100.f, -50.f});
    const RectTransform& rect = *slot->rectTransform();
    // The slot's centre sits at canvas (200 + 2*100, 300 - 2*50): screen (940, 1160).
    ExpectNear(RectTransformUtility::LocalPointToScreenPoint(rect, {0.f, 0.f}), {940.f, 1160.f});
    // This pixel is (20, 40) from the slot's centre, and the panel's scale of 2 halves that to
    // (10, 20).
    ExpectNear(Local(rect, {960.f, 1200.f}), {10.f, 20.f});
    // A 100 x 100 slot doubled covers 200 x 200 pixels.
    const Rect r = RectTransformUtility::ScreenRect(rect);
    ExpectNear(r.min, {840.f, 1060.f});
    ExpectNear(r.max, {1040.f, 1260.f});
}

TEST_F(CanvasTest, TurnedAndDegenerateRectangles) {
    MakeCanvas(0.f);
    GameObject* bar = GameObject::CreateUI("Bar", &canvas->transform());
    bar->rectTransform()->sizeDelta = {200.f, 50.f};
    bar->transform().SetLocalEulerAngles({0.f, 0.f, 90.f});  // now tall and thin
    const Vec2 centre{540.f, 960.f};
    // After the quarter turn the bar reaches 100 pixels up and down but only 25 to each side, so
    // 90 up is inside and 90 right is outside. Ignoring the rotation would swap the two answers.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*bar->rectTransform(), centre + Vec2(0.f, 90.f)));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*bar->rectTransform(), centre + Vec2(90.f, 0.f)));

    // A recognisable start value, to show that failed conversions leave the output alone.
    Vec2 local{7.f};
    bar->transform().SetLocalEulerAngles({90.f, 0.f, 0.f});  // edge-on to the screen
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*bar->rectTransform(), centre, nullptr, local));
    // Turned back first, so that the zero scale is the only reason for the next failure: a
    // rectangle shrunk to a point has no inverse mapping.
    bar->transform().SetLocalEulerAngles({0.f, 0.f, 0.f});
    bar->transform().localScale = Vec3(0.f);
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*bar->rectTransform(), centre, nullptr, local));
    EXPECT_EQ(local, Vec2(7.f));  // untouched on failure

    GameObject* loose = GameObject::CreateUI("Not on a canvas");
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*loose->rectTransform(), centre, nullptr, local));
}

TEST_F(CanvasTest, TheCanvasFollowsAResizeAndAChangeOfWeight) {
    RectTransform& rect = MakeCanvas(0.f);
    Screen::SetSize(1080, 2340);
    // Matched by width the factor stays 1, so the bottom edge is 2340 / 2 = 1170 units below the
    // centre.
    ExpectNear(Local(rect, {540.f, 0.f}), {0.f, -1170.f});
    // The controller switches a wide screen to match the height at start-up.
    canvas->gameObject().GetComponent<CanvasScaler>()->matchWidthOrHeight = 1.f;
    // The new weight counts at once, without a frame: the factor becomes 2340 / 1920 = 1.21875,
    // and 1170 / 1.21875 = 960.
    ExpectNear(Local(rect, {540.f, 0.f}), {0.f, -960.f});
    ExpectNear(canvas->size(), {1080.f / (2340.f / 1920.f), 1920.f});
}

// GameManager.WorldToRect: a world point through the main camera to the screen, then to the canvas.
TEST_F(CanvasTest, AWorldPointReachesTheCanvasThroughTheMainCamera) {
    Screen::SetSize(1080, 2340);
    RectTransform& rect = MakeCanvas(0.f);
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->tag = Camera::kMainCameraTag;
    camObject->transform().localPosition = {0.f, 0.f, -10.f};
    Camera* cam = camObject->AddComponent<Camera>();
    cam->orthographicSize = 6.f;
    // Half the view height is 6 units, so this point lands on pixel row 2340. With a canvas factor
    // of 1 that is 1170 above the centre.
    const Vec3 s = cam->WorldToScreenPoint({0.f, 6.f, 0.f});  // the top edge of the view
    ExpectNear(Local(rect, {s.x, s.y}), {0.f, 1170.f});
}
}  // namespace
