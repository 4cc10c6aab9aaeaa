#pragma once
// Analytics: the service that is told when a level starts and ends, and that says when it has
// finished initialising (the game builds its first level only then). The platform owns the
// installed service; Instance() makes a LocalAnalytics the first time it is asked if none was
// installed. Everything runs on the main thread; the service gets a tick at the start of each
// frame from Platform::BeginFrame.
#include <functional>
#include <memory>

class Analytics {
public:
    // (initialised, tracking allowed): the game ignores both.
    using InitFinishedHandler = std::function<void(bool initialized, bool trackingAllowed)>;

    virtual ~Analytics() = default;

    // The handler is called once, in a later frame's input phase: the first after installation when
    // the initialisation is still running, else the next one.
    virtual void SubscribeInitFinished(InitFinishedHandler handler) = 0;
    // `level` is the index of the level, from 0.
    virtual void GameStarted(int level) = 0;
    virtual void GameFinished(bool won, double score, int level) = 0;
    // The start of a frame.
    virtual void BeginFrame() = 0;

    static Analytics& Instance();
    // Replaces the service; nullptr: back to a fresh LocalAnalytics on next use.
    static void Install(std::unique_ptr<Analytics> service);
    static void Reset() { Install(nullptr); }
    // Instance().BeginFrame() if a service exists (does not make one).
    static void FrameTick();
};
