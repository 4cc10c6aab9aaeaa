#include "platform/sdl/Screenshot.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Files.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/GlProgram.h"

namespace {

// Writes bits least significant first, as deflate packs them.
class BitWriter {
public:
    explicit BitWriter(std::size_t reserve) { bytes.reserve(reserve); }
    void Put(std::uint32_t value, int count) {
        buffer |= static_cast<std::uint64_t>(value) << filled;
        filled += count;
        while (filled >= 8) {
            bytes.push_back(static_cast<std::uint8_t>(buffer));
            buffer >>= 8;
            filled -= 8;
        }
    }
    void Flush() {
        if (filled > 0) Put(0, 8 - filled);
    }
    std::vector<std::uint8_t> bytes;

private:
    std::uint64_t buffer = 0;
    int filled = 0;
};

// Deflate's fixed literal/length codes of the symbols 0..287, bits already in writing order.
struct FixedCode {
    std::uint32_t bits;
    int count;
};

FixedCode Reversed(std::uint32_t code, int count) {
    std::uint32_t reversed = 0;
    for (int i = 0; i < count; ++i) reversed |= ((code >> i) & 1u) << (count - 1 - i);
    return {reversed, count};
}

const std::array<FixedCode, 288>& FixedCodes() {
    static const std::array<FixedCode, 288> codes = [] {
        std::array<FixedCode, 288> c{};
        for (std::uint32_t s = 0; s < 288; ++s)
            c[s] = s < 144 ? Reversed(0x30 + s, 8)
                 : s < 256 ? Reversed(0x190 + s - 144, 9)
                 : s < 280 ? Reversed(s - 256, 7)
                           : Reversed(0xC0 + s - 280, 8);
        return c;
    }();
    return codes;
}

void PutSymbol(BitWriter& out, int symbol) {
    const FixedCode& code = FixedCodes()[static_cast<std::size_t>(symbol)];
    out.Put(code.bits, code.count);
}

constexpr int kLengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistanceBase[] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                 193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void PutMatch(BitWriter& out, int length, int distance) {
    int l = 28;
    while (kLengthBase[l] > length) --l;
    PutSymbol(out, 257 + l);
    if (kLengthExtra[l] > 0) out.Put(static_cast<std::uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
    int d = 29;
    while (kDistanceBase[d] > distance) --d;
    const FixedCode code = Reversed(static_cast<std::uint32_t>(d), 5);
    out.Put(code.bits, code.count);
    if (kDistanceExtra[d] > 0) out.Put(static_cast<std::uint32_t>(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

// A zlib stream of `data` for the PNG writer, allocated with malloc as stb frees it. Greedy LZ77
// over deflate's 32 KiB window, trying the few latest places of each 4-byte hash, coded with the
// fixed codes: a frame is mostly runs of flat colour, which the first place tried already matches.
// stb's own search tries many more places for no smaller a file, and cost a tenth of the start-up
// of a screenshot.
unsigned char* CompressForPng(const unsigned char* data, int size, int* outSize, int /*quality*/) {
    constexpr int kWindow = 32768;
    constexpr int kMaxMatch = 258;
    constexpr int kMinMatch = 4;
    constexpr int kHashBits = 15;
    constexpr int kProbes = 4;
    constexpr int kTailInserts = 16;
    const auto length = static_cast<std::size_t>(std::max(size, 0));
    std::vector<int> head(std::size_t{1} << kHashBits, -1);
    std::vector<int> previous(kWindow, -1);
    const auto hashAt = [&](int i) {
        std::uint32_t v = 0;
        std::memcpy(&v, data + i, 4);
        return static_cast<std::size_t>((v * 2654435761u) >> (32 - kHashBits));
    };
    const auto insert = [&](int i) {
        const std::size_t h = hashAt(i);
        previous[static_cast<std::size_t>(i & (kWindow - 1))] = head[h];
        head[h] = i;
    };

    BitWriter out(length / 8 + 64);
    out.Put(0x78, 8);  // deflate, 32 KiB window
    out.Put(0x01, 8);  // no preset dictionary, fastest level; 0x7801 is a multiple of 31
    out.Put(1, 1);     // the last block
    out.Put(1, 2);     // fixed codes
    int i = 0;
    while (i + kMinMatch <= size) {
        int best = 0;
        int distance = 0;
        const int most = std::min(kMaxMatch, size - i);
        int candidate = head[hashAt(i)];
        for (int probe = 0; probe < kProbes && candidate >= 0 && i - candidate < kWindow; ++probe) {
            int n = 0;
            while (n + 8 <= most) {
                std::uint64_t a = 0, b = 0;
                std::memcpy(&a, data + candidate + n, 8);
                std::memcpy(&b, data + i + n, 8);
                if (a != b) break;
                n += 8;
            }
            while (n < most && data[candidate + n] == data[i + n]) ++n;
            if (n > best) {
                best = n;
                distance = i - candidate;
                if (n == most) break;
            }
            candidate = previous[static_cast<std::size_t>(candidate & (kWindow - 1))];
        }
        if (best >= kMinMatch) {
            PutMatch(out, best, distance);
            // The last places the match covers, so that the next search finds the run it continues
            // (a pixel or a row back); the ones inside a long run would only repeat them.
            const int next = i + best;
            const int hashable = std::min(next, size - kMinMatch + 1);
            for (i = std::max(i, hashable - kTailInserts); i < hashable; ++i) insert(i);
            i = next;
        } else {
            PutSymbol(out, data[i]);
            insert(i);
            ++i;
        }
    }
    for (; i < size; ++i) PutSymbol(out, data[i]);
    PutSymbol(out, 256);
    out.Flush();
    std::uint32_t s1 = 1, s2 = 0;
    for (std::size_t k = 0; k < length;) {
        const std::size_t block = std::min<std::size_t>(length - k, 5552);
        for (std::size_t e = k + block; k < e; ++k) {
            s1 += data[k];
            s2 += s1;
        }
        s1 %= 65521;
        s2 %= 65521;
    }
    const std::uint32_t adler = (s2 << 16) | s1;
    for (int shift = 24; shift >= 0; shift -= 8) out.Put((adler >> shift) & 0xFFu, 8);

    auto* result = static_cast<unsigned char*>(std::malloc(out.bytes.size()));
    if (result == nullptr) return nullptr;
    std::memcpy(result, out.bytes.data(), out.bytes.size());
    *outSize = static_cast<int>(out.bytes.size());
    return result;
}

}  // namespace

// stb writes the PNG around the zlib stream of ours.
#define STBIW_ZLIB_COMPRESS CompressForPng
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

// Averages the samples of each pixel, as the resolving blit does. Mesa makes its own blit shaders
// anew in every process (llvmpipe keeps no cache of them), while a program of ours comes out of
// the shader cache: the blit's shaders were a tenth of the start-up of a screenshot.
const char* const kResolveVertex = R"(
void main() {
    // One triangle over the whole target.
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kResolveFragment = R"(
uniform sampler2DMS uFrame;
uniform int uSamples;
layout(location = 0) out vec4 fragColor;
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < uSamples; ++i) sum += texelFetch(uFrame, p, i);
    fragColor = sum / float(uSamples);
}
)";

// A frame buffer with a colour buffer (a multisampled texture when `colorTexture`) and, when
// `withDepth`, a depth buffer.
bool MakeTarget(int width, int height, int samples, bool colorTexture, bool withDepth, unsigned& fbo, unsigned& color,
                unsigned& depth) {
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (colorTexture) {
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, color);
        glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, width, height, GL_TRUE);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, color, 0);
    } else {
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        if (samples > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    }
    if (withDepth) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        if (samples > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return complete;
}

void FreeTarget(unsigned& fbo, unsigned& color, bool colorTexture, unsigned& depth) {
    if (fbo != 0) glDeleteFramebuffers(1, &fbo);
    if (color != 0 && colorTexture) glDeleteTextures(1, &color);
    if (color != 0 && !colorTexture) glDeleteRenderbuffers(1, &color);
    if (depth != 0) glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
}

}  // namespace

