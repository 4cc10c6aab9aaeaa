#pragma once
// Hands the scene's light to the window backend's renderer; both SDL runners (the window and the
// off-screen screenshot) draw the table in the same light.
#ifdef CAKEDOCK_HAVE_SDL
#include "app/SceneLight.h"

class SdlBackend;

void UseSceneLight(SdlBackend& backend, const SceneLight& light);
#endif
