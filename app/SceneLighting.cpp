/*
 * Passes the scene's light, part by part, to the renderer's lighting state; a build with neither
 * SDL nor Emscripten gets an empty function, so callers need no condition of their own.
 */
#include "app/SceneLighting.h"

#if defined(CAKEDOCK_HAVE_SDL) || defined(__EMSCRIPTEN__)
#include "platform/gl/Renderer.h"

void UseSceneLight(Renderer* renderer, const SceneLight& light) {
    if (!renderer) return;
    Lighting& l = renderer->lighting;
    l.toLight = light.toLight;
    l.lightColor = light.color;
    l.skyDirection = light.skyDirection;
    l.skyColor = light.skyColor;
    l.groundColor = light.groundColor;
    l.shadowStrength = light.shadowStrength;
}
#else
void UseSceneLight(Renderer*, const SceneLight&) {}
#endif

#ifdef CAKEDOCK_HAVE_SDL
#include "platform/sdl/SdlBackend.h"

// A null renderer ends in the early return above.
void UseSceneLight(SdlBackend& backend, const SceneLight& light) { UseSceneLight(backend.renderer(), light); }
#endif