OffscreenTarget::OffscreenTarget() = default;
OffscreenTarget::~OffscreenTarget() { Release(); }

void OffscreenTarget::ReleaseBuffers() {
    FreeTarget(msFbo, msColor, msColorIsTexture, msDepth);
    FreeTarget(resolveFbo, resolveColor, false, resolveDepth);
    msColorIsTexture = false;
    samples = 0;
    hasDepth = false;
    width = height = 0;
}

void OffscreenTarget::Release() {
    ReleaseBuffers();
    resolver.reset();
    if (resolverVertices != 0) glDeleteVertexArrays(1, &resolverVertices);
    resolverVertices = 0;
}

bool OffscreenTarget::MakeResolver() {
    if (resolver) return resolver->Valid();
    // Multisampled textures need desktop GL 3.2; GLES 3.0 resolves with the blit.
    resolver = std::make_unique<GlProgram>();
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 32) return false;
    std::string error;
    if (!resolver->Build("resolve", GlDialect::Desktop330, kResolveVertex, kResolveFragment, error)) return false;
    resolverFrame = resolver->Uniform("uFrame");
    resolverSamples = resolver->Uniform("uSamples");
    // Core profiles draw only with a vertex array bound, even one without attributes.
    glGenVertexArrays(1, &resolverVertices);
    return true;
}

