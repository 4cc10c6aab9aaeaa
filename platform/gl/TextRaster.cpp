#include "platform/gl/TextRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Sizes beyond this are clamped: a runaway size tag must not ask for a picture of gigabytes.
constexpr int kMaxPixelSize = 1024;
constexpr int kMaxLabelSide = 8192;

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

}  // namespace

TextRaster::TextRaster() {
    // Room for the labels of a busy screen, so the cache's table never grows in a frame, and a few
    // entries made ahead, so the first labels the game shows take no new ones.
    cache.reserve(256);
    spares.reserve(kSparePictures);
    for (std::size_t i = 0; i < kPicturesAhead; ++i) spares.push_back(FreshNode());
    rooms.reserve(kRooms);
    // And room for the glyphs of a large floating text's run.
    mask.coverage.reserve(kMaskRoom);
}

TextRaster::~TextRaster() = default;

bool TextRaster::Open(const std::string& fontPath, std::string& error) {
    face = MakeFontFace();
    if (!face || !face->Open(fontPath, error)) {
        face.reset();
        return false;
    }
    opened = true;
    return true;
}

const LabelImage* TextRaster::Get(const std::vector<TextRun>& runs, TextAlignment alignment, float lineSpacing,
                                  float pixelsPerUnit, float labelAlpha) {
    if (!opened || labelAlpha <= 0.f || pixelsPerUnit <= 0.f) return nullptr;
    const bool anyText = std::any_of(runs.begin(), runs.end(), [](const TextRun& r) { return !r.lineBreak && !r.text.empty(); });
    if (!anyText) return nullptr;

    // The runs' alphas are taken relative to the label's, so a fade reuses the picture. The key
    // is written into a string kept from call to call, so a label already drawn allocates nothing.
    auto relativeAlpha = [labelAlpha](const TextRun& r) { return std::clamp(r.color.a / labelAlpha, 0.f, 1.f); };
    std::string& key = scratchKey;
    key.clear();
    char scratch[96];
    std::snprintf(scratch, sizeof scratch, "%d|%.3f|%.3f|", static_cast<int>(alignment),
                  static_cast<double>(lineSpacing), static_cast<double>(pixelsPerUnit));
    key += scratch;
    for (const TextRun& r : runs) {
        std::snprintf(scratch, sizeof scratch, "%d:%d:%02x%02x%02x%02x:", r.lineBreak ? 1 : 0, r.size,
                      ToByte(r.color.r), ToByte(r.color.g), ToByte(r.color.b), ToByte(relativeAlpha(r)));
        key += scratch;
        key += r.text;
        key += '\x1f';
    }

    auto found = cache.find(key);
    if (found == cache.end()) {
        relativeRuns = runs;  // element by element: the strings keep their room
        for (TextRun& r : relativeRuns) r.color.a = relativeAlpha(r);
        int width = 0;
        int height = 0;
        if (!Measure(relativeRuns, lineSpacing, pixelsPerUnit, width, height)) return nullptr;
        // Measured first: a label with nothing to paint takes no entry.
        Cache::node_type node = TakeNode();
        Paint(alignment, pixelsPerUnit, width, height, *node.mapped());
        node.mapped()->id = nextId++;
        node.key() = key;  // an assignment: a reused key keeps its room
        found = cache.insert(std::move(node)).position;
    }
    found->second->lastUsedFrame = frame;
    return found->second.get();
}

TextRaster::Cache::node_type TextRaster::TakeNode() {
    if (!spares.empty()) {
        Cache::node_type node = std::move(spares.back());
        spares.pop_back();
        return node;
    }
    auto oldest = cache.end();
    for (auto it = cache.begin(); it != cache.end(); ++it)
        if (it->second->lastUsedFrame < frame && (oldest == cache.end() || it->second->lastUsedFrame < oldest->second->lastUsedFrame))
            oldest = it;
    if (oldest != cache.end()) return cache.extract(oldest);
    return FreshNode();
}

