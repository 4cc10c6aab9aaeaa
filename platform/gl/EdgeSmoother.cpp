#include "platform/gl/EdgeSmoother.h"

#include <algorithm>

#include "platform/gl/GlApi.h"

namespace {

// GL_BGRA, which desktop GL has and the OpenGL ES headers do not name.
constexpr GLenum kBgra = 0x80E1;

const char* const kVertex = R"(
out vec2 vUv;
void main() {
    // One triangle over the whole target.
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The kept result, pixel for pixel, onto a target of the same size: its nearest texel at each
// pixel's centre (a software GL copies such a draw about as fast as a blit; a texelFetch at the
// fragment's coordinates costs it a fifth more).
const char* const kCopyFragment = R"(
uniform sampler2D uKept;
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uKept, vUv); }
)";

const char* const kFragment = R"(
uniform sampler2D uFrame;
uniform vec2 uTexel;
in vec2 vUv;
layout(location = 0) out vec4 fragColor;

// How far along an edge the blend reaches, in pixels, and how faint a change is still an edge.
const float kSpan = 8.0;
const float kReduceShare = 1.0 / 8.0;
const float kReduceFloor = 1.0 / 128.0;

float Brightness(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// The pixel at `p` of the picture, the nearest edge pixel for one outside it (the five taps of the
// neighbourhood land on pixel centres, where filtering would only cost time).
vec3 Pixel(ivec2 p) { return texelFetch(uFrame, clamp(p, ivec2(0), textureSize(uFrame, 0) - 1), 0).rgb; }

void main() {
    ivec2 here = ivec2(gl_FragCoord.xy);
    vec3 centre = Pixel(here);
    float m = Brightness(centre);
    float nw = Brightness(Pixel(here + ivec2(-1, 1)));
    float ne = Brightness(Pixel(here + ivec2(1, 1)));
    float sw = Brightness(Pixel(here + ivec2(-1, -1)));
    float se = Brightness(Pixel(here + ivec2(1, -1)));
    float lowest = min(m, min(min(nw, ne), min(sw, se)));
    float highest = max(m, max(max(nw, ne), max(sw, se)));
    // Flat areas (nothing to smooth) keep their exact colour, and skip the four taps along the edge.
    if (highest - lowest < kReduceFloor) {
        fragColor = vec4(centre, 1.0);
        return;
    }

    // The direction along the edge: across the brightness gradient.
    vec2 along = vec2((sw + se) - (nw + ne), (ne + se) - (nw + sw));
    float reduce = max((nw + ne + sw + se) * 0.25 * kReduceShare, kReduceFloor);
    float scale = 1.0 / (min(abs(along.x), abs(along.y)) + reduce);
    along = clamp(along * scale, vec2(-kSpan), vec2(kSpan)) * uTexel;

    vec3 near = 0.5 * (texture(uFrame, vUv - along / 6.0).rgb + texture(uFrame, vUv + along / 6.0).rgb);
    vec3 wide = 0.5 * near + 0.25 * (texture(uFrame, vUv - along * 0.5).rgb + texture(uFrame, vUv + along * 0.5).rgb);
    float wideBrightness = Brightness(wide);
    // A wide blend that leaves the neighbourhood's range crossed another edge: keep the near one.
    vec3 smoothed = (wideBrightness < lowest || wideBrightness > highest) ? near : wide;
    fragColor = vec4(smoothed, 1.0);
}
)";

}  // namespace

EdgeSmoother::~EdgeSmoother() { Release(); }

void EdgeSmoother::ReleaseTarget() {
    if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
    if (color != 0) glDeleteTextures(1, &color);
    if (depth != 0) glDeleteRenderbuffers(1, &depth);
    if (resultFramebuffer != 0) glDeleteFramebuffers(1, &resultFramebuffer);
    if (result != 0) glDeleteTextures(1, &result);
    framebuffer = color = depth = resultFramebuffer = result = 0;
    ++generation;
    width = height = 0;
}

void EdgeSmoother::Release() {
    ReleaseTarget();
    program.Release();
    copy.Release();
    if (vertices != 0) glDeleteVertexArrays(1, &vertices);
    vertices = 0;
    programTried = false;
}

