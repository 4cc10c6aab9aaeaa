/*
 * Runs the services' per-frame work as the World's input phase and resets those services together.
 */
#include "platform/Platform.h"

#include "platform/Analytics.h"
#include "platform/Application.h"
#include "platform/AudioDevice.h"
#include "platform/AudioListener.h"
#include "platform/Canvas.h"
#include "platform/EventSystem.h"
#include "platform/Haptics.h"
#include "platform/Input.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/World.h"

void Platform::BeginFrame() {
    // The order matters: presses are matched against canvas objects, so the input must be this
    // frame's and the canvases up to date before EventSystem runs.
    Input::BeginFrame();
    Canvas::RefreshAll();
    EventSystem::ProcessFrame();
    Analytics::FrameTick();
    Settings::ReportFailedWrites();
}

void Platform::InstallFramePhase() { World::SetInputPhase(&Platform::BeginFrame); }

void Platform::ResetServices() {
    Screen::Reset();
    Application::Reset();
    Input::Reset();
    AudioDevice::Install(nullptr);
    AudioListener::Reset();
    Haptics::Reset();
    Analytics::Reset();
}
