// BuildScene: the wiring of the game's classes. Objects are made first and their references set
// right after; no behaviour of the game runs before the World's next frame, when every Start sees a
// complete scene.
#include "app/Scene.h"

#include <memory>

#include "CakeUnlocks.h"
#include "Deck3DView.h"
#include "GameManager.h"
#include "LevelVisualizer.h"
#include "SoundsManager.h"
#include "app/CakeTemplates.h"
#include "app/DockTemplate.h"
#include "app/GameSettings.h"
#include "app/HintView.h"
#include "app/HudArranger.h"
#include "app/MuteKey.h"
#include "app/CanvasTemplates.h"
#include "app/Palette.h"
#include "app/Pictures.h"
#include "app/SceneCamera.h"
#include "app/SceneFramer.h"
#include "app/SoundBank.h"
#include "app/TemplateKit.h"
#include "app/TrayTemplate.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/CanvasScaler.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/MeshShapes.h"
#include "platform/FontMeasure.h"
#include "platform/PrefabStock.h"
#include "platform/Text.h"
#include "platform/TweenManager.h"

namespace {

// Tweens running at once at the busiest moment, a level's fly-in (two per table tray) over the HUD's.
constexpr std::size_t kTweenRoom = 256;
// Floating texts in flight at once: a play's combo and award texts, a burst's.
constexpr std::size_t kFloatingTextRoom = 16;

void BuildCamera(Scene& scene) {
    GameObject* object = GameObject::Create("Main Camera");
    object->tag = Camera::kMainCameraTag;
    object->transform().localPosition = SceneCamera::Position();
    object->transform().localRotation = SceneCamera::Rotation();
    auto* camera = object->AddComponent<Camera>();
    camera->orthographicSize = SceneCamera::kOrthographicSize;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 200.f;
    camera->backgroundColor = ColorFromHex(0x3B2A4A);
    scene.camera = camera;
}

void BuildCanvas(Scene& scene, const SceneOptions& options) {
    GameObject* object = GameObject::CreateUI("Canvas");
    auto* scaler = object->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080.f, 1920.f};
    // Portrait phones match the width; the controller switches wide screens to the height.
    scaler->matchWidthOrHeight = 0.f;
    scene.canvasScaler = scaler;
    scene.canvas = object->AddComponent<Canvas>();
    scene.canvasRect = object->rectTransform();
    scene.hud = BuildHud(*object->rectTransform(), options.showFps);
}

// Painted once per run: pictures are never changed once shown.
const std::vector<std::shared_ptr<Sprite>>& UnlockPictures() {
    static const std::vector<std::shared_ptr<Sprite>> pictures = [] {
        std::vector<std::shared_ptr<Sprite>> painted;
        // Shown first on an end screen: painted later (see Pictures::PaintLater).
        for (int color : CakeUnlocks::COLOURS) {
            const CakeStyle& style = Palette::Style(color);
            painted.push_back(Pictures::PaintLater(256, 256, std::string(style.name) + " cake",
                                                   [style] { return Pictures::WholeCake(style); }));
        }
        return painted;
    }();
    return pictures;
}

void BuildModel(Scene& scene, const SceneOptions& options) {
    GameObject* object = GameObject::Create("Model");
    auto* model = object->AddComponent<ModelManager>();
    for (const CakeStyle& style : Palette::Styles()) {
        model->effectsColors.push_back(style.effect);
        model->comboColors.push_back(style.combo);
    }
    // One stock of blank cakes for every colour: each colour's template takes a cake and paints it.
    PrefabStock& cakes = PrefabStock::Create("CakeStock", CakeTemplates::MakeBlank(),
                                             options.stockTrays * TrayTemplate::kSlotCount, TrayTemplate::kSlotCount);
    scene.cakeStock = &cakes;
    scene.cakeTemplates = CakeTemplates::MakeAll(cakes.View());
    model->contentsTemplates = scene.cakeTemplates;
    model->unlockImages = UnlockPictures();
    model->levelsFromFiles = options.levels;
    model->readLevelsOnDemand = options.levelsOnDemand;
    scene.model = model;
}

void BuildSounds(Scene& scene, const SceneOptions& options) {
    GameObject* object = GameObject::Create("Sounds");
    auto* sounds = object->AddComponent<SoundsManager>();
    SoundBank::Wire(*sounds, object->transform(), options.synthesiseSoundsLater);
    if (options.mute) sounds->MuteAll(true);
    scene.sounds = sounds;
}

// The player's switches (honoured from the first frame) and key M.
void BuildControls(Scene& scene, const SceneOptions& options) {
    GameObject* object = GameObject::Create("Controls");
    auto* settings = object->AddComponent<GameSettings>();
    settings->mutedForRun = options.mute;
    object->AddComponent<MuteKey>();
    scene.settings = settings;
}

