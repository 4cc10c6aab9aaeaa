#include "platform/sdl/Screenshot.h"

#include <algorithm>
#include <cstring>

#include "platform/sdl/GlApi.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

bool MakeTarget(int width, int height, int samples, unsigned& fbo, unsigned& color, unsigned& depth) {
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    if (samples > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    if (samples > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return complete;
}

void FreeTarget(unsigned& fbo, unsigned& color, unsigned& depth) {
    if (fbo != 0) glDeleteFramebuffers(1, &fbo);
    if (color != 0) glDeleteRenderbuffers(1, &color);
    if (depth != 0) glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
}

}  // namespace

OffscreenTarget::~OffscreenTarget() { Release(); }

void OffscreenTarget::Release() {
    FreeTarget(msFbo, msColor, msDepth);
    FreeTarget(resolveFbo, resolveColor, resolveDepth);
    width = height = 0;
}

bool OffscreenTarget::Create(int w, int h, int samples, std::string& error) {
    Release();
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
    width = w;
    height = h;
    if (!MakeTarget(w, h, 1, resolveFbo, resolveColor, resolveDepth)) {
        error = "the GL driver cannot make an off-screen frame buffer";
        Release();
        return false;
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const int wanted = std::min(samples, static_cast<int>(maxSamples));
    // Smooth edges when the driver has samples to give; a plain target otherwise.
    if (wanted > 1 && !MakeTarget(w, h, wanted, msFbo, msColor, msDepth)) FreeTarget(msFbo, msColor, msDepth);
    return true;
}

unsigned OffscreenTarget::Framebuffer() const { return msFbo != 0 ? msFbo : resolveFbo; }

SdlPixels OffscreenTarget::Read() {
    SdlPixels out;
    if (resolveFbo == 0) return out;
    if (msFbo != 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo);
    out.width = width;
    out.height = height;
    const std::size_t row = static_cast<std::size_t>(width) * 4u;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL reads from the bottom row up; a picture file starts at the top.
    out.rgba.resize(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&out.rgba[static_cast<std::size_t>(y) * row],
                    &bottomUp[static_cast<std::size_t>(height - 1 - y) * row], row);
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return out;
}

bool WritePng(const std::string& path, const SdlPixels& pixels, std::string& error) {
    if (pixels.Empty()) {
        error = "nothing was rendered to write to " + path;
        return false;
    }
    if (stbi_write_png(path.c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4) == 0) {
        error = "cannot write the screenshot " + path + " (is the folder there and writable?)";
        return false;
    }
    return true;
}
