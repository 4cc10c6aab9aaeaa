#include "platform/FontMeasure.h"

#include <cstdint>
#include <mutex>

#include "platform/Files.h"
#include "platform/Log.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
// Kept to this file, so a backend that rasterises with stb_truetype can link its own copy.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace {

std::string& FontFile() {
    static std::string path = FontMeasure::kDefaultFontFile;
    return path;
}

// The next code point of `s` from `i`, which moves past it; a broken sequence reads as U+FFFD.
std::uint32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[k])); };
    const std::uint32_t b0 = byte(i++);
    if (b0 < 0x80) return b0;
    int extra = 0;
    std::uint32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

}  // namespace

struct FontMeasure::Font {
    stbtt_fontinfo info{};
    float unitsPerEm = 2048.f;
};

FontMeasure::FontMeasure() = default;
FontMeasure::~FontMeasure() = default;

const FontMeasure& FontMeasure::Default() {
    static FontMeasure measure;
    static std::once_flag opened;
    std::call_once(opened, [] {
        if (!measure.Open(FontFile()))
            Log::Warning("text: the font " + FontFile() +
                         " cannot be read; labels are laid out with even-width stand-in letters (install fonts-dejavu-core)");
    });
    return measure;
}

void FontMeasure::UseFontFile(std::string path) { FontFile() = std::move(path); }

const std::string& FontMeasure::DefaultFile() { return FontFile(); }

bool FontMeasure::Open(const std::string& path) {
    // One read of the whole file (a byte at a time through a stream iterator costs fifty times as
    // much, the better part of a frame).
    const FileText read = ReadRegularFile(path, std::size_t{1} << 30);
    if (!read.ok() || read.text.size() < 12) return false;
    std::vector<unsigned char> bytes(read.text.begin(), read.text.end());
    auto opened = std::make_unique<Font>();
    const int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
    if (offset < 0 || stbtt_InitFont(&opened->info, bytes.data(), offset) == 0) return false;
    int asc = 0;
    int desc = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&opened->info, &asc, &desc, &gap);
    // Scale for an em of one unit.
    const float perEm = stbtt_ScaleForMappingEmToPixels(&opened->info, 1.f);
    if (perEm <= 0.f) return false;
    data = std::move(bytes);
    // The font info points into the bytes, which now live in `data` (moving keeps the buffer).
    font = std::move(opened);
    ascent = static_cast<float>(asc) * perEm;
    descent = static_cast<float>(-desc) * perEm;
    lineSkip = static_cast<float>(asc - desc + gap) * perEm;
    font->unitsPerEm = 1.f / perEm;
    return true;
}

float FontMeasure::Width(std::string_view utf8, float size) const {
    if (size <= 0.f) return 0.f;
    float units = 0.f;
    int previous = 0;
    std::size_t i = 0;
    std::size_t count = 0;
    while (i < utf8.size()) {
        const std::uint32_t cp = NextCodePoint(utf8, i);
        ++count;
        if (!font) continue;
        const int glyph = stbtt_FindGlyphIndex(&font->info, static_cast<int>(cp));
        int advance = 0;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&font->info, glyph, &advance, &bearing);
        if (previous != 0) units += static_cast<float>(stbtt_GetGlyphKernAdvance(&font->info, previous, glyph));
        units += static_cast<float>(advance);
        previous = glyph;
    }
    if (!font) return 0.62f * size * static_cast<float>(count);
    return units / font->unitsPerEm * size;
}
