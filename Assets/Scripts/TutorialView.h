#pragma once
// TutorialView: the first level's overlay. The controller drives it: one caption per step, cakes and
// trays lit on the board, and at the draw step a pulsing hand over dock 0's draw button. The steps
// are a fixed script written for the first level's layout (trays 29 and 30). The overlay's parts are
// scene objects set with the scene; the lit cakes belong to their trays, the view only remembers
// which ones it switched on.
#include <initializer_list>
#include <vector>

#include "Data.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Sequence.h"
#include "platform/Tween.h"

class CanvasGroup;
class RectTransform;
class Text;
class Tile3DView;
class TileItemView3D;

class TutorialView : public Behaviour {
public:
    static constexpr int LAST_STEP = 7;
    // The first level's two trays that the script knows by id (see SetDrawStepColours).
    static constexpr int SCRIPT_TRAY_A = 29;
    static constexpr int SCRIPT_TRAY_B = 30;

    // Set with the scene.
    Ref<CanvasGroup> tutorialCanvas;
    Ref<RectTransform> tutorialHand;
    Ref<Text> tutorialCaption;
    Ref<GameObject> dockHighlight;
    // The hand's pulse at the draw step.
    Sequence animSequence;
    // The overlay's running or still delayed fade: a new fade replaces it, so a step's delayed
    // fade-in cannot show the overlay again after a play has hidden it.
    Tween overlayFade;

    // The next step to show; it stops at LAST_STEP + 1.
    int tutorialIndex = 0;
    std::vector<Ref<TileItemView3D>> highlightedTiles;

    // Starts the script again from step 0; it hides nothing.
    void InitTutorial();
    // Fades the overlay out and switches off the cakes it lit; the hand, the trays' plate
    // highlights and the draw button stay as they are.
    void HideTutorial();
    // Shows step tutorialIndex pointing at tile3DView (a tray on the table), then advances. It
    // runs to its end at once. handPosition is a canvas point.
    void ShowPileTap(Vec3 handPosition, Ref<Tile3DView> tile3DView);

    // At the draw step the deck's top tray is rewritten to fit the first level's table after the
    // tray pointed at: 0, 3, 2 after tray 29 and 0, 1, 2 after tray 30, slot by slot, whatever the
    // level file dealt. Other trays, and lists shorter than three, stay as they are.
    static void SetDrawStepColours(int pointedTrayID, ColorList& deckColours);

private:
    void FadeOverlay(float alpha, float delay);
    // Remembers the cakes that exist among `cakes`, then switches on every remembered highlight.
    void LightCakes(std::initializer_list<TileItemView3D*> cakes);
};
