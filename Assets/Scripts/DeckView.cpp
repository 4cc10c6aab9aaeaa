#include "DeckView.h"

#include "DockView.h"
#include "TileView.h"
#include "platform/Log.h"

void DeckView::InitDeckView(const std::vector<TileData>& tiles, Prefab deckTileTemplate) {
    // The records may leave the deck list while the pile is still being built; keep what the trays need.
    std::vector<PileEntry> entries;
    for (const TileData& t : tiles) entries.push_back({t.id, t.level, t.unitColors});
    BuildPile(std::move(entries), std::move(deckTileTemplate));
}

Task<> DeckView::BuildPile(std::vector<PileEntry> entries, Prefab deckTileTemplate) {
    ClearAllDeckTiles();
    Ref<DeckView> self(this);
    int created = 0;
    for (std::size_t i = entries.size(); i-- > 0;) {
        if (!self) co_return;
        GameObject* tray = Instantiate(deckTileTemplate, &transform());
        if (RectTransform* rect = tray->rectTransform()) {
            // Sideways, a third of a tray apart: the first record, made last, lies on the right, on top.
            const float w = rect->sizeDelta.x;
            rect->SetAnchoredPosition({w / 3.f * static_cast<float>(created), 0.f});
        }
        if (auto* view = tray->GetComponent<TileView>())
            view->InitTile(entries[i].id, entries[i].level, entries[i].colors, true, false);
        ++created;
        co_await DelayMs(150);
    }
}

void DeckView::ClearAllDeckTiles() {
    for (int i = transform().childCount() - 1; i >= 0; --i) Destroy(&transform().GetChild(i)->gameObject());
}

Task<> DeckView::MoveDeckCardToDock(Ref<DockView> dockView) {
    Transform* top = nullptr;
    for (int i = transform().childCount() - 1; i >= 0 && !top; --i) {
        Transform* child = transform().GetChild(i);
        if (!child->gameObject().IsMarkedForDestroy()) top = child;
    }
    if (!top || !dockView) {
        Log::Debug("No deck card to move.");
        co_return;
    }
    co_await dockView->SetTileToDock(Ref<Transform>(top));
}
