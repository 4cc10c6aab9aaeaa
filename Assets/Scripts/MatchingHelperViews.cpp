// The view half of MatchingHelper: kept apart from the pure half so that the solver and the tools,
// which link only the pure analysis, never pull in the tray views.
#include <algorithm>

#include "MatchingHelper.h"
#include "TileView3D.h"
#include "platform/Math.h"
#include "platform/Transform.h"

std::vector<MatchingHelper::TileFlyInstruction> MatchingHelper::TileAnimationHelper::ComputeFlyInstructions(
    const OrderedMap<int, TileData*>& /*modelDict*/, const OrderedMap<int, Ref<Tile3DView>>& tileViewsDict,
    float offscreenOffset) {
    std::vector<Tile3DView*> views;
    views.reserve(tileViewsDict.Size());
    for (const auto& [id, view] : tileViewsDict)
        if (Tile3DView* v = view.Get()) views.push_back(v);

    // Stable: trays of one layer at the same x keep the level file's order.
    std::stable_sort(views.begin(), views.end(), [](const Tile3DView* a, const Tile3DView* b) {
        return FliesBefore(a->tileLevel, a->transform().localPosition.x, b->tileLevel, b->transform().localPosition.x);
    });

    std::vector<TileFlyInstruction> instructions;
    instructions.reserve(views.size());
    for (Tile3DView* view : views) {
        const Transform& t = view->transform();
        TileFlyInstruction instruction =
            FlyInstructionFor(view->tileID, t.position(), t.parent() ? t.parent()->position().x : 0.f, offscreenOffset);
        instruction.tileView = view;
        instructions.push_back(instruction);
    }
    return instructions;
}

MatchingHelper::TileFlyInstruction MatchingHelper::TileAnimationHelper::FlyInstructionFor(int tileID, glm::vec3 place,
                                                                                          float parentX,
                                                                                          float offscreenOffset) {
    const bool fromLeft = place.x + parentX < 0.f;
    TileFlyInstruction instruction;
    instruction.tileID = tileID;
    // 20 units towards the camera, so the tray swoops down onto the table as it slides in.
    instruction.startPosition = {fromLeft ? place.x - offscreenOffset : place.x + offscreenOffset, place.y, place.z - 20.f};
    instruction.startRotation = EulerToQuat({0.f, fromLeft ? 90.f : -90.f, 0.f});
    instruction.finalPosition = place;
    instruction.finalRotation = Quat{1.f, 0.f, 0.f, 0.f};
    return instruction;
}

bool MatchingHelper::CanAnyTileBePlayed(const std::vector<ColorList>* docksData,
                                        const OrderedMap<int, Ref<Tile3DView>>* stackTileViews) {
    if (stackTileViews == nullptr) return CanAnyTileBePlayed(docksData, static_cast<const std::vector<TrayState>*>(nullptr));
    // Asked after every play: the list is kept, so that its room stays (the game's thread only).
    static std::vector<TrayState> trays;
    trays.clear();
    trays.reserve(stackTileViews->Size());
    for (const auto& [id, view] : *stackTileViews)
        if (const Tile3DView* v = view.Get()) trays.push_back({v->isBlocked, v->tileData.get()});
    return CanAnyTileBePlayed(docksData, &trays);
}
