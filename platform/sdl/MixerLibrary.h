#pragma once
// MixerLibrary: SDL2_mixer, loaded when a sound device is first opened rather than with the
// program. The mixer brings a score of libraries of its own (decoders, a synthesiser) that a
// screenshot or a headless run never uses; loading them with every start cost a tenth of a
// screenshot's start-up and 3 MB. Only the mixer's functions that the sound device calls are
// here, under their own names without the Mix_ prefix.
#include <string>

#include "platform/sdl/SdlApi.h"

struct MixerLibrary {
    decltype(&::Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_GetChunk) GetChunk = nullptr;
    decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_SetPostMix) SetPostMix = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
};

// The mixer, loaded on the first call and kept to the end of the process; null with `error`
// saying why when it cannot be loaded (the game then plays silent).
const MixerLibrary* LoadMixer(std::string& error);
