#pragma once
// Scene: the game's scene, made in code on the current World: the camera and light, the table and
// its builder with every template, the model with the palette, the level texts and the unlock
// pictures, the controller, the sound manager with its synthesised clips, the player's settings
// with key M, and the canvas with the HUD, the tutorial, the end screen and the pause and settings
// panels. The World owns every object; Scene only refers to them, so
// the references test false once the World is reset.
#include <vector>

#include "ModelManager.h"
#include "app/HudBuilder.h"
#include "app/SceneLight.h"
#include "platform/GameObject.h"

class Camera;
class Canvas;
class CanvasScaler;
class Deck3DView;
class GameManager;
class GameSettings;
class LevelVisualizer;
class PrefabStock;
class RectTransform;
class SceneFramer;
class SoundsManager;

struct SceneOptions {
    // The catalogue's level texts, in level order (see LevelFolder.h).
    std::vector<LevelFileText> levels;
    // The catalogue reads each level when it is first asked for (ModelManager::readLevelsOnDemand).
    bool levelsOnDemand = false;
    // -1: resume from the stored progress; any other value starts at that level.
    int levelIndex = -1;
    bool showFps = false;
    bool mute = false;
    // The sound bank starts silent and is synthesised when it is asked for (SoundBank::Hear): the
    // web page's sound is silent until the player's first touch anyway.
    bool synthesiseSoundsLater = false;
    // The fly-in of the table's trays: brisk, so a level is ready to play within a second or two.
    float animTime = 0.6f;
    float animDelayIncrement = 0.04f;
    // Trays made ahead, in the scene's first frame (which reads the catalogue and builds nothing),
    // with a cake for each of their slots: the frame that builds a level then only moves them into
    // place, and the stocks make up what was taken one tray (and one tray's cakes) a frame. Enough
    // for the shipped catalogue's largest level, all its table and deck trays (a test checks that
    // it stays so). A level that needs more makes the rest fresh, in the same frame; 0 makes every
    // tray and cake fresh.
    int stockTrays = kStockTrays;
    static constexpr int kStockTrays = 45;
};

struct Scene {
    Ref<Camera> camera;
    SceneLight light;
    Ref<Canvas> canvas;
    Ref<CanvasScaler> canvasScaler;
    Ref<RectTransform> canvasRect;

    Ref<ModelManager> model;
    Ref<GameManager> controller;
    Ref<SoundsManager> sounds;
    Ref<GameSettings> settings;
    Ref<LevelVisualizer> visualizer;
    Ref<Transform> levelRoot;
    Ref<Deck3DView> deck;
    Ref<Transform> docksHolder;
    // Fits the view to each level and the screen.
    Ref<SceneFramer> framer;

    Hud hud;

    // The stocks of ready trays and of blank cakes (see SceneOptions::stockTrays).
    Ref<PrefabStock> trayStock;
    Ref<PrefabStock> cakeStock;

    // The templates as the scene hands them to the game, for tests that build a part alone.
    Prefab tileTemplate;
    Prefab dockTemplate;
    std::vector<Prefab> cakeTemplates;
};

// Paints every picture the scene shows, once per run. Pictures need neither the World nor a
// window, so the app runs this on a thread of its own while its window opens; BuildScene calls it
// too and, for a picture still being painted elsewhere, waits for it.
void PaintScenePictures();

// Everything starts on the World's next frame: the controller's start reads the catalogue and waits
// for the analytics service before it builds the first level.
Scene BuildScene(const SceneOptions& options);