void TextRaster::KeepSpare(Cache::node_type node) {
    if (spares.size() < kSparePictures) {
        spares.push_back(std::move(node));
        return;
    }
    // The entry goes, its pixels' room stays.
    GiveRoom(node.mapped()->pixels);
}

void TextRaster::GiveRoom(std::vector<std::uint8_t>& pixels) {
    if (pixels.capacity() == 0) return;
    if (rooms.size() < kRooms) {
        rooms.push_back(std::move(pixels));
    } else {
        // Full: the smallest room goes, if this one is larger.
        auto smallest = std::min_element(rooms.begin(), rooms.end(),
                                         [](const auto& a, const auto& b) { return a.capacity() < b.capacity(); });
        if (smallest->capacity() < pixels.capacity()) *smallest = std::move(pixels);
    }
    pixels = std::vector<std::uint8_t>();
}

void TextRaster::TakeRoom(std::vector<std::uint8_t>& pixels, std::size_t bytes) {
    // A room that holds the picture, and not many times over, is kept.
    if (pixels.capacity() >= bytes && pixels.capacity() <= kRoomSlack * bytes) return;
    // Else the smallest waiting room that holds it, and the room the entry had waits instead.
    auto best = rooms.end();
    for (auto it = rooms.begin(); it != rooms.end(); ++it)
        if (it->capacity() >= bytes && (best == rooms.end() || it->capacity() < best->capacity())) best = it;
    if (best == rooms.end() && pixels.capacity() >= bytes) return;
    if (best != rooms.end()) {
        std::vector<std::uint8_t> taken = std::move(*best);
        rooms.erase(best);
        GiveRoom(pixels);
        pixels = std::move(taken);
        return;
    }
    // A new room, twice what the picture needs and four times for a large one: the next steps of
    // a label that grows on the screen (a floating text's rise) and the larger texts after it fit
    // in it too. Room never written is only address space.
    GiveRoom(pixels);
    pixels.reserve((bytes >= kLargePicture ? 4 : 2) * bytes);
}

TextRaster::Cache::node_type TextRaster::FreshNode() {
    // A map of one, whose node is taken out of it; its key has room for a label's usual key, so
    // that the keys written over it later rarely need more.
    Cache fresh;
    std::string key;
    key.reserve(kKeyRoom);
    fresh.emplace(std::move(key), std::make_unique<LabelImage>());
    return fresh.extract(fresh.begin());
}

void TextRaster::EndFrame() {
    ++frame;
    for (auto it = cache.begin(); it != cache.end();) {
        if (frame - it->second->lastUsedFrame > kKeepFrames) {
            auto dropped = it++;
            KeepSpare(cache.extract(dropped));
        } else {
            ++it;
        }
    }
}

TextRaster::Line& TextRaster::NextLine() {
    if (linesUsed == lines.size()) lines.emplace_back();
    Line& line = lines[linesUsed++];
    line.runs.clear();
    line.widths.clear();
    line.width = line.ascent = line.descent = line.skip = 0;
    return line;
}

