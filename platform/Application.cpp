/*
 * Keeps the frame rate wish, the quit request and one pause flag per reason, and tells the
 * installed audio device when the combined pause state changes.
 */
#include "platform/Application.h"

#include <cassert>

#include "platform/AudioDevice.h"

namespace {
int targetFrameRate = -1;
bool quitRequested = false;
bool pausedInBackground = false;
bool pausedByPlayer = false;

bool& PauseFlag(PauseReason reason) { return reason == PauseReason::Background ? pausedInBackground : pausedByPlayer; }
}  // namespace

void Application::SetTargetFrameRate(int framesPerSecond) {
    assert((framesPerSecond > 0 || framesPerSecond == -1) &&
           "Application::SetTargetFrameRate: give a positive rate, or -1 for the backend's own pace");
    // With asserts compiled out, 0 and other negative rates are stored as -1.
    targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
}

int Application::TargetFrameRate() { return targetFrameRate; }
void Application::Quit() { quitRequested = true; }
bool Application::QuitRequested() { return quitRequested; }

void Application::SetPaused(PauseReason reason, bool paused) {
    const bool before = IsPaused();
    PauseFlag(reason) = paused;
    // If the player has paused and the window then loses focus, IsPaused() stays true and the
    // device is not called again.
    if (IsPaused() == before) return;
    if (AudioDevice* device = AudioDevice::Current()) device->SetPaused(IsPaused());
}

bool Application::IsPaused() { return pausedInBackground || pausedByPlayer; }
bool Application::IsPausedBy(PauseReason reason) { return PauseFlag(reason); }

void Application::Reset() {
    targetFrameRate = -1;
    quitRequested = false;
    // Goes through SetPaused instead of clearing the flags directly, so the device is told once
    // the last reason is gone.
    SetPaused(PauseReason::Background, false);
    SetPaused(PauseReason::Player, false);
}
