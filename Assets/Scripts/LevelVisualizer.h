#pragma once
// LevelVisualizer: turns the level copy in play into a scene. One tray object per table tray,
// placed by column, row and layer, covered or open by the block rule, flown in one after another;
// then the deck and the docks with their draw buttons and cleared indications; then the lids of the
// open trays open one by one. At the end it hands the controller the four results.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Data.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/OrderedMap.h"
#include "platform/Routine.h"

class Tile3DView;
class Dock3DView;
class Deck3DView;

// Where a level's deck and docks stand, in world space: the scene fits them to the screen and the
// HUD. The deck and the docks share one scale, so a tray drawn from the deck keeps its size.
struct BoardPlaces {
    Vec3 deckPlace{-2.12f, -9.62f, -1.05f};
    std::vector<Vec3> dockPlaces;
    float scale = 1.f;
};

class LevelVisualizer : public Behaviour {
public:
    using ReturnedData = std::function<void(OrderedMap<int, TileData*>, OrderedMap<int, Ref<Tile3DView>>,
                                            std::vector<Ref<Dock3DView>>, Ref<Deck3DView>)>;

    // Set with the scene.
    Ref<Transform> levelRoot;
    Ref<Transform> uiCavnasRoot;
    Prefab tileTemplate;
    Prefab deckTileTemplate;
    Prefab dockTemplate;
    Prefab drawButtonTemplate;
    Prefab clearIndicationTemplate;
    Ref<Transform> deckHolder;
    Ref<Transform> docksHolder;
    float tileLevelHeight = -0.5f;
    Vec3 flyOffset{-2.f, -5.6f, -0.975f};
    float animTime = 10.75f;
    float animDelayIncrement = 0.05f;
    // However many trays a level has, the fly-in staggers them over at most this long, and the lids
    // of the open trays over at most kMaxLidStagger: a level is ready to play soon after its start.
    static constexpr float kMaxFlyInStagger = 0.6f;
    static constexpr float kMaxLidStagger = 0.3f;
    // The dock stand's radius in the dock's space, and on the canvas at the size a 9:16 screen
    // shows a dock of scale 1.
    static constexpr float kDockRadius = 0.65f;
    static constexpr float kDockCanvasRadius = 122.f;
    // A dock's draw button (canvas units) hangs under the dock, its top this many dock radii (as
    // the canvas shows them) below the dock's centre: the tilted stand's lower edge.
    static constexpr float kDrawButtonSize = 150.f;
    static constexpr float kDockButtonDrop = 0.9f;
    // The least scales of a dock's draw button and of its cleared badge, set with the scene where a
    // canvas unit is small for a finger or an eye (a phone on its side): the button never shrinks
    // below its with the dock, the badge is drawn at its own.
    float leastDrawButtonScale = 0.f;
    // The badge's width at scale 1 (the dock template's).
    static constexpr float kBadgeWidth = 264.f;
    // A dock's room in the row, in dock radii as the canvas shows them (its stand and the gap to
    // the next, a little less).
    static constexpr float kBadgeRoom = 2.3f;
    float leastBadgeScale = 1.f;
    // Set with the scene: called at the start of every build, before anything of the level stands,
    // with the level to build; it may move the camera. Without it the deck and docks take the
    // fixed places of a 9:16 screen (FixedPlaces).
    std::function<BoardPlaces(const LevelData&)> placeBoard;

    // The routine shares the level copy with the controller, so the records stay alive across its waits.
    Routine Build(std::shared_ptr<LevelData> levelData, ReturnedData returnedData);
    static bool ComputeBlockState(const TileData& tile, const std::vector<TileData>& allTiles);
    std::vector<Ref<Dock3DView>> BuildDocksArea(const LevelData& levelData);
    Ref<Deck3DView> BuildDeckUI(const std::vector<TileData>& currentDeck);

    // A table tray's world position: column, flipped row and layer.
    Vec3 TrayPosition(const TileData& tile, int gridHeight) const;
    static BoardPlaces FixedPlaces(int numDocks);
    // Moves the deck, the docks built last and their canvas objects to `places` (a screen that
    // changed shape); docks built later take them too.
    void PlaceBoard(const BoardPlaces& places);
    // The draw button and cleared indication of a dock, placed by the dock as the camera shows it.
    void PlaceDockCanvasObjects(Dock3DView& dock) const;

    // Ends the fly-in early (a tap during it): every tray of the level being built stands in its
    // place at once, the deck's pile stands whole, and the build goes straight on to the docks, the
    // lids and the hand-over, all in the same frame.
    void SkipFlyIn();
    bool FlyingIn() const { return flyingIn && !skipRequested; }
    // Whether the fly-in of the last build was skipped: its opening draw lands at once too.
    bool FlyInSkipped() const { return skipRequested; }

    // Trays are made this long before their fly-in starts: a tray waiting for its turn is out of
    // sight, so the build makes each tray a frame or two ahead of its flight rather than all of
    // them in its first frame (which then cost the largest level's start a frame of 0.58 M
    // instructions).
    static constexpr float kMakeAhead = 2.f / 60.f;

    // The trays of the level before leave the table at the start of a build: hidden at once, so
    // that not one frame shows them, and destroyed this many a frame from then on. Destroyed all in
    // the frame that builds (the largest table is 1,268 objects), they made that frame, the one of
    // the press on the end screen's button, the busiest of the game; the first go in the frame
    // after it.
    static constexpr int kTraysLeavingPerFrame = 6;
    // Trays of an earlier level still waiting to be destroyed (hidden under the level root).
    std::size_t TraysLeaving() const { return leaving.size(); }

    void Update() override;

private:
    // A table tray of the build in progress still to be made, in the order of the fly-in.
    struct PendingTray {
        TileData* tile = nullptr;
        // Its place in the level file, which the trays keep under the level root.
        int fileIndex = 0;
        Vec3 startPosition{0.f};
        Quat startRotation{1.f, 0.f, 0.f, 0.f};
        Vec3 finalPosition{0.f};
        float delay = 0.f;
    };
    // Makes the pending trays whose flight starts within `ahead` seconds (all of them with a
    // negative `ahead`), each starting where and when it would have from the build's first frame.
    void MakeDueTrays(float ahead);
    void MakeTray(const PendingTray& pending);
    std::shared_ptr<LevelData> buildingLevel;
    std::vector<PendingTray> pendingTrays;
    std::size_t nextPending = 0;
    // The trays of the build in progress, in file order (a slot stays empty until its tray is made).
    OrderedMap<int, Ref<Tile3DView>> buildingViews;
    std::vector<char> madeInFileOrder;
    // When the build's tweens began to be stepped: the previous frame's time, as of its first frame.
    double buildClockStart = 0.0;
    // Seconds the build's tweens have been stepped by, before this frame's step.
    double SteppedSinceBuild() const;

    // Hides every tray under the level root and lists it to be destroyed, from the next frame on.
    void HideLeavingTrays();
    // Destroys the next few of them (at the end of this frame).
    void DestroySomeLeaving();
    std::vector<Ref<GameObject>> leaving;
    std::int64_t hiddenInFrame = -1;

    // The draw buttons and cleared indications live on the canvas, outside the docks' own objects;
    // they go with the level they were made for, so a rebuilt level never shows a stale button.
    void ClearDockCanvasObjects();
    std::vector<Ref<GameObject>> dockCanvasObjects;
    BoardPlaces places;
    std::vector<Ref<Dock3DView>> builtDocks;
    // The trays of the build in progress while they fly in.
    std::vector<Ref<Tile3DView>> flying;
    bool flyingIn = false;
    bool skipRequested = false;
};
