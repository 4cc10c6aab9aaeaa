#include "UIManager.h"

#include <string>
#include <vector>

#include "ComboCollectionView.h"
#include "EffectView.h"
#include "GameManager.h"
#include "ModelManager.h"
#include "PlatesCollectionView.h"
#include "platform/Invoke.h"
#include "platform/Log.h"
#include "platform/Text.h"

namespace {

// Where the plate icon starts its flight: just below the docks.
constexpr Vec3 kPlateFlightStart{0.f, -8.75f, -1.05f};
constexpr Vec2 kComboTextOffset{0.f, 450.f};
constexpr Vec2 kPlateTextOffset{0.f, -450.f};
constexpr Vec3 kDeckTrayTextPoint{0.f, -6.f, -2.f};
constexpr Vec2 kDeckTrayTextOffset{0.f, 500.f};

// A threshold of 0 or less has no award; answering "never" keeps the counters from dividing by it.
bool IsAwardDue(int counter, int threshold) { return threshold > 0 && counter > 0 && counter % threshold == 0; }

// The slot a counter reaches in a row of `threshold` slots; -1 (no slot) for a counter of 0 and for a
// row without slots. The remainder truncates toward zero on purpose, so 0 - 1 stays -1.
int SlotOf(int counter, int threshold) { return threshold > 0 ? (counter - 1) % threshold : -1; }

Color ComboColor(int colorIndex) {
    ModelManager* model = ModelManager::Instance();
    return model ? model->GetComboColor(colorIndex) : Colors::White;
}

}  // namespace

void UIManager::InitUIManager(int levelIndex, const LevelData& levelData) {
    if (dynamicHolder) {
        // Copy first: destroying edits the children list.
        const std::vector<Transform*> texts = dynamicHolder->Children();
        for (Transform* child : texts) Destroy(&child->gameObject());
    }
    if (levelCaption) levelCaption->text = "LEVEL\n<size=90>" + std::to_string(levelIndex + 1);
    ResetAndBuildComboAndPlates(levelData);
}

void UIManager::ResetAndBuildComboAndPlates(const LevelData& levelData) {
    comboCounter = 0;
    platesClearedCounter = 0;
    if (comboCollectionView) comboCollectionView->BuildCollectionView(levelData.numComboForDeckTile);
    if (platesCollectedView) {
        platesCollectedView->BuildCollectionView(levelData.numClearPlatesForDeckTile);
        GameManager* controller = GameManager::Instance();
        if (controller) platesCollectedView->InitFlyingPlate(controller->WorldToRect(kPlateFlightStart));
    }
}

bool UIManager::AwardComboPlateIfNeeded() {
    GameManager* controller = GameManager::Instance();
    if (!controller) return false;
    if (IsAwardDue(comboCounter, controller->CurrLevelData().numComboForDeckTile)) {
        Log::Debug("AwardComboPlateIfNeeded - Deck Tile Added");
        controller->AddTileToDeck();
        if (comboCollectionView) comboCollectionView->CollectionComplete();
    }
    return IsAwardDue(comboCounter, controller->CurrLevelData().numComboForDeckTile);
}

void UIManager::UpdateComboCollectionIndication() {
    GameManager* controller = GameManager::Instance();
    if (!controller || !comboCollectionView) return;
    comboCollectionView->MarkIndication(SlotOf(comboCounter, controller->CurrLevelData().numComboForDeckTile), true);
}

void UIManager::GenerateComboEffect(Vec3 worldPosition, int colorIndex) {
    Log::Debug("Combo " + std::to_string(comboCounter));
    CreateEffect(worldPosition, kComboTextOffset, ComboColor(colorIndex), nullptr, [] {});
}

void UIManager::ResetComboCounter() {
    comboCounter = 0;
    if (comboCollectionView) comboCollectionView->ClearAllIndications();
}

bool UIManager::FlyPlate(float animTime, Callback done) {
    Ref<UIManager> self(this);
    if (platesCollectedView) {
        platesCollectedView->FlyPlateToCollection(animTime, [self, done = std::move(done)] {
            // The counter is read on arrival: after a rebuild it is 0 and the plate lights nothing.
            if (self && self->platesCollectedView) {
                GameManager* controller = GameManager::Instance();
                const int threshold = controller ? controller->CurrLevelData().numClearPlatesForDeckTile : 0;
                self->platesCollectedView->MarkIndication(SlotOf(self->platesClearedCounter, threshold), false);
            }
            RunIfPresent(done);
        });
    } else {
        Invoke(*this, animTime, [done = std::move(done)] { RunIfPresent(done); });
    }
    return GeneratePlateCompleteEffect({0.f, 0.f, 0.f}, 0);
}

bool UIManager::GeneratePlateCompleteEffect(Vec3 worldPosition, int colorIndex) {
    ++platesClearedCounter;
    const std::string text = "GAME TRAY\nCLEARED";
    CreateEffect(worldPosition, kPlateTextOffset, ComboColor(colorIndex), &text, [] {});
    GameManager* controller = GameManager::Instance();
    return controller && IsAwardDue(platesClearedCounter, controller->CurrLevelData().numClearPlatesForDeckTile);
}

void UIManager::ClearPlateCollection() {
    if (platesCollectedView) platesCollectedView->CollectionComplete();
}

void UIManager::DecKCakeGiven() {
    const std::string text = "CAKE AWARDED";
    CreateEffect(kDeckTrayTextPoint, kDeckTrayTextOffset, Colors::White, &text, nullptr);
}

void UIManager::CreateEffect(Vec3 Worldposition, Vec2 rectOffset, Color color, const std::string* text,
                             Callback done) {
    if (!comboTemplate || !dynamicHolder) return;
    GameObject* effectObject = Instantiate(comboTemplate, dynamicHolder.Get());
    if (!effectObject) return;
    EffectView* effect = effectObject->GetComponentInChildren<EffectView>(true);
    if (!effect) {
        Log::Warning("UIManager: the floating-text template carries no EffectView");
        Destroy(effectObject);
        return;
    }
    GameManager* controller = GameManager::Instance();
    const Vec2 point = (controller ? controller->WorldToRect(Worldposition) : Vec2{0.f}) + rectOffset;
    effect->InitEffect(comboCounter, {point.x, point.y, 0.f}, color, text, std::move(done));
}

void UIManager::RestartClicked() {
    if (GameManager* controller = GameManager::Instance()) controller->LevelUpDownRestart(false, true);
}

void UIManager::LevelUpDown(bool levelUp) {
    if (GameManager* controller = GameManager::Instance()) controller->LevelUpDownRestart(levelUp, false);
}
