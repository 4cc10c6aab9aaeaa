#pragma once
// The screens a player may hold, for layout tests: phones from 9:16 to 9:21 upright and on their
// side, with and without a notch, at their pixel ratios (and as the page draws them, at 2x); tablets
// both ways; desktop windows from the smallest the game opens to a wide one. And the rectangle
// checks those tests make on screen pixels.
#include <ostream>
#include <string>

#include "platform/Rect.h"
#include "platform/Screen.h"

namespace ScreenShapes {

struct Shape {
    const char* name;
    int width;
    int height;
    ScreenInsets insets;
    // Pixels per CSS pixel (dp).
    float pixelRatio = 1.f;
};

inline void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

inline const Shape kShapes[] = {
    {"w540x960", 540, 960, {}},
    {"w1080x1920", 1080, 1920, {}, 3.f},
    {"w390x844", 390, 844, {}},
    {"w1170x2532", 1170, 2532, {}, 3.f},
    // A notch over the top and the home indicator under the bottom.
    {"w1170x2532_notch", 1170, 2532, {0.f, 0.f, 141.f, 102.f}, 3.f},
    // The page draws a 390 x 844 phone at 2x.
    {"w780x1688", 780, 1688, {}, 2.f},
    {"w1080x2400", 1080, 2400, {}, 2.625f},
    {"w768x1024", 768, 1024, {}},
    {"w1280x720", 1280, 720, {}},
    // Phones on their side: the notch on the left, the home indicator under the bottom.
    {"w2532x1170", 2532, 1170, {}, 3.f},
    {"w2532x1170_notch", 2532, 1170, {141.f, 141.f, 0.f, 63.f}, 3.f},
    {"w1688x780", 1688, 780, {}, 2.f},
    {"w2400x1080", 2400, 1080, {}, 2.625f},
    {"w844x390", 844, 390, {}},
    {"w1024x768", 1024, 768, {}},
    // The smallest window the game lets a player make, and the smallest phone either way.
    {"w420x420", 420, 420, {}},
    {"w360x640", 360, 640, {}},
    {"w640x360", 640, 360, {}},
};

// Rounding of projected corners.
inline constexpr float kSlack = 0.5f;

inline bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x - kSlack && b.min.x < a.max.x - kSlack && a.min.y < b.max.y - kSlack &&
           b.min.y < a.max.y - kSlack;
}

inline bool Inside(const Rect& inner, const Rect& outer) {
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

inline std::string Show(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.min.x)) + ", " + std::to_string(static_cast<int>(r.min.y)) + ")-(" +
           std::to_string(static_cast<int>(r.max.x)) + ", " + std::to_string(static_cast<int>(r.max.y)) + ")";
}

// The screen less the platform's safe-area insets.
inline Rect SafeArea() {
    const ScreenInsets in = Screen::SafeAreaInsets();
    return {{in.left, in.bottom},
            {static_cast<float>(Screen::Width()) - in.right, static_cast<float>(Screen::Height()) - in.top}};
}

}  // namespace ScreenShapes
