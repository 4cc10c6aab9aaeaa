#include "app/SceneLighting.h"

#ifdef CAKEDOCK_HAVE_SDL
#include "platform/gl/Renderer.h"
#include "platform/sdl/SdlBackend.h"

void UseSceneLight(SdlBackend& backend, const SceneLight& light) {
    Renderer* renderer = backend.renderer();
    if (!renderer) return;
    Lighting& l = renderer->lighting;
    l.toLight = light.toLight;
    l.lightColor = light.color;
    l.skyDirection = light.skyDirection;
    l.skyColor = light.skyColor;
    l.groundColor = light.groundColor;
    l.shadowStrength = light.shadowStrength;
}
#endif
