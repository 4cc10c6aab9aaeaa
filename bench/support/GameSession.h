#pragma once
// GameSession: the app's real scene (app/Scene.h) on the headless backend, as the measuring
// programs drive it: a 540 x 960 screen, the shipped catalogue, stored settings in a temporary
// folder of its own, and fixed 1/60 s frames. Plays go through the camera, the pointer and the ray
// pick, as a player's would. One session at a time: the World and the platform's services are
// process-wide, and the session resets them when it ends.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ModelManager.h"
#include "app/Scene.h"

class GameManager;

class GameSession {
public:
    static constexpr float kFrame = 1.f / 60.f;

    // Builds the scene starting at level `levelIndex` of the shipped catalogue; nothing has run
    // yet (the first frame reads the catalogue and starts the build). `installBackend`, when
    // given, makes another backend the platform's (a window) in place of the headless one; it
    // runs after the World is reset.
    // `levels`, when given, is the catalogue played instead of the shipped one.
    explicit GameSession(int levelIndex, const std::function<void()>& installBackend = {},
                         std::vector<LevelFileText> levels = {});
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // False, with Error() saying why, when the scene could not be built.
    bool Ok() const { return error.empty(); }
    const std::string& Error() const { return error; }

    GameManager& Controller() const;
    bool Playing() const;

    void Step() const;
    // Frames until the controller is in play (after a build: once the opening draw has ended);
    // false when `maxFrames` came first.
    bool RunUntilPlaying(int maxFrames = 60 * 60) const;
    // Frames until nothing of the level moves any more, but the endless hints of the tutorial.
    bool Settle(int maxFrames = 60 * 60) const;

    // An open table tray that a dock takes now and that a press can reach, or -1.
    int PlayableTray() const;
    // Where on the screen a press reaches table tray `id`: its centre, or else the first point of
    // its top that no neighbour covers (an open tray may lie partly under a higher one).
    std::optional<Vec2> PickPoint(int id) const;
    // A press there; the next frame sees it. Nothing when no point reaches the tray.
    void PressTray(int id) const;
    // Sets of three completed so far (each burst plays the match sound once).
    int Bursts() const;

    Scene scene;

private:
    std::filesystem::path dataDir;
    std::string error;
};
