#include "platform/Text.h"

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