bool EdgeSmoother::Prepare(GlDialect dialect, int w, int h) {
    if (w <= 0 || h <= 0) return false;
    if (!programTried) {
        programTried = true;
        std::string error;
        if (!program.Build("smooth edges", dialect, kVertex, kFragment, error)) return false;
        frameUniform = program.Uniform("uFrame");
        texelUniform = program.Uniform("uTexel");
        // Copied to the window by a draw of our own: a software GL builds (and compiles, every run)
        // programs of its own for the first blit, which cost the first frame tens of milliseconds;
        // this one it finds in its shader cache. Where it does not build, the copy blits.
        std::string copyError;
        if (copy.Build("copy kept picture", dialect, kVertex, kCopyFragment, copyError))
            keptUniform = copy.Uniform("uKept");
        // Core profiles draw only with a vertex array bound, even one without attributes.
        glGenVertexArrays(1, &vertices);
    }
    if (!program.Valid()) return false;
    if (framebuffer != 0 && w == width && h == height) return true;

    ReleaseTarget();
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Linear: the filter samples between texels along the edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The smoothed picture is kept too, so a frame smooths only the pixels that changed. It is
    // copied to the window every frame: on desktop GL it is asked for in the window's own byte
    // order (blue first), which a software GL copies as it is rather than swizzling each pixel.
    // OpenGL ES 3.0 takes only RGBA here.
    glGenTextures(1, &result);
    glBindTexture(GL_TEXTURE_2D, result);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, dialect == GlDialect::Desktop330 ? kBgra : GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &resultFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, resultFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, result, 0);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        ReleaseTarget();
        return false;
    }
    width = w;
    height = h;
    return true;
}

void EdgeSmoother::Smooth(int x, int y, int w, int h) {
    if (!Ready() || w <= 0 || h <= 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, resultFramebuffer);
    glViewport(0, 0, width, height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    program.Use();
    glUniform1i(frameUniform, 0);
    glUniform2f(texelUniform, 1.f / static_cast<float>(width), 1.f / static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color);
    glBindVertexArray(vertices);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_SCISSOR_TEST);
}

namespace {

// What a copy by drawing changes of the GL state, put back after it: a copy may come in the middle
// of other drawing (each changed rectangle is copied just before the canvas is drawn over it).
struct DrawState {
    GLint program = 0;
    GLint vertexArray = 0;
    GLint activeTexture = 0;
    GLint texture = 0;
    GLint scissorBox[4] = {0, 0, 0, 0};
    GLboolean scissor = GL_FALSE;
    GLboolean blend = GL_FALSE;
    GLboolean depthTest = GL_FALSE;
    GLboolean cullFace = GL_FALSE;
    GLboolean depthMask = GL_TRUE;

    void Save() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
        blend = glIsEnabled(GL_BLEND);
        depthTest = glIsEnabled(GL_DEPTH_TEST);
        cullFace = glIsEnabled(GL_CULL_FACE);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    }
    static void Set(GLenum capability, GLboolean on) {
        if (on == GL_TRUE)
            glEnable(capability);
        else
            glDisable(capability);
    }
    void Restore() const {
        glUseProgram(static_cast<GLuint>(program));
        glBindVertexArray(static_cast<GLuint>(vertexArray));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
        Set(GL_SCISSOR_TEST, scissor);
        Set(GL_BLEND, blend);
        Set(GL_DEPTH_TEST, depthTest);
        Set(GL_CULL_FACE, cullFace);
        glDepthMask(depthMask);
    }
};

}  // namespace

bool EdgeSmoother::DrawKept(unsigned target, const PixelRect& part) {
    if (!Ready() || !copy.Valid()) return false;
    DrawState state;
    state.Save();
    PixelRect within = part.Clipped(width, height);
    if (state.scissor == GL_TRUE) {
        // The scissor test, when on, clips the copy as it clips a blit.
        const PixelRect box{state.scissorBox[0], state.scissorBox[1], state.scissorBox[0] + state.scissorBox[2],
                            state.scissorBox[1] + state.scissorBox[3]};
        within = {std::max(within.x0, box.x0), std::max(within.y0, box.y0), std::min(within.x1, box.x1),
                  std::min(within.y1, box.y1)};
    }
    if (!within.Empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, width, height);
        glEnable(GL_SCISSOR_TEST);
        glScissor(within.x0, within.y0, within.x1 - within.x0, within.y1 - within.y0);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        copy.Use();
        glUniform1i(keptUniform, 0);
        glBindTexture(GL_TEXTURE_2D, result);
        glBindVertexArray(vertices);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    state.Restore();
    return true;
}

void EdgeSmoother::CopyTo(unsigned target, int w, int h) {
    if (w == width && h == height && DrawKept(target, PixelRect::Whole(width, height))) {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, w, h);
        return;
    }
    if (Ready()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resultFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        glBlitFramebuffer(0, 0, width, height, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, w, h);
}

void EdgeSmoother::CopyTo(unsigned target, const PixelRect& part) {
    const PixelRect within = part.Clipped(width, height);
    if (!within.Empty() && !DrawKept(target, within) && Ready()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resultFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        glBlitFramebuffer(within.x0, within.y0, within.x1, within.y1, within.x0, within.y0, within.x1, within.y1,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
}
