#pragma once
// Screen: the size of the drawable area in pixels (origin bottom left, y up). The backend owns the
// value: it calls SetSize at start-up and on every resize; game code only reads it. Listeners hear
// of every change of size (not of a SetSize that changes nothing), in the order they were added.
// Before any backend sets it the screen is the canvas's reference size, 1080 x 1920.
//
// The safe area: the insets, in pixels from each edge, that the platform keeps for itself (a
// phone's notch or camera cut-out, its home indicator, rounded corners). Nothing the player must
// see or press belongs there. Zero on desktops; a backend that learns of insets sets them, and
// listeners hear of a change as of a resize.
//
// The pixel ratio: how many pixels one CSS pixel (a density-independent point, a dp) spans, so
// that what a finger presses can be sized in the units a finger has. 1 on an ordinary desktop
// window; a phone's page reports its device pixel ratio (3 on many phones), a high-density window
// its drawable's pixels per window point. Listeners hear of a change as of a resize.
#include <functional>

struct ScreenInsets {
    float left = 0.f;
    float right = 0.f;
    float top = 0.f;
    float bottom = 0.f;
    bool operator==(const ScreenInsets&) const = default;
};

class Screen {
public:
    Screen() = delete;

    static int Width();
    static int Height();
    // Width / height.
    static float Aspect();

    // Both sides must be at least one pixel.
    static void SetSize(int width, int height);

    static ScreenInsets SafeAreaInsets();
    // Negative insets count as 0.
    static void SetSafeAreaInsets(ScreenInsets insets);

    static float PixelRatio();
    // At least 0.25; not a number counts as 1.
    static void SetPixelRatio(float ratio);

    using ResizeListener = std::function<void(int width, int height)>;
    // Returns a token for RemoveResizeListener.
    static int AddResizeListener(ResizeListener listener);
    static void RemoveResizeListener(int token);

    // Back to 1080 x 1920, no insets, a pixel ratio of 1 and no listeners.
    static void Reset();

    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;
};
