#pragma once
// WindowPresent: shows each drawn frame in the window. Where the window's GL copies a part of the
// back buffer to the screen and leaves the back buffer as it was (GLX_MESA_copy_sub_buffer, which
// Mesa's drivers have on X11), a frame shows only the rectangles that changed, and the back
// buffer keeps the whole picture, so the renderer draws the next frame over it only where
// something changed (Renderer::targetKeepsPicture); a frame in which nothing changed shows
// nothing and the screen keeps the last one. Elsewhere, and where the window waits for the
// display's refresh (a copy does not), the buffers are swapped and every frame is drawn whole.
//
// The SDL backend owns one for its window; every call needs the window's context current.
struct SDL_Window;
class DamageMask;

class WindowPresent {
public:
    // Looks at what the window's context can do. `vsync`: the window waits for the display.
    void Choose(SDL_Window* window, bool vsync);
    void Forget();
    // Whether the back buffer keeps its pixels from frame to frame.
    bool KeepsPicture() const { return copies; }
    // The window's pixels on screen were lost (the window was uncovered or shown again): the next
    // Show puts the whole picture on screen.
    void ScreenLost() { lost = true; }
    // Shows the frame just drawn: the pixels of `changed` (bottom left origin) of a
    // width x height back buffer that keeps its picture; else swaps the buffers.
    void Show(const DamageMask& changed, int width, int height);

private:
    SDL_Window* window = nullptr;
    void* display = nullptr;
    unsigned long drawable = 0;
    bool copies = false;
    bool lost = true;
};
