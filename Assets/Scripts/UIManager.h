#pragma once
// UIManager: the HUD. It shows the level caption, keeps the level's two award counters (combos and
// cleared plates) with their collection rows, floats short texts over the board and flies a plate
// icon into the plates row. When a row fills it asks the controller for a deck tray. Floating texts
// live under dynamicHolder and die at the next level start.
#include <string>

#include "Callback.h"
#include "Data.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

class Text;
class ComboCollectionView;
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

    void InitUIManager(int levelIndex, const LevelData& levelData);
    void ResetAndBuildComboAndPlates(const LevelData& levelData);
    void IncreamentComboCounter() { ++comboCounter; }
    bool AwardComboPlateIfNeeded();
    void UpdateComboCollectionIndication();
    void GenerateComboEffect(Vec3 worldPosition, int colorIndex);
    void ResetComboCounter();
    bool FlyPlate(float animTime, Callback done);
    bool GeneratePlateCompleteEffect(Vec3 worldPosition, int colorIndex);
    void ClearPlateCollection();
    void DecKCakeGiven();
    // A text of nullptr means the combo text; an empty string is a text too.
    void CreateEffect(Vec3 Worldposition, Vec2 rectOffset, Color color, const std::string* text, Callback done);
    void RestartClicked();
    void LevelUpDown(bool levelUp);
};
