#pragma once
// HeadlessBackend: the backend without window or sound card, for tests, --headless and CI. Install
// sets the screen size, installs the frame's input phase (Platform::BeginFrame) and a draw phase
// that draws nothing and closes the frame's sound records, a HeadlessAudioDevice and a
// HapticsRecorder. Input comes only through Input::Inject*. World::Reset removes the phases:
// install again after it. Reset puts every service back to its start state (Platform::ResetServices).
#include "platform/headless/HapticsRecorder.h"
#include "platform/headless/HeadlessAudioDevice.h"

class HeadlessBackend {
public:
    HeadlessBackend() = delete;

    static void Install(int width = 1080, int height = 1920);
    static void Reset();
    static bool Installed();

    // The installed devices (Install first).
    static HeadlessAudioDevice& Audio();
    static HapticsRecorder& Haptics();
};