void BuildBoard(Scene& scene, const SceneOptions& options) {
    // The builder computes fly-ins from world positions and applies them under the table: the two
    // agree because the table sits at the origin, unturned and unscaled.
    GameObject* trays = GameObject::Create("Trays");
    scene.levelRoot = &trays->transform();

    // The table the trays stand on, just behind the lowest layer's plates and the docks' stands.
    // Large enough to fill the view at any screen shape and framing.
    static const std::shared_ptr<const Mesh> top = MeshShapes::Box({160.f, 160.f, 0.1f});
    GameObject* tabletop = TemplateKit::MeshChild("Tabletop", nullptr, top,
                                                  TemplateKit::MakeMaterial("tabletop", ColorFromHex(0x7A4E36), 0.2f),
                                                  {0.f, -4.f, -0.88f});
    // It only receives shadows: behind everything, it would shade nothing.
    tabletop->GetComponent<MeshRenderer>()->castShadows = false;

    GameObject* deckObject = GameObject::Create("Deck");
    scene.deck = deckObject->AddComponent<Deck3DView>();
    GameObject* docks = GameObject::Create("Docks");
    scene.docksHolder = &docks->transform();

    // Table trays, deck trays and dock trays all come from the one stock.
    PrefabStock& trayStock = PrefabStock::Create("TrayStock", TrayTemplate::Make(), options.stockTrays, 1);
    scene.trayStock = &trayStock;
    scene.tileTemplate = trayStock.View();
    scene.dockTemplate = DockTemplate::Make();

    GameObject* builderObject = GameObject::Create("LevelVisualizer");
    auto* builder = builderObject->AddComponent<LevelVisualizer>();
    builder->levelRoot = scene.levelRoot;
    builder->uiCavnasRoot = scene.hud.boardLayer;
    builder->tileTemplate = scene.tileTemplate;
    builder->deckTileTemplate = scene.tileTemplate;
    builder->dockTemplate = scene.dockTemplate;
    builder->drawButtonTemplate = CanvasTemplates::DrawButton();
    builder->clearIndicationTemplate = CanvasTemplates::ClearedIndication();
    builder->deckHolder = &deckObject->transform();
    builder->docksHolder = scene.docksHolder;
    builder->animTime = options.animTime;
    builder->animDelayIncrement = options.animDelayIncrement;
    scene.visualizer = builder;
}

void BuildController(Scene& scene, const SceneOptions& options) {
    GameObject* object = GameObject::Create("GameManager");
    auto* controller = object->AddComponent<GameManager>();
    controller->modelManager = scene.model;
    controller->visualizer = scene.visualizer;
    controller->gameOverView = scene.hud.gameOver;
    controller->uiManager = scene.hud.ui;
    controller->canvasRect = scene.canvasRect;
    controller->canvasScaler = scene.canvasScaler;
    controller->tutorialView = scene.hud.tutorial;
    controller->_handTexture = scene.hud.tutorialHandImage;
    controller->levelIndex = options.levelIndex;
    scene.controller = controller;
    if (scene.hud.hint) scene.hud.hint->controller = controller;
}

// After the controller, so that on a resize its fit by the screen's aspect comes first and the
// level's own framing last.
void BuildFramer(Scene& scene) {
    GameObject* object = GameObject::Create("SceneFramer");
    auto* framer = object->AddComponent<SceneFramer>();
    framer->camera = scene.camera;
    framer->canvas = scene.canvas;
    framer->controller = scene.controller;
    framer->visualizer = scene.visualizer;
    framer->hud = scene.hud;
    if (scene.hud.arranger) scene.hud.arranger->controller = scene.controller;
    Ref<SceneFramer> ref(framer);
    scene.visualizer->placeBoard = [ref](const LevelData& level) {
        return ref ? ref->Frame(level) : LevelVisualizer::FixedPlaces(level.numDocks);
    };
    scene.framer = framer;
}

}  // namespace

void PaintScenePictures() {
    Pictures::PaintAll();
    UnlockPictures();
#ifndef __EMSCRIPTEN__
    // A window's start-up paints these too, on its second core while the window opens; the page
    // leaves them to its quiet frames once the level shows (WebRunner), for an earlier first frame.
    Pictures::PaintDeferred();
#endif
}

Scene BuildScene(const SceneOptions& options) {
    // Every picture now, while the scene is made, rather than in the frame that first shows it
    // (at once, when the app has painted them already).
    PaintScenePictures();
    Scene scene;
    BuildCamera(scene);
    BuildCanvas(scene, options);
    BuildModel(scene, options);
    BuildSounds(scene, options);
    BuildControls(scene, options);
    BuildBoard(scene, options);
    BuildController(scene, options);
    BuildFramer(scene);
    // The stocks fill whole in the scene's first frame, which reads the catalogue and builds no
    // level yet: late enough that the copies are still fresh in memory when the first level takes
    // them. The tween engine makes its room now for the fly-in, which starts two tweens per table
    // tray in one frame.
    // Only what the first level takes is made then; the refill makes the rest while it plays.
    const auto firstLevelTrays = [model = scene.model, controller = scene.controller]() -> int {
        if (!model || !controller) return -1;
        const int level = controller->levelIndex;
        const LevelData* data = model->FindLevel(level);
        if (!data) return -1;
        return static_cast<int>(data->tiles.size() + data->deckTiles.size());
    };
    scene.trayStock->FillAtFirstUpdate(firstLevelTrays);
    scene.cakeStock->FillAtFirstUpdate([firstLevelTrays] {
        const int trays = firstLevelTrays();
        return trays < 0 ? -1 : trays * TrayTemplate::kSlotCount;
    });
    TweenManager::Reserve(kTweenRoom);
    // The run lists of the floating texts that play makes and unmakes.
    Text::PrepareLayouts(kFloatingTextRoom);
    // The font's measures too (the backend has named its file by now): otherwise the first label
    // laid out in play, a floating text on the headless backend, reads the font file in its frame.
    FontMeasure::Default();
    return scene;
}
