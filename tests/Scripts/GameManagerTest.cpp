// The controller's start-up, level choice, screen fitting and tap gating, on a hand-made scene of
// the few pieces they touch: a camera, a canvas with its scaler, the model and the level builder.
#include "GameManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "LevelVisualizer.h"
#include "ModelManager.h"
#include "TileView3D.h"
#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/CanvasScaler.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "support/WorldFixture.h"

namespace {

constexpr float kSceneCanvasWeight = 0.25f;

class GameManagerTest : public WorldTest {
protected:
    Camera* camera = nullptr;
    CanvasScaler* scaler = nullptr;
    ModelManager* model = nullptr;
    LevelVisualizer* visualizer = nullptr;
    GameManager* game = nullptr;

    void SetUp() override {
        WorldTest::SetUp();
        Platform::ResetServices();
        Settings::Close();
    }
    void TearDown() override {
        WorldTest::TearDown();
        Platform::ResetServices();
        Settings::Close();
    }

    // A scene with `levelCount` levels without trays; the controller starts at `startLevel`.
    void MakeScene(int levelCount, int startLevel = -1) {
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->tag = Camera::kMainCameraTag;
        cameraObject->transform().localPosition = {0.f, 0.f, -20.f};
        camera = cameraObject->AddComponent<Camera>();

        GameObject* canvasObject = GameObject::CreateUI("Canvas");
        canvasObject->AddComponent<Canvas>();
        scaler = canvasObject->AddComponent<CanvasScaler>();
        scaler->matchWidthOrHeight = kSceneCanvasWeight;

        model = GameObject::Create("Model")->AddComponent<ModelManager>();
        for (int i = 0; i < levelCount; ++i)
            model->levelsFromFiles.push_back({"level_" + std::to_string(i) + ".json", R"({"tileUnits": 3, "gridWidth": 1, "gridHeight": 1, "tiles": [{"id": 1, "unitColors": [-1, -1, -1]}]})"});

        GameObject* builder = GameObject::Create("Visualizer");
        visualizer = builder->AddComponent<LevelVisualizer>();
        visualizer->levelRoot = &GameObject::Create("LevelRoot")->transform();
        // Every level has a tray on the table; a bare object stands for it.
        visualizer->tileTemplate = [](Transform* parent) { return GameObject::Create("Tray", parent); };

        game = GameObject::Create("Game")->AddComponent<GameManager>();
        game->modelManager = model;
        game->visualizer = visualizer;
        game->canvasScaler = scaler;
        game->canvasRect = canvasObject->rectTransform();
        game->levelIndex = startLevel;
    }

    // Start-up on its own: no frame runs, so the analytics service has not finished and no level
    // is built yet.
    void StartGame() { game->RunStartOnce(); }

    // One frame's input for the controller alone.
    void KeyUp(Key key) {
        Input::InjectKeyUp(key);
        Input::BeginFrame();
        game->Update();
        Input::BeginFrame();
    }
    void PressAt(Vec3 world) {
        const Vec3 screen = camera->WorldToScreenPoint(world);
        Input::InjectPointerDown({screen.x, screen.y});
        Input::BeginFrame();
        game->Update();
        Input::InjectPointerUp({screen.x, screen.y});
        Input::BeginFrame();
    }
};

}  // namespace

TEST_F(GameManagerTest, WakingUpMakesItTheInstance) {
    MakeScene(1);
    EXPECT_EQ(GameManager::Instance(), game);
    EXPECT_EQ(game->currentState(), GameState::Initing);
}

TEST_F(GameManagerTest, ResumeLevelFollowsTheStoredProgressAndTheLoop) {
    const struct {
        int stored;
        int levels;
        int want;
    } cases[] = {
        {-1, 30, 0},       // a fresh install
        {4, 30, 5},        // the level after the last one won
        {29, 30, 5},       // past the end: 30 mod 25
        {54, 30, 5},       // 55 mod 25
        {39, 40, 15},      // 40 mod 25
        {23, 25, 24},      // the last level of a catalogue as long as the loop
        {24, 25, 0},       // 25 mod 25
        {21, 20, 2},       // 22 mod 25 is still past 20 levels: 22 mod 20
        {46, 20, 2},       // 47 mod 25 = 22, then mod 20
        {0, 1, 0},         // one level plays forever
        {-5, 30, 0},       // a damaged store starts from the beginning
        {INT_MIN, 30, 0},
        {INT_MAX, 30, 0},  // has no next level
        {INT_MAX - 1, 30, INT_MAX % 25},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameManager::ResumeLevelIndex(c.stored, c.levels), c.want) << c.stored << " of " << c.levels;
}

TEST_F(GameManagerTest, StartChoosesTheLevelFromTheStoredProgress) {
    const struct {
        std::optional<int> stored;
        int levels;
        int want;
    } cases[] = {{std::nullopt, 30, 0}, {4, 30, 5}, {54, 30, 5}, {21, 20, 2}, {-7, 30, 0}};
    for (const auto& c : cases) {
        World::Reset();
        Settings::Close();
        if (c.stored) Settings::SetInt(GameManager::LAST_PLAYED_LEVEL, *c.stored);
        MakeScene(c.levels);
        StartGame();
        EXPECT_EQ(game->StartupErrors(), std::vector<std::string>{});
        EXPECT_EQ(game->levelIndex, c.want) << (c.stored ? *c.stored : -1);
        EXPECT_EQ(game->currentState(), GameState::Initing) << "no level is built before the analytics service is ready";
    }
}

