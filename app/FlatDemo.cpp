/*
 * Builds a small canvas scene in code and plays one scripted match on it. BuildFlatDemoScene makes
 * the camera, canvas, model, table tray, dock, deck and caption, then hands the last four to a
 * FlatDemoDirector, whose Start launches the Play coroutine. Play alternates view calls with timed
 * waits that let the movement just started finish, and tests its references again after each wait.
 * Colour lists carry the state: -1 marks an empty slot, and the dock's final list is prepared on
 * the side and handed over at the end.
 */
#include "app/FlatDemo.h"

#include "Assets/Scripts/DeckView.h"
#include "Assets/Scripts/DockView.h"
#include "Assets/Scripts/MatchingHelper.h"
#include "Assets/Scripts/TileItemView.h"
#include "Assets/Scripts/TileView.h"
#include "app/FlatTemplates.h"
#include "app/Palette.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/CanvasScaler.h"
#include "platform/Image.h"
#include "platform/Routine.h"
#include "platform/Text.h"

namespace {
// Makes a fresh list on every call, so writing -1 into a tray's colours cannot reach the header's
// shared constants or the list that was copied.
SharedColorList ListOf(const ColorList& colors) { return std::make_shared<ColorList>(colors); }

// Runs the exchange once, from its first frame.
class FlatDemoDirector : public Behaviour {
public:
    // Held as Refs because the objects can be destroyed while the script sleeps; Play tests the
    // ones it needs before using them.
    Ref<TileView> tableTray;
    Ref<DockView> dock;
    Ref<DeckView> deck;
    Ref<Text> caption;

    void Start() override { StartRoutine(*this, Play(Ref<FlatDemoDirector>(this))); }

private:
    static void Say(const Ref<FlatDemoDirector>& self, const char* text) {
        if (self && self->caption) self->caption->text = text;
    }

    // Static, with the Ref taken by value: the coroutine keeps its own copy and can notice after a
    // wait that the director is gone, where a plain this would dangle. The waits add up to 2.6 s
    // plus TILE_CONTENTS_MOVE_TIME, which has to stay within kDuration.
    static Routine Play(Ref<FlatDemoDirector> self) {
        co_await WaitSeconds(0.5f);
        if (!self || !self->dock || !self->deck || !self->tableTray) co_return;
        Say(self, "DRAW FROM THE DECK");
        self->deck->MoveDeckCardToDock(self->dock);
        co_await WaitSeconds(1.2f);
        if (!self || !self->dock || !self->tableTray) co_return;

        // The table tray plays from where it lies, as a tray that meets a full dock does in the 3D
        // game: only a tray that meets an empty dock flies into it whole.
        if (!self->dock->docksTileView) co_return;

        // The same gathering the 3D dock plays: the played tray's cakes first, then the dock's.
        Say(self, "MATCH 3");
        // These plain references hold only until the next co_await; their last use comes before
        // the 0.35 s wait.
        TileView& played = *self->tableTray;
        TileView& docked = *self->dock->docksTileView;
        // The result holds slot indices for each side: [0,0,1] against [0,2,2] gives slots 0 and 1
        // of the played tray and slot 0 of the dock's. Without a match the script ends here.
        const auto pair = MatchingHelper::FindMatchingIndices(*played.tileData, *docked.tileData);
        if (!pair) co_return;
        // A parked slot's cake has left it: the slot counts as empty from now on.
        int item = 0;
        for (int s : pair->first) {
            TileItemView& slot = *played.tilesContents[static_cast<std::size_t>(s)];
            self->dock->MoveToTileResolveAnimationArea(slot, item++, 0.35f, 0.f, false, false);
            slot.SetTileValue(-1);
        }
        // The item count carries on from the loop above, so the played cakes take 0 and 1 and the
        // dock's cake takes 2.
        for (int s : pair->second) {
            TileItemView& slot = *docked.tilesContents[static_cast<std::size_t>(s)];
            self->dock->MoveToTileResolveAnimationArea(slot, item++, 0.35f, 0.f, true, false);
            slot.SetTileValue(-1);
        }
        // The dock's colours as they will be at the end: [0,2,2] becomes [-1,2,2] here and [1,2,2]
        // once the leftover is written in. The dock receives this copy only through
        // SetCurrentDockTileData, after the cakes have moved.
        auto dockEnd = ListOf(*docked.tileData);
        for (int s : pair->second) (*dockEnd)[static_cast<std::size_t>(s)] = -1;
        for (int s : pair->first) (*played.tileData)[static_cast<std::size_t>(s)] = -1;
        co_await WaitSeconds(0.35f);
        if (!self || !self->dock) co_return;

        // Starts once the 0.35 s given to each gathering cake is over. Its own 0.5 s is waited out
        // too, or the reset below would run in the middle of it.
        self->dock->DoResolveDockAnimArea(0.5f);
        co_await WaitSeconds(0.5f);
        if (!self || !self->dock || !self->tableTray) co_return;
        self->dock->RemoveIncomingContentsAndReset();

        Say(self, "LEFTOVERS MOVE IN");
        for (const Ref<TileItemView>& slot : self->tableTray->GetFullTileItems()) {
            // A negative index means the dock has no empty slot left, which ends the loop. Here
            // the single leftover, colour 1, goes to slot 0.
            const int j = self->dock->GetFirstEmptyItemContentsIndex();
            if (j < 0 || !slot) break;
            (*dockEnd)[static_cast<std::size_t>(j)] = slot->tileValue;
            self->dock->MoveRemainingTileItemsToDockTile(*slot, j, DockView::TILE_CONTENTS_MOVE_TIME);
        }
        // The extra 0.05 s lets the last move finish before the dock's data is replaced and the
        // tray the cake came from is destroyed.
        co_await WaitSeconds(DockView::TILE_CONTENTS_MOVE_TIME + 0.05f);
        if (!self || !self->dock) co_return;
        self->dock->SetCurrentDockTileData(dockEnd);
        // Every cake has left the played tray: it leaves the table, as the controller's played trays do.
        if (self->tableTray) Destroy(&self->tableTray->gameObject());
        Say(self, "FLAT BOARD");
    }
};

GameObject* MakeCaption(Transform* parent) {
    GameObject* go = GameObject::CreateUI("Caption", parent);
    go->rectTransform()->SetAnchoredPosition({0.f, 760.f});
    go->rectTransform()->sizeDelta = {1000.f, 160.f};
    auto* text = go->AddComponent<Text>();
    text->text = "FLAT BOARD";
    text->fontSize = 56;
    text->color = Colors::White;
    return go;
}
}  // namespace

