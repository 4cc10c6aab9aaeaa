#pragma once
// SdlInput: turns SDL's window events into the platform's Input injections. Mouse positions come
// in window coordinates from the top left and touches as fractions of the window; both become
// drawable pixels from the bottom left (the Screen's space), so a HiDPI window with more pixels
// than coordinates still hits what is drawn under the pointer. A window that loses its focus or is
// minimised (a phone app sent to the background) pauses the game in the background
// (Application::SetPaused) until it is back. Touches drive the primary pointer
// (the first finger down), and the mouse events SDL makes up from touches are ignored so a tap is
// not counted twice. The backend owns it and tells it the window's geometry.
#include <optional>

#include "platform/Input.h"

union SDL_Event;

class SdlInput {
public:
    // What an event means for the backend besides input.
    struct Outcome {
        bool quit = false;
        bool resized = false;
        // The window's pixels on screen were lost and must be shown again.
        bool exposed = false;
        bool controllerAdded = false;
        bool controllerRemoved = false;
    };

    void SetGeometry(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    Outcome Handle(const SDL_Event& event);

    // The game's key for an SDL key code; nothing for keys the game does not read.
    static std::optional<Key> KeyFor(int sdlKeycode);

private:
    Vec2 FromWindow(float x, float y) const;
    Vec2 FromTouch(float x, float y) const;

    float windowW = 1.f;
    float windowH = 1.f;
    float drawableW = 1.f;
    float drawableH = 1.f;
    // Sends the window's state to Application's background pause.
    void UpdateBackground();

    bool focused = true;
    bool minimized = false;
    bool appInBackground = false;
    bool fingerDown = false;
    long long primaryFinger = 0;
};