TEST_F(GameManagerTest, ALevelSetWithTheSceneIsKept) {
    Settings::SetInt(GameManager::LAST_PLAYED_LEVEL, 4);
    MakeScene(10, 3);
    StartGame();
    EXPECT_EQ(game->levelIndex, 3);
}

TEST_F(GameManagerTest, StartUpStopsOnAnUnplayableCatalogue) {
    const struct {
        const char* what;
        std::vector<LevelFileText> files;
        int startLevel;
        std::string error;
    } cases[] = {
        {"a bad file", {{"good.json", R"({"tileUnits": 3, "gridWidth": 1, "gridHeight": 1, "tiles": [{"id": 1, "unitColors": [-1, -1, -1]}]})"}, {"bad.json", R"({"tileUnits": 3,)"}}, -1, "bad.json:1:"},
        {"no level at all", {}, -1, "No levels: the catalogue holds no level file"},
        {"a start level past the end", {{"only.json", R"({"tileUnits": 3, "gridWidth": 1, "gridHeight": 1, "tiles": [{"id": 1, "unitColors": [-1, -1, -1]}]})"}}, 1,
         "Level 1 does not exist: the catalogue holds 1 levels, 0 to 0"},
    };
    for (const auto& c : cases) {
        World::Reset();
        MakeScene(0, c.startLevel);
        model->levelsFromFiles = c.files;
        LogCapture log;
        StartGame();
        ASSERT_EQ(game->StartupErrors().size(), 1u) << c.what;
        const std::string& error = game->StartupErrors()[0];
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
        EXPECT_EQ(log.Texts(LogLevel::Warning), game->StartupErrors()) << c.what;

        // Nothing goes on: not the analytics start, nor a key that would build a level.
        Platform::InstallFramePhase();
        Frames(3);
        KeyUp(Key::R);
        KeyUp(Key::G);
        EXPECT_EQ(game->currentState(), GameState::Initing) << c.what;
    }
}

// A catalogue read on demand (the web page's) meets a bad file only when its level comes up: the
// level is passed over for the next one that can be played (its message in the log), and start-up
// stops only when no file can be played.
TEST_F(GameManagerTest, OnDemandALevelThatCannotBePlayedIsPassedOver) {
    Settings::SetInt(GameManager::LAST_PLAYED_LEVEL, 0);
    MakeScene(4);
    model->readLevelsOnDemand = true;
    model->levelsFromFiles[1].text = R"({"tileUnits": 3,)";
    model->levelsFromFiles[3].text = R"({"tileUnits": 2})";
    LogCapture log;
    StartGame();
    EXPECT_EQ(game->StartupErrors(), std::vector<std::string>{});
    EXPECT_EQ(game->levelIndex, 2) << "level 1, the one to resume at, cannot be played";
    ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_EQ(log.Texts(LogLevel::Warning)[0].rfind("cannot play level 1: level_1.json:1:", 0), 0u) << log.Texts(LogLevel::Warning)[0];
    KeyUp(Key::UpArrow);
    EXPECT_EQ(game->levelIndex, 0) << "past level 3, which cannot be played either";
    EXPECT_EQ(game->BuildCount(), 1);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);

    World::Reset();
    MakeScene(2, 1);
    model->readLevelsOnDemand = true;
    for (LevelFileText& file : model->levelsFromFiles) file.text = "[]";
    LogCapture none;
    StartGame();
    ASSERT_EQ(game->StartupErrors().size(), 1u);
    EXPECT_EQ(game->StartupErrors()[0], "No level can be played: level_1.json: a level must be a JSON object, not an array");
    Platform::InstallFramePhase();
    Frames(2);
    EXPECT_EQ(game->currentState(), GameState::Initing);
}

TEST_F(GameManagerTest, NoLevelIsBuiltBeforeTheAnalyticsServiceIsReady) {
    MakeScene(3);
    StartGame();
    EXPECT_EQ(game->currentState(), GameState::Initing);
    Platform::InstallFramePhase();
    Frames(1);
    EXPECT_EQ(game->currentState(), GameState::Building);
    EXPECT_EQ(game->BuildCount(), 1);
}

TEST_F(GameManagerTest, StartUpFitsTheCameraAndTheCanvasToTheAspect) {
    const struct {
        int width, height;
        float orthographicSize;
        float canvasWeight;
    } cases[] = {
        {900, 2000, 5.1f / 0.8f, kSceneCanvasWeight},  // narrower than 9:16: zoomed out
        {1080, 1920, 5.1f, kSceneCanvasWeight},         // the layout's own 9:16
        {1300, 2000, 5.1f, kSceneCanvasWeight},         // exactly 0.65: neither rule applies
        {1500, 2000, 5.1f, 1.f},                        // wide: the canvas matches the height
    };
    for (const auto& c : cases) {
        World::Reset();
        Screen::SetSize(c.width, c.height);
        MakeScene(1);
        StartGame();
        EXPECT_NEAR(camera->orthographicSize, c.orthographicSize, 1e-5f) << c.width << "x" << c.height;
        EXPECT_EQ(scaler->matchWidthOrHeight, c.canvasWeight) << c.width << "x" << c.height;
    }
}

