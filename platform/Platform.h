#pragma once
// Platform: the frame's input phase shared by every backend, and one reset for all the services.
//
// Who installs what: a backend calls Platform::InstallFramePhase() (or, when it has its own event
// pump, installs World::SetInputPhase with a function that pumps its events into Input::Inject*
// and then calls Platform::BeginFrame()). World::Reset removes the phases, so a backend is
// installed again after it (tests/support/HeadlessFixture.h does this for tests).
//
// BeginFrame, in this order: injected input becomes this frame's (Input::BeginFrame); every canvas
// follows the screen and its scaler; each primary press of the frame reaches the topmost canvas
// object under it and clicks its button (EventSystem); the analytics service gets its frame tick
// (its initialisation finishes in the first one).
class Platform {
public:
    Platform() = delete;

    static void BeginFrame();
    // World::SetInputPhase(&Platform::BeginFrame).
    static void InstallFramePhase();

    // Screen, application, input, audio (device and listener), haptics and analytics back to their
    // start state. Does not touch the World: call World::Reset for that.
    static void ResetServices();
};
