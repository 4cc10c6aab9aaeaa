/*
 * Translates one SDL event at a time: pointer and key events go into Input, focus and visibility
 * changes into the background pause, and whatever the caller must act on comes back as an Outcome.
 * SetGeometry has to run before pointer events and again after each resize, because both position
 * conversions use the sizes it stored. Window, app and finger state persists between calls to
 * Handle, so events must be passed in the order they arrive.
 */
#include "platform/sdl/SdlInput.h"

#include <algorithm>

#include "platform/Application.h"
#include "platform/sdl/SdlApi.h"

// Sizes below 1 are raised to 1, so the divisions in FromWindow never see a zero.
void SdlInput::SetGeometry(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    windowW = static_cast<float>(std::max(windowWidth, 1));
    windowH = static_cast<float>(std::max(windowHeight, 1));
    drawableW = static_cast<float>(std::max(drawableWidth, 1));
    drawableH = static_cast<float>(std::max(drawableHeight, 1));
}

// With a 540 x 960 window and a 1080 x 1920 drawable both scales are 2, so the point (100, 200)
// becomes (200, 1920 - 400) = (200, 1520).
Vec2 SdlInput::FromWindow(float x, float y) const {
    const float sx = drawableW / windowW;
    const float sy = drawableH / windowH;
    return {x * sx, drawableH - y * sy};
}

// Touches are already fractions, so the window size plays no part: (0.25, 0.25) on a 1080 x 1920
// drawable gives (270, 1440).
Vec2 SdlInput::FromTouch(float x, float y) const { return {x * drawableW, (1.f - y) * drawableH}; }

std::optional<Key> SdlInput::KeyFor(int sdlKeycode) {
    switch (sdlKeycode) {
        case SDLK_r: return Key::R;
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        case SDLK_g: return Key::G;
        case SDLK_a: return Key::A;
        case SDLK_m: return Key::M;
        case SDLK_f: return Key::F;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_AC_BACK: return Key::Escape;  // Android's back button
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Return;
        case SDLK_KP_ENTER: return Key::Return;
        default: return std::nullopt;
    }
}

namespace {
// SDL numbers the middle button 2 and the right one 3, the reverse of the order used here; extra
// buttons give nothing and Handle drops them.
std::optional<int> ButtonFor(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return std::nullopt;
    }
}
}  // namespace

void SdlInput::UpdateBackground() {
    // Any one of the three conditions keeps the pause on, so regaining focus while the app is
    // still in the background does not resume the game.
    Application::SetPaused(PauseReason::Background, !focused || minimized || appInBackground);
}

SdlInput::Outcome SdlInput::Handle(const SDL_Event& event) {
    Outcome outcome;
    switch (event.type) {
        case SDL_QUIT:
            outcome.quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) outcome.quit = true;
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
                event.window.event == SDL_WINDOWEVENT_RESTORED)
                outcome.exposed = true;
            // A move to a display of another pixel density changes the drawable, not the window.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED ||
                event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                outcome.resized = true;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: focused = false; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: focused = true; break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: minimized = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED: minimized = false; break;
                // Moves, resizes and other events that change neither flag skip the pause update,
                // but still return the quit, exposed or resized mark set above.
                default: return outcome;
            }
            UpdateBackground();
            break;
        // On phones the app goes behind a call or another app, and comes back.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            appInBackground = true;
            UpdateBackground();
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            appInBackground = false;
            UpdateBackground();
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat != 0) break;  // held keys repeat; the game wants one press
            if (auto key = KeyFor(event.key.keysym.sym)) Input::InjectKeyDown(*key);
            break;
        case SDL_KEYUP:
            if (auto key = KeyFor(event.key.keysym.sym)) {
                Input::InjectKeyUp(*key);
                // Quit is asked for on release, after Input has had both the press and the
                // release; Android's back button gets here too, since KeyFor maps it to Escape.
                if (*key == Key::Escape) outcome.quit = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            const auto button = ButtonFor(event.button.button);
            if (!button) break;
            const Vec2 p = FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            if (event.type == SDL_MOUSEBUTTONDOWN)
                Input::InjectPointerDown(p, *button);
            else
                Input::InjectPointerUp(p, *button);
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::InjectPointerMove(FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_FINGERDOWN:
            // While one finger is down, others are ignored, and the id checks below keep their
            // moves and lifts from disturbing the press. If the first finger lifts while a second
            // stays down, the second does not take over; the next finger to land does.
            if (fingerDown) break;
            fingerDown = true;
            primaryFinger = static_cast<long long>(event.tfinger.fingerId);
            Input::InjectPointerDown(FromTouch(event.tfinger.x, event.tfinger.y), 0);
            break;
        case SDL_FINGERMOTION:
            if (fingerDown && static_cast<long long>(event.tfinger.fingerId) == primaryFinger)
                Input::InjectPointerMove(FromTouch(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (fingerDown && static_cast<long long>(event.tfinger.fingerId) == primaryFinger) {
                fingerDown = false;
                Input::InjectPointerUp(FromTouch(event.tfinger.x, event.tfinger.y), 0);
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            outcome.controllerAdded = true;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            outcome.controllerRemoved = true;
            break;
        default:
            break;
    }
    return outcome;
}