TEST_F(GameManagerTest, StartUpLogsTheAspectAndTheScaleFactor) {
    Screen::SetSize(1080, 1920);
    MakeScene(1);
    LogCapture log;
    StartGame();
    EXPECT_TRUE(log.Contains("Aspect: 0.5625"));
    EXPECT_TRUE(log.Contains("m_mainSceneScaleFactor: 11/x: 1"));
}

TEST_F(GameManagerTest, AResizedScreenIsFittedAgain) {
    Screen::SetSize(1500, 2000);
    MakeScene(1);
    StartGame();
    ASSERT_EQ(scaler->matchWidthOrHeight, 1.f);

    Screen::SetSize(900, 2000);
    EXPECT_NEAR(camera->orthographicSize, 5.1f / 0.8f, 1e-5f);
    EXPECT_EQ(scaler->matchWidthOrHeight, kSceneCanvasWeight) << "a narrow screen goes back to the scene's weight";

    Screen::SetSize(1500, 2000);
    EXPECT_NEAR(camera->orthographicSize, 5.1f, 1e-5f);
    EXPECT_EQ(scaler->matchWidthOrHeight, 1.f);
}

TEST_F(GameManagerTest, LevelButtonsWrapAroundTheCatalogue) {
    MakeScene(3, 0);
    StartGame();
    const struct {
        bool isUp, restart;
        int want;
    } steps[] = {
        {false, false, 2},  // previous from the first
        {true, false, 0},   // next from the last
        {true, false, 1},   //
        {false, true, 1},   // restart keeps the level
        {true, true, 1},    // restart wins over the direction
    };
    int builds = game->BuildCount();
    for (const auto& s : steps) {
        game->LevelUpDownRestart(s.isUp, s.restart);
        EXPECT_EQ(game->levelIndex, s.want);
        EXPECT_EQ(game->BuildCount(), ++builds) << "every button builds";
        EXPECT_EQ(game->currentState(), GameState::Building);
    }
    EXPECT_EQ(Settings::GetInt(GameManager::LAST_PLAYED_LEVEL, -1), -1) << "choosing a level stores no progress";
}

// Taps reach a tray only in Playing; in every other state the press plays nothing, but the name of
// what was hit is still logged.
TEST_F(GameManagerTest, APressOutsidePlayingPlaysNothingButNamesTheHit) {
    MakeScene(2);
    StartGame();

    GameObject* trayObject = GameObject::Create("Tile_7");
    Tile3DView* tray = trayObject->AddComponent<Tile3DView>();
    tray->tileID = 7;
    GameObject* trayCollider = GameObject::Create("TrayCollider", &trayObject->transform());
    trayCollider->tag = "Tray";
    trayCollider->AddComponent<BoxCollider>();
    GameObject* table = GameObject::Create("TableTop");
    table->transform().localPosition = {3.f, 0.f, 0.f};
    table->AddComponent<BoxCollider>();

    const auto pressInState = [&](GameState want) {
        ASSERT_EQ(game->currentState(), want);
        LogCapture log;
        PressAt({0.f, 0.f, 0.f});
        EXPECT_EQ(log.Texts(LogLevel::Debug), (std::vector<std::string>{"TileClicked7", "TrayCollider"}))
            << ToString(want);
        log.Clear();
        PressAt({3.f, 0.f, 0.f});
        EXPECT_EQ(log.Texts(LogLevel::Debug), std::vector<std::string>{"TableTop"}) << ToString(want);
        EXPECT_EQ(game->currentState(), want);
    };

    pressInState(GameState::Initing);
    game->LevelUpDownRestart(false, true);
    ASSERT_TRUE(visualizer->FlyingIn());
    {
        // The first press of the fly-in skips it and goes no further; later ones of the build
        // (the lids, the pile) reach the pick.
        LogCapture log;
        PressAt({0.f, 0.f, 0.f});
        EXPECT_EQ(log.Texts(LogLevel::Debug), std::vector<std::string>{});
        EXPECT_FALSE(visualizer->FlyingIn());
    }
    pressInState(GameState::Building);
    KeyUp(Key::G);
    pressInState(GameState::GameOver);
}

TEST_F(GameManagerTest, DevelopmentKeysChangeTheLevel) {
    MakeScene(3, 1);
    StartGame();
    KeyUp(Key::UpArrow);
    EXPECT_EQ(game->levelIndex, 2);
    KeyUp(Key::DownArrow);
    KeyUp(Key::DownArrow);
    EXPECT_EQ(game->levelIndex, 0);
    const int builds = game->BuildCount();
    KeyUp(Key::R);
    EXPECT_EQ(game->levelIndex, 0);
    EXPECT_EQ(game->BuildCount(), builds + 1);
}
