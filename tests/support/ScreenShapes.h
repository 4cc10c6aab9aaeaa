#pragma once
// The screens a player may hold, for layout tests (phones from 9:16 to 9:20, one with a notch, a
// tablet, a landscape desktop), and the rectangle checks those tests make on screen pixels.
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
};

inline void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

inline const Shape kShapes[] = {
    {"w540x960", 540, 960, {}},
    {"w1080x1920", 1080, 1920, {}},
    {"w390x844", 390, 844, {}},
    {"w1170x2532", 1170, 2532, {}},
    // A notch over the top and the home indicator under the bottom.
    {"w1170x2532_notch", 1170, 2532, {0.f, 0.f, 141.f, 102.f}},
    {"w1080x2400", 1080, 2400, {}},
    {"w768x1024", 768, 1024, {}},
    {"w1280x720", 1280, 720, {}},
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
