/*
 * Builds small object trees by hand, so that tray, dock and deck tests can run the real view
 * components without the app's scene. The template functions return closures that build a fresh
 * tree under the given parent on each call, attach the view and fill in its fields. The Make
 * functions go one step further: they build live objects, set them up and return a reference to
 * the component. One colour function serves both the cake models and the model's effect gradients,
 * so the two agree for a given colour.
 */
#include "support/TestTemplates.h"

#include <string>

#include "Deck3DView.h"
#include "Dock3DView.h"
#include "ModelManager.h"
#include "ResolveEffectView.h"
#include "SoundsManager.h"
#include "TileItem3DView.h"
#include "TileItemView3D.h"
#include "TileView3D.h"
#include "platform/Audio.h"
#include "platform/BoxCollider.h"
#include "platform/MeshRenderer.h"
#include "platform/MeshShapes.h"
#include "platform/ParticleSystem.h"
#include "platform/SpriteRenderer.h"

namespace TestTemplates {
namespace {

// Every call makes a new Material, so a test or view that recolours or fades one part leaves the
// others alone. The object is returned so that creating it and giving it a renderer fit in one
// expression.
GameObject* WithRenderer(GameObject* object, Color colour, std::shared_ptr<Mesh> mesh) {
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->material = std::make_shared<Material>();
    renderer->material->color = colour;
    return object;
}

}  // namespace

Prefab TrayTemplate(int slots) {
    // The slot count is captured by value because the closure is called after this function has
    // returned.
    return [slots](Transform* parent) {
        GameObject* root = GameObject::Create("Tray", parent);
        auto* view = root->AddComponent<Tile3DView>();

        GameObject* plate = WithRenderer(GameObject::Create("Plate", &root->transform()), Colors::White,
                                         MeshShapes::Cylinder(0.45f, 0.05f));
        GameObject* lid = WithRenderer(GameObject::Create("Lid", &root->transform()), ColorFromHex(0x886644),
                                       MeshShapes::Box({0.9f, 0.9f, 0.1f}));
        // The lid rests at z -0.3 and the slots sit at -0.1, so the lid lies beyond the cakes on
        // the same side of the plate.
        lid->transform().localPosition = {0.f, 0.f, LID_REST_Z};
        GameObject* highlight = GameObject::Create("PlateHighlight", &root->transform());
        highlight->SetActive(false);

        GameObject* holder = GameObject::Create("Slots", &root->transform());
        // Slots are created and appended in the same loop, which keeps a slot's sibling index
        // equal to its index in tilesContents. Three slots land at x -0.3, 0 and 0.3; the row is
        // not recentred for other counts, so a fourth would land at 0.6.
        for (int i = 0; i < slots; ++i) {
            GameObject* slot = GameObject::Create("Slot" + std::to_string(i), &holder->transform());
            slot->transform().localPosition = {SlotX(i), 0.f, -0.1f};
            view->tilesContents.emplace_back(slot->AddComponent<TileItem3DView>());
        }

        GameObject* collider = GameObject::Create("Collider", &root->transform());
        // The tag and the box sit on this child, while the Tile3DView is on the root: code that
        // starts from the collider must go up to the parent to reach the view.
        collider->tag = "Tray";
        collider->AddComponent<BoxCollider>()->size = {0.9f, 0.9f, 0.2f};

        view->tileFloorBG = plate;
        view->tileCover = lid;
        view->plateHighlight = highlight;
        view->tilesItemsHolder = &holder->transform();
        return root;
    };
}

Prefab CakeTemplate(int colour) {
    return [colour](Transform* parent) {
        GameObject* root = GameObject::Create("Cake" + std::to_string(colour), parent);
        auto* item = root->AddComponent<TileItemView3D>();
        WithRenderer(GameObject::Create("Sponge", &root->transform()), EffectColour(colour),
                     MeshShapes::Wedge(0.4f, 0.2f, 0.f, 120.f));
        WithRenderer(GameObject::Create("Cream", &root->transform()), Colors::White,
                     MeshShapes::Wedge(0.4f, 0.05f, 0.f, 120.f));
        GameObject* highlight = WithRenderer(GameObject::Create("Highlight", &root->transform()), Colors::White,
                                             MeshShapes::Ring(0.45f, 0.4f, 0.02f));
        highlight->SetActive(false);
        item->itemHighlight = highlight;
        return root;
    };
}

Prefab ResolveEffectTemplate() {
    return [](Transform* parent) {
        GameObject* root = GameObject::Create("ResolveEffect", parent);
        auto* effect = root->AddComponent<ResolveEffectView>();
        GameObject* holder = GameObject::Create("Holder", &root->transform());
        GameObject* incoming = GameObject::Create("Incoming", &holder->transform());
        GameObject* dockTile = GameObject::Create("DockTile", &holder->transform());
        GameObject* particles = GameObject::Create("Particles", &root->transform());
        particles->AddComponent<ParticleSystem>();
        GameObject* circle = GameObject::Create("Circle", &root->transform());
        auto* sprite = circle->AddComponent<SpriteRenderer>();

        effect->effectHolder = &holder->transform();
        effect->tileResolveAnimationAreaIncomingTile = &incoming->transform();
        effect->tileResolveAnimationAreaDockTile = &dockTile->transform();
        effect->effectParticles = particles;
        effect->effectCircle = &circle->transform();
        effect->circleColorSprite = sprite;
        return root;
    };
}

Prefab DockTemplate() {
    return [](Transform* parent) {
        GameObject* root = GameObject::Create("Dock", parent);
        auto* dock = root->AddComponent<Dock3DView>();
        GameObject* tileHolder = GameObject::Create("TileHolder", &root->transform());
        GameObject* stacked = GameObject::Create("StackedTarget", &root->transform());
        stacked->transform().localPosition = {0.f, 0.f, -0.2f};
        // No field of the dock is given this point, so it can be found only by its place in the
        // tree. Keep the order in which the children are created, or its index shifts.
        GameObject* comboPoint = GameObject::Create("ComboPoint", &root->transform());
        comboPoint->transform().localPosition = COMBO_POINT;
        GameObject* multiDock = GameObject::Create("MultiDock", &root->transform());

        dock->tileHolder = &tileHolder->transform();
        dock->stackedTileTargetArea = &stacked->transform();
        dock->tileResolveAnimationMultiDock = &multiDock->transform();
        // Only the closure is stored here; no effect object exists until something calls it.
        dock->resolveEffectTemplate = ResolveEffectTemplate();
        return root;
    };
}

Color EffectColour(int colour) {
    static const Color palette[] = {ColorFromHex(0x3355ff), ColorFromHex(0xee2233), ColorFromHex(0x22bb44),
                                    ColorFromHex(0xffcc00), ColorFromHex(0x9933cc)};
    // The palette repeats after five colours, so colour 7 looks like colour 2. The unsigned cast
    // keeps the index in range for a negative colour too: -1 becomes the largest size_t, whose
    // remainder by 5 is 0.
    return palette[static_cast<std::size_t>(colour) % std::size(palette)];
}

ModelManager& MakeModel(int colours) {
    auto* model = GameObject::Create("Model")->AddComponent<ModelManager>();
    // Both lists grow together, so index c finds the cake and the gradient of the same colour.
    for (int c = 0; c < colours; ++c) {
        model->contentsTemplates.push_back(CakeTemplate(c));
        model->effectsColors.push_back(Gradient::Constant(EffectColour(c)));
    }
    return *model;
}

SoundsManager& MakeSounds() {
    GameObject* root = GameObject::Create("Sounds");
    auto* sounds = root->AddComponent<SoundsManager>();
    const auto clip = [](const char* name) { return AudioClip::Silent(name, 1.f); };
    sounds->_menuLoop = clip("menuLoop");
    sounds->_gameLoop = clip("gameLoop");
    sounds->_tileFlyUp = clip("tileFlyUp");
    sounds->_tileFlyUpShort = clip("tileFlyUpShort");
    sounds->_tileHitCounter = clip("tileHitCounter");
    sounds->_tileCoverOpens = clip("tileCoverOpens");
    sounds->_matchComplete = clip("matchComplete");
    sounds->_levelComplete = clip("levelComplete");
    sounds->_levelFail = clip("levelFail");
    sounds->_collectionComplete = clip("collectionComplete");
    sounds->_plateCollected = clip("plateCollected");
    sounds->_newCakeUnlocked = clip("newCakeUnlocked");
    for (int i = 0; i < 4; ++i) sounds->_collectionSounds.push_back(clip(("collection" + std::to_string(i)).c_str()));

    // Each channel is an object of its own under the root, so a test can examine one source
    // without the others.
    const auto channel = [root](const char* name) {
        return GameObject::Create(name, &root->transform())->AddComponent<AudioSource>();
    };
    sounds->_SFX_Source1 = channel("SFX1");
    sounds->_SFX_Source2 = channel("SFX2");
    sounds->_SFX_Source3 = channel("SFX3");
    sounds->_SFX_Source4 = channel("SFX4");
    sounds->_SFX_Source5 = channel("SFX5");
    sounds->_ambianceLoop = channel("Ambiance");
    sounds->_menuSourceLoop = channel("MenuLoop");
    return *sounds;
}

// Each call makes a separate list; trays share one only when they are handed the same pointer.
SharedColorList Colours(std::vector<int> colours) { return std::make_shared<ColorList>(std::move(colours)); }

Tile3DView& MakeTray(SharedColorList colours, bool blocked, bool isCreate, int id, int level, Transform* parent) {
    // The slot count is read here, before the pointer is moved into InitTile below. Null colours
    // give three slots, a list of two gives two, and an empty list gives none.
    GameObject* tray = Instantiate(TrayTemplate(static_cast<int>(colours ? colours->size() : 3)), parent);
    auto* view = tray->GetComponent<Tile3DView>();
    view->InitTile(id, level, std::move(colours), blocked, isCreate);
    return *view;
}

Dock3DView& MakeDock(int index, Vec3 place) {
    GameObject* dockObject = Instantiate(DockTemplate(), nullptr);
    // Placed before Initialize, so whatever that reads of the dock's position is already final.
    dockObject->transform().localPosition = place;
    auto* dock = dockObject->GetComponent<Dock3DView>();
    // The button and the indication are plain objects outside the dock's tree, so moving or hiding
    // the dock does not affect them.
    GameObject* button = GameObject::Create("DrawButton");
    GameObject* indication = GameObject::Create("ClearedIndication");
    dock->Initialize(index, button, indication);
    return *dock;
}

Deck3DView& MakeDeck(Vec3 place) {
    GameObject* deck = GameObject::Create("Deck");
    // The position is set before the component is added, so the view never exists at another
    // place.
    deck->transform().localPosition = place;
    return *deck->AddComponent<Deck3DView>();
}

}  // namespace TestTemplates
