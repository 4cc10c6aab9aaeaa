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
    Vec2 point = (controller ? controller->WorldToRect(Worldposition) : Vec2{0.f}) + rectOffset;
    // The effect is placed for the text it is about to show, clear of the others in flight.
    if (effect->comboText) {
        effect->comboText->fontSize = EffectView::FONT_SIZE;
        effect->comboText->text = text ? *text : EffectView::ComboText(comboCounter);
    }
    point = PlaceClearOfOthers(*effect, point);
    effect->envelope = effect->EnvelopeFrom(point);
    effect->InitEffect(comboCounter, {point.x, point.y, 0.f}, color, text, std::move(done));
}

Vec2 UIManager::PlaceClearOfOthers(const EffectView& effect, Vec2 wanted) const {
    std::vector<Rect> taken;
    if (dynamicHolder) {
        for (const Transform* child : dynamicHolder->Children()) {
            const GameObject& object = child->gameObject();
            if (&object == &effect.gameObject() || object.IsMarkedForDestroy()) continue;
            if (const auto* other = object.GetComponent<EffectView>(); other && other->envelope.width() > 0.f)
                taken.push_back(other->envelope);
        }
    }
    if (floatingKeepClearOf) {
        for (const Transform* child : floatingKeepClearOf->Children()) {
            const GameObject& object = child->gameObject();
            const RectTransform* r = object.rectTransform();
            if (!r || !object.activeSelf() || object.IsMarkedForDestroy()) continue;
            const Vec2 half = r->sizeDelta * Vec2(r->localScale) * 0.5f;
            const Vec2 at = r->anchoredPosition();
            taken.push_back({at - half, at + half});
        }
    }
    const auto overlaps = [](const Rect& a, const Rect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    const bool bounded = floatingArea.width() > 0.f && floatingArea.height() > 0.f;
    // Kept inside the area where it can be: a text wider or taller than the area stays centred on it.
    const auto inside = [&](Vec2 at) {
        if (!bounded) return at;
        const Rect e = effect.EnvelopeFrom(at);
        const auto shift = [](float lo, float hi, float areaLo, float areaHi) {
            if (hi - lo > areaHi - areaLo) return 0.5f * ((areaLo + areaHi) - (lo + hi));
            if (lo < areaLo) return areaLo - lo;
            if (hi > areaHi) return areaHi - hi;
            return 0.f;
        };
        return at + Vec2(shift(e.min.x, e.max.x, floatingArea.min.x, floatingArea.max.x),
                         shift(e.min.y, e.max.y, floatingArea.min.y, floatingArea.max.y));
    };
    const auto clear = [&](Vec2 at) {
        const Rect e = effect.EnvelopeFrom(at);
        for (const Rect& t : taken)
            if (overlaps(e, t)) return false;
        return true;
    };
    const Vec2 start = inside(wanted);
    // Stacked: tried below the wanted place first (the others rise away from it), then above,
    // further each time.
    constexpr float kStep = 24.f;
    constexpr int kTries = 120;
    for (int i = 0; i <= kTries; ++i) {
        const float offset = kStep * static_cast<float>((i + 1) / 2) * (i % 2 == 1 ? -1.f : 1.f);
        const Vec2 at = inside(start + Vec2(0.f, offset));
        if (clear(at)) return at;
    }
    return start;
}

void UIManager::RestartClicked() {
    if (GameManager* controller = GameManager::Instance()) controller->LevelUpDownRestart(false, true);
}

void UIManager::LevelUpDown(bool levelUp) {
    if (GameManager* controller = GameManager::Instance()) controller->LevelUpDownRestart(levelUp, false);
}
