/*
 * Checks the orthographic camera in both directions, from world point to pixel and from pixel back
 * to a point or a ray, against values worked out from the screen size and orthographicSize. Screen
 * size, insets and target frame rate are static state outside the camera, and their change notices
 * and resets are checked too. The fixture starts on a 1080 x 1920 screen, which the expected
 * pixels rely on unless a test sets another size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Application.h"
#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Screen.h"
#include "support/HeadlessFixture.h"

namespace {
// Compares each axis by itself with an absolute tolerance, whether the values are world units or
// pixels.
void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Makes a camera that Camera::Main can find by its tag. The tilt is in degrees about x, positive
// looking down, and size is half the visible height in world units.
Camera* MakeCamera(Vec3 position, float tiltX, float size = 5.f) {
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = Camera::kMainCameraTag;
    go->transform().localPosition = position;
    go->transform().SetLocalEulerAngles({tiltX, 0.f, 0.f});
    Camera* cam = go->AddComponent<Camera>();
    cam->orthographicSize = size;
    return cam;
}

class CameraTest : public HeadlessTest {};

TEST_F(CameraTest, ProjectsTheVisibleRectangleOntoTheScreenCorners) {
    Camera* cam = MakeCamera({1.f, 2.f, -10.f}, 0.f, 5.f);
    // 9:16: half the height is 5 units, half the width 5 * 0.5625.
    const float halfWidth = 5.f * 1080.f / 1920.f;
    // The screen z is the distance in front of the camera: 0 - (-10) = 10. A point straight ahead
    // lands on the middle pixel.
    ExpectNear(cam->WorldToScreenPoint({1.f, 2.f, 0.f}), {540.f, 960.f, 10.f});
    ExpectNear(cam->WorldToScreenPoint({1.f - halfWidth, 2.f - 5.f, 3.f}), {0.f, 0.f, 13.f});
    // Two units behind the camera: the depth turns negative, yet x and y still project to the
    // corner, since depth does not shift them in an orthographic view.
    ExpectNear(cam->WorldToScreenPoint({1.f + halfWidth, 2.f + 5.f, -12.f}), {1080.f, 1920.f, -2.f});
}

TEST_F(CameraTest, AspectFollowsTheScreenAndResizesAreAnnounced) {
    Camera* cam = MakeCamera({0.f, 0.f, -10.f}, 0.f);
    int calls = 0;
    int lastWidth = 0;
    Screen::AddResizeListener([&](int w, int) {
        ++calls;
        lastWidth = w;
    });
    // Differs from the fixture's 1920 in height alone, which is enough for one call.
    Screen::SetSize(1080, 2340);
    Screen::SetSize(1080, 2340);  // no change, no call
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lastWidth, 1080);
    EXPECT_FLOAT_EQ(cam->aspect(), 1080.f / 2340.f);
    // The visible width shrinks with the aspect: the right edge is nearer the centre.
    EXPECT_NEAR(cam->WorldToScreenPoint({5.f * 1080.f / 2340.f, 0.f, 0.f}).x, 1080.f, 1e-2f);
}

TEST_F(CameraTest, SafeAreaInsetsAreAnnouncedLikeAResizeAndNeverNegative) {
    EXPECT_EQ(Screen::SafeAreaInsets(), ScreenInsets{}) << "a desktop reports none";
    int calls = 0;
    Screen::AddResizeListener([&](int, int) { ++calls; });
    Screen::SetSafeAreaInsets({0.f, 0.f, 141.f, 102.f});
    Screen::SetSafeAreaInsets({0.f, 0.f, 141.f, 102.f});  // no change, no call
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Screen::SafeAreaInsets(), (ScreenInsets{0.f, 0.f, 141.f, 102.f}));
    // The -4 becomes 0 before the comparison with the stored insets, so nothing has changed and
    // the count stays at 1.
    Screen::SetSafeAreaInsets({-4.f, 0.f, 141.f, 102.f});
    EXPECT_EQ(Screen::SafeAreaInsets().left, 0.f);
    EXPECT_EQ(calls, 1) << "a negative inset is no inset";
    Screen::Reset();
    EXPECT_EQ(Screen::SafeAreaInsets(), ScreenInsets{});
}

TEST_F(CameraTest, MainIsTheActiveCameraTaggedMain) {
    EXPECT_EQ(Camera::Main(), nullptr);
    GameObject::Create("Untagged")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr);
    // With two tagged cameras the one made first wins. An inactive object and a disabled component
    // are both passed over, so the choice moves to the second camera and then to null.
    Camera* first = MakeCamera({0.f, 0.f, -10.f}, 0.f);
    Camera* second = MakeCamera({0.f, 0.f, -10.f}, 0.f);
    EXPECT_EQ(Camera::Main(), first);
    first->gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

// What the game does with a tap: a world point seen on the screen, a ray cast back through that
// pixel, and the box standing there is what it hits.
TEST_F(CameraTest, ARayThroughTheProjectionOfAPointHitsTheBoxThere) {
    const struct {
        float tilt;
        Vec3 cameraPosition;
        int width, height;
    } cameras[] = {
        {0.f, {0.f, 0.f, -10.f}, 1080, 1920},
        {32.f, {0.f, 5.3f, -8.5f}, 1080, 1920},  // the scene's tilt, looking at the table's centre
        {32.f, {0.5f, -6.f, -10.f}, 1080, 2340},
        {-20.f, {0.f, 4.f, -10.f}, 1536, 2048},
    };
    const Vec3 points[] = {{0.f, 0.f, 0.f}, {2.f, -3.f, -1.f}, {-1.5f, 4.f, 0.5f}, {1.2f, 2.5f, -2.f}};
    for (const auto& c : cameras) {
        // Each case needs its own screen size, so the world and the backend are set up again
        // before the camera is made.
        World::Reset();
        HeadlessBackend::Install(c.width, c.height);
        const Camera* cam = MakeCamera(c.cameraPosition, c.tilt, 6.f);
        for (const Vec3& p : points) {
            SCOPED_TRACE(::testing::Message() << "tilt " << c.tilt << " point " << p.x << "," << p.y << "," << p.z);
            GameObject* box = GameObject::Create("Box");
            box->transform().localPosition = p;
            box->AddComponent<BoxCollider>()->size = Vec3(0.4f);

            const Vec3 screen = cam->WorldToScreenPoint(p);
            // The way back needs the depth in screen.z as well as the pixel. The ray below gets x
            // and y only and has to find the depth by hitting the box.
            ExpectNear(cam->ScreenToWorldPoint(screen), p);
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(Vec2(screen.x, screen.y)), hit, 100.f));
            EXPECT_EQ(hit.gameObject, box);
            // The ray enters on the camera's side, a little before the point along the view.
            EXPECT_LT(glm::distance(hit.point, p), 0.4f);
            EXPECT_LT(glm::dot(hit.point - p, cam->transform().rotation() * Vec3(0.f, 0.f, 1.f)), 0.f);
            // Removed at once, or a later point's ray could hit this box first.
            DestroyImmediate(box);
        }
    }
}

TEST_F(CameraTest, TiltedCameraLooksDownItsForwardAxis) {
    Camera* cam = MakeCamera({0.f, 5.3f, -8.5f}, 32.f);
    const Vec3 forward = cam->transform().rotation() * Vec3(0.f, 0.f, 1.f);
    // Tilted +32 degrees about x, the view leans down the screen's y, still into the table.
    EXPECT_NEAR(forward.y, -std::sin(glm::radians(32.f)), 1e-5f);
    EXPECT_NEAR(forward.z, std::cos(glm::radians(32.f)), 1e-5f);
    // The middle pixel's ray runs along the camera's forward axis, so a point 7 units along that
    // axis projects back to the same pixel with depth 7.
    const Ray centre = cam->ScreenPointToRay(Vec2(540.f, 960.f));
    ExpectNear(centre.direction, forward);
    ExpectNear(cam->WorldToScreenPoint(cam->transform().position() + forward * 7.f), {540.f, 960.f, 7.f});
    // The view and projection matrices agree with WorldToScreenPoint.
    const Vec3 p{1.f, 2.f, 3.f};
    // An orthographic projection leaves w at 1, so no divide is needed. Clip x and y run from -1
    // to 1, and (clip + 1) / 2 times the screen size gives pixels, with y growing upwards.
    const Vec4 clip = cam->ProjectionMatrix() * cam->ViewMatrix() * Vec4(p, 1.f);
    const Vec3 s = cam->WorldToScreenPoint(p);
    EXPECT_NEAR((clip.x + 1.f) * 0.5f * 1080.f, s.x, 1e-2f);
    EXPECT_NEAR((clip.y + 1.f) * 0.5f * 1920.f, s.y, 1e-2f);
}

TEST_F(CameraTest, TargetFrameRateIsRememberedUntilReset) {
    // -1 is the value while no rate has been set, and resetting the backend must bring it back.
    EXPECT_EQ(Application::TargetFrameRate(), -1);
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    HeadlessBackend::Reset();
    EXPECT_EQ(Application::TargetFrameRate(), -1);
}
}  // namespace
