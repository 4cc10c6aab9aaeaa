#pragma once
// Screen: the size of the drawable area in pixels (origin bottom left, y up). The backend owns the
// value: it calls SetSize at start-up and on every resize; game code only reads it. Listeners hear
// of every change of size (not of a SetSize that changes nothing), in the order they were added.
// Before any backend sets it the screen is the canvas's reference size, 1080 x 1920.
#include <functional>

class Screen {
public:
    Screen() = delete;

    static int Width();
    static int Height();
    // Width / height.
    static float Aspect();

    // Both sides must be at least one pixel.
    static void SetSize(int width, int height);

    using ResizeListener = std::function<void(int width, int height)>;
    // Returns a token for RemoveResizeListener.
    static int AddResizeListener(ResizeListener listener);
    static void RemoveResizeListener(int token);

    // Back to 1080 x 1920 with no listeners.
    static void Reset();

    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;
};
