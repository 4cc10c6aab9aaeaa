#pragma once
// Application: what the game asks of the program around it. The frame rate asked for is a wish
// that the backend honours when it paces its frames (the headless backend runs as fast as it can
// and only remembers the value). A quit request is read by the backend's main loop.
//
// Pause: the game clock stops while the program is in the background (a window that lost its focus
// or was minimised, a phone app sent behind a call, a hidden browser page: every backend reports
// it here) or while the player has paused it (the HUD's pause button). Both reasons are kept apart,
// so coming back from the background does not lift the player's own pause. While paused the World
// runs no routine, task, delayed call or tween and only the behaviours that ask for it update
// (see Behaviour::SetUpdatesWhilePaused); sounds hold where they are. All go on where they were.
enum class PauseReason { Background, Player };

class Application {
public:
    Application() = delete;

    // A positive number of frames per second, or -1 for the backend's own pace.
    static void SetTargetFrameRate(int framesPerSecond);
    static int TargetFrameRate();

    static void Quit();
    static bool QuitRequested();

    static void SetPaused(PauseReason reason, bool paused);
    // Paused for any reason.
    static bool IsPaused();
    static bool IsPausedBy(PauseReason reason);

    // Frame rate back to -1, no quit request, not paused.
    static void Reset();
};
