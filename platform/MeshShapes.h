#pragma once
// Procedural meshes for the board: trays, plates, cake slices, lids, rings. Round shapes stand on
// the y axis, centred on the origin (from y = -height/2 to +height/2), with angles measured from +x
// towards +z. The table lies in the x-y plane, seen from -z, so the scene turns them with Euler
// angles (-90, 0, 0), which takes +y to -z (towards the camera) and makes angles run
// counter-clockwise as the camera sees them. Flat faces have flat normals; curved walls smooth
// ones. Sizes must be positive and segment counts at least 3 (at least 1 for a wedge).
#include <memory>
#include <vector>

#include "platform/Mesh.h"

class MeshShapes {
public:
    MeshShapes() = delete;

    // A box centred on the origin.
    static std::shared_ptr<Mesh> Box(Vec3 size);
    // A rectangle in the x-y plane facing -z (the camera).
    static std::shared_ptr<Mesh> Quad(Vec2 size);
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 32);
    // A slice of a cylinder between two angles in degrees (start < end, at most 360 apart), closed
    // by its two cut faces: three 120° slices make a whole round cake.
    static std::shared_ptr<Mesh> Wedge(float radius, float height, float startDegrees, float endDegrees,
                                       int segments = 12);
    // A disc `height` thick with a rounded rim `rimWidth` wide standing `rimHeight` above its top;
    // the rim's round top is rimSteps straight pieces (at least 1).
    static std::shared_ptr<Mesh> RoundedPlate(float radius, float height, float rimWidth, float rimHeight,
                                              int segments = 48, int rimSteps = 8);
    // A flat ring (a washer) between two radii.
    static std::shared_ptr<Mesh> Ring(float outerRadius, float innerRadius, float height, int segments = 48);
    static std::shared_ptr<Mesh> Cone(float radius, float height, int segments = 32);
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 24, int rings = 12);

    // A point of a profile in the (radius, y) plane. `smooth` shares one normal between the two
    // profile edges that meet at it, for curved outlines.
    struct ProfilePoint {
        Vec2 point;
        bool smooth = false;
    };
    // Turns a profile (radius >= 0, listed so that the outside lies to the right of the walk, e.g.
    // bottom centre, rim, top centre) about the y axis from startDegrees to endDegrees.
    static std::shared_ptr<Mesh> Lathe(const std::vector<ProfilePoint>& profile, int segments,
                                       float startDegrees = 0.f, float endDegrees = 360.f);
};
