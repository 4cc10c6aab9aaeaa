// The web page's font face: stb_truetype over the same TrueType file the window uses, with the
// window's metrics (the em square is the pixel size; ascent and descent rounded up, line skip from
// the font's own line gap) and its kerning, so labels take the same room on both.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/Files.h"
#include "platform/FontMeasure.h"
#include "platform/gl/FontFace.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace {

// The code points of a UTF-8 text; a broken sequence reads as U+FFFD.
std::vector<int> CodePoints(const std::string& text) {
    std::vector<int> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        int cp = length == 1 ? lead : lead & (0x7F >> length);
        bool ok = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? static_cast<std::size_t>(length) : 1u;
    }
    return out;
}

// No font file comes near this; a larger one is not read.
constexpr std::size_t kMaxFontBytes = std::size_t{1} << 30;

class StbFontFace final : public FontFace {
public:
    bool Open(const std::string& path, std::string& error) override {
        // The labels' layout reads the same file (FontMeasure): its bytes are taken as they are.
        // Another file is read whole, at once (a byte at a time through a stream costs the page's
        // start-up milliseconds).
        const FontMeasure* measure = path == FontMeasure::DefaultFile() ? &FontMeasure::Default() : nullptr;
        if (measure != nullptr && measure->IsOpen()) {
            data = &measure->Bytes();
        } else {
            const FileText read = ReadRegularFile(path, kMaxFontBytes);
            own.assign(read.text.begin(), read.text.end());
            data = &own;
        }
        const int offset = data->empty() ? -1 : stbtt_GetFontOffsetForIndex(data->data(), 0);
        if (offset < 0 || stbtt_InitFont(&font, data->data(), offset) == 0) {
            error = "the font " + path + " cannot be opened (not a TrueType file, or missing from the page)";
            own.clear();
            data = &own;
            return false;
        }
        stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
        return true;
    }

    bool Metrics(int pixelSize, FontMetrics& metrics) override {
        if (data->empty()) return false;
        const float scale = Scale(pixelSize);
        metrics.ascent = static_cast<int>(std::ceil(static_cast<float>(ascent) * scale));
        metrics.descent = static_cast<int>(std::ceil(static_cast<float>(-descent) * scale));
        metrics.lineSkip = static_cast<int>(std::ceil(static_cast<float>(ascent - descent + lineGap) * scale));
        return true;
    }

    bool Measure(int pixelSize, const std::string& utf8, int& width) override {
        if (data->empty()) return false;
        width = static_cast<int>(std::ceil(Advance(pixelSize, CodePoints(utf8), nullptr)));
        return true;
    }

    bool Render(int pixelSize, const std::string& utf8, GlyphMask& mask) override {
        FontMetrics metrics;
        if (!Metrics(pixelSize, metrics)) return false;
        const std::vector<int> text = CodePoints(utf8);
        std::vector<float> pens;
        mask.width = std::max(1, static_cast<int>(std::ceil(Advance(pixelSize, text, &pens))));
        mask.height = std::max(1, metrics.ascent + metrics.descent);
        mask.coverage.assign(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height), 0);
        const float scale = Scale(pixelSize);
        std::vector<unsigned char> glyph;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const float pen = pens[i];
            const float shift = pen - std::floor(pen);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetCodepointBitmapBoxSubpixel(&font, text[i], scale, scale, shift, 0.f, &x0, &y0, &x1, &y1);
            const int w = x1 - x0;
            const int h = y1 - y0;
            if (w <= 0 || h <= 0) continue;
            glyph.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
            stbtt_MakeCodepointBitmapSubpixel(&font, glyph.data(), w, h, w, scale, scale, shift, 0.f, text[i]);
            const int left = static_cast<int>(std::floor(pen)) + x0;
            const int top = metrics.ascent + y0;
            for (int y = 0; y < h; ++y) {
                const int dy = top + y;
                if (dy < 0 || dy >= mask.height) continue;
                for (int x = 0; x < w; ++x) {
                    const int dx = left + x;
                    if (dx < 0 || dx >= mask.width) continue;
                    std::uint8_t& out = mask.coverage[static_cast<std::size_t>(dy) * static_cast<std::size_t>(mask.width) +
                                                      static_cast<std::size_t>(dx)];
                    // Neighbouring glyphs may overlap by a pixel: the stronger coverage wins.
                    out = std::max(out, glyph[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]);
                }
            }
        }
        return true;
    }

private:
    float Scale(int pixelSize) const {
        return stbtt_ScaleForMappingEmToPixels(&font, static_cast<float>(std::max(pixelSize, 1)));
    }

    // The run's advance in pixels; `pens` gets each glyph's pen position.
    float Advance(int pixelSize, const std::vector<int>& text, std::vector<float>* pens) const {
        const float scale = Scale(pixelSize);
        float pen = 0.f;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (pens != nullptr) pens->push_back(pen);
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&font, text[i], &advance, &bearing);
            pen += static_cast<float>(advance) * scale;
            if (i + 1 < text.size()) pen += static_cast<float>(stbtt_GetCodepointKernAdvance(&font, text[i], text[i + 1])) * scale;
        }
        return pen;
    }

    // The font's bytes: FontMeasure's, or `own`.
    std::vector<unsigned char> own;
    const std::vector<unsigned char>* data = &own;
    stbtt_fontinfo font{};
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
};

}  // namespace

std::unique_ptr<FontFace> MakeFontFace() { return std::make_unique<StbFontFace>(); }
