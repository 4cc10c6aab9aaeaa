#pragma once
// Hands the scene's light to a GL renderer; the SDL runners (the window and the off-screen
// screenshot) and the web page draw the table in the same light.
#include "app/SceneLight.h"

class Renderer;

// Nothing when there is no renderer.
void UseSceneLight(Renderer* renderer, const SceneLight& light);

#ifdef CAKEDOCK_HAVE_SDL
class SdlBackend;

void UseSceneLight(SdlBackend& backend, const SceneLight& light);
#endif
