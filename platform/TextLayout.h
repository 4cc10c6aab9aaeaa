#pragma once
// TextLayout: fits a label's rich-text runs into its box. A label that fits is left as it is; one
// that does not shrinks, every run by the same factor, down to its smallest size; if that is not
// enough it wraps at spaces (markup, colours and sizes carried over the new lines), and if even the
// wrapped lines do not fit (a single long word, a box too low) it shrinks further, so that no text
// is ever cut by its box. The result is runs again, with the sizes chosen and a line break at
// every wrap, so each rasteriser draws exactly these lines. Pure: it reads the font's metrics
// through FontMeasure and needs no window.
#include <vector>

#include "platform/FontMeasure.h"
#include "platform/Math.h"
#include "platform/RichText.h"

struct TextBlock {
    std::vector<TextRun> runs;
    // The lines' extent: the widest line, and from the first line's top to the last line's bottom.
    Vec2 size{0.f};
    // The factor applied to every run's size (1 when the text fitted as it was).
    float scale = 1.f;
    int lines = 0;
};

struct TextFit {
    Vec2 box{0.f};
    // The label's own size: `minSize` is measured against it.
    int baseSize = 40;
    int minSize = 1;
    // Distance between baselines, in multiples of the line's largest size.
    float lineSpacing = 1.f;
};

TextBlock LayOutText(const std::vector<TextRun>& runs, const TextFit& fit, const FontMeasure& font);
// The same into `block`, whose lists (and their strings' room) are reused: laying a label out
// again needs no heap once its lists have been as long.
void LayOutTextInto(const std::vector<TextRun>& runs, const TextFit& fit, const FontMeasure& font, TextBlock& block);

// The extent of runs as they stand (line breaks only where the runs have them).
Vec2 MeasureRuns(const std::vector<TextRun>& runs, float lineSpacing, const FontMeasure& font);
