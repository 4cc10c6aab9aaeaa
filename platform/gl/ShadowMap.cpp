/*
 * Keeps a square depth texture with its framebuffer, and computes the light's orthographic matrix
 * around the casters' bounds. Create comes first, since Fit divides by the map size to get
 * texelWorld and Begin sets the viewport from it. Begin and End bracket the drawing of the
 * casters.
 */
#include "platform/gl/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include "platform/gl/GlApi.h"

ShadowMap::~ShadowMap() { Release(); }

void ShadowMap::Release() {
    if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
    if (depthTexture != 0) glDeleteTextures(1, &depthTexture);
    // Zeroed names make a second Release, or the destructor after one, do nothing.
    framebuffer = depthTexture = 0;
    size = 0;
}

bool ShadowMap::Create(int mapSize) {
    Release();
    size = mapSize;
    glGenTextures(1, &depthTexture);
    glBindTexture(GL_TEXTURE_2D, depthTexture);
    // 16 bits are plenty: the light's depth range is fitted to the casters each frame.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    // Linear filtering of a comparison texture blends four tests: cheap extra softness.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A sampler2DShadow needs the compare mode. With GL_LEQUAL a test yields 1, lit, when the
    // point is no farther from the light than the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);

    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Leaves framebuffer 0 bound, not the one bound before, so a caller drawing elsewhere must
    // bind its target again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) Release();
    return complete;
}

Mat4 ShadowMap::Fit(const Bounds& casters, Vec3 lightTravel) {
    const Vec3 forward = glm::normalize(lightTravel);
    // For a nearly vertical light the cross product with the y axis would shrink towards zero and
    // could not be normalised, so z takes over.
    const Vec3 worldUp = std::abs(forward.y) > 0.95f ? Vec3(0.f, 0.f, 1.f) : Vec3(0.f, 1.f, 0.f);
    const Vec3 right = glm::normalize(glm::cross(worldUp, forward));
    const Vec3 up = glm::cross(forward, right);
    // Rows: right, up, forward; so light space has z along the light's travel.
    Mat4 view(1.f);
    for (int c = 0; c < 3; ++c) {
        // GLM indexes the column first, so this writes the axes as rows.
        view[c][0] = right[c];
        view[c][1] = up[c];
        view[c][2] = forward[c];
    }
    Vec3 lo(1e30f), hi(-1e30f);
    const Vec3 mn = casters.min(), mx = casters.max();
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z};
        const Vec3 p = Vec3(view * Vec4(corner, 1.f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // The margin keeps the casters' outline off the map's border, where the lit shader stops
    // looking up shadows.
    const Vec3 pad(0.25f, 0.25f, 0.5f);
    lo -= pad;
    hi += pad;
    const Vec3 extent = glm::max(hi - lo, Vec3(1e-3f));
    Mat4 projection(1.f);
    // Maps lo..hi to -1..1. With x from -1 to 3 the scale is 0.5 and the offset -0.5, so -1 goes
    // to -1 and 3 to 1. Z keeps its sign, so what is nearest the light gets the smallest depth.
    projection[0][0] = 2.f / extent.x;
    projection[1][1] = 2.f / extent.y;
    projection[2][2] = 2.f / extent.z;
    projection[3] = Vec4(-(hi.x + lo.x) / extent.x, -(hi.y + lo.y) / extent.y, -(hi.z + lo.z) / extent.z, 1.f);
    // The larger side gives the coarser texel: 8 units over 1024 texels is about 0.008.
    texelWorld = std::max(extent.x, extent.y) / static_cast<float>(std::max(size, 1));
    return projection * view;
}

// Clears nothing: earlier depth stays until the caller clears it.
void ShadowMap::Begin() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, size, size);
}

void ShadowMap::End(unsigned previousFramebuffer, int viewportWidth, int viewportHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, previousFramebuffer);
    glViewport(0, 0, viewportWidth, viewportHeight);
}
