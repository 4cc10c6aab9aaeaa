/*
 * Supplies the GLSL text of three vertex and fragment pairs: lit meshes, their depth seen from the
 * light, and flat textured triangles. Both mesh vertex shaders read position at location 0 and
 * model rows at locations 3 to 5, so one vertex layout can feed both passes. The depth pass fills
 * the map that the lit fragment shader then compares against, so it has to be drawn first.
 */
#include "platform/gl/Shaders.h"

namespace Shaders {

// Each matrix row arrives as its own attribute, so a transform is three dot products and
// translation sits in the rows' w. The shadow coordinate is not divided by w, which holds only
// while the light matrix is orthographic, as ShadowMap::Fit builds it.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
// Per instance: the rows of the model matrix, the rows of the normal matrix (the first row's w
// is the smoothness) and the material's colour.
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aNormal0;
layout(location = 7) in vec4 aNormal1;
layout(location = 8) in vec4 aNormal2;
layout(location = 9) in vec4 aTint;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uNormalOffset;
out vec3 vNormal;
out vec4 vColor;
out float vSmoothness;
out vec3 vShadowCoord;
void main() {
    vec4 local = vec4(aPosition, 1.0);
    vec3 position = vec3(dot(aModel0, local), dot(aModel1, local), dot(aModel2, local));
    vec3 n = normalize(vec3(dot(aNormal0.xyz, aNormal), dot(aNormal1.xyz, aNormal), dot(aNormal2.xyz, aNormal)));
    // Looking the shadow up a little off the surface keeps flat faces free of acne.
    vec4 lightClip = uLightViewProjection * vec4(position + n * uNormalOffset, 1.0);
    vShadowCoord = lightClip.xyz * 0.5 + 0.5;
    vNormal = n;
    vColor = aColor * aTint;
    vSmoothness = aNormal0.w;
    gl_Position = uViewProjection * vec4(position, 1.0);
}
)";

const char* const kLitFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in float vSmoothness;
in vec3 vShadowCoord;
uniform vec3 uToLight;
uniform vec3 uToViewer;
uniform vec3 uSkyDirection;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uLightColor;
uniform sampler2DShadow uShadowMap;
uniform float uShadowEnabled;
uniform vec2 uShadowTexel;
uniform float uShadowStrength;
layout(location = 0) out vec4 fragColor;

float Lit() {
    if (uShadowEnabled < 0.5) return 1.0;
    if (vShadowCoord.x <= 0.0 || vShadowCoord.x >= 1.0 || vShadowCoord.y <= 0.0 || vShadowCoord.y >= 1.0 ||
        vShadowCoord.z >= 1.0)
        return 1.0;
    // 2 x 2 taps of the filtered comparison, three texels apart: each blends four tests, so the
    // edge fades over a few texels, a soft shadow, for 16 tests a fragment.
    float sum = 0.0;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            sum += texture(uShadowMap, vec3(vShadowCoord.xy + (vec2(float(x), float(y)) - 0.5) * uShadowTexel * 3.0,
                                            vShadowCoord.z - 0.0015));
    return sum * 0.25;
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float lit = mix(1.0 - uShadowStrength, 1.0, Lit());
    // Wrapped diffuse: the terminator is soft and the far side is never black.
    float diffuse = clamp((dot(n, uToLight) + 0.35) / 1.35, 0.0, 1.0) * lit;
    vec3 ambient = mix(uGroundColor, uSkyColor, dot(n, uSkyDirection) * 0.5 + 0.5);
    vec3 h = normalize(uToLight + uToViewer);
    float shininess = mix(8.0, 72.0, vSmoothness);
    float highlight = pow(max(dot(n, h), 0.0), shininess) * vSmoothness * 0.45 * lit;
    vec3 rgb = vColor.rgb * (ambient + uLightColor * diffuse) + uLightColor * highlight;
    fragColor = vec4(rgb * vColor.a, vColor.a);
}
)";

// Clip z -1 is the near side when w is 1, so a vertex at z -1.4 is moved to -1 and stored as depth
// 0 instead of being clipped away.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
uniform mat4 uLightViewProjection;
// 1: what lies nearer the light than the map's near side is drawn flat onto it, so it still
// casts (it is in front of everything that receives).
uniform float uFlattenNear;
void main() {
    vec4 local = vec4(aPosition, 1.0);
    gl_Position = uLightViewProjection * vec4(dot(aModel0, local), dot(aModel1, local), dot(aModel2, local), 1.0);
    if (uFlattenNear > 0.5) gl_Position.z = max(gl_Position.z, -gl_Position.w);
}
)";

// ShadowMap's framebuffer has no colour buffer, so this output is dropped there and only depth is
// kept.
const char* const kShadowFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

const char* const kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// A fade must scale all four channels: the texel (0.5, 0, 0, 0.5) times the colour (0.5, 0.5, 0.5,
// 0.5) gives (0.25, 0, 0, 0.25), still premultiplied.
const char* const kQuadFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace Shaders
