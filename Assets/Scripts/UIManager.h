#pragma once
// UIManager: the HUD. It shows the level caption, keeps the level's two award counters (combos and
// cleared plates) with their collection rows, floats short texts over the board and flies a plate
// icon into the plates row. When a row fills it asks the controller for a deck tray. Floating texts
// live under dynamicHolder and die at the next level start.
#include <optional>
#include <string>
#include <vector>

#include "Callback.h"
#include "Data.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Rect.h"
#include "platform/TweenCallback.h"

class Text;
class ComboCollectionView;
class EffectView;
class PlatesCollectionView;

class UIManager : public Behaviour {
public:
    int comboCounter = 0;
    int platesClearedCounter = 0;
    // Set with the scene.
    Prefab comboTemplate;
    Ref<Transform> dynamicHolder;
    Ref<Text> levelCaption;
    Ref<ComboCollectionView> comboCollectionView;
    Ref<PlatesCollectionView> platesCollectedView;
    // Where floating texts may pass (local space of dynamicHolder; empty: anywhere), and a layer
    // whose shown objects they keep clear of (the docks' buttons and badges). Set with the scene.
    Rect floatingArea;
    Ref<Transform> floatingKeepClearOf;

    // The dock of a 9:16 screen with one dock: where the HUD's flights and texts start when their
    // caller names no dock.
    static constexpr Vec3 kOneDockPoint{0.f, -8.75f, -1.05f};

    void InitUIManager(int levelIndex, const LevelData& levelData);
    void ResetAndBuildComboAndPlates(const LevelData& levelData);
    void IncreamentComboCounter() { ++comboCounter; }
    // `at`: the world point of the dock whose match it was, where "CAKE AWARDED" floats.
    bool AwardComboPlateIfNeeded(std::optional<Vec3> at = std::nullopt);
    void UpdateComboCollectionIndication();
    void GenerateComboEffect(Vec3 worldPosition, int colorIndex);
    void ResetComboCounter();
    // `from`: the world point of the dock tray that was emptied, taken as the camera shows it now
    // (the framing follows the level and the screen): the plate flies from there.
    // `done` is a tween's callback, so that the flight and its continuation ask no heap.
    bool FlyPlate(float animTime, TweenCallback done, Vec3 from = kOneDockPoint);
    bool GeneratePlateCompleteEffect(Vec3 worldPosition, int colorIndex);
    void ClearPlateCollection();
    // "CAKE AWARDED", floating over `at`: the dock that earned the tray, or the deck.
    void DecKCakeGiven(Vec3 at = kOneDockPoint);
    // A text of nullptr means the combo text; an empty string is a text too.
    void CreateEffect(Vec3 Worldposition, Vec2 rectOffset, Color color, const std::string* text, Callback done);
    void RestartClicked();
    void LevelUpDown(bool levelUp);

    // A floating text with no room waits, unseen, this long between looks, and at most this long
    // in all (then it floats where it was meant to).
    static constexpr float FLOATING_RETRY = 0.1f;
    static constexpr float MAX_FLOATING_WAIT = 4.f;

private:
    // `text`: the effect's own text, or null for the combo's; while it waits for room, the effect's
    // label holds it.
    void FloatWhenClear(Ref<EffectView> effect, Vec2 wanted, int combo, Color color, const std::string* text,
                        Callback done, float waited);
    // The start point nearest `wanted` from which the effect passes clear of the texts still in
    // flight and of floatingKeepClearOf, inside floatingArea; none when there is no such place.
    std::optional<Vec2> PlaceClearOfOthers(const EffectView& effect, Vec2 wanted) const;
    // The rectangles PlaceClearOfOthers keeps clear of, kept between calls so that its room stays.
    mutable std::vector<Rect> takenPlaces;
};