bool TextRaster::Measure(const std::vector<TextRun>& runs, float lineSpacing, float pixelsPerUnit, int& width,
                         int& height) {
    auto pixelSize = [&](int size) {
        return std::clamp(static_cast<int>(std::lround(static_cast<float>(size) * pixelsPerUnit)), 1, kMaxPixelSize);
    };

    // Lines first: each knows its runs, width and the tallest font in it.
    linesUsed = 0;
    Line* current = &NextLine();
    int lastSize = runs.empty() ? 10 : runs.front().size;
    FontMetrics metrics;
    for (const TextRun& r : runs) {
        if (r.lineBreak) {
            if (current->runs.empty() && face->Metrics(pixelSize(r.size), metrics)) {
                current->ascent = metrics.ascent;
                current->descent = metrics.descent;
                current->skip = metrics.lineSkip;
            }
            current = &NextLine();
            continue;
        }
        lastSize = r.size;
        int w = 0;
        if (r.text.empty() || !face->Metrics(pixelSize(r.size), metrics) || !face->Measure(pixelSize(r.size), r.text, w))
            continue;
        Line& line = *current;
        line.runs.push_back(&r);
        line.widths.push_back(w);
        line.width += w;
        line.ascent = std::max(line.ascent, metrics.ascent);
        line.descent = std::max(line.descent, metrics.descent);
        line.skip = std::max(line.skip, metrics.lineSkip);
    }
    if (current->runs.empty() && current->skip == 0) {
        // A trailing break still makes an empty line, as tall as the last text.
        if (face->Metrics(pixelSize(lastSize), metrics)) current->skip = metrics.lineSkip;
    }

    width = 0;
    height = 0;
    int top = 0;
    baselines.clear();
    const float spacing = lineSpacing > 0.f ? lineSpacing : 1.f;
    for (std::size_t li = 0; li < linesUsed; ++li) {
        const Line& line = lines[li];
        width = std::max(width, line.width);
        baselines.push_back(top + line.ascent);
        height = std::max(height, top + line.ascent + line.descent);
        top += static_cast<int>(std::lround(static_cast<float>(line.skip) * spacing));
    }
    if (width <= 0 || height <= 0) return false;
    width = std::min(width, kMaxLabelSide);
    height = std::min(height, kMaxLabelSide);
    return true;
}

void TextRaster::Paint(TextAlignment alignment, float pixelsPerUnit, int width, int height, LabelImage& image) {
    auto pixelSize = [&](int size) {
        return std::clamp(static_cast<int>(std::lround(static_cast<float>(size) * pixelsPerUnit)), 1, kMaxPixelSize);
    };
    FontMetrics metrics;
    image.width = width;
    image.height = height;
    image.pixelsPerUnit = pixelsPerUnit;
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    TakeRoom(image.pixels, bytes);
    image.pixels.assign(bytes, 0);

    for (std::size_t li = 0; li < linesUsed; ++li) {
        const Line& line = lines[li];
        int x = 0;
        if (alignment == TextAlignment::Center) x = (width - line.width) / 2;
        if (alignment == TextAlignment::Right) x = width - line.width;
        for (std::size_t ri = 0; ri < line.runs.size(); ++ri) {
            const TextRun& run = *line.runs[ri];
            const int size = pixelSize(run.size);
            if (face->Metrics(size, metrics) && face->Render(size, run.text, mask)) {
                const int originY = baselines[li] - metrics.ascent;
                const Color c = run.color;
                for (int sy = 0; sy < mask.height; ++sy) {
                    const int dy = originY + sy;
                    if (dy < 0 || dy >= height) continue;
                    for (int sx = 0; sx < mask.width; ++sx) {
                        const int dx = x + sx;
                        if (dx < 0 || dx >= width) continue;
                        const std::size_t s = static_cast<std::size_t>(sy) * static_cast<std::size_t>(mask.width) +
                                              static_cast<std::size_t>(sx);
                        const float coverage = static_cast<float>(mask.coverage[s]) / 255.f * c.a;
                        if (coverage <= 0.f) continue;
                        const std::size_t d =
                            (static_cast<std::size_t>(dy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(dx)) * 4u;
                        std::uint8_t* out = &image.pixels[d];
                        // "Over", premultiplied: glyphs of neighbouring runs may touch.
                        const float keep = 1.f - coverage;
                        out[0] = ToByte(c.r * coverage + static_cast<float>(out[0]) / 255.f * keep);
                        out[1] = ToByte(c.g * coverage + static_cast<float>(out[1]) / 255.f * keep);
                        out[2] = ToByte(c.b * coverage + static_cast<float>(out[2]) / 255.f * keep);
                        out[3] = ToByte(coverage + static_cast<float>(out[3]) / 255.f * keep);
                    }
                }
            }
            x += line.widths[ri];
        }
    }
    ++rasterisations;
}
