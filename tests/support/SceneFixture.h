#pragma once
// SceneTest: the real scene of the app (app/Scene.h) on the headless backend, for scenario tests.
// Each test gets a clean World, fresh headless services, a fresh stored-settings folder of its own
// (removed afterwards) and a log capture; it builds the scene with BuildGame and drives it with a
// fixed clock, by taps on trays (through the camera, the pointer and the ray pick, as a player's
// would go) and clicks on canvas buttons (through the pointer and the canvas).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Scene.h"
#include "platform/Log.h"
#include "support/HeadlessFixture.h"

class Button;
class Deck3DView;
class Dock3DView;
class GameManager;
class Tile3DView;
class UIManager;

class SceneTest : public HeadlessTest {
protected:
    // At 60 frames a second: what a scenario may take before a wait is called hung.
    static constexpr int kFrameCap = 60 * 60;

    void SetUp() override;
    void TearDown() override;

    // Builds the scene on a 540 x 960 screen. levelIndex -1 resumes from the stored progress;
    // levelsDir empty means the project's levels/. Fails the test if the folder cannot be read.
    void BuildGame(int levelIndex = 0, const std::filesystem::path& levelsDir = {});
    void BuildGame(SceneOptions options);
    // A folder of tests/fixtures.
    static std::filesystem::path Fixture(const std::string& name);

    void Step(float dt = kFrame);
    // Steps until `condition` holds (tested before every frame); false if the cap came first.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = kFrameCap);
    // Until the controller is in Playing: after a build this includes the level's opening draw.
    bool RunUntilPlaying(int maxFrames = kFrameCap);
    // A press on the screen where the camera sees table tray `id`, then one frame, in which the
    // controller's pick sees it. Fails the test for a tray that is not on the table.
    void TapTray(int id);
    // A press at the centre of the button's rectangle on the screen, then one frame.
    void ClickButton(const Button& button);
    // Steps until nothing of the level is pending: no routine, task or delayed call, and no tween
    // ending or starting for kQuietSeconds (what is left then are the tutorial's endless blinks and
    // pulses, which outlast any animation of a play). False if maxSeconds came first.
    bool Settle(float maxSeconds = 60.f);
    static constexpr float kQuietSeconds = 3.f;

    GameManager& Controller();
    ModelManager& Model();
    UIManager& Ui();
    std::vector<Ref<Dock3DView>>& Docks();
    Deck3DView& Deck();
    // The table tray `id`, or null when it is not on the table (any more).
    Tile3DView* Tray(int id);
    // The screen point where the camera sees a world point.
    static Vec2 ScreenPointOf(Vec3 world);

    // Scenario helpers. StartScenario builds tests/fixtures/play/<name> at its level 1 (each
    // scenario folder puts a plain level 0 first, which keeps the tutorial out) and waits until the
    // opening draw has landed and all is quiet.
    void StartScenario(const std::string& name);
    Dock3DView& Dock(int index);
    // Empty when the dock holds no tray yet.
    ColorList DockColours(int index);
    bool ButtonShown(int dock);
    void PressDraw(int dock);
    // A key released in the next frame, then that frame.
    void PressKey(Key key);
    // Steps the frames of `seconds` (game time, unless the game is paused: then the clock stands
    // still through them), calling `eachFrame` after every frame.
    void StepFor(float seconds, const std::function<void()>& eachFrame = {});
    // Every slot shows its tray's colour list: its value, and one cake model of that colour, shown
    // unless the tray wears its lid.
    static void ExpectShowsItsColours(const Tile3DView& tray, const std::string& what);

    // Every log line written since the test began.
    const LogCapture& Logs() const { return log; }
    // Names of the clips started since the test began, in order.
    std::vector<std::string> PlayedSounds() { return Sounds().PlayedNames(); }
    const std::vector<HapticTap>& Taps() { return HapticTaps().Taps(); }
    const std::filesystem::path& DataDir() const { return dataDir; }

    Scene scene;

private:
    LogCapture log;
    std::filesystem::path dataDir;
};
