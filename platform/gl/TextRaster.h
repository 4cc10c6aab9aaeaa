#pragma once
// TextRaster: turns a label's rich-text runs into a picture in the game's one font (a FontFace),
// and keeps the pictures it made, keyed by what they show (text, sizes, colours, alignment, line
// spacing, pixel scale), so a label that did not change is never rasterised again. A label fading
// in or out keeps its picture: run colours are stored relative to the label's own alpha, which the
// renderer applies when drawing. Pictures not asked for during `kKeepFrames` frames are dropped.
//
// A label whose text changes costs no heap once the game has shown as many pictures before: a new
// picture takes the room of one dropped earlier, or else of the picture least recently asked for
// that was not asked for in this frame (its pixels, its place in the cache and its key's string
// are written over), and is laid out in working lists kept from call to call. A picture handed out
// stays as it is until the end of the frame it was asked for in. TextRaster owns its face and
// pictures; it needs no GL.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/RichText.h"
#include "platform/gl/FontFace.h"
#include "platform/Text.h"

// A rasterised label: premultiplied RGBA8, rows from the top, `pixelsPerUnit` pixels per canvas
// unit. `id` changes whenever the pixels would.
struct LabelImage {
    std::uint64_t id = 0;
    int width = 0;
    int height = 0;
    float pixelsPerUnit = 1.f;
    std::vector<std::uint8_t> pixels;
    std::int64_t lastUsedFrame = 0;
};

class TextRaster {
public:
    static constexpr std::int64_t kKeepFrames = 300;
    // Dropped pictures kept for their room, at most.
    static constexpr std::size_t kSparePictures = 16;
    // Entries made with the rasteriser, for its first pictures.
    static constexpr std::size_t kPicturesAhead = kSparePictures / 2;
    // The room a new entry's key has.
    static constexpr std::size_t kKeyRoom = 160;
    // Pixel rooms waiting for a picture, at most; a picture keeps a room up to this many times
    // what it needs.
    static constexpr std::size_t kRooms = 32;
    static constexpr std::size_t kRoomSlack = 4;
    // A picture of this many bytes or more is a large one (a floating text's, a title's).
    static constexpr std::size_t kLargePicture = 64 * 1024;
    // The room of the glyph mask a run is rendered into, made with the rasteriser.
    static constexpr std::size_t kMaskRoom = 128 * 1024;

    TextRaster();
    ~TextRaster();
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;

    // Opens the font once to check it; false with `error` saying which file.
    bool Open(const std::string& fontPath, std::string& error);
    bool IsOpen() const { return opened; }

    // The picture of the runs, or nullptr for a label with nothing visible to draw. `labelAlpha`
    // is the label's own alpha, which the runs' alphas already include.
    const LabelImage* Get(const std::vector<TextRun>& runs, TextAlignment alignment, float lineSpacing,
                          float pixelsPerUnit, float labelAlpha);

    // Drops pictures unused for kKeepFrames; call once per drawn frame.
    void EndFrame();

    // How many pictures were made so far (tests use it to see the cache work).
    int Rasterisations() const { return rasterisations; }
    std::size_t CachedCount() const { return cache.size(); }

private:
    using Cache = std::unordered_map<std::string, std::unique_ptr<LabelImage>>;
    struct Line {
        std::vector<const TextRun*> runs;
        std::vector<int> widths;
        int width = 0;
        int ascent = 0;
        int descent = 0;
        int skip = 0;
    };

    // Lays the runs out in lines and gives the picture's size in pixels; false when there is
    // nothing to paint.
    bool Measure(const std::vector<TextRun>& runs, float lineSpacing, float pixelsPerUnit, int& width, int& height);
    // Paints the lines Measure laid out into `image` (its pixels' room reused).
    void Paint(TextAlignment alignment, float pixelsPerUnit, int width, int height, LabelImage& image);
    // A cache entry to hold a new picture: a spare one, the least recently used one not asked for
    // in this frame, or a new one.
    Cache::node_type TakeNode();
    // Pixel rooms live apart from the entries: a picture takes the smallest waiting room that
    // holds it (the room its entry had goes back to wait), so that a large label finds the room a
    // large one left, whichever entry it lands in. GiveRoom keeps `pixels`' room waiting.
    void TakeRoom(std::vector<std::uint8_t>& pixels, std::size_t bytes);
    void GiveRoom(std::vector<std::uint8_t>& pixels);
    // Keeps a dropped entry among the spares, or, when they are full, its pixels' room.
    void KeepSpare(Cache::node_type node);
    static Cache::node_type FreshNode();
    Line& NextLine();

    bool opened = false;
    std::unique_ptr<FontFace> face;
    Cache cache;
    std::vector<Cache::node_type> spares;
    std::vector<std::vector<std::uint8_t>> rooms;
    // Where each call writes its key; it keeps its capacity.
    std::string scratchKey;
    // The working lists of a rasterisation, kept with their room.
    std::vector<TextRun> relativeRuns;
    std::vector<Line> lines;
    std::size_t linesUsed = 0;
    std::vector<int> baselines;
    GlyphMask mask;
    std::int64_t frame = 0;
    std::uint64_t nextId = 1;
    int rasterisations = 0;
};
