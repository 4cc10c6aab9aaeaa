#pragma once
// FontFace: the one font file the labels are drawn in, at any pixel size: its line metrics, the
// width of a run of UTF-8 text, and the run's coverage as an 8-bit mask. TextRaster lays the lines
// out and colours the masks; each backend brings the rasteriser it has (SDL2_ttf for the window,
// stb_truetype for the web page) through MakeFontFace. A face needs no GL.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FontMetrics {
    int ascent = 0;    // pixels above the baseline
    int descent = 0;   // pixels below it (positive)
    int lineSkip = 0;  // from one baseline to the next
};

// Coverage of a run, rows from the top; row 0 is the line's top (the baseline is `ascent` below).
struct GlyphMask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

class FontFace {
public:
    virtual ~FontFace() = default;
    // Opens the file; false with `error` saying which file and what to install.
    virtual bool Open(const std::string& path, std::string& error) = 0;
    virtual bool Metrics(int pixelSize, FontMetrics& metrics) = 0;
    // The run's advance width in pixels; false when the face cannot measure it.
    virtual bool Measure(int pixelSize, const std::string& utf8, int& width) = 0;
    virtual bool Render(int pixelSize, const std::string& utf8, GlyphMask& mask) = 0;
};

// The backend's face (defined once in each backend).
std::unique_ptr<FontFace> MakeFontFace();