bool OffscreenTarget::Create(int w, int h, int wantedSamples, std::string& error, bool withDepth) {
    ReleaseBuffers();
    if (w <= 0 || h <= 0) {
        error = "a screenshot needs a size of at least 1 x 1 pixels";
        return false;
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (w > maxSize || h > maxSize) {
        error = "a " + std::to_string(w) + " x " + std::to_string(h) + " screenshot is larger than this GL driver allows (" +
                std::to_string(maxSize) + ")";
        return false;
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    int wanted = std::min(wantedSamples, static_cast<int>(maxSamples));
    // Smooth edges when the driver has samples to give; a plain target otherwise.
    if (wanted > 1) {
        bool texture = MakeResolver();
        if (texture) {
            GLint maxTextureSamples = 0;
            glGetIntegerv(GL_MAX_COLOR_TEXTURE_SAMPLES, &maxTextureSamples);
            wanted = std::min(wanted, static_cast<int>(maxTextureSamples));
            if (!MakeTarget(w, h, wanted, true, withDepth, msFbo, msColor, msDepth)) {
                FreeTarget(msFbo, msColor, true, msDepth);
                texture = false;
            }
        }
        if (!texture && !MakeTarget(w, h, wanted, false, withDepth, msFbo, msColor, msDepth))
            FreeTarget(msFbo, msColor, false, msDepth);
        msColorIsTexture = texture && msFbo != 0;
        if (msFbo != 0) samples = wanted;
    }
    if (!MakeTarget(w, h, 1, false, withDepth && msFbo == 0, resolveFbo, resolveColor, resolveDepth)) {
        error = "the GL driver cannot make an off-screen frame buffer";
        ReleaseBuffers();
        return false;
    }
    width = w;
    height = h;
    hasDepth = withDepth;
    return true;
}

unsigned OffscreenTarget::Framebuffer() const { return msFbo != 0 ? msFbo : resolveFbo; }

void OffscreenTarget::Resolve() {
    if (msColorIsTexture) {
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        resolver->Use();
        glUniform1i(resolverFrame, 0);
        glUniform1i(resolverSamples, samples);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, msColor);
        glBindVertexArray(resolverVertices);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
        glUseProgram(0);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

SdlPixels OffscreenTarget::Read() {
    SdlPixels out;
    if (resolveFbo == 0) return out;
    if (msFbo != 0) Resolve();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo);
    out.width = width;
    out.height = height;
    const std::size_t row = static_cast<std::size_t>(width) * 4u;
    out.rgba.resize(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL reads from the bottom row up; a picture file starts at the top. Turned in place, so a
    // frame is never held twice.
    std::vector<std::uint8_t> swap(row);
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = &out.rgba[static_cast<std::size_t>(top) * row];
        std::uint8_t* b = &out.rgba[static_cast<std::size_t>(bottom) * row];
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return out;
}

bool WritePng(const std::string& path, const SdlPixels& pixels, std::string& error) {
    if (pixels.Empty()) {
        error = "nothing was rendered to write to " + path;
        return false;
    }
    // Rows as they are: with flat colour and smooth shading this compresses best, and choosing a
    // filter for every row costs more than it saves.
    stbi_write_force_png_filter = 0;
    int size = 0;
    unsigned char* png = stbi_write_png_to_mem(pixels.rgba.data(), pixels.width * 4, pixels.width, pixels.height, 4, &size);
    if (png == nullptr) {
        error = "cannot encode the screenshot " + path;
        return false;
    }
    const std::string failure = WriteWholeFile(path, png, static_cast<std::size_t>(size));
    STBIW_FREE(png);
    if (!failure.empty()) {
        error = "the screenshot \"" + path + "\" " + failure;
        return false;
    }
    return true;
}
