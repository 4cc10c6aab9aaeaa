/*
 * Measures the screen and the HUD, lays out the counter, fits the camera to the tray centres and
 * remembers the readings the fit was made from. Frame stores what a level needs and runs Fit;
 * Refit runs Fit again on the stored values and passes the new places to the visualizer. Update
 * compares current readings with the remembered ones and refits when they differ, but does nothing
 * before the first Frame.
 */
#include "app/SceneFramer.h"

#include <algorithm>

#include "Dock3DView.h"
#include "GameManager.h"
#include "TutorialView.h"
#include "app/CanvasTemplates.h"
#include "app/HudArea.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Screen.h"
#include "platform/Time.h"

// Without a canvas the scale counts as 1, and the side bars, least scales and counter growth keep
// their defaults.
BoardFraming::ScreenSpace SceneFramer::Space() const {
    BoardFraming::ScreenSpace space;
    space.size = {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    space.insets = Screen::SafeAreaInsets();
    space.canvasScale = canvas ? canvas->scaleFactor() : 1.f;
    space.hud = HudScreenRects(hud, controller && controller->showingTutorial);
    // The HUD's arrangement for this canvas, as its arranger makes it.
    if (canvas) {
        const float k = HudScaleFor(space.canvasScale, Screen::PixelRatio());
        const HudPlaces places =
            HudPlacesFor(canvas->size(), CanvasInsets(space.canvasScale), k, static_cast<bool>(hud.fpsCounter));
        if (places.atSides) {
            space.sideBars = true;
            // The inner edges in screen pixels: the left bar's right side and the right bar's left
            // side.
            space.barLeft = ToScreenPixels(places.frame.leftBar, space.canvasScale, space.size).max.x;
            space.barRight = ToScreenPixels(places.frame.rightBar, space.canvasScale, space.size).min.x;
        }
        // A draw button's face is a finger's target, as the HUD's buttons are.
        space.leastDrawButtonScale = k * HudLayout::kButtonTarget / LevelVisualizer::kDrawButtonSize;
        // A dock as large as its badge's word needs to be read.
        space.leastBadgeScale =
            HudLayout::LeastTextScale(CanvasTemplates::kBadgeLeastText, space.canvasScale, Screen::PixelRatio());
        // Stays 1 while a badge at its least scale fits kBadgeRoom dock radii; a badge 1.3 times
        // too wide gives a growth of 1.3.
        space.counterGrowth = std::max(1.f, space.leastBadgeScale * LevelVisualizer::kBadgeWidth /
                                                (LevelVisualizer::kBadgeRoom * LevelVisualizer::kDockCanvasRadius));
    }
    return space;
}

BoardPlaces SceneFramer::Frame(const LevelData& level) {
    trayCentres.clear();
    if (visualizer)
        for (const TileData& tile : level.tiles) trayCentres.push_back(visualizer->TrayPosition(tile, level.gridHeight));
    // A negative dock count is taken as no docks.
    numDocks = std::max(level.numDocks, 0);
    deckTrays = static_cast<int>(level.deckTiles.size());
    framed = true;
    Fit();
    PlaceTutorialRing();
    return {counter.deck, counter.docks, counter.scale};
}

void SceneFramer::Apply(const BoardFraming::CameraFit& fit) {
    if (!camera) return;
    camera->transform().localPosition = fit.position;
    camera->transform().localRotation = fit.rotation;
    camera->orthographicSize = fit.orthographicSize;
}

SceneFramer::Basis SceneFramer::Current() const {
    Basis b;
    b.screen = {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    b.insets = Screen::SafeAreaInsets();
    b.canvasScale = canvas ? canvas->scaleFactor() : 1.f;
    b.pixelRatio = Screen::PixelRatio();
    if (camera) {
        b.orthographicSize = camera->orthographicSize;
        b.cameraPosition = camera->transform().localPosition;
    }
    return b;
}

void SceneFramer::Fit() {
    const BoardFraming::ScreenSpace space = Space();
    if (visualizer) {
        visualizer->leastDrawButtonScale = space.leastDrawButtonScale;
        visualizer->leastBadgeScale = space.leastBadgeScale;
    }
    hudRects = space.hud;
    hudChecks = kHudCheckFrames;
    fittedInFrame = Time::frameCount();
    // The order matters: the counter's bounds limit the play area, the play area decides the
    // camera fit, and only that fit turns the counter's layout into places.
    counterLayout = BoardFraming::LayOutCounter(numDocks, deckTrays, space);
    playArea = BoardFraming::PlayArea(space, counterLayout.bounds);
    const BoardFraming::CameraFit fit = BoardFraming::FitTrays(trayCentres, playArea, space.size);
    Apply(fit);
    counter = BoardFraming::PlaceCounter(counterLayout, fit, space.size);
    // Read after Apply, so that it holds the fitted camera; read earlier, the fit's own camera
    // move would look like a change to the next Update.
    basis = Current();
}

void SceneFramer::Refit() {
    if (!framed) return;
    Fit();
    if (visualizer) visualizer->PlaceBoard({counter.deck, counter.docks, counter.scale});
    PlaceTutorialRing();
}

void SceneFramer::PlaceTutorialRing() {
    // The tutorial's ring goes round dock 0 wherever it stands.
    TutorialView* tutorial = hud.tutorial.Get();
    // Without docks there is no front element to read, so the ring stays as it is.
    if (!tutorial || !tutorial->dockHighlight || !controller || counter.docks.empty()) return;
    const Vec2 at = controller->WorldToRect(counter.docks.front());
    Transform& ring = tutorial->dockHighlight->transform();
    ring.localPosition = {at.x, at.y, 0.f};
    // The radius on the canvas is the distance in x between the dock's centre and a point one
    // scaled radius to its right: 100 and 160 give 60.
    const float canvasRadius =
        std::abs(controller->WorldToRect(counter.docks.front() + Vec3(LevelVisualizer::kDockRadius * counter.scale, 0.f, 0.f)).x - at.x);
    const float s = canvasRadius / LevelVisualizer::kDockCanvasRadius;
    ring.localScale = {s, s, 1.f};
}

void SceneFramer::Start() {
    // The listener tests this Ref on each call, so it never reaches a framer that is gone.
    Ref<SceneFramer> self(this);
    resizeListener = Screen::AddResizeListener([self](int, int) {
        if (self) self->Refit();
    });
}

void SceneFramer::Update() {
    // The controller refits the camera by the screen's aspect on a resize, and its canvas match
    // may change after this framer heard of the resize: whatever changed last, the level's own
    // framing wins before the frame is drawn.
    if (!framed) return;
    if (!(Current() == basis)) {
        Refit();
    } else if (hudChecks > 0 && Time::frameCount() != fittedInFrame) {
        // A HUD that keeps moving (an animated button) is followed for these frames only.
        const int left = hudChecks - 1;
        if (HudScreenRects(hud, controller && controller->showingTutorial) != hudRects) Refit();
        // Refit sets hudChecks back to kHudCheckFrames, so the count taken before it is written
        // back: 3, 2, 1, 0. Otherwise a HUD that moves in each frame would be refitted without
        // end.
        hudChecks = left;
    }
}

void SceneFramer::OnDestroy() {
    // -1 means no listener is registered, as when Start never ran.
    if (resizeListener != -1) Screen::RemoveResizeListener(resizeListener);
    resizeListener = -1;
}
