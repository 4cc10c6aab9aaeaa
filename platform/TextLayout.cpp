#include "platform/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

// Layouts within this of the box count as fitting: float sums must not wrap a text that fits.
constexpr float kSlack = 0.01f;
// Below this the text is too small to matter; the layout stops shrinking there.
constexpr float kSmallestScale = 0.02f;

bool Fits(Vec2 size, Vec2 box) { return size.x <= box.x + kSlack && size.y <= box.y + kSlack; }

int Scaled(int size, float scale) { return std::max(1, static_cast<int>(std::floor(static_cast<float>(size) * scale + 1e-4f))); }

std::vector<TextRun> ScaleRuns(const std::vector<TextRun>& runs, float scale) {
    std::vector<TextRun> out = runs;
    for (TextRun& r : out) r.size = Scaled(r.size, scale);
    return out;
}

struct LineExtent {
    float width = 0.f;
    float ascent = 0.f;
    float descent = 0.f;
    float skip = 0.f;
    bool empty = true;
};

void AddToLine(LineExtent& line, const TextRun& run, const FontMeasure& font) {
    const float size = static_cast<float>(run.size);
    line.width += font.Width(run.text, size);
    line.ascent = std::max(line.ascent, font.Ascent(size));
    line.descent = std::max(line.descent, font.Descent(size));
    line.skip = std::max(line.skip, font.LineSkip(size));
    line.empty = false;
}

// One piece of a line: a stretch of one run's text that is all spaces or has none.
struct Piece {
    std::size_t run = 0;
    std::string_view text;
    bool space = false;
    float width = 0.f;
};

// The runs of one line, from pieces of the given runs, merged back where they share a run.
void EmitLine(const std::vector<TextRun>& runs, const std::vector<Piece>& pieces, std::size_t begin, std::size_t end,
              std::vector<TextRun>& out) {
    // Spaces at the ends of a wrapped line take no room.
    while (begin < end && pieces[begin].space) ++begin;
    while (end > begin && pieces[end - 1].space) --end;
    std::size_t lastRun = static_cast<std::size_t>(-1);
    for (std::size_t i = begin; i < end; ++i) {
        const Piece& p = pieces[i];
        if (p.run == lastRun) {
            out.back().text += p.text;
        } else {
            TextRun r = runs[p.run];
            r.text = std::string(p.text);
            out.push_back(std::move(r));
            lastRun = p.run;
        }
    }
}

// Breaks every line of `runs` wider than `maxWidth` at spaces. A word wider than the line keeps a
// line of its own.
std::vector<TextRun> Wrap(const std::vector<TextRun>& runs, float maxWidth, const FontMeasure& font) {
    std::vector<TextRun> out;
    std::size_t lineStart = 0;
    while (lineStart <= runs.size()) {
        std::size_t lineEnd = lineStart;
        while (lineEnd < runs.size() && !runs[lineEnd].lineBreak) ++lineEnd;

        std::vector<Piece> pieces;
        for (std::size_t r = lineStart; r < lineEnd; ++r) {
            const std::string_view text = runs[r].text;
            std::size_t i = 0;
            while (i < text.size()) {
                const bool space = text[i] == ' ';
                std::size_t j = i;
                while (j < text.size() && (text[j] == ' ') == space) ++j;
                Piece p{r, text.substr(i, j - i), space, 0.f};
                p.width = font.Width(p.text, static_cast<float>(runs[r].size));
                pieces.push_back(p);
                i = j;
            }
        }

        // Greedy: a word (the pieces between two spaces, whatever their runs) goes on the line if
        // it fits with the spaces before it; otherwise the line breaks at those spaces.
        std::size_t begin = 0;
        float width = 0.f;
        std::size_t i = 0;
        while (i < pieces.size()) {
            std::size_t wordEnd = i;
            float gap = 0.f;
            while (wordEnd < pieces.size() && pieces[wordEnd].space) gap += pieces[wordEnd++].width;
            float word = 0.f;
            while (wordEnd < pieces.size() && !pieces[wordEnd].space) word += pieces[wordEnd++].width;
            const bool lineHasWords = width > 0.f;
            if (lineHasWords && width + gap + word > maxWidth + kSlack) {
                EmitLine(runs, pieces, begin, i, out);
                TextRun brk = runs[pieces[i].run];
                brk.text.clear();
                brk.lineBreak = true;
                out.push_back(std::move(brk));
                begin = i;
                width = word;
            } else {
                width += (lineHasWords ? gap : 0.f) + word;
            }
            i = wordEnd;
        }
        EmitLine(runs, pieces, begin, pieces.size(), out);

        if (lineEnd >= runs.size()) break;
        out.push_back(runs[lineEnd]);
        lineStart = lineEnd + 1;
    }
    return out;
}

}  // namespace

