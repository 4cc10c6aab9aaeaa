#pragma once
// The renderer's shader bodies, without #version lines (GlProgram adds the one for the context).
// Written to the common ground of GLSL 3.30 core and GLSL ES 3.00: explicit attribute and output
// locations, no geometry stages, no double precision, no texture arrays.
namespace Shaders {

// Lit meshes: a soft directional light with hemispheric ambient, a gentle highlight that grows
// with smoothness, and a filtered shadow map. Outputs premultiplied colour, so the same program
// draws opaque geometry (alpha 1) and fading lids.
extern const char* const kLitVertex;
extern const char* const kLitFragment;

// Depth only, from the light, for the shadow map.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;

// Textured, vertex-coloured triangles (sprites, particles, canvas); texture and vertex colours
// are premultiplied.
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;

}  // namespace Shaders
