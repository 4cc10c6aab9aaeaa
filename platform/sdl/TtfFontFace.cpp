// The window's font face: SDL2_ttf, one TTF_Font per pixel size.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/gl/FontFace.h"
#include "platform/sdl/SdlApi.h"

namespace {

// Metrics, Measure and Render all fetch their font through Font, which keeps each size open until
// destruction, so repeated work at one size does not reopen the file. Open must succeed first,
// since it starts SDL_ttf and stores the path that Font reads.
class TtfFontFace final : public FontFace {
public:
    ~TtfFontFace() override {
        // The fonts must be closed while SDL_ttf still runs, so this comes before TTF_Quit.
        for (auto& [size, font] : fonts) TTF_CloseFont(font);
        fonts.clear();
        if (started) TTF_Quit();
    }

    bool Open(const std::string& fontPath, std::string& error) override {
        if (!started) {
            if (TTF_Init() != 0) {
                error = std::string("SDL_ttf could not start: ") + TTF_GetError();
                return false;
            }
            started = true;
        }
        path = fontPath;
        // Opening one size now shows a bad path here rather than at the first label; the handle
        // stays in the cache for later use at size 32.
        if (Font(32) == nullptr) {
            error = "the font " + fontPath + " cannot be opened (" + TTF_GetError() +
                    "); install fonts-dejavu-core or give another TrueType file";
            return false;
        }
        return true;
    }

    bool Metrics(int pixelSize, FontMetrics& metrics) override {
        TTF_Font* font = Font(pixelSize);
        if (font == nullptr) return false;
        metrics.ascent = TTF_FontAscent(font);
        // SDL_ttf gives the descent as a negative offset from the baseline; the sign is turned, so
        // -7 is stored as 7.
        metrics.descent = -TTF_FontDescent(font);
        metrics.lineSkip = TTF_FontLineSkip(font);
        return true;
    }

    bool Measure(int pixelSize, const std::string& utf8, int& width) override {
        TTF_Font* font = Font(pixelSize);
        int h = 0;
        return font != nullptr && TTF_SizeUTF8(font, utf8.c_str(), &width, &h) == 0;
    }

    bool Render(int pixelSize, const std::string& utf8, GlyphMask& mask) override {
        TTF_Font* font = Font(pixelSize);
        if (font == nullptr) return false;
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, utf8.c_str(), white);
        // The RGBA32 format puts alpha in the fourth byte on either byte order, which the + 3 in
        // the copy below relies on.
        SDL_Surface* rgba = rendered != nullptr ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        bool ok = false;
        if (rgba != nullptr && SDL_LockSurface(rgba) == 0) {
            mask.width = rgba->w;
            mask.height = rgba->h;
            const std::size_t cells = static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h);
            // Twice the room a run needs, so that the next, slightly larger run fits as well.
            if (mask.coverage.capacity() < cells) mask.coverage.reserve(2 * cells);
            mask.coverage.assign(cells, 0);
            const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
            // Source rows are pitch bytes apart and may be padded, while the mask is packed. With
            // width 10 and pitch 48, the pixel at x 3, y 2 is read from byte 96 + 12 + 3 = 111 and
            // stored in cell 23.
            for (int y = 0; y < rgba->h; ++y)
                for (int x = 0; x < rgba->w; ++x)
                    mask.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) + static_cast<std::size_t>(x)] =
                        src[static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch) + static_cast<std::size_t>(x) * 4u + 3u];
            SDL_UnlockSurface(rgba);
            ok = true;
        }
        if (rgba != nullptr) SDL_FreeSurface(rgba);
        if (rendered != nullptr) SDL_FreeSurface(rendered);
        return ok;
    }

private:
    TTF_Font* Font(int pixelSize) {
        // Room for the sizes a label passes through as it grows on the screen, made at once.
        if (fonts.capacity() == 0) fonts.reserve(kFontRoom);
        const auto found = std::lower_bound(fonts.begin(), fonts.end(), pixelSize,
                                            [](const std::pair<int, TTF_Font*>& f, int size) { return f.first < size; });
        if (found != fonts.end() && found->first == pixelSize) return found->second;
        TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
        // Inserting at the lower bound keeps the sizes ascending for the next search. A failed
        // open is not remembered, so the next request for that size tries again.
        if (font != nullptr) fonts.insert(found, {pixelSize, font});
        return font;
    }

    static constexpr std::size_t kFontRoom = 64;
    bool started = false;
    std::string path;
    // By pixel size, ascending.
    std::vector<std::pair<int, TTF_Font*>> fonts;
};

}  // namespace

std::unique_ptr<FontFace> MakeFontFace() { return std::make_unique<TtfFontFace>(); }
