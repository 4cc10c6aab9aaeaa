// The templates and the set-up the game's views rely on, built alone (no level is played here).
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "CakeHighLightView.h"
#include "Dock3DView.h"
#include "ModelManager.h"
#include "ResolveEffectView.h"
#include "TileItem3DView.h"
#include "TileItemView3D.h"
#include "TileView3D.h"
#include "app/CakeTemplates.h"
#include "app/DockTemplate.h"
#include "app/Palette.h"
#include "app/SceneCamera.h"
#include "app/TrayTemplate.h"
#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/Screen.h"
#include "platform/SpriteRenderer.h"
#include "support/HeadlessFixture.h"

namespace {

// Builds single prefabs, or a bare camera, and checks the wiring that other code takes for
// granted: which references are set, which child sits at which index, which way things face and
// what starts hidden. The tray, cake and dock tests follow one path: make the prefab, instantiate
// it, fetch its view from the root, then compare the view's references with the real transform
// tree. Where a view has a set-up call, as cakes and docks do, the template is checked before it
// and the results after it. The palette test only reads style data, and the camera test projects
// world points onto a fixed screen size. Fatal checks guard pointers and sizes that later lines
// rely on.
class SceneStructureTest : public HeadlessTest {};

TEST_F(SceneStructureTest, TheTrayHoldsWhatItsViewNeeds) {
    GameObject* tray = Instantiate(TrayTemplate::Make(), nullptr);
    auto* view = tray->GetComponent<Tile3DView>();
    ASSERT_NE(view, nullptr) << "the root carries the tray view";
    ASSERT_TRUE(view->tileFloorBG && view->tileCover && view->tilesItemsHolder && view->plateHighlight);
    EXPECT_FALSE(view->plateHighlight->activeSelf());

    // The slot's index in tilesContents and its place under tilesItemsHolder must be the same
    // number: tilesContents[2] has to be child 2. Adding or reordering children of the holder
    // shifts these indices.
    ASSERT_EQ(view->tilesContents.size(), static_cast<std::size_t>(TrayTemplate::kSlotCount));
    for (std::size_t i = 0; i < view->tilesContents.size(); ++i) {
        const TileItem3DView* slot = view->tilesContents[i].Get();
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->transform().parent(), view->tilesItemsHolder.Get()) << "slot " << i;
        EXPECT_EQ(slot->transform().GetSiblingIndex(), static_cast<int>(i)) << "slot " << i;
    }

    // The lid fades on a material of its own, so it needs a renderer to copy it from.
    EXPECT_NE(view->tileCover->GetComponent<MeshRenderer>(), nullptr);
    // The lid turns to -30 degrees from where it rests: it must rest unturned.
    EXPECT_TRUE(SameRotation(view->tileCover->transform().localRotation, Quat(1.f, 0.f, 0.f, 0.f)));

    // A tap finds the tray through the parent of the object it hits.
    int tagged = 0;
    // Only direct children are counted, because the tray is looked up one parent above the object
    // hit; a tagged object deeper down would lead to the wrong parent.
    for (Transform* child : tray->transform().Children()) {
        if (!child->gameObject().CompareTag("Tray")) continue;
        ++tagged;
        EXPECT_NE(child->gameObject().GetComponent<BoxCollider>(), nullptr);
    }
    EXPECT_EQ(tagged, 1) << "exactly one child of the root is tagged Tray";
    for (BoxCollider* box : tray->GetComponentsInChildren<BoxCollider>(true))
        EXPECT_TRUE(box->gameObject().CompareTag("Tray")) << "a collider elsewhere would swallow taps";
}

TEST_F(SceneStructureTest, SlotsStandAroundTheCentreAsThreeWedges) {
    GameObject* tray = Instantiate(TrayTemplate::Make(), nullptr);
    auto* view = tray->GetComponent<Tile3DView>();
    std::vector<float> angles;
    for (const auto& slot : view->tilesContents) {
        // Where the middle of the slot's slice points, as the camera sees it.
        const Vec3 middle = slot->transform().rotation() * Vec3(1.f, 0.f, 0.f);
        // The rotation carries the slot's local x axis into world space. A z of 0 means that it
        // has no tilt towards or away from the camera, so the angle taken below from x and y alone
        // is the whole direction.
        EXPECT_NEAR(middle.z, 0.f, 1e-4f) << "the slice lies in the table's plane";
        // The slice's own up is towards the camera.
        EXPECT_NEAR((slot->transform().rotation() * Vec3(0.f, 1.f, 0.f)).z, -1.f, 1e-4f);
        // atan2 yields -180 to 180 degrees, while SlotAngle may name the same direction by another
        // turn, so the two can't be compared directly.
        angles.push_back(std::atan2(middle.y, middle.x) * 180.f / 3.14159265f);
    }
    for (std::size_t i = 0; i < angles.size(); ++i) {
        float expected = TrayTemplate::SlotAngle(static_cast<int>(i));
        // fmod keeps the sign of its first argument, so 720 is added to make it positive before
        // wrapping. Measured -150 against expected 210 gives -360 + 720 = 360, which wraps to 0. A
        // tiny error below zero wraps to just under 360 instead, which is why both ends of the
        // range pass.
        float diff = std::fmod(angles[i] - expected + 720.f, 360.f);
        EXPECT_TRUE(diff < 0.01f || diff > 359.99f) << "slot " << i << " points at " << angles[i];
    }
}

