/*
 * Checks how a pointer press finds its button and what can keep it from doing so. A press takes
 * one of two routes: it is injected through Input and handled by the next Frames call, or handed
 * straight to EventSystem::Press, which needs no frame and returns a button or null. The fixture
 * sets up one scaled canvas, and each button made by its helper appends its name to the shared
 * clicks list, so a test can read off which buttons were clicked and how often. A test that runs
 * several cases against that list has to clear it between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/EventSystem.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Screen.h"
#include "platform/Text.h"
#include "support/HeadlessFixture.h"

namespace {
// At 1080 x 1920 the canvas scale is 1: canvas (x, y) is screen (540 + x, 960 + y).
Vec2 OnScreen(Vec2 canvas) { return canvas + Vec2(540.f, 960.f); }

class EventSystemTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        canvas = MakeCanvas();
    }
    static GameObject* MakeCanvas() {
        GameObject* go = GameObject::CreateUI("Canvas");
        go->AddComponent<CanvasScaler>();
        go->AddComponent<Canvas>();
        return go;
    }
    // A null parent puts the button directly on the canvas. The listener copies the name, because
    // the parameter is gone by the time of a click, but reaches clicks through the fixture, which
    // must outlive the button.
    Button* MakeButton(const std::string& name, Vec2 at, Vec2 size = {200.f, 100.f}, Transform* parent = nullptr) {
        GameObject* go = GameObject::CreateUI(name, parent ? parent : &canvas->transform());
        go->rectTransform()->SetAnchoredPosition(at);
        go->rectTransform()->sizeDelta = size;
        go->AddComponent<Image>();
        Button* b = go->AddComponent<Button>();
        b->AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    GameObject* canvas = nullptr;
    std::vector<std::string> clicks;
};

// The game's pointer handling runs in Update and must see the press a button took.
struct PressWatcher : Behaviour {
    const std::vector<std::string>* clicks = nullptr;
    bool sawPress = false;
    // The size of clicks as Update finds it in the frame of the press: 1 if the click came before
    // Update, 0 if it came later in the frame.
    std::size_t clicksBeforeUpdate = 0;
    void Update() override {
        if (!Input::GetMouseButtonDown(0)) return;
        sawPress = true;
        clicksBeforeUpdate = clicks->size();
    }
};

TEST_F(EventSystemTest, APressClicksTheButtonAndStillReachesUpdate) {
    MakeButton("Draw", {100.f, 200.f});
    auto* watcher = GameObject::Create("Game")->AddComponent<PressWatcher>();
    // Must be set before the first frame with a press, since Update reads through this pointer
    // without a null check.
    watcher->clicks = &clicks;
    // The button is 200 by 100 around (100, 200), so it covers x 0 to 200 and y 150 to 250. (150,
    // 240) is inside by 10 units, and the later (210, 200) misses the right edge by 10.
    Input::InjectPointerDown(OnScreen({150.f, 240.f}));  // inside, near a corner
    Frames(1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Draw"}));
    EXPECT_TRUE(watcher->sawPress);
    EXPECT_EQ(watcher->clicksBeforeUpdate, 1u);  // clicked in the input phase, before Update

    Frames(1);  // the press is gone: no second click
    Input::InjectPointerDown(OnScreen({210.f, 200.f}));  // just outside
    Frames(1);
    EXPECT_EQ(clicks.size(), 1u);
}

// A press counts as taken when it lands on a button, even one that cannot be clicked: the button
// with interactable off still gives true. An image alone does not count. The four spots lie far
// enough apart that no target overlaps another.
TEST_F(EventSystemTest, TheFrameTellsWhetherAButtonTookItsPress) {
    MakeButton("Draw", {0.f, 0.f});
    MakeButton("Faded", {0.f, 400.f})->interactable = false;
    GameObject* panel = GameObject::CreateUI("Backing", &canvas->transform());
    panel->rectTransform()->SetAnchoredPosition({0.f, -400.f});
    panel->rectTransform()->sizeDelta = {200.f, 100.f};
    panel->AddComponent<Image>();
    const struct {
        const char* what;
        Vec2 at;
        bool taken;
    } cases[] = {
        {"a button", {0.f, 0.f}, true},
        {"a button that is not interactable", {0.f, 400.f}, true},
        {"an image without a button", {0.f, -400.f}, false},
        {"nothing", {400.f, 0.f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Input::InjectPointerDown(OnScreen(c.at));
        Frames(1);
        EXPECT_EQ(EventSystem::ButtonTookPressThisFrame(), c.taken);
        // Ends the press before the next case. The frame that follows carries only the release,
        // and the flag must already be false again there.
        Input::InjectPointerUp(OnScreen(c.at));
        Frames(1);
        EXPECT_FALSE(EventSystem::ButtonTookPressThisFrame()) << "a frame without a press";
    }
}

// Both buttons are 200 wide, so Lower covers x -100 to 100 and Upper -50 to 150. At -90 only Lower
// is hit, at 20 both are and the later sibling wins alone, at 140 only Upper is hit, and y 80 is
// above both, whose top edge is at 50.
TEST_F(EventSystemTest, OnlyTheTopmostTargetTakesThePress) {
    MakeButton("Lower", {0.f, 0.f});
    MakeButton("Upper", {50.f, 0.f});  // later sibling: drawn over the first
    const struct {
        Vec2 at;
        std::vector<std::string> expected;
    } cases[] = {
        {{-90.f, 0.f}, {"Lower"}},
        {{20.f, 0.f}, {"Upper"}},
        {{140.f, 0.f}, {"Upper"}},
        {{0.f, 80.f}, {}},
    };
    for (const auto& c : cases) {
        clicks.clear();
        EventSystem::Press(OnScreen(c.at));
        EXPECT_EQ(clicks, c.expected) << c.at.x << "," << c.at.y;
    }
}

// Each case changes one thing about a freshly built scene with a single button at the centre, then
// presses there. The lambdas capture button, go and canvas by reference, so they act on the
// objects of the current case and not on those that existed when the table was written.
TEST_F(EventSystemTest, WhatStopsAButtonFromBeingClicked) {
    Button* button = nullptr;
    GameObject* go = nullptr;
    const Vec2 at = OnScreen({0.f, 0.f});
    const struct {
        const char* what;
        std::function<void()> setUp;
        bool clicked;
    } cases[] = {
        {"nothing", [] {}, true},
        {"not interactable", [&] { button->interactable = false; }, false},
        {"button disabled", [&] { button->SetEnabled(false); }, false},
        {"object inactive", [&] { go->SetActive(false); }, false},
        {"group not interactable", [&] { go->AddComponent<CanvasGroup>()->interactable = false; }, false},
        {"disabled group", [&] {
             // A disabled group has no say: its interactable flag is off, yet the click goes
             // through.
             auto* g = go->AddComponent<CanvasGroup>();
             g->interactable = false;
             g->SetEnabled(false);
         }, true},
        {"panel drawn over it", [&] {
             GameObject* panel = GameObject::CreateUI("Panel", &canvas->transform());
             // The size of the whole canvas at scale 1, so the panel covers the button wherever it
             // stands. Being a later sibling, it is also drawn over it.
             panel->rectTransform()->sizeDelta = {1080.f, 1920.f};
             panel->AddComponent<Image>();
         }, false},
        {"panel that lets presses through", [&] {
             GameObject* panel = GameObject::CreateUI("Panel", &canvas->transform());
             panel->rectTransform()->sizeDelta = {1080.f, 1920.f};
             panel->AddComponent<Image>()->raycastTarget = false;
         }, true},
        {"panel under a group that does not block", [&] {
             GameObject* panel = GameObject::CreateUI("Panel", &canvas->transform());
             panel->rectTransform()->sizeDelta = {1080.f, 1920.f};
             panel->AddComponent<Image>();
             panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         }, true},
        {"caption drawn over it", [&] {
             GameObject* caption = GameObject::CreateUI("Caption", &canvas->transform());
             caption->AddComponent<Text>()->text = "GREAT";
         }, true},
        {"canvas of a lower order drawn over it", [&] {
             // Raises the button's canvas above the one made next, whose order is left at its
             // default. The full-size panel on that canvas is created later but must still lose,
             // so sorting order counts for more than creation order.
             canvas->GetComponent<Canvas>()->sortingOrder = 1;
             GameObject* back = GameObject::CreateUI("Back");
             back->AddComponent<Canvas>();
             GameObject* panel = GameObject::CreateUI("Panel", &back->transform());
             panel->rectTransform()->sizeDelta = {1080.f, 1920.f};
             panel->AddComponent<Image>();
         }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the objects of the previous case. The canvas, button and go pointers dangle from
        // here until they are assigned again, which has to happen before setUp uses them.
        World::Reset();
        canvas = MakeCanvas();
        button = MakeButton("Continue", {0.f, 0.f});
        go = &button->gameObject();
        clicks.clear();
        c.setUp();
        // Press gives null for a button that is hit but not clickable, unlike
        // ButtonTookPressThisFrame, which reports such a press as taken.
        EXPECT_EQ(EventSystem::Press(at) != nullptr, c.clicked);
        EXPECT_EQ(clicks.size(), c.clicked ? 1u : 0u);
    }
}

// The raycast and the press answer differently on purpose: RaycastCanvas names the object that was
// hit, the label, while Press goes on from there to the button on its parent.
TEST_F(EventSystemTest, APressOnALabelGoesToTheButtonUnderIt) {
    Button* button = MakeButton("Restart", {0.f, 0.f});
    GameObject* label = GameObject::CreateUI("Label", &button->transform());
    label->AddComponent<Text>()->raycastTarget = true;
    EXPECT_EQ(EventSystem::RaycastCanvas(OnScreen({0.f, 0.f})), label);
    EXPECT_EQ(EventSystem::Press(OnScreen({0.f, 0.f})), button);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Restart"}));
}

// Three listeners run in the order they were added: the one from MakeButton records the name, the
// second destroys the button, the third counts. Press returns null because the button no longer
// exists once they are done.
TEST_F(EventSystemTest, AListenerMayDestroyItsButton) {
    Button* button = MakeButton("Close", {0.f, 0.f});
    int after = 0;
    button->AddListener([button] { DestroyImmediate(&button->gameObject()); });
    button->AddListener([&after] { ++after; });  // runs: listeners are taken before the click
    EXPECT_EQ(EventSystem::Press(OnScreen({0.f, 0.f})), nullptr);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(EventSystemTest, ButtonsFollowTheCanvasScale) {
    Screen::SetSize(540, 960);  // scale 0.5: canvas (200, 0) is 100 pixels right of the centre
    MakeButton("Small", {200.f, 0.f}, {100.f, 100.f});
    // The button's centre is at pixel 370 and its half width of 50 units is 25 pixels. 20 pixels
    // from the centre is 40 units, so this press is inside.
    Input::InjectPointerDown({270.f + 100.f + 20.f, 480.f});
    Frames(1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Small"}));
    Input::InjectPointerDown({270.f + 100.f + 30.f, 480.f});  // 60 canvas units out: outside
    Frames(1);
    EXPECT_EQ(clicks.size(), 1u);
}
}  // namespace
