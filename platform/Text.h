#pragma once
// Text: a label on the canvas, drawn inside its RectTransform, centred by default, in the game's
// one font (DejaVu Sans Bold in the SDL backend). `fontSize` is in canvas units; `richText` lets
// the label read the markup of RichText.h. Labels take no presses unless `raycastTarget` is set, so
// captions and floating texts never swallow a tap meant for what lies under them. Its object owns it.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/RichText.h"

enum class TextAlignment { Left, Center, Right };

class Text : public Behaviour {
public:
    std::string text;
    int fontSize = 40;
    Color color{1.f};
    TextAlignment alignment = TextAlignment::Center;
    bool richText = true;
    // Distance between baselines, in multiples of the line's largest size.
    float lineSpacing = 1.f;
    bool raycastTarget = false;

    // What to draw: the parsed markup, or (without rich text) the plain lines in the label's style.
    std::vector<TextRun> Runs() const;
};
