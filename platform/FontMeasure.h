#pragma once
// FontMeasure: the widths and line heights of the game's one font (DejaVu Sans Bold), read from
// the font file itself with stb_truetype, so that labels are laid out the same in every backend:
// the window's and the web page's rasterisers draw the lines laid out here, and the headless
// backend (tests, CI) lays them out too, without any window. Sizes are em sizes in any unit (a
// label's canvas units, or pixels): every result is in that unit.
//
// `Default()` opens the file named by `UseFontFile` (the system's DejaVu Sans Bold unless a
// backend names another) on first use. A font that cannot be read is said once in a warning, and
// then an even-width stand-in keeps layouts going: labels still fit, only less snugly.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class FontMeasure {
public:
    static constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // The game's font, opened on first use.
    static const FontMeasure& Default();
    // Which file Default() opens; a backend calls it before the first label is laid out.
    static void UseFontFile(std::string path);
    static const std::string& DefaultFile();

    FontMeasure();
    ~FontMeasure();
    FontMeasure(const FontMeasure&) = delete;
    FontMeasure& operator=(const FontMeasure&) = delete;

    // False (keeping the stand-in) when the file cannot be read or is no TrueType font.
    bool Open(const std::string& path);
    bool IsOpen() const { return font != nullptr; }
    // The file's bytes as read (none for the stand-in): a rasteriser of the same file takes them
    // rather than reading the file again. They live as long as this measure.
    const std::vector<unsigned char>& Bytes() const { return data; }

    // The advance of a run of UTF-8 text (kerning included) at em size `size`.
    float Width(std::string_view utf8, float size) const;
    float Ascent(float size) const { return ascent * size; }
    float Descent(float size) const { return descent * size; }
    // From one baseline to the next.
    float LineSkip(float size) const { return lineSkip * size; }

private:
    struct Font;
    std::unique_ptr<Font> font;
    std::vector<unsigned char> data;
    // Per em.
    float ascent = 0.93f;
    float descent = 0.24f;
    float lineSkip = 1.17f;
};
