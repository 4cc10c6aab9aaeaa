/*
 * Builds in code the objects that the HUD, end-screen and tutorial views expect to find wired up
 * in a scene. The Make functions create objects at once and hand back access to them, while the
 * template functions return a Prefab, a callable that builds a fresh copy under a given parent
 * each time it runs. Canvas pieces hang below the rectangle from MakeCanvas, so that call comes
 * first; trays and docks are plain objects outside the canvas. The World owns what is returned, so
 * a reference must not be used after the World is reset.
 */
#include "support/HudTemplates.h"

#include "CollectionIndicationView.h"
#include "ComboCollectionView.h"
#include "Dock3DView.h"
#include "EffectView.h"
#include "GameManager.h"
#include "GameOverView.h"
#include "ModelManager.h"
#include "PlatesCollectionView.h"
#include "SoundsManager.h"
#include "TileItem3DView.h"
#include "TileItemView3D.h"
#include "TileView3D.h"
#include "TutorialView.h"
#include "UIManager.h"
#include "Views/EndScreenUnlockView.h"
#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Sprite.h"
#include "platform/Text.h"

namespace HudTemplates {

namespace {

// Dereferences without a check, so the object must have a RectTransform, as the canvas object from
// CreateUI does.
RectTransform& Rect(GameObject& object) { return *object.rectTransform(); }

GameObject& UI(const std::string& name, Transform& parent) { return *GameObject::CreateUI(name, &parent); }

// Shared by the combo and plates rows. No slots are made here: the row gets an empty holder and a
// template to fill it from. The holder is named after the row, so ComboRow gets a child called
// ComboRowSlots.
template <class Row>
Row& MakeRow(const std::string& name, Transform& parent) {
    GameObject& rowObject = UI(name, parent);
    Row& row = *rowObject.AddComponent<Row>();
    row.indicationsHolder = &UI(name + "Slots", rowObject.transform()).transform();
    row.indicationTemplate = SlotTemplate();
    return row;
}

// The name is what tells one silent clip from another when a test looks at what was played.
std::shared_ptr<AudioClip> Clip(const std::string& name) { return AudioClip::Silent(name, 0.05f); }

}  // namespace

RectTransform& MakeCanvas() {
    GameObject& camera = *GameObject::Create("Main Camera");
    // Camera::Main() relies on this tag, and the fixtures turn world points into taps through that
    // camera.
    camera.tag = Camera::kMainCameraTag;
    camera.AddComponent<Camera>()->orthographicSize = 12.f;
    camera.transform().localPosition = {0.f, 0.f, -20.f};

    GameObject& canvas = *GameObject::CreateUI("Canvas");
    canvas.AddComponent<Canvas>();
    return Rect(canvas);
}

// The lambda captures nothing, so each run yields an independent slot with a mark of its own. The
// mark is switched off before the view receives it, so a new slot starts with it hidden.
Prefab SlotTemplate() {
    return [](Transform* parent) {
        GameObject* slot = GameObject::CreateUI("Slot", parent);
        GameObject* mark = GameObject::CreateUI("Mark", &slot->transform());
        mark->AddComponent<Image>();
        mark->SetActive(false);
        auto* view = slot->AddComponent<CollectionIndicationView>();
        view->completeIndication = mark;
        return slot;
    };
}

// The fade group sits on the outer object and the text on a child, so fading the group takes the
// label with it. FloatingTexts later finds these objects by their EffectView and reads comboText.
Prefab FloatingTextTemplate() {
    return [](Transform* parent) {
        GameObject* effect = GameObject::CreateUI("FloatingText", parent);
        GameObject* label = GameObject::CreateUI("Label", &effect->transform());
        auto* view = effect->AddComponent<EffectView>();
        view->rect = effect->rectTransform();
        view->canvasGroup = effect->AddComponent<CanvasGroup>();
        view->comboText = label->AddComponent<Text>();
        return effect;
    };
}

ComboCollectionView& MakeComboRow(Transform& parent) { return MakeRow<ComboCollectionView>("ComboRow", parent); }

PlatesCollectionView& MakePlatesRow(Transform& flightSpace) {
    PlatesCollectionView& row = MakeRow<PlatesCollectionView>("PlatesRow", flightSpace);
    // Three levels between the flight space and the plate: row, panel, frame.
    Transform* level = &row.transform();
    level->localPosition = {10.f, 20.f, 0.f};
    // Each pass moves level one step down, so Panel hangs under the row and Frame under Panel. The
    // offsets add up on the way: (10, 20) at the row, (20, 40) at Panel, (30, 60) at Frame.
    for (const char* name : {"Panel", "Frame"}) {
        level = &UI(name, *level).transform();
        level->localPosition = {10.f, 20.f, 0.f};
    }
    GameObject& plate = UI("FlyingPlate", *level);
    plate.transform().localPosition = {10.f, 20.f, 0.f};
    plate.AddComponent<Image>();
    row.flyingPlate = plate.rectTransform();
    row.flyingPlateCanvas = plate.AddComponent<CanvasGroup>();
    return row;
}

// The caption and combo row hang under the HUD object, but the plates row and the floating-text
// holder hang directly under the canvas. That makes the canvas the flight space in which the
// plate's offsets are summed.
UIManager& MakeHud(RectTransform& canvas) {
    GameObject& hudObject = UI("HUD", canvas);
    UIManager& hud = *hudObject.AddComponent<UIManager>();
    hud.levelCaption = UI("LevelCaption", hudObject.transform()).AddComponent<Text>();
    hud.comboCollectionView = &MakeComboRow(hudObject.transform());
    hud.platesCollectedView = &MakePlatesRow(canvas);
    hud.dynamicHolder = &UI("Dynamic", canvas).transform();
    hud.comboTemplate = FloatingTextTemplate();
    return hud;
}

GameManager& MakeController(RectTransform& canvas) {
    GameManager& controller = *GameObject::Create("GameManager")->AddComponent<GameManager>();
    // Switched off right after it is added, before a frame can be stepped.
    controller.SetEnabled(false);
    controller.canvasRect = &canvas;
    return controller;
}

ModelManager& MakeModel() {
    ModelManager& model = *GameObject::Create("ModelManager")->AddComponent<ModelManager>();
    // The levels data is built before UnlocksIndexList is read, because the loop makes one picture
    // for each entry of that list. With three entries the pictures are unlock0, unlock1 and
    // unlock2, so a picture's name gives its index.
    model.BuildLevelsData();
    for (std::size_t i = 0; i < model.UnlocksIndexList().size(); ++i)
        model.unlockImages.push_back(std::make_shared<Sprite>(4, 4, "unlock" + std::to_string(i)));
    model.comboColors = {{1.f, 0.f, 0.f, 1.f}, {0.f, 1.f, 0.f, 1.f}, {0.f, 0.f, 1.f, 1.f}};
    return model;
}

SoundsManager& MakeSounds() {
    GameObject& object = *GameObject::Create("Sounds");
    SoundsManager& sounds = *object.AddComponent<SoundsManager>();
    // Looping over the addresses of the fields lets one statement fill them all. Each source gets
    // its own child object, so the channels stay separate.
    for (Ref<AudioSource>* channel :
         {&sounds._SFX_Source1, &sounds._SFX_Source2, &sounds._SFX_Source3, &sounds._SFX_Source4, &sounds._SFX_Source5})
        *channel = GameObject::Create("Channel", &object.transform())->AddComponent<AudioSource>();
    sounds._plateCollected = Clip("plateCollected");
    sounds._collectionComplete = Clip("collectionComplete");
    sounds._newCakeUnlocked = Clip("newCakeUnlocked");
    for (int i = 0; i < 5; ++i) sounds._collectionSounds.push_back(Clip("collection" + std::to_string(i)));
    return sounds;
}

// Wires the screen while it is active and hides it last. Its children keep their own active flags,
// so activating the screen object alone brings them all back.
GameOverView& MakeEndScreen(RectTransform& canvas) {
    GameObject& screen = UI("EndScreen", canvas);
    GameOverView& view = *screen.AddComponent<GameOverView>();
    view.mainCanvasGroup = screen.AddComponent<CanvasGroup>();
    view.titleText = UI("Title", screen.transform()).AddComponent<Text>();

    GameObject& button = UI("Button", screen.transform());
    button.rectTransform()->sizeDelta = {400.f, 150.f};
    button.transform().localPosition = {0.f, -600.f, 0.f};
    view.endGameButton = button.AddComponent<Button>();
    view.buttonImage = button.AddComponent<Image>();
    // The two pictures differ in name, so a test can tell which one the button shows.
    view.continueButton = std::make_shared<Sprite>(4, 4, "continue");
    view.tryAgainButton = std::make_shared<Sprite>(4, 4, "tryAgain");

    GameObject& widgetObject = UI("Unlock", screen.transform());
    EndScreenUnlockView& widget = *widgetObject.AddComponent<EndScreenUnlockView>();
    widget.canvasGroup = widgetObject.AddComponent<CanvasGroup>();
    widget.fillBGImage = UI("FillBG", widgetObject.transform()).AddComponent<Image>();
    GameObject& fill = UI("Fill", widgetObject.transform());
    widget.fillImage = fill.AddComponent<Image>();
    widget.fillImage->type = Image::Type::Filled;
    // The fill image's own rectangle doubles as the main image rectangle, so whatever moves or
    // scales one affects the other.
    widget.mainImageRect = fill.rectTransform();
    widget.backParticles = &UI("BackParticles", widgetObject.transform());
    widget.bottomLevelsLeftText = UI("LevelsLeft", widgetObject.transform()).AddComponent<Text>();
    view.endScreenUnlockView = &widget;

    screen.SetActive(false);
    return view;
}

// Just the hand starts inactive; the overlay, caption and dock highlight are left active.
TutorialView& MakeTutorial(RectTransform& canvas) {
    GameObject& overlay = UI("Tutorial", canvas);
    TutorialView& view = *overlay.AddComponent<TutorialView>();
    view.tutorialCanvas = overlay.AddComponent<CanvasGroup>();
    GameObject& hand = UI("Hand", overlay.transform());
    hand.SetActive(false);
    view.tutorialHand = hand.rectTransform();
    view.tutorialCaption = UI("Caption", overlay.transform()).AddComponent<Text>();
    view.dockHighlight = &UI("DockHighlight", overlay.transform());
    return view;
}

// The canvas comes first because the controller keeps a pointer to it. The HUD, end screen and
// tutorial are not built here: a test adds those it needs on scene.canvas.
HudScene MakeHudScene() {
    HudScene scene;
    scene.canvas = &MakeCanvas();
    scene.controller = &MakeController(*scene.canvas);
    scene.model = &MakeModel();
    scene.sounds = &MakeSounds();
    return scene;
}

// Slots are made in the order of colours, so slot i, tilesContents[i] and tileData entry i
// describe the same place. For {2, -1, 0} there are three slots, with cakes under Slot0 and Slot2.
Tile3DView& MakeTray(int id, int level, std::vector<int> colours, Transform* parent) {
    GameObject& trayObject = *GameObject::Create("Tray" + std::to_string(id), parent);
    Tile3DView& tray = *trayObject.AddComponent<Tile3DView>();
    tray.tileID = id;
    tray.tileLevel = level;
    // The tray gets its own copy of the list, so later changes to it do not reach the caller's
    // vector.
    tray.tileData = std::make_shared<ColorList>(colours);
    GameObject& highlight = *GameObject::Create("PlateHighlight", &trayObject.transform());
    highlight.SetActive(false);
    tray.plateHighlight = &highlight;
    tray.tilesItemsHolder = &GameObject::Create("Slots", &trayObject.transform())->transform();
    for (std::size_t i = 0; i < colours.size(); ++i) {
        GameObject& slotObject = *GameObject::Create("Slot" + std::to_string(i), tray.tilesItemsHolder.Get());
        TileItem3DView& slotView = *slotObject.AddComponent<TileItem3DView>();
        slotView.SetTileValue(colours[i]);
        tray.tilesContents.emplace_back(&slotView);
        // An empty slot keeps its negative value and its place in tilesContents, but has no cake
        // and leaves itemObject unset.
        if (colours[i] < 0) continue;
        GameObject& cake = *GameObject::Create("Cake", &slotObject.transform());
        TileItemView3D& cakeView = *cake.AddComponent<TileItemView3D>();
        GameObject& cakeHighlight = *GameObject::Create("CakeHighlight", &cake.transform());
        cakeHighlight.SetActive(false);
        cakeView.itemHighlight = &cakeHighlight;
        slotView.itemObject = &cake;
    }
    return tray;
}

// A null tray gives an empty dock, with docksTileView left unset. Otherwise the tray is both moved
// under the dock and recorded in it, so that hierarchy and field agree.
Dock3DView& MakeDock(int index, Tile3DView* tray) {
    GameObject& dockObject = *GameObject::Create("Dock" + std::to_string(index));
    Dock3DView& dock = *dockObject.AddComponent<Dock3DView>();
    dock.dockIndex = index;
    dock.drawCardButton = GameObject::Create("DrawButton", &dockObject.transform());
    if (tray) {
        tray->transform().SetParent(&dockObject.transform(), false);
        dock.docksTileView = tray;
    }
    return dock;
}

std::vector<std::string> FloatingTexts(const UIManager& hud) {
    std::vector<std::string> texts;
    if (!hud.dynamicHolder) return texts;
    for (const Transform* child : hud.dynamicHolder->Children()) {
        // An object marked for destruction can still be listed as a child, so it is skipped to
        // keep finished texts out of the result. The rest are returned in child order.
        if (child->gameObject().IsMarkedForDestroy()) continue;
        if (const EffectView* effect = child->gameObject().GetComponent<EffectView>())
            if (effect->comboText) texts.push_back(effect->comboText->text);
    }
    return texts;
}

}  // namespace HudTemplates