TEST_F(SceneStructureTest, EveryCakeModelsDirectChildrenHaveRenderers) {
    const std::vector<Prefab> cakes = CakeTemplates::MakeAll();
    // The position in the list is the colour number, so there must be exactly one cake prefab for
    // each palette entry.
    ASSERT_EQ(static_cast<int>(cakes.size()), Palette::Count());
    for (std::size_t c = 0; c < cakes.size(); ++c) {
        GameObject* cake = Instantiate(cakes[c], nullptr);
        auto* view = cake->GetComponent<TileItemView3D>();
        ASSERT_NE(view, nullptr) << "colour " << c;
        ASSERT_GE(cake->transform().childCount(), 3) << "sponge, cream and topping at least";
        // The highlight is a direct child too, as checked below, so it needs a renderer of its own
        // just like the cake's parts.
        for (Transform* child : cake->transform().Children())
            EXPECT_NE(child->gameObject().GetComponent<MeshRenderer>(), nullptr) << "colour " << c << ": " << child->gameObject().name;
        ASSERT_TRUE(view->itemHighlight) << "colour " << c;
        EXPECT_FALSE(view->itemHighlight->activeSelf()) << "hidden until the tutorial lights it";
        EXPECT_EQ(view->itemHighlight->transform().parent(), &cake->transform());
        EXPECT_NE(view->itemHighlight->GetComponentInChildren<CakeHighLightView>(true), nullptr) << "it blinks";
        // A cake keeps its size when it settles into a dock tray at GAME_SCALE.
        EXPECT_EQ(cake->transform().localScale, Vec3(ModelManager::GAME_SCALE));
        // itemMaterials is read only after this call, which must leave one material for each
        // direct child, the highlight included: a cake with four children ends up with four.
        view->InitItem();
        EXPECT_EQ(view->itemMaterials.size(), static_cast<std::size_t>(cake->transform().childCount()));
    }
}

TEST_F(SceneStructureTest, PaletteStartsWithBlueberryAndCherryAndGivesEveryColourItsOwnTopping) {
    ASSERT_EQ(Palette::Count(), 8);
    const CakeStyle& blueberry = Palette::Style(0);
    const CakeStyle& cherry = Palette::Style(1);
    EXPECT_EQ(blueberry.name, "blueberry");
    EXPECT_EQ(cherry.name, "cherry");
    // Only the strongest channel is tested, so the shade may change as long as blue stays above
    // both red and green; the cherry check does the same for red.
    EXPECT_GT(blueberry.sponge.b, std::max(blueberry.sponge.r, blueberry.sponge.g)) << "blue";
    EXPECT_GT(cherry.sponge.r, std::max(cherry.sponge.g, cherry.sponge.b)) << "red";
    // Sets drop duplicates, so equal sizes prove that nothing is shared: with eight styles, two
    // using the same shape would leave seven entries.
    std::set<ToppingShape> shapes;
    std::set<std::string_view> names;
    for (const CakeStyle& style : Palette::Styles()) {
        shapes.insert(style.shape);
        names.insert(style.name);
    }
    EXPECT_EQ(shapes.size(), Palette::Styles().size()) << "players who cannot tell colours apart tell toppings apart";
    EXPECT_EQ(names.size(), Palette::Styles().size());
}

