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

void ScaleRuns(const std::vector<TextRun>& runs, float scale, std::vector<TextRun>& out) {
    out = runs;  // element by element: the strings keep their room
    for (TextRun& r : out) r.size = Scaled(r.size, scale);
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

// `style` with `text`, written over `to` (whose string keeps its room).
void CopyStyle(const TextRun& style, std::string_view text, TextRun& to) {
    to.text.assign(text);
    to.size = style.size;
    to.color = style.color;
    to.lineBreak = style.lineBreak;
}

// The runs of one line, from pieces of the given runs, merged back where they share a run.
void EmitLine(const std::vector<TextRun>& runs, const std::vector<Piece>& pieces, std::size_t begin, std::size_t end,
              RunWriter& out) {
    // Spaces at the ends of a wrapped line take no room.
    while (begin < end && pieces[begin].space) ++begin;
    while (end > begin && pieces[end - 1].space) --end;
    std::size_t lastRun = static_cast<std::size_t>(-1);
    for (std::size_t i = begin; i < end; ++i) {
        const Piece& p = pieces[i];
        if (p.run == lastRun) {
            out.Back().text += p.text;
        } else {
            CopyStyle(runs[p.run], p.text, out.Next());
            lastRun = p.run;
        }
    }
}

// Breaks every line of `runs` wider than `maxWidth` at spaces. A word wider than the line keeps a
// line of its own.
void Wrap(const std::vector<TextRun>& runs, float maxWidth, const FontMeasure& font, std::vector<TextRun>& list) {
    RunWriter out(list);
    thread_local std::vector<Piece> pieces;
    std::size_t lineStart = 0;
    while (lineStart <= runs.size()) {
        std::size_t lineEnd = lineStart;
        while (lineEnd < runs.size() && !runs[lineEnd].lineBreak) ++lineEnd;

        pieces.clear();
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
                TextRun& brk = out.Next();
                CopyStyle(runs[pieces[i].run], {}, brk);
                brk.lineBreak = true;
                begin = i;
                width = word;
            } else {
                width += (lineHasWords ? gap : 0.f) + word;
            }
            i = wordEnd;
        }
        EmitLine(runs, pieces, begin, pieces.size(), out);

        if (lineEnd >= runs.size()) break;
        CopyStyle(runs[lineEnd], runs[lineEnd].text, out.Next());
        lineStart = lineEnd + 1;
    }
    out.Finish();
}

}  // namespace

Vec2 MeasureRuns(const std::vector<TextRun>& runs, float lineSpacing, const FontMeasure& font) {
    const bool anyText = std::any_of(runs.begin(), runs.end(), [](const TextRun& r) { return !r.text.empty(); });
    if (!anyText) return {0.f, 0.f};
    const float spacing = lineSpacing > 0.f ? lineSpacing : 1.f;
    // Line by line, each one's extent added in as it closes.
    float width = 0.f;
    float height = 0.f;
    float top = 0.f;
    LineExtent line;
    const auto close = [&](const LineExtent& l) {
        width = std::max(width, l.width);
        height = std::max(height, top + l.ascent + l.descent);
        top += l.skip * spacing;
    };
    int lastSize = runs.front().size;
    for (const TextRun& r : runs) {
        if (r.lineBreak) {
            if (line.empty) {
                // An empty line is as tall as the break's own size.
                const float size = static_cast<float>(r.size);
                line.ascent = font.Ascent(size);
                line.descent = font.Descent(size);
                line.skip = font.LineSkip(size);
            }
            close(line);
            line = LineExtent{};
            continue;
        }
        lastSize = r.size;
        if (!r.text.empty()) AddToLine(line, r, font);
    }
    if (line.empty && line.skip == 0.f && lastSize > 0) line.skip = font.LineSkip(static_cast<float>(lastSize));
    close(line);
    return {width, height};
}

TextBlock LayOutText(const std::vector<TextRun>& runs, const TextFit& fit, const FontMeasure& font) {
    TextBlock block;
    LayOutTextInto(runs, fit, font, block);
    return block;
}

void LayOutTextInto(const std::vector<TextRun>& runs, const TextFit& fit, const FontMeasure& font, TextBlock& block) {
    const auto lineCount = [](const std::vector<TextRun>& rs) {
        return 1 + static_cast<int>(std::count_if(rs.begin(), rs.end(), [](const TextRun& r) { return r.lineBreak; }));
    };
    block.runs = runs;  // element by element: the strings keep their room
    block.size = MeasureRuns(runs, fit.lineSpacing, font);
    block.scale = 1.f;
    block.lines = lineCount(runs);
    // A label without a box (or without text) is drawn as it is.
    if (fit.box.x <= 0.f || fit.box.y <= 0.f || block.size.x <= 0.f || Fits(block.size, fit.box)) return;

    const float minScale =
        std::clamp(static_cast<float>(std::max(fit.minSize, 1)) / static_cast<float>(std::max(fit.baseSize, 1)), 0.f, 1.f);
    float scale = std::min(fit.box.x / block.size.x, block.size.y > 0.f ? fit.box.y / block.size.y : 1.f);
    const bool wrap = scale < minScale;
    if (wrap) scale = minScale;
    // Sizes are whole numbers: step down until the rounded sizes fit. The scaled and wrapped lists
    // are kept from call to call (per thread), so that a fit allocates nothing once they have room.
    thread_local std::vector<TextRun> scaled;
    thread_local std::vector<TextRun> wrapped;
    for (; scale > kSmallestScale; scale *= 0.96f) {
        ScaleRuns(runs, scale, scaled);
        if (wrap) Wrap(scaled, fit.box.x, font, wrapped);
        const std::vector<TextRun>& fitted = wrap ? wrapped : scaled;
        const Vec2 size = MeasureRuns(fitted, fit.lineSpacing, font);
        block.runs = fitted;
        block.size = size;
        block.scale = scale;
        block.lines = lineCount(block.runs);
        if (Fits(size, fit.box)) break;
    }
}
