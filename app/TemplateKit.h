#pragma once
// TemplateKit: the small helpers every template of the scene is built with: 3D parts (a child with
// a mesh and a material of its own) and canvas parts (rectangles with an image or a label). Each
// call makes one new object under the given parent and returns it; the scene owns what it makes.
#include <memory>
#include <string>

#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/Math.h"
#include "platform/Mesh.h"
#include "platform/Sprite.h"

class Image;
class Text;
class MeshRenderer;

namespace TemplateKit {

// MeshShapes stand their round shapes on +y; the table's "up" is -z (towards the camera).
Mat4 LayFlat();
// A new mesh: `mesh` carried through `transform`.
std::shared_ptr<const Mesh> Transformed(const Mesh& mesh, const Mat4& transform);

// A new material each time, so an object that later fades or tints changes alone.
std::shared_ptr<Material> MakeMaterial(std::string name, Color color, float smoothness = 0.3f);

GameObject* MeshChild(std::string name, Transform* parent, std::shared_ptr<const Mesh> mesh,
                      std::shared_ptr<Material> material, Vec3 localPosition = Vec3(0.f));

// Wide enough to cover the canvas on any screen the scaler may give it: the canvas matches a wide
// screen's height of 1920 units, and a phone on its side is more than twice as wide as high.
inline constexpr Vec2 kFullScreen{16000.f, 16000.f};

// A canvas object at `position` (its centre, in its parent's canvas units) of `size`.
GameObject* UIChild(std::string name, Transform* parent, Vec2 position, Vec2 size);
// Decorative images take no presses, so they never shield a button or the board under them.
Image* AddImage(GameObject* object, std::shared_ptr<const Sprite> sprite, Color color = Colors::White,
                bool takesPresses = false);
Text* AddText(GameObject* object, std::string text, int fontSize, Color color = Colors::White);

}  // namespace TemplateKit
