/*
 * Feeds hand-built SDL events straight to SdlInput::Handle, with no window and no SDL start-up.
 * Presses and releases show in the static Input state after Input::BeginFrame, so those tests call
 * Handle, then BeginFrame, then check. Requests to quit, resize or show the window again come back
 * in Handle's Outcome, while background pauses reach Application during the call itself. Input and
 * Application are shared by the whole program, so the tests reset them to keep one case from
 * leaking into another.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/sdl/SdlInput.h"

namespace {

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        // A HiDPI window: 270 x 480 coordinates, 540 x 960 pixels.
        input.SetGeometry(270, 480, 540, 960);
    }
    void TearDown() override { Input::Reset(); }

    // A which of 0 stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks a press that SDL made
    // from a touch.
    static SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
        return e;
    }
    // Finger positions are fractions of the window from 0 to 1, with y from the top, unlike the
    // points of a mouse event.
    static SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.fingerId = id;
        return e;
    }
    // A repeat other than 0 marks a key-down sent because the key is being held.
    static SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        return e;
    }
    SdlInput input;
};

// Window coordinates run from the top left in points; the game's are pixels from the bottom left.
TEST_F(SdlInputTest, APressLandsInDrawablePixelsFromTheBottomLeft) {
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 100));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The drawable is twice the window size, so (10, 100) becomes (20, 200) from the top, and y is
    // then 960 - 200 = 760.
    EXPECT_EQ(Input::MousePosition(), Vec2(20.f, 960.f - 200.f));
    input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 10, 100));
    // Released and pressed within one frame: both buttons must be reported, with SDL's right
    // button as the game's button 1.
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
}

// SDL also turns each touch into a mouse press; counting both would tap twice.
TEST_F(SdlInputTest, ATouchIsOnePressOfThePrimaryPointer) {
    input.Handle(Finger(SDL_FINGERDOWN, 0.25f, 0.75f, 7));
    // The same spot in points: 0.25 * 270 is about 67 and 0.75 * 480 is 360. Only the touch id
    // tells it from a real click.
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 67, 360, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    // A second finger while the first is down does not press again.
    input.Handle(Finger(SDL_FINGERDOWN, 0.9f, 0.1f, 8));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    ASSERT_EQ(Input::PrimaryPressesThisFrame().size(), 1u);
    // x is 0.25 * 540 = 135; y is 960 - 0.75 * 960 = 240. The position is that of finger 7, not of
    // the later finger 8.
    EXPECT_EQ(Input::PrimaryPressesThisFrame()[0], Vec2(135.f, 240.f));

    // The pointer belongs to finger 7 from its press to its lift, so lifting finger 8 must leave
    // the button held.
    input.Handle(Finger(SDL_FINGERUP, 0.9f, 0.1f, 8));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButton(0)) << "the other finger's lift released the primary pointer";
    input.Handle(Finger(SDL_FINGERUP, 0.25f, 0.75f, 7));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(SdlInputTest, KeysTheGameReadsArePassedOnOncePerPress) {
    const struct {
        SDL_Keycode sdl;
        Key key;
    } keys[] = {{SDLK_r, Key::R},         {SDLK_UP, Key::UpArrow}, {SDLK_DOWN, Key::DownArrow}, {SDLK_g, Key::G},
                {SDLK_a, Key::A},         {SDLK_m, Key::M},        {SDLK_ESCAPE, Key::Escape},  {SDLK_RETURN, Key::Return},
                {SDLK_KP_ENTER, Key::Return}};
    for (const auto& k : keys) {
        // Forgets the previous key. It matters for the two Enter keys, which both map to
        // Key::Return and follow each other in the table.
        Input::Reset();
        input.Handle(KeyEvent(SDL_KEYDOWN, k.sdl));
        input.Handle(KeyEvent(SDL_KEYDOWN, k.sdl, 1));
        Input::BeginFrame();
        EXPECT_TRUE(Input::GetKeyDown(k.key)) << k.sdl;
        input.Handle(KeyEvent(SDL_KEYUP, k.sdl));
        // This frame holds only the release, so the press and its repeat must no longer show as
        // down.
        Input::BeginFrame();
        EXPECT_TRUE(Input::GetKeyUp(k.key)) << k.sdl;
        EXPECT_FALSE(Input::GetKeyDown(k.key)) << "a key repeat counted as a new press: " << k.sdl;
    }
    // A key the game does not use has no mapping and gives an empty optional.
    EXPECT_FALSE(SdlInput::KeyFor(SDLK_q).has_value());
}

TEST_F(SdlInputTest, ClosingTheWindowOrReleasingEscapeAsksToQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(input.Handle(quit).quit);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_TRUE(input.Handle(close).quit);
    // Escape asks to quit on its release, so the press alone must not.
    EXPECT_FALSE(input.Handle(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE)).quit);
    EXPECT_TRUE(input.Handle(KeyEvent(SDL_KEYUP, SDLK_ESCAPE)).quit);
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // A size change sets its own flag only; neither a quit nor a lost picture may be read from it.
    const SdlInput::Outcome outcome = input.Handle(resize);
    EXPECT_TRUE(outcome.resized);
    EXPECT_FALSE(outcome.quit);
    EXPECT_FALSE(outcome.exposed);
}

// A window whose pixels on screen were lost (uncovered, shown or restored) must be shown again
// whole, though nothing in the game changed; a move of the focus loses nothing.
TEST_F(SdlInputTest, AnUncoveredWindowAsksToBeShownAgain) {
    // Gaining focus ends a background pause in the test below, yet it must not ask for a redraw
    // here.
    const struct {
        Uint8 event;
        bool exposed;
    } cases[] = {
        {SDL_WINDOWEVENT_EXPOSED, true},
        {SDL_WINDOWEVENT_SHOWN, true},
        {SDL_WINDOWEVENT_RESTORED, true},
        {SDL_WINDOWEVENT_FOCUS_GAINED, false},
        {SDL_WINDOWEVENT_MOVED, false},
    };
    for (const auto& c : cases) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = c.event;
        EXPECT_EQ(input.Handle(e).exposed, c.exposed) << "window event " << static_cast<int>(c.event);
    }
}

TEST_F(SdlInputTest, AWindowInTheBackgroundPausesTheGameUntilItIsBack) {
    const auto window = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    const auto app = [](Uint32 what) {
        SDL_Event e{};
        e.type = what;
        return e;
    };
    const struct {
        SDL_Event away, back;
        const char* what;
    } cases[] = {
        {window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_FOCUS_GAINED), "focus"},
        {window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_RESTORED), "minimised"},
        {app(SDL_APP_WILLENTERBACKGROUND), app(SDL_APP_DIDENTERFOREGROUND), "a phone app in the background"},
    };
    for (const auto& c : cases) {
        // Clears only the Application side. The input object is kept across cases, so each back
        // event has to undo its away event completely or the next case would end paused.
        Application::Reset();
        input.Handle(c.away);
        EXPECT_TRUE(Application::IsPausedBy(PauseReason::Background)) << c.what;
        input.Handle(c.back);
        // Checks for a pause of any reason, not just Background, so nothing else may be left
        // behind.
        EXPECT_FALSE(Application::IsPaused()) << c.what;
    }
    // Minimised and without focus: only both back lift the pause.
    input.Handle(window(SDL_WINDOWEVENT_MINIMIZED));
    input.Handle(window(SDL_WINDOWEVENT_FOCUS_LOST));
    // The minimised state ends here but the focus is still lost, so the pause stays. A single
    // on/off flag would already have been cleared at this point.
    input.Handle(window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_TRUE(Application::IsPaused());
    input.Handle(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(Application::IsPaused());
    // TearDown resets Input only, so the pause state is cleared here.
    Application::Reset();
}

}  // namespace