TEST_F(SceneStructureTest, TheDocksChildrenAreInTheOrderTheDockViewReads) {
    GameObject* docks = GameObject::Create("Docks");
    GameObject* dock = Instantiate(DockTemplate::Make(), &docks->transform());
    // The dock is placed before Initialize runs, because compoundPosition is expected to be this
    // world position plus kComboPoint.
    dock->transform().SetPosition({0.f, -8.8f, -1.05f});
    auto* view = dock->GetComponent<Dock3DView>();
    ASSERT_NE(view, nullptr);
    Transform& t = dock->transform();
    // Guards the GetChild calls below, which reach index 3. The view's references are tied to
    // positions 0, 1 and 3, so a child inserted before any of these in the template moves them out
    // of place.
    ASSERT_GE(t.childCount(), 4);
    EXPECT_EQ(view->tileHolder.Get(), t.GetChild(0));
    EXPECT_EQ(view->stackedTileTargetArea.Get(), t.GetChild(1));
    EXPECT_EQ(view->tileResolveAnimationMultiDock.Get(), t.GetChild(3));
    ASSERT_TRUE(view->resolveEffectTemplate);

    // Both pointer arguments are null, so Initialize has to set up the position and the effects
    // without using what they would point to.
    view->Initialize(0, nullptr, nullptr);
    EXPECT_EQ(view->compoundPosition, Vec3(0.f, -8.8f, -1.05f) + DockTemplate::kComboPoint);
    // Initialize must leave five separate effects ready, each with its tile ID still at -1 and its
    // particle object switched off.
    ASSERT_EQ(view->resolveEffects.size(), 5u);
    for (const auto& effect : view->resolveEffects) {
        ASSERT_TRUE(effect);
        EXPECT_EQ(effect->resolvedTileID, -1);
        // The parked cakes take part in the burst only under the holder.
        EXPECT_TRUE(effect->tileResolveAnimationAreaIncomingTile->IsChildOf(*effect->effectHolder));
        EXPECT_TRUE(effect->tileResolveAnimationAreaDockTile->IsChildOf(*effect->effectHolder));
        EXPECT_TRUE(effect->effectParticlesMain) << "Initialize found the particle system";
        EXPECT_FALSE(effect->effectParticles->activeSelf()) << "no burst until one is played";
        EXPECT_TRUE(effect->circleColorSprite && effect->circleColorSprite->sprite);
    }
}

TEST_F(SceneStructureTest, TheCameraShowsTheTableTopAndTheDeckOnANineBySixteenScreen) {
    // The size comes first because the projection depends on the screen's shape; the limits of 540
    // and 960 below are these same pixels.
    Screen::SetSize(540, 960);
    GameObject* object = GameObject::Create("Main Camera");
    object->tag = Camera::kMainCameraTag;
    object->transform().localPosition = SceneCamera::Position();
    object->transform().localRotation = SceneCamera::Rotation();
    auto* camera = object->AddComponent<Camera>();
    camera->orthographicSize = SceneCamera::kOrthographicSize;

    // Each world point must land inside the screen and beyond the near plane. The checks are not
    // fatal, so one run reports every point that falls outside, named by its world x and y.
    for (const Vec3 edge : {SceneCamera::kTableTop, SceneCamera::kDeckBottom,
                            Vec3(-2.5f, 1.9f, -0.975f), Vec3(2.5f, 1.9f, -0.975f), Vec3(-2.12f - 0.46f, -10.1f, -1.05f)}) {
        const Vec3 s = camera->WorldToScreenPoint(edge);
        EXPECT_GE(s.x, 0.f) << edge.x << ", " << edge.y;
        EXPECT_LE(s.x, 540.f) << edge.x << ", " << edge.y;
        EXPECT_GE(s.y, 0.f) << edge.x << ", " << edge.y;
        EXPECT_LE(s.y, 960.f) << edge.x << ", " << edge.y;
        EXPECT_GT(s.z, camera->nearClipPlane) << "in front of the camera";
    }
    // A tray one layer up (half a unit towards the camera) shows higher than the one it covers.
    const float lower = camera->WorldToScreenPoint({0.f, -2.f, -0.975f}).y;
    // Only z differs from the lower point, -1.475 against -0.975. An orthographic camera looking
    // straight along z would put both at the same height, so any gap comes from the camera's tilt.
    const float upper = camera->WorldToScreenPoint({0.f, -2.f, -1.475f}).y;
    // The lift must exceed 10 of the screen's 960 pixels, so flattening the camera's tilt too far
    // fails here even while everything still fits on the screen.
    EXPECT_GT(upper - lower, 10.f);
    // A fly-in starts 20 units towards the camera: still in front of it.
    EXPECT_GT(camera->WorldToScreenPoint({5.f, 1.4f, -25.f}).z, camera->nearClipPlane);
}

}  // namespace
