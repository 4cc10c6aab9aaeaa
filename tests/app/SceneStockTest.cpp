// The real scene with its stocks of ready trays, cakes and HUD slots against the same scene that
// makes every one fresh: the shipped catalogue must fit the stocks, and a level built and played
// from them must be the very level built and played without them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Deck3DView.h"
#include "Dock3DView.h"
#include "CollectionView.h"
#include "ComboCollectionView.h"
#include "GameManager.h"
#include "ModelManager.h"
#include "PlatesCollectionView.h"
#include "app/TrayTemplate.h"
#include "TileView3D.h"
#include "app/CanvasTemplates.h"
#include "app/HudBuilder.h"
#include "app/LevelFolder.h"
#include "platform/MeshRenderer.h"
#include "platform/PrefabStock.h"
#include "platform/Screen.h"
#include "support/SceneFixture.h"

namespace {

class SceneStockTest : public SceneTest {
protected:
    // A scene of its own for each build, on fresh headless services, as SetUp makes them.
    void Build(int level, int stockTrays) {
        World::Reset();
        HeadlessBackend::Reset();
        HeadlessBackend::Install();
        Screen::SetSize(540, 960);
        const LevelFolderResult read = ReadLevelFolder(std::filesystem::path(CAKEDOCK_SOURCE_DIR) / "levels");
        ASSERT_TRUE(read.ok()) << read.error;
        SceneOptions options;
        options.levels = read.files;
        options.levelIndex = level;
        options.stockTrays = stockTrays;
        BuildGame(std::move(options));
    }

    // Every object below `t` as the player would find it: names, places, what is on, and what each
    // renderer draws.
    static void Describe(const Transform& t, std::string& out) {
        const GameObject& object = t.gameObject();
        const Vec3 p = t.position();
        char line[160];
        std::snprintf(line, sizeof line, "%s%s %.4f %.4f %.4f", object.name.c_str(), object.activeSelf() ? "" : " off",
                      static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z));
        out += line;
        if (const auto* renderer = object.GetComponent<MeshRenderer>(); renderer && renderer->material) {
            const Color c = renderer->material->color;
            std::snprintf(line, sizeof line, " mesh %p colour %.3f %.3f %.3f %.3f", static_cast<const void*>(renderer->mesh.get()),
                          static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b),
                          static_cast<double>(c.a));
            out += line;
        }
        out += " {";
        for (const Transform* child : t.Children()) Describe(*child, out);
        out += "}\n";
    }

    std::string Board() {
        std::string out;
        for (const Transform* section : {scene.levelRoot.Get(), &scene.deck->transform(), scene.docksHolder.Get(),
                                      &scene.hud.comboRow->transform(), &scene.hud.platesRow->transform()})
            if (section) Describe(*section, out);
        return out;
    }

    // The first open table tray that the first dock takes now, or -1.
    int FittingTray() {
        for (const auto& [id, view] : Controller().TileViewsDict())
            if (view && !view->isBlocked && Controller().CheckTileMatchesDock(id, 0).has_value()) return id;
        return -1;
    }

    // Builds `level`, then plays the fitting tray `plays` times, and describes the board after the
    // build and after each play. `fromStock` counts the table trays that waited in the tray stock,
    // `table` the table trays.
    std::vector<std::string> Play(int level, int stockTrays, int plays, int& fromStock, int& table) {
        std::vector<std::string> boards;
        Build(level, stockTrays);
        Step();  // the catalogue is read and the stocks fill; the level is built in the next frame
        std::vector<Ref<GameObject>> waiting;
        if (const Transform* holder = scene.trayStock ? scene.trayStock->Holder() : nullptr)
            for (const Transform* copy : holder->Children()) waiting.emplace_back(&copy->gameObject());
        EXPECT_TRUE(RunUntilPlaying()) << "stock " << stockTrays;
        fromStock = 0;
        table = static_cast<int>(Controller().TileViewsDict().Size());
        for (const auto& [id, view] : Controller().TileViewsDict())
            for (const Ref<GameObject>& copy : waiting) fromStock += view && copy == &view->gameObject() ? 1 : 0;
        boards.push_back(Board());
        for (int i = 0; i < plays; ++i) {
            const int tray = FittingTray();
            if (tray < 0) break;
            TapTray(tray);
            EXPECT_TRUE(Settle()) << "play " << i;
            boards.push_back(Board());
        }
        return boards;
    }
};

