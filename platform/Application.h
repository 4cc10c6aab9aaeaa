#pragma once
// Application: what the game asks of the program around it. The frame rate asked for is a wish
// that the backend honours when it paces its frames (the headless backend runs as fast as it can
// and only remembers the value). A quit request is read by the backend's main loop.
class Application {
public:
    Application() = delete;

    // A positive number of frames per second, or -1 for the backend's own pace.
    static void SetTargetFrameRate(int framesPerSecond);
    static int TargetFrameRate();

    static void Quit();
    static bool QuitRequested();

    // Frame rate back to -1, no quit request.
    static void Reset();
};
