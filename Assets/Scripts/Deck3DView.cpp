#include "Deck3DView.h"

#include "Dock3DView.h"
#include "MatchingHelper.h"
#include "TileView3D.h"
#include "platform/BoxCollider.h"
#include "platform/Log.h"
#include "platform/Tweens.h"

namespace {
constexpr float PILE_STEP = -0.5f;
constexpr int PILE_BUILD_DELAY_MS = 150;
// Awarded trays the pile's lists have room for beyond the level's deck.
constexpr std::size_t kAwardRoom = 16;

// The trays of the pile, bottom first: the deck's children that are not about to be destroyed. A
// pile cleared in this frame is already gone as far as the game is concerned. Into `trays`, whose
// room is kept.
void PileTraysInto(const Transform& deck, std::vector<Transform*>& trays) {
    trays.clear();
    for (Transform* child : deck.Children())
        if (!child->gameObject().IsMarkedForDestroy()) trays.push_back(child);
}

// The pile's top tray, or null.
Transform* PileTop(const Transform& deck) {
    const auto& children = deck.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (!(*it)->gameObject().IsMarkedForDestroy()) return *it;
    return nullptr;
}

Vec3 PilePlace(std::size_t index) { return {0.f, 0.f, PILE_STEP * static_cast<float>(index)}; }
}  // namespace

// One tray per 150 ms, the last record first, so the first record ends on top.
Task<> Deck3DView::BuildPile(Ref<Deck3DView> deck, int generation) {
    while (deck && deck->PileGeneration() == generation && deck->MakePileTray())
        co_await DelayMs(PILE_BUILD_DELAY_MS);
}

bool Deck3DView::MakePileTray() {
    if (pileToMake.empty()) return false;
    const PileRecord record = std::move(pileToMake.back());
    pileToMake.pop_back();
    GameObject* tray = Instantiate(pileTemplate, &transform());
    tray->transform().localPosition = PilePlace(pileMade++);
    if (auto* view = tray->GetComponent<Tile3DView>()) view->InitTile(record.id, record.level, record.unitColors, true, false);
    if (pileToMake.empty()) pileBuilding = false;
    return !pileToMake.empty();
}

void Deck3DView::InitDeckView(const std::vector<TileData>& tiles, Prefab deckTileTemplate) {
    ClearAllDeckTiles();
    pileToMake.reserve(tiles.size());
    // Room for the pile and the awards a level gets, so that an award's slides ask no heap.
    pileTrays.reserve(tiles.size() + kAwardRoom);
    pileSlides.reserve(tiles.size() + kAwardRoom);
    pileMade = 0;
    for (const TileData& tile : tiles) pileToMake.push_back({tile.id, tile.level, tile.unitColors});
    pileTemplate = std::move(deckTileTemplate);
    // A draw waits until the pile is complete (PileBuilt), so it always takes the first record.
    pileBuilding = !pileToMake.empty();
    pileBuild = BuildPile(Ref<Deck3DView>(this), pileGeneration);
}

void Deck3DView::CompletePile() {
    while (MakePileTray()) {
    }
}

void Deck3DView::ClearAllDeckTiles() {
    ++pileGeneration;
    pileBuilding = false;
    pileToMake.clear();
    Transform& deck = transform();
    for (int i = deck.childCount() - 1; i >= 0; --i) Destroy(&deck.GetChild(i)->gameObject());
}

Tile3DView* Deck3DView::GetTopDeckTile() const {
    Transform* top = PileTop(transform());
    return top ? top->gameObject().GetComponent<Tile3DView>() : nullptr;
}

int Deck3DView::PileCount() const {
    // Counted in place: the draw buttons ask every frame, and a list would be an allocation a frame.
    int count = 0;
    for (const Transform* child : transform().Children())
        if (!child->gameObject().IsMarkedForDestroy()) ++count;
    return count;
}

Task<> Deck3DView::MoveDeckCardToDock(Ref<Dock3DView> dockView, bool atOnce) {
    Transform* top = PileTop(transform());
    if (top == nullptr) {
        Log::Debug("No deck card to move.");
        co_return;
    }
    if (!dockView) co_return;
    StopPileSlides(top);
    // The dock takes the tray under its own holder before its first wait, so the tray has left the
    // pile by the time this task suspends: the next draw gets the tray below.
    co_await dockView->SetTileToDock(Ref<Transform>(top), atOnce);
}

namespace {
// An awarded tray slides in from above, across the table: until it rests in the pile it must not
// swallow the presses meant for the trays it passes over.
void SetPressable(Transform& tray, bool pressable) {
    tray.gameObject().ForEachComponentInChildren<BoxCollider>([pressable](BoxCollider* box) { box->SetEnabled(pressable); }, true);
}
}  // namespace

void Deck3DView::StopPileSlides(const Transform* only) {
    std::erase_if(pileSlides, [only](const PileSlide& s) {
        if (only && s.tray.Get() != only) return false;
        s.slide.Kill();
        if (s.tray) SetPressable(*s.tray, true);
        return true;
    });
}

void Deck3DView::Slide(Transform& tray, Vec3 place, float duration) {
    SetPressable(tray, false);
    Ref<Transform> ref(tray);
    pileSlides.push_back({ref, Tweens::LocalMove(tray, place, duration).OnComplete([ref] {
                              if (ref) SetPressable(*ref, true);
                          })});
}

void Deck3DView::AddNewTileToDeck(const TileData& tileData, const Prefab& deckTileTemplate) {
    StopPileSlides();
    std::vector<Transform*>& pile = pileTrays;
    PileTraysInto(transform(), pile);
    for (std::size_t k = 0; k < pile.size(); ++k) pile[k]->localPosition = PilePlace(k);

    GameObject* tray = Instantiate(deckTileTemplate, &transform());
    Transform& t = tray->transform();
    // Slides in from above and to the side.
    t.localPosition = {1.f, 5.f, -3.f};
    if (auto* view = tray->GetComponent<Tile3DView>())
        view->InitTile(tileData.id, tileData.level, tileData.unitColors, true, false);

    // Where the award goes (just above the bottom tray, so it is not the next draw): every tray from
    // there up steps up one place to make room.
    const std::size_t at = MatchingHelper::AwardPileIndex(pile.size());
    for (std::size_t j = at; j < pile.size(); ++j) Slide(*pile[j], PilePlace(j + 1), 1.5f);
    Slide(t, PilePlace(at), 2.5f);
    if (at < pile.size()) t.SetSiblingIndex(pile[at]->GetSiblingIndex());
}
