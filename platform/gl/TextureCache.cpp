/*
 * Hands out a GL texture for each texture reference and keeps it while it stays in use. Get looks
 * the reference up, calls Upload on a miss or when the picture's id has changed, and stamps the
 * entry with the current frame; EndFrame advances that frame count and deletes what has aged. Map
 * nodes circulate between the map and the spares, so a new texture allocates an entry only when no
 * spare is left.
 */
#include "platform/gl/TextureCache.h"

#include <cstdint>
#include <vector>

#include "platform/Sprite.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/MipChain.h"
#include "platform/gl/QuadBatch.h"
#include "platform/gl/TextRaster.h"

namespace {

// `mips`: the smaller levels' lists, kept by the caller for their room (mipmaps only).
GLuint MakeTexture(int width, int height, const std::uint8_t* pixels, std::vector<MipLevel>* mips, GLuint texture = 0) {
    // A texture passed in keeps its name: glTexImage2D below gives it new storage, so the new
    // picture may differ in size from the old one.
    if (texture == 0) glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mips != nullptr) {
        const std::vector<MipLevel>& levels = *mips;
        const std::size_t count = MipLevelsInto(width, height, pixels, *mips);
        for (std::size_t i = 0; i < count; ++i)
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), GL_RGBA8, levels[i].width, levels[i].height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, levels[i].rgba.data());
        // Level 0 plus the smaller ones: a count of 3 makes levels 0 to 3. With GL's default
        // maximum, a chain that stops before 1x1 would leave the texture incomplete under the
        // mipmap filter.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(count));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return texture;
}

}  // namespace

TextureCache::TextureCache() {
    // Entries made ahead, so that the first textures a fresh window shows take no new ones.
    spareEntries.reserve(kSpareEntries);
    for (std::size_t i = 0; i < kSpareEntries; ++i) {
        // A node can only be taken out of a map, so each is made in a map of one; Get overwrites
        // both its key and its value.
        Textures fresh;
        fresh.emplace(std::pair<int, std::uint64_t>{-1, i}, Entry{});
        spareEntries.push_back(fresh.extract(fresh.begin()));
    }
}

TextureCache::~TextureCache() { Release(); }

// Needs the context current, also when the destructor calls it. The spares and the frame count
// stay, so Get can fill the cache again afterwards.
void TextureCache::Release() {
    for (auto& [key, entry] : textures) glDeleteTextures(1, &entry.texture);
    textures.clear();
}

unsigned TextureCache::Get(const TextureRef& ref) {
    // A label's texture follows its picture object; the others their id.
    const bool label = ref.kind == TextureRef::Kind::Label;
    const std::uint64_t which = label ? reinterpret_cast<std::uintptr_t>(ref.label) : ref.id;
    const std::pair<int, std::uint64_t> key{static_cast<int>(ref.kind), which};
    auto found = textures.find(key);
    if (found == textures.end()) {
        const Entry entry{Upload(ref, 0), frame, ref.id};
        if (spareEntries.empty()) {
            found = textures.emplace(key, entry).first;
        } else {
            Textures::node_type node = std::move(spareEntries.back());
            spareEntries.pop_back();
            // A node's key can be changed only while it is outside the map, hence before the
            // insert. The lookup just missed this key, so the insert takes the node.
            node.key() = key;
            node.mapped() = entry;
            found = textures.insert(std::move(node)).position;
        }
    }
    else if (found->second.id != ref.id)
        found->second = Entry{Upload(ref, found->second.texture), frame, ref.id};
    found->second.lastUsedFrame = frame;
    return found->second.texture;
}

unsigned TextureCache::Upload(const TextureRef& ref, unsigned texture) {
    switch (ref.kind) {
        case TextureRef::Kind::Sprite:
            if (ref.sprite != nullptr) {
                // Straight alpha in, premultiplied out: filtering then never drags the colour of
                // transparent texels into an edge.
                std::vector<std::uint8_t>& pixels = premultiplied;
                pixels.assign(ref.sprite->Pixels().begin(), ref.sprite->Pixels().end());
                for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
                    const unsigned a = pixels[i + 3];
                    // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 =
                    // 100. Alpha itself is left as it is.
                    for (std::size_t c = 0; c < 3; ++c)
                        pixels[i + c] = static_cast<std::uint8_t>((pixels[i + c] * a + 127u) / 255u);
                }
                // Sprite rows run from the bottom, as GL's texture rows do.
                return MakeTexture(ref.sprite->width(), ref.sprite->height(), pixels.data(), &mips, texture);
            }
            break;
        case TextureRef::Kind::Label:
            if (ref.label != nullptr && !ref.label->pixels.empty())
                return MakeTexture(ref.label->width, ref.label->height, ref.label->pixels.data(), nullptr, texture);
            break;
        case TextureRef::Kind::White:
            break;
    }
    // Reached by White, but also by a sprite reference without a sprite and a label without
    // pixels.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    return MakeTexture(1, 1, white, nullptr, texture);
}

void TextureCache::EndFrame() {
    ++frame;
    for (auto it = textures.begin(); it != textures.end();) {
        // An entry last used in frame 10 survives at count 310 and goes at 311.
        if (frame - it->second.lastUsedFrame > kKeepFrames) {
            glDeleteTextures(1, &it->second.texture);
            auto dropped = it++;
            // Its entry waits for the next texture.
            if (spareEntries.size() < kSpareEntries)
                spareEntries.push_back(textures.extract(dropped));
            else
                textures.erase(dropped);
        } else {
            ++it;
        }
    }
}