Scene FlatDemo::BuildFlatDemoScene() {
    Scene scene;
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = Camera::kMainCameraTag;
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = 5.1f;
    camera->backgroundColor = ColorFromHex(0x3B2A4A);
    cameraObject->transform().localPosition = {0.f, 0.f, -20.f};
    scene.camera = camera;

    GameObject* canvasObject = GameObject::CreateUI("Canvas");
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080.f, 1920.f};
    scene.canvasScaler = scaler;
    scene.canvas = canvasObject->AddComponent<Canvas>();
    scene.canvasRect = canvasObject->rectTransform();
    Transform* root = canvasObject->rectTransform();

    GameObject* modelObject = GameObject::Create("Model");
    auto* model = modelObject->AddComponent<ModelManager>();
    // Pushed in palette order, so entry i of comboColors belongs to style i.
    for (const CakeStyle& style : Palette::Styles()) model->comboColors.push_back(style.combo);
    scene.model = model;

    GameObject* trayObject = FlatTemplates::MakeTray(root);
    auto* tray = trayObject->GetComponent<TileView>();
    tray->InitTile(7, 0, ListOf(kTableTray), false, false);
    tray->tileRect->SetAnchoredPosition({0.f, 350.f});

    GameObject* dockObject = FlatTemplates::MakeDock(root);
    dockObject->rectTransform()->SetAnchoredPosition({0.f, -250.f});
    auto* dock = dockObject->GetComponent<DockView>();
    dock->Initialize(0);

    GameObject* deckObject = FlatTemplates::MakeDeck(root);
    deckObject->rectTransform()->SetAnchoredPosition({-200.f, -650.f});
    auto* deck = deckObject->GetComponent<DeckView>();
    // The first entry is the top of the pile. The script draws once, so the second tray stays in
    // the deck.
    std::vector<TileData> pile(2);
    pile[0].id = 1;
    pile[0].unitColors = ListOf(kDeckTop);
    pile[1].id = 2;
    pile[1].unitColors = ListOf(kDeckBottom);
    deck->InitDeckView(pile, FlatTemplates::TrayPrefab());

    // Play waits half a second before it reads these fields, so filling them in after AddComponent
    // is early enough. A missing tray, dock or deck ends the script at its first check; a missing
    // caption only drops the text.
    auto* director = GameObject::Create("FlatDemo")->AddComponent<FlatDemoDirector>();
    director->tableTray = tray;
    director->dock = dock;
    director->deck = deck;
    director->caption = MakeCaption(root)->GetComponent<Text>();
    return scene;
}
