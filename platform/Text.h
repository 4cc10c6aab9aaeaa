#pragma once
// Text: a label on the canvas, drawn inside its RectTransform, centred by default, in the game's
// one font (DejaVu Sans Bold). `fontSize` is in canvas units; `richText` lets the label read the
// markup of RichText.h. A label that does not fit its box shrinks, down to `minFontSize`, then
// wraps at spaces (TextLayout.h); it is never cut. Labels take no presses unless `raycastTarget`
// is set, so captions and floating texts never swallow a tap meant for what lies under them. Its
// object owns it.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/RichText.h"
#include "platform/TextLayout.h"

enum class TextAlignment { Left, Center, Right };

class Text final : public Behaviour {
public:
    // A label shrinks to this share of its size before it wraps, unless minFontSize says otherwise.
    static constexpr float kDefaultMinShare = 0.7f;

    std::string text;
    int fontSize = 40;
    // 0: kDefaultMinShare of fontSize.
    int minFontSize = 0;
    Color color{1.f};
    TextAlignment alignment = TextAlignment::Center;
    bool richText = true;
    // Distance between baselines, in multiples of the line's largest size.
    float lineSpacing = 1.f;
    bool raycastTarget = false;

    // What the label says: the parsed markup, or (without rich text) the plain lines in its style.
    std::vector<TextRun> Runs() const;
    // The same into `out`, reusing its runs and their strings' room.
    void RunsInto(std::vector<TextRun>& out) const;
    // The runs fitted into `box` (the label's rectangle), laid out with the game's font. Laid out
    // again only when the text, its style or the box change, so asking every frame costs nothing.
    const TextBlock& LaidOut(Vec2 box) const;
    int MinFontSize() const;

    Text() = default;
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    // Its run lists, with their room, go to the next labels' first layouts.
    ~Text() override;
    // Makes the run lists of `labels` labels' first layouts ready, a few runs each (the scene asks,
    // for the floating texts of play).
    static void PrepareLayouts(std::size_t labels);

private:
    struct LayoutKey {
        std::string text;
        int fontSize = 0;
        int minFontSize = 0;
        Color color{0.f};
        bool richText = false;
        float lineSpacing = 0.f;
        Vec2 box{-1.f};
        bool operator==(const LayoutKey&) const = default;
    };
    mutable LayoutKey laidOutFor;
    mutable std::vector<TextRun> parsed;
    mutable TextBlock laidOut;
    mutable bool hasLayout = false;
};
