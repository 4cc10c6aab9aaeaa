#include "UIManager.h"

#include <optional>
#include <string>
#include <vector>

#include "ComboCollectionView.h"
#include "EffectView.h"
#include "GameManager.h"
#include "ModelManager.h"
#include "PlatesCollectionView.h"
#include "platform/CanvasGroup.h"
#include "platform/Invoke.h"
#include "platform/Log.h"
#include "platform/Text.h"

namespace {

// A dock's combo text and the text of a tray it earned rise from above it; when they come
// together, each finds a place clear of the others.
constexpr Vec2 kOverDockOffset{0.f, 450.f};
// The plate's text speaks of the table: it rises from below the board's centre, out of the way of
// the texts over the docks, which come in the same moment.
constexpr Vec3 kPlateTextPoint{0.f, 0.f, 0.f};
constexpr Vec2 kPlateTextOffset{0.f, -450.f};
constexpr Vec2 kUnboundedReach{1080.f, 1920.f};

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
        const TransformList texts = dynamicHolder->Children();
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
        if (controller) platesCollectedView->InitFlyingPlate(controller->WorldToRect(kOneDockPoint));
    }
}

bool UIManager::AwardComboPlateIfNeeded(std::optional<Vec3> at) {
    GameManager* controller = GameManager::Instance();
    if (!controller) return false;
    if (IsAwardDue(comboCounter, controller->CurrLevelData().numComboForDeckTile)) {
        Log::Debug("AwardComboPlateIfNeeded - Deck Tile Added");
        controller->AddTileToDeck(at);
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
    Log::Debug([this] { return "Combo " + std::to_string(comboCounter); });
    CreateEffect(worldPosition, kOverDockOffset, ComboColor(colorIndex), nullptr, [] {});
}

void UIManager::ResetComboCounter() {
    comboCounter = 0;
    if (comboCollectionView) comboCollectionView->ClearAllIndications();
}

bool UIManager::FlyPlate(float animTime, TweenCallback done, Vec3 from) {
    Ref<UIManager> self(this);
    if (platesCollectedView) {
        if (GameManager* controller = GameManager::Instance())
            platesCollectedView->InitFlyingPlate(controller->WorldToRect(from));
        platesCollectedView->FlyPlateToCollection(animTime, [self, done = std::move(done)]() mutable {
            // The counter is read on arrival: after a rebuild it is 0 and the plate lights nothing.
            if (self && self->platesCollectedView) {
                GameManager* controller = GameManager::Instance();
                const int threshold = controller ? controller->CurrLevelData().numClearPlatesForDeckTile : 0;
                self->platesCollectedView->MarkIndication(SlotOf(self->platesClearedCounter, threshold), false);
            }
            if (done) done();
        });
    } else {
        Invoke(*this, animTime, std::move(done));
    }
    return GeneratePlateCompleteEffect(kPlateTextPoint, 0);
}

bool UIManager::GeneratePlateCompleteEffect(Vec3 worldPosition, int colorIndex) {
    ++platesClearedCounter;
    // Made once: longer than a string keeps in place.
    static const std::string text = "GAME TRAY\nCLEARED";
    CreateEffect(worldPosition, kPlateTextOffset, ComboColor(colorIndex), &text, [] {});
    GameManager* controller = GameManager::Instance();
    return controller && IsAwardDue(platesClearedCounter, controller->CurrLevelData().numClearPlatesForDeckTile);
}

void UIManager::ClearPlateCollection() {
    if (platesCollectedView) platesCollectedView->CollectionComplete();
}

void UIManager::DecKCakeGiven(Vec3 at) {
    const std::string text = "CAKE AWARDED";
    CreateEffect(at, kOverDockOffset, Colors::White, &text, nullptr);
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
    // The effect is placed for the text it is about to show, clear of the others in flight.
    if (effect->comboText) {
        effect->comboText->fontSize = EffectView::FONT_SIZE;
        if (text)
            effect->comboText->text = *text;
        else
            effect->comboText->text = EffectView::ComboText(comboCounter);
    }
    if (effect->canvasGroup) effect->canvasGroup->alpha = 0.f;
    FloatWhenClear(effect, point, comboCounter, color, text, std::move(done), 0.f);
}

void UIManager::FloatWhenClear(Ref<EffectView> effect, Vec2 wanted, int combo, Color color, const std::string* text,
                               Callback done, float waited) {
    if (!effect) return;
    const std::optional<Vec2> place = PlaceClearOfOthers(*effect, wanted);
    if (!place && waited < MAX_FLOATING_WAIT) {
        // No room while the others rise: it waits, unseen, until one of them has gone.
        // The label holds its text meanwhile (CreateEffect set it): the wait keeps no copy.
        Ref<UIManager> self(this);
        const bool ownText = text != nullptr;
        Invoke(*this, FLOATING_RETRY, [self, effect, wanted, combo, color, ownText, done = std::move(done), waited]() mutable {
            if (!self || !effect) return;
            const std::string* held = ownText && effect->comboText ? &effect->comboText->text : nullptr;
            self->FloatWhenClear(effect, wanted, combo, color, held, std::move(done), waited + FLOATING_RETRY);
        });
        return;
    }
    const Vec2 at = place ? *place : wanted;
    effect->envelope = effect->EnvelopeFrom(at);
    effect->InitEffect(combo, {at.x, at.y, 0.f}, color, text, std::move(done));
}

std::optional<Vec2> UIManager::PlaceClearOfOthers(const EffectView& effect, Vec2 wanted) const {
    std::vector<Rect>& taken = takenPlaces;
    taken.clear();
    // Room for every text and badge the HUD shows at once, made with the first text.
    constexpr std::size_t kPlaces = 32;
    if (taken.capacity() < kPlaces) taken.reserve(kPlaces);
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
            // Shown or not: a badge may show while a text is still in flight.
            if (!r || object.IsMarkedForDestroy()) continue;
            // The object's rectangle and its parts' (a button's face may stand out of it).
            const Vec2 scale = Vec2(r->localScale);
            const Vec2 at = r->anchoredPosition();
            Rect box{at - r->sizeDelta * scale * 0.5f, at + r->sizeDelta * scale * 0.5f};
            for (const Transform* part : child->Children()) {
                const RectTransform* p = part->gameObject().rectTransform();
                if (!p || !part->gameObject().activeSelf()) continue;
                const Vec2 centre = at + p->anchoredPosition() * scale;
                const Vec2 half = p->sizeDelta * scale * Vec2(p->localScale) * 0.5f;
                box = {glm::min(box.min, centre - half), glm::max(box.max, centre + half)};
            }
            taken.push_back(box);
        }
    }
    const auto overlaps = [](const Rect& a, const Rect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    const Rect here = effect.EnvelopeFrom(wanted);
    const Vec2 half = here.size() * 0.5f;
    // The envelope's centre lies this far from the start point.
    const Vec2 lift = here.center() - wanted;
    const bool bounded = floatingArea.width() > 0.f && floatingArea.height() > 0.f;
    // Without an area, a screen's size around the wanted place is room enough to look in.
    const Rect area = bounded ? floatingArea : Rect{wanted - kUnboundedReach, wanted + kUnboundedReach};
    if (here.width() > area.width() || here.height() > area.height()) return std::nullopt;
    // Candidates on a grid over the area, the nearest to the wanted place first: a text moves the
    // least it must, and a crowded spot sends it wherever there is room.
    constexpr float kStep = 24.f;
    const Vec2 lo = area.min + half - lift;
    const Vec2 hi = area.max - half - lift;
    const Vec2 start = glm::clamp(wanted, lo, hi);
    std::optional<Vec2> best;
    float bestDistance = 0.f;
    const int columns = static_cast<int>((hi.x - lo.x) / kStep) + 1;
    const int rows = static_cast<int>((hi.y - lo.y) / kStep) + 1;
    for (int cx = -columns; cx <= columns; ++cx) {
        for (int cy = -rows; cy <= rows; ++cy) {
            const Vec2 at = start + Vec2(static_cast<float>(cx), static_cast<float>(cy)) * kStep;
            if (at.x < lo.x || at.x > hi.x || at.y < lo.y || at.y > hi.y) continue;
            const Vec2 d = at - wanted;
            // Sideways counts double: a text should rise over the spot it speaks of.
            const float distance = 4.f * d.x * d.x + d.y * d.y;
            if (best && distance >= bestDistance) continue;
            const Rect e{at + lift - half, at + lift + half};
            bool clear = true;
            for (const Rect& t : taken) clear = clear && !overlaps(e, t);
            if (!clear) continue;
            best = at;
            bestDistance = distance;
        }
    }
    return best;
}

void UIManager::RestartClicked() {
    if (GameManager* controller = GameManager::Instance()) controller->LevelUpDownRestart(false, true);
}

void UIManager::LevelUpDown(bool levelUp) {
    if (GameManager* controller = GameManager::Instance()) controller->LevelUpDownRestart(levelUp, false);
}
