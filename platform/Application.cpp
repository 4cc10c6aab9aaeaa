#include "platform/Application.h"

#include <cassert>

namespace {
int targetFrameRate = -1;
bool quitRequested = false;
}  // namespace

void Application::SetTargetFrameRate(int framesPerSecond) {
    assert((framesPerSecond > 0 || framesPerSecond == -1) &&
           "Application::SetTargetFrameRate: give a positive rate, or -1 for the backend's own pace");
    targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
}

int Application::TargetFrameRate() { return targetFrameRate; }
void Application::Quit() { quitRequested = true; }
bool Application::QuitRequested() { return quitRequested; }

void Application::Reset() {
    targetFrameRate = -1;
    quitRequested = false;
}