Vec2 MeasureRuns(const std::vector<TextRun>& runs, float lineSpacing, const FontMeasure& font) {
    const float spacing = lineSpacing > 0.f ? lineSpacing : 1.f;
    std::vector<LineExtent> lines(1);
    int lastSize = runs.empty() ? 0 : runs.front().size;
    for (const TextRun& r : runs) {
        if (r.lineBreak) {
            LineExtent& line = lines.back();
            if (line.empty) {
                // An empty line is as tall as the break's own size.
                const float size = static_cast<float>(r.size);
                line.ascent = font.Ascent(size);
                line.descent = font.Descent(size);
                line.skip = font.LineSkip(size);
            }
            lines.emplace_back();
            continue;
        }
        lastSize = r.size;
        if (!r.text.empty()) AddToLine(lines.back(), r, font);
    }
    if (lines.back().empty && lines.back().skip == 0.f && lastSize > 0)
        lines.back().skip = font.LineSkip(static_cast<float>(lastSize));
    float width = 0.f;
    float height = 0.f;
    float top = 0.f;
    for (const LineExtent& line : lines) {
        width = std::max(width, line.width);
        height = std::max(height, top + line.ascent + line.descent);
        top += line.skip * spacing;
    }
    const bool anyText = std::any_of(runs.begin(), runs.end(), [](const TextRun& r) { return !r.text.empty(); });
    if (!anyText) return {0.f, 0.f};
    return {width, height};
}

TextBlock LayOutText(const std::vector<TextRun>& runs, const TextFit& fit, const FontMeasure& font) {
    const auto lineCount = [](const std::vector<TextRun>& rs) {
        return 1 + static_cast<int>(std::count_if(rs.begin(), rs.end(), [](const TextRun& r) { return r.lineBreak; }));
    };
    TextBlock block;
    block.runs = runs;
    block.size = MeasureRuns(runs, fit.lineSpacing, font);
    block.lines = lineCount(runs);
    // A label without a box (or without text) is drawn as it is.
    if (fit.box.x <= 0.f || fit.box.y <= 0.f || block.size.x <= 0.f || Fits(block.size, fit.box)) return block;

    const float minScale =
        std::clamp(static_cast<float>(std::max(fit.minSize, 1)) / static_cast<float>(std::max(fit.baseSize, 1)), 0.f, 1.f);
    float scale = std::min(fit.box.x / block.size.x, block.size.y > 0.f ? fit.box.y / block.size.y : 1.f);
    const bool wrap = scale < minScale;
    if (wrap) scale = minScale;
    // Sizes are whole numbers: step down until the rounded sizes fit.
    for (; scale > kSmallestScale; scale *= 0.96f) {
        std::vector<TextRun> scaled = ScaleRuns(runs, scale);
        if (wrap) scaled = Wrap(scaled, fit.box.x, font);
        const Vec2 size = MeasureRuns(scaled, fit.lineSpacing, font);
        block.runs = std::move(scaled);
        block.size = size;
        block.scale = scale;
        block.lines = lineCount(block.runs);
        if (Fits(size, fit.box)) break;
    }
    return block;
}
