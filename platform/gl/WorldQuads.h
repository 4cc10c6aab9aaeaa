#pragma once
// WorldQuads: the flat things of the 3D pass turned into textured triangles: sprite renderers as
// quads in their objects' x-y planes, and particles as squares facing the viewer. Blended, so the
// sprites go in drawing order: by sortingOrder, then from far to near. Pure geometry, no GL.
#include <vector>

#include "platform/Math.h"

class ParticleSystem;
class SpriteRenderer;
struct QuadBatch;

// `view` is the camera's world-to-camera matrix (z = distance along the view).
void AppendSpriteRenderers(QuadBatch& out, const std::vector<const SpriteRenderer*>& sprites, const Mat4& view);

// Squares of each particle's size around its position, spanned by `right` and `up` (unit vectors
// of the viewer); colours are multiplied by `alpha` (a fade group's, for particles on a canvas).
void AppendParticles(QuadBatch& out, const ParticleSystem& system, Vec3 right, Vec3 up, float alpha = 1.f);
