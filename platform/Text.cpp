#include "platform/Text.h"

#include <algorithm>
#include <cmath>

std::vector<TextRun> Text::Runs() const {
    if (richText) return ParseRichText(text, fontSize, color);
    std::vector<TextRun> runs;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty()) runs.push_back({line, fontSize, color, false});
        if (end == std::string::npos) break;
        runs.push_back({{}, fontSize, color, true});
        start = end + 1;
    }
    return runs;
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
    laidOutFor = {text, fontSize, minFontSize, color, richText, lineSpacing, box};
    laidOut = LayOutText(Runs(), {box, fontSize, MinFontSize(), lineSpacing}, FontMeasure::Default());
    hasLayout = true;
    return laidOut;
}
