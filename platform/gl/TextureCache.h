#pragma once
// TextureCache: the GL textures behind QuadBatch's texture references: a white texel for plain
// colours, sprites (uploaded once per sprite id; a sprite never changes once shown) and label
// pictures: one texture per picture object, uploaded again in place when the picture's id says its
// pixels changed (TextRaster reuses its pictures' room), so a label whose text changes costs no new
// texture and no new entry. Pictures are premultiplied on upload. A texture not used for
// kKeepFrames drawn frames is deleted. The cache owns its textures; use it with a current context.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/gl/MipChain.h"

struct TextureRef;

class TextureCache {
public:
    static constexpr std::int64_t kKeepFrames = 300;

    // Entries kept for reuse (made ahead, and those of deleted textures), at most.
    static constexpr std::size_t kSpareEntries = 32;

    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The GL texture for the reference, made on first use.
    unsigned Get(const TextureRef& ref);
    void EndFrame();
    void Release();

    std::size_t Count() const { return textures.size(); }

private:
    struct Entry {
        unsigned texture = 0;
        std::int64_t lastUsedFrame = 0;
        std::uint64_t id = 0;  // of the picture uploaded
    };
    // Into `texture`, or a new one when it is 0.
    unsigned Upload(const TextureRef& ref, unsigned texture);

    using Textures = std::map<std::pair<int, std::uint64_t>, Entry>;
    Textures textures;
    std::vector<Textures::node_type> spareEntries;
    // A sprite's premultiplied pixels and its smaller levels, kept for their room between uploads.
    std::vector<std::uint8_t> premultiplied;
    std::vector<MipLevel> mips;
    std::int64_t frame = 0;
};
