#pragma once
// The one place that includes SDL2, SDL2_mixer and SDL2_ttf, for the .cpp files of this folder.
// Headers of the backend never include it, so the game and the app see no SDL type.
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
