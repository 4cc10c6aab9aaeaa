#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/SpareLists.h"

// The run lists of labels that have gone (with their runs' strings' room) serve the first layouts
// of new ones: the floating texts that every play makes and unmakes lay out without the heap.
using SpareRuns = SpareLists<TextRun>;

void Text::PrepareLayouts(std::size_t labels) {
    // Two lists a label (its parsed runs and its laid-out ones), each with room for a caption's
    // few runs.
    constexpr std::size_t kRuns = 4;
    SpareRuns::Prepare(2 * labels, kRuns);
}

Text::~Text() {
    SpareRuns::GiveBack(parsed);
    SpareRuns::GiveBack(laidOut.runs);
}

std::vector<TextRun> Text::Runs() const {
    std::vector<TextRun> runs;
    RunsInto(runs);
    return runs;
}

void Text::RunsInto(std::vector<TextRun>& out) const {
    if (richText) return ParseRichTextInto(text, fontSize, color, out);
    RunWriter runs(out);
    const std::string_view all = text;
    std::size_t start = 0;
    while (start <= all.size()) {
        const std::size_t end = all.find('\n', start);
        const std::string_view line = all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty()) {
            TextRun& r = runs.Next();
            r.text.assign(line);
            r.size = fontSize;
            r.color = color;
            r.lineBreak = false;
        }
        if (end == std::string_view::npos) break;
        TextRun& r = runs.Next();
        r.text.clear();
        r.size = fontSize;
        r.color = color;
        r.lineBreak = true;
        start = end + 1;
    }
    runs.Finish();
}

int Text::MinFontSize() const {
    if (minFontSize > 0) return std::min(minFontSize, fontSize);
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * kDefaultMinShare)));
}

const TextBlock& Text::LaidOut(Vec2 box) const {
    const bool same = hasLayout && laidOutFor.text == text && laidOutFor.fontSize == fontSize &&
                      laidOutFor.minFontSize == minFontSize && laidOutFor.color == color &&
                      laidOutFor.richText == richText && laidOutFor.lineSpacing == lineSpacing && laidOutFor.box == box;
    if (same) return laidOut;
    // Field by field, and into the lists kept from the last layout, so that a label whose text
    // changes is laid out again without the heap once its lists have had the room.
    laidOutFor.text.assign(text);
    laidOutFor.fontSize = fontSize;
    laidOutFor.minFontSize = minFontSize;
    laidOutFor.color = color;
    laidOutFor.richText = richText;
    laidOutFor.lineSpacing = lineSpacing;
    laidOutFor.box = box;
    if (!hasLayout) {
        SpareRuns::Take(parsed);
        SpareRuns::Take(laidOut.runs);
    }
    RunsInto(parsed);
    LayOutTextInto(parsed, {box, fontSize, MinFontSize(), lineSpacing}, FontMeasure::Default(), laidOut);
    hasLayout = true;
    return laidOut;
}
