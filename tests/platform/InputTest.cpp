/*
 * Checks that injected input is handed to game code frame by frame: an event waits until the next
 * frame begins, and its down or up edge shows for that frame only. A watcher behaviour samples
 * Input in every Update, so a test injects, runs frames and compares whole histories.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "support/HeadlessFixture.h"

namespace {
// What game code sees in Update, frame by frame.
struct Watcher : Behaviour {
    // Each list gains one entry per Update, so index 0 is the first frame after SetUp.
    std::vector<bool> keyUps, keyHeld, presses, releases;
    std::vector<Vec2> positions;
    void Update() override {
        keyUps.push_back(Input::GetKeyUp(Key::R));
        keyHeld.push_back(Input::GetKey(Key::R));
        presses.push_back(Input::GetMouseButtonDown(0));
        releases.push_back(Input::GetMouseButtonUp(0));
        positions.push_back(Input::MousePosition());
    }
};

// Injects at a chosen frame, from inside Update, as --autoplay does.
struct Injector : Behaviour {
    int frame = 0;
    void Update() override {
        if (++frame == 2) Input::InjectKeyUp(Key::R);
    }
};

class InputTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        watcher = GameObject::Create("Watcher")->AddComponent<Watcher>();
    }
    Watcher* watcher = nullptr;
};

TEST_F(InputTest, AReleaseIsSeenInExactlyOneFrame) {
    Input::InjectKeyDown(Key::R);
    Frames(1);
    Input::InjectKeyUp(Key::R);
    Frames(2);
    // In the frame of the release the key already reads as not held, while GetKeyUp is true.
    EXPECT_EQ(watcher->keyHeld, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(watcher->keyUps, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(Input::GetKeyUp(Key::UpArrow));
}

TEST_F(InputTest, EventsInjectedDuringAFrameBelongToTheNext) {
    GameObject::Create("Injector")->AddComponent<Injector>();
    Frames(4);
    // The injector runs after the watcher in frame 2; the release shows in frame 3 only.
    EXPECT_EQ(watcher->keyUps, (std::vector<bool>{false, false, true, false}));
}

TEST_F(InputTest, APressMovesThePointerAndIsDownForOneFrame) {
    Input::InjectPointerMove({10.f, 20.f});
    Frames(1);
    Input::InjectPointerDown({300.f, 400.f});
    Frames(1);
    Input::InjectPointerUp({310.f, 405.f});
    Frames(2);
    EXPECT_EQ(watcher->presses, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(watcher->releases, (std::vector<bool>{false, false, true, false}));
    // Presses and releases carry their own position, so no separate move is needed. The last frame
    // has no event and keeps the previous position.
    EXPECT_EQ(watcher->positions, (std::vector<Vec2>{{10.f, 20.f}, {300.f, 400.f}, {310.f, 405.f}, {310.f, 405.f}}));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, ATapBetweenTwoFramesIsBothPressAndRelease) {
    Input::InjectTap({50.f, 60.f});
    Input::InjectPointerDown({70.f, 80.f}, 1);  // secondary presses are not primary presses
    Frames(1);
    EXPECT_TRUE(watcher->presses.back());
    EXPECT_TRUE(watcher->releases.back());
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::PrimaryPressesThisFrame(), (std::vector<Vec2>{{50.f, 60.f}}));
    // The pointer follows the latest event of either button, here the secondary press, while the
    // list of primary presses keeps only the tap.
    EXPECT_EQ(Input::MousePosition(), Vec2(70.f, 80.f));
}

TEST_F(InputTest, ResetForgetsHeldAndPendingInput) {
    Input::InjectKeyDown(Key::R);
    Frames(1);
    Input::InjectPointerDown({1.f, 1.f});
    // Comes while R is held and the press is still waiting for a frame; both must be gone, and the
    // pointer is back at zero.
    Input::Reset();
    Frames(1);
    EXPECT_FALSE(Input::GetKey(Key::R));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vec2(0.f));
}
}  // namespace