TEST_F(SceneStockTest, TheStocksHoldWhatTheShippedCataloguesLargestLevelTakes) {
    Build(0, SceneOptions::kStockTrays);
    Step();  // the catalogue is read and the stocks fill for the first level
    const PrefabStock* trays = scene.trayStock.Get();
    const PrefabStock* cakes = scene.cakeStock.Get();
    const PrefabStock* combos = scene.hud.comboSlotStock.Get();
    const PrefabStock* plates = scene.hud.plateSlotStock.Get();
    ASSERT_TRUE(trays && cakes && combos && plates);
    for (const PrefabStock* stock : {combos, plates}) EXPECT_EQ(stock->Ready(), stock->Target());

    const ModelManager& catalogue = Model();
    ASSERT_GT(catalogue.LevelCount(), 0);
    // At load, only what the first level takes; the refill makes the rest while it plays.
    const int firstTrays = static_cast<int>(catalogue.Level(0).tiles.size() + catalogue.Level(0).deckTiles.size());
    EXPECT_EQ(trays->Ready(), firstTrays);
    EXPECT_EQ(cakes->Ready(), firstTrays * TrayTemplate::kSlotCount);
    for (int frame = 0; frame < 2 * trays->Target() && trays->Ready() < trays->Target(); ++frame) Step();
    EXPECT_EQ(trays->Ready(), trays->Target());
    EXPECT_EQ(cakes->Ready(), cakes->Target());

    for (int i = 0; i < catalogue.LevelCount(); ++i) {
        const LevelData& level = catalogue.Level(i);
        int slotsWithCakes = 0;
        for (const auto* list : {&level.tiles, &level.deckTiles})
            for (const TileData& tray : *list)
                for (int colour : *tray.unitColors) slotsWithCakes += colour != -1 ? 1 : 0;
        SCOPED_TRACE("level " + std::to_string(i));
        EXPECT_LE(static_cast<int>(level.tiles.size() + level.deckTiles.size()), trays->Target());
        EXPECT_LE(slotsWithCakes, cakes->Target());
        EXPECT_LE(level.numComboForDeckTile, combos->Target());
        EXPECT_LE(level.numClearPlatesForDeckTile, plates->Target());
    }
}

TEST_F(SceneStockTest, ALevelBuiltAndPlayedFromTheStocksIsTheLevelMadeFresh) {
    // Level 13: two layers (covered trays among them), two docks and a deck of four.
    constexpr int kLevel = 13;
    int fromStock = 0;
    int table = 0;
    const std::vector<std::string> fresh = Play(kLevel, 0, 3, fromStock, table);
    EXPECT_EQ(fromStock, 0);
    const std::vector<std::string> stocked = Play(kLevel, SceneOptions::kStockTrays, 3, fromStock, table);
    EXPECT_EQ(table, 17);
    EXPECT_EQ(fromStock, table) << "every table tray came from the stock";
    ASSERT_EQ(fresh.size(), 4u) << "three plays fit";
    ASSERT_EQ(stocked.size(), fresh.size());
    for (std::size_t i = 0; i < fresh.size(); ++i) EXPECT_EQ(stocked[i], fresh[i]) << "board " << i;
}

TEST_F(SceneStockTest, EveryBuildLaysTheHudRowsOutWithSlotsFromTheirStocks) {
    Build(13, SceneOptions::kStockTrays);
    ASSERT_TRUE(RunUntilPlaying());
    const auto expectRow = [](const CollectionView& row, int slots, const std::string& what) {
        SCOPED_TRACE(what);
        std::vector<const Transform*> living;
        for (const Transform* slot : row.indicationsHolder->Children())
            if (!slot->gameObject().IsMarkedForDestroy()) living.push_back(slot);
        ASSERT_EQ(static_cast<int>(living.size()), slots);
        const float first = -0.5f * CanvasTemplates::kSlotSpacing * static_cast<float>(slots - 1);
        for (std::size_t i = 0; i < living.size(); ++i) {
            EXPECT_TRUE(living[i]->gameObject().activeInHierarchy());
            EXPECT_FLOAT_EQ(living[i]->localPosition.x, first + CanvasTemplates::kSlotSpacing * static_cast<float>(i));
            EXPECT_FLOAT_EQ(living[i]->localPosition.y, 0.f);
        }
    };
    const LevelData& level = Controller().CurrLevelData();
    expectRow(*scene.hud.comboRow, level.numComboForDeckTile, "combos after the build");
    expectRow(*scene.hud.platesRow, level.numClearPlatesForDeckTile, "plates after the build");
    // A restart rebuilds both rows in its frame, while the old slots still hang there, marked.
    PressKey(Key::R);
    expectRow(*scene.hud.comboRow, level.numComboForDeckTile, "combos in the rebuild's frame");
    expectRow(*scene.hud.platesRow, level.numClearPlatesForDeckTile, "plates in the rebuild's frame");
}

}  // namespace
