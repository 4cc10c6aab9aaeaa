#pragma once
// SceneFramer: fits the 3D view to the level in play and to the screen. At every level build (the
// level builder asks it first) and whenever the screen, its safe area or the canvas's scale
// changes, it frames the level's trays, every layer included, in the play area and puts the deck
// and the docks in the counter under it, clear of the HUD (see BoardFraming). The same path serves
// a window that is resized and a phone that turns. The scene owns it; it only refers to the rest.
#include <cstdint>
#include <vector>

#include "LevelVisualizer.h"
#include "app/BoardFraming.h"
#include "app/HudBuilder.h"
#include "platform/Component.h"

class Camera;
class Canvas;
class GameManager;

class SceneFramer : public Behaviour {
public:
    Ref<Camera> camera;
    Ref<Canvas> canvas;
    Ref<GameManager> controller;
    Ref<LevelVisualizer> visualizer;
    Hud hud;

    // Fits the camera to `level` and gives the deck's and docks' places.
    BoardPlaces Frame(const LevelData& level);

    // What the board has now: the screen, its insets, the HUD's rectangles, the canvas's scale.
    BoardFraming::ScreenSpace Space() const;
    // Of the last framing.
    const Rect& LastPlayArea() const { return playArea; }
    const BoardFraming::CounterPlaces& LastCounter() const { return counter; }
    const BoardFraming::CounterLayout& LastCounterLayout() const { return counterLayout; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // What the last framing was made for; a change means framing again.
    struct Basis {
        Vec2 screen{0.f};
        ScreenInsets insets;
        float canvasScale = 0.f;
        float pixelRatio = 0.f;
        float orthographicSize = 0.f;
        Vec3 cameraPosition{0.f};
        bool operator==(const Basis&) const = default;
    };
    Basis Current() const;
    void Fit();
    void Refit();
    void Apply(const BoardFraming::CameraFit& fit);
    void PlaceTutorialRing();

    bool framed = false;
    std::vector<Vec3> trayCentres;
    int numDocks = 0;
    int deckTrays = 0;
    Basis basis;
    // The HUD lays itself out again when the canvas changes size, in its own update, which may
    // come after this framer's: for a few frames after a change the HUD's rectangles are compared
    // with those the framing was made for.
    // The checks run in the frames after the framing's (its frame has just measured them; a build
    // frames its level in the press's frame, a busy one).
    std::vector<Rect> hudRects;
    int hudChecks = 0;
    std::int64_t fittedInFrame = -1;
    static constexpr int kHudCheckFrames = 3;
    Rect playArea;
    BoardFraming::CounterLayout counterLayout;
    BoardFraming::CounterPlaces counter;
    int resizeListener = -1;
};
