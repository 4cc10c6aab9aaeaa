// Dock3DView::AdoptTile: a dock without a tray of its own takes a played tray whole.
#include "Dock3DView.h"
#include "TileView3D.h"
#include "platform/Transform.h"

float Dock3DView::AdoptTile(Tile3DView& tileView, TweenCallback done) {
    docksTileView = &tileView;
    Ref<Dock3DView> dock(this);
    Ref<Tile3DView> tray(tileView);
    return TileFlyingToDock(tileView, [dock, tray, done = std::move(done)]() mutable {
        // A deck draw during the flight has given the dock another tray: that one stays.
        if (dock && tray && dock->docksTileView == tray && dock->tileHolder) {
            Transform& t = tray->transform();
            t.SetParent(dock->tileHolder.Get(), false);
            t.localPosition = Vec3{0.f};
            t.localRotation = Quat{1.f, 0.f, 0.f, 0.f};
            t.localScale = Vec3{1.f};
        }
        if (done) done();
    });
}
