/*
 * Keeps at most one game controller open and turns each tap into a short rumble on it. Rescan
 * opens the first device that SDL both recognises as a controller and manages to open;
 * DropDetached lets it go once unplugged, after which another Rescan can pick a new one. A null
 * handle means no controller, and Tap then does nothing.
 */
#include "platform/sdl/SdlHaptics.h"

#include "platform/Log.h"
#include "platform/sdl/SdlApi.h"

namespace {
SDL_GameController* AsController(void* c) { return static_cast<SDL_GameController*>(c); }
}  // namespace

SdlHaptics::~SdlHaptics() { Close(); }

void SdlHaptics::Close() {
    if (controller != nullptr) SDL_GameControllerClose(AsController(controller));
    controller = nullptr;
}

void SdlHaptics::Rescan() {
    // An open controller is kept, so one plugged in later does not replace it.
    if (controller != nullptr || SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i) == SDL_FALSE) continue;
        if (SDL_GameController* opened = SDL_GameControllerOpen(i)) {
            controller = opened;
            const char* name = SDL_GameControllerName(opened);
            Log::Debug(std::string("haptics: rumble on ") + (name != nullptr ? name : "a game controller"));
            return;
        }
    }
}

void SdlHaptics::DropDetached() {
    if (controller != nullptr && SDL_GameControllerGetAttached(AsController(controller)) == SDL_FALSE) Close();
}

void SdlHaptics::Tap(HapticTap tap) {
    if (controller == nullptr) return;
    // Light: a brief buzz mostly on the high-frequency motor; medium: longer, and both motors.
    const bool light = tap == HapticTap::Light;
    const Uint16 low = light ? 0x1800 : 0x6000;
    const Uint16 high = light ? 0x5000 : 0x9000;
    const Uint32 ms = light ? 35 : 70;
    SDL_GameControllerRumble(AsController(controller), low, high, ms);
}
