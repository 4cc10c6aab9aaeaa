// The flat board's scripted exchange, played to its end on the headless backend.
#include <gtest/gtest.h>

#include "Assets/Scripts/DockView.h"
#include "Assets/Scripts/TileItemView.h"
#include "Assets/Scripts/TileView.h"
#include "app/App.h"
#include "app/FlatDemo.h"
#include "platform/Image.h"
#include "support/HeadlessFixture.h"

namespace {
template <class T>
T* FindComponent() {
    for (Transform* root : World::Roots())
        if (T* found = root->gameObject().GetComponentInChildren<T>(true)) return found;
    return nullptr;
}
}  // namespace

using FlatDemoTest = HeadlessTest;

TEST_F(FlatDemoTest, TheExchangeLeavesTheLeftoverInTheDockTray) {
    FlatDemo::BuildFlatDemoScene();
    World::Advance(FlatDemo::kDuration + 0.5f);
    DockView* dock = FindComponent<DockView>();
    ASSERT_NE(dock, nullptr);
    ASSERT_TRUE(dock->docksTileView);
    TileView& docked = *dock->docksTileView;
    EXPECT_EQ(*docked.tileData, FlatDemo::kDockAfter);
    for (std::size_t i = 0; i < docked.tilesContents.size(); ++i) {
        const TileItemView& slot = *docked.tilesContents[i];
        EXPECT_EQ(slot.tileValue, FlatDemo::kDockAfter[i]) << "slot " << i;
        EXPECT_TRUE(slot.tileItemImage->enabled()) << "slot " << i;
        EXPECT_EQ(slot.transform().parent(), docked.tilesItemsHolder.Get()) << "slot " << i;
    }
    // The burst took the matched cakes away: nothing is left parked in the resolve areas.
    EXPECT_EQ(dock->tileResolveAnimationAreaIncomingTile->childCount(), 0);
    EXPECT_EQ(dock->tileResolveAnimationAreaDockTile->childCount(), 0);
}

// The table tray plays from where it lies and leaves once its cakes are gone: it never lies over
// the dock's tray, whose exchange stays in sight to the end.
TEST_F(FlatDemoTest, ThePlayedTrayNeverCoversTheDockAndLeavesAtTheEnd) {
    FlatDemo::BuildFlatDemoScene();
    const Ref<DockView> dock(FindComponent<DockView>());
    ASSERT_TRUE(dock);
    Ref<TileView> table;
    for (Transform* root : World::Roots())
        for (TileView* view : root->gameObject().GetComponentsInChildren<TileView>(true))
            if (view->tileID == 7) table = view;
    ASSERT_TRUE(table);
    const int frames = static_cast<int>((FlatDemo::kDuration + 0.5f) * 60.f);
    for (int f = 0; f < frames; ++f) {
        World::Step(1.f / 60.f);
        ASSERT_TRUE(dock) << "the dock went at frame " << f;
        if (!table) continue;
        for (const Transform* t = &table->transform(); t != nullptr; t = t->parent())
            ASSERT_NE(t, &dock->transform()) << "the table tray went into the dock at frame " << f;
    }
    EXPECT_FALSE(table) << "the played tray is still there";
}

TEST_F(FlatDemoTest, TheCommandRunsHeadlessToTheEnd) {
    const char* argv[] = {"cakedock", "--flat-demo", "--headless", "--seconds", "6"};
    EXPECT_EQ(RunCakedock(5, argv), 0);
}
