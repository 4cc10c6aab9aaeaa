#pragma once
// Small hand-built canvas pieces for the HUD, end-screen and tutorial tests: the templates and
// scene objects the app's scene would set, reduced to the parts those views read. Everything made
// here lives in the World and dies with it (WorldTest resets it around every test).
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"

class AudioClip;
class ComboCollectionView;
class Dock3DView;
class GameManager;
class GameOverView;
class ModelManager;
class PlatesCollectionView;
class RectTransform;
class SoundsManager;
class Tile3DView;
class TutorialView;
class UIManager;

namespace HudTemplates {

// A root canvas (1080 x 1920 reference, origin at its centre) and a main camera looking at the table.
RectTransform& MakeCanvas();

// One row slot: a CollectionIndicationView whose inactive mark carries an Image.
Prefab SlotTemplate();
// One floating text: an EffectView with its rectangle, fade group and label.
Prefab FloatingTextTemplate();

ComboCollectionView& MakeComboRow(Transform& parent);
// The flying plate is placed four levels below `flightSpace`, as the HUD layout puts it, at a
// local offset of (10, 20) on each level, so its lifted place is (40, 80) in `flightSpace`.
PlatesCollectionView& MakePlatesRow(Transform& flightSpace);

// The HUD on `canvas`: caption, both rows, the floating-text holder and template.
UIManager& MakeHud(RectTransform& canvas);

// The real controller, disabled so that it never starts a level of its own: the views only read its
// canvas rectangle, level copy, docks and trays, and call its deck and tutorial operations.
GameManager& MakeController(RectTransform& canvas);

// The model with the game's unlock list and one picture per unlock (named "unlock0", "unlock1", ...)
// and combo colours red, green, blue.
ModelManager& MakeModel();

// The sound manager on five channels; every clip is silent and named after its field without the
// underscore ("plateCollected", "collectionComplete", "newCakeUnlocked", "collection0".."collection4").
SoundsManager& MakeSounds();

// The end screen, inactive as during play, with its button, widget and two button pictures.
GameOverView& MakeEndScreen(RectTransform& canvas);

// The tutorial overlay with its hand, caption and dock highlight.
TutorialView& MakeTutorial(RectTransform& canvas);

// What the HUD, end screen and tutorial need around them: canvas and camera, the disabled
// controller, the model and the sound manager.
struct HudScene {
    RectTransform* canvas = nullptr;
    GameManager* controller = nullptr;
    ModelManager* model = nullptr;
    SoundsManager* sounds = nullptr;
};
HudScene MakeHudScene();

// A tray with `colours.size()` slots, a plate highlight and, in every slot that holds a colour, a
// cake model with a highlight object (inactive).
Tile3DView& MakeTray(int id, int level, std::vector<int> colours, Transform* parent = nullptr);

// A dock holding `tray` (which moves under it), with a draw button object (active).
Dock3DView& MakeDock(int index, Tile3DView* tray);

// The texts of every floating text under the HUD's holder that is not marked for destruction.
std::vector<std::string> FloatingTexts(const UIManager& hud);

}  // namespace HudTemplates
