/*
 * Opens the SDL2_mixer shared library at run time and fills a table of function pointers from it.
 * LoadMixer runs Load once and keeps the outcome in a static, so a failure is remembered too and
 * not tried again.
 */
#include "platform/sdl/MixerLibrary.h"


namespace {

// Where the build found the mixer, and the name every SDL2_mixer 2 library answers to.
#ifdef CAKEDOCK_SDL_MIXER_PATH
constexpr const char* kBuiltAgainst = CAKEDOCK_SDL_MIXER_PATH;
#else
// Null makes the loop in Load skip this entry and go straight to the soname.
constexpr const char* kBuiltAgainst = nullptr;
#endif
constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";

struct Loaded {
    MixerLibrary functions;
    bool ok = false;
    std::string error;
};

template <class Function>
bool Find(void* library, const char* name, Function& out, std::string& error) {
    out = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    // Only the first failure writes the message; later ones find it already filled.
    if (out == nullptr && error.empty()) error = std::string("SDL2_mixer has no ") + name;
    return out != nullptr;
}

Loaded Load() {
    Loaded loaded;
    void* library = nullptr;
    for (const char* name : {kBuiltAgainst, kSoname}) {
        if (name == nullptr) continue;
        library = SDL_LoadObject(name);
        if (library != nullptr) break;
    }
    if (library == nullptr) {
        // SDL keeps just its latest error, so when both names were tried this tells why the soname
        // failed, not the build's path.
        loaded.error = std::string("cannot load SDL2_mixer (") + SDL_GetError() + ")";
        return loaded;
    }
    MixerLibrary& m = loaded.functions;
    std::string& e = loaded.error;
    // Every one is looked up, so that the message names the first that is missing.
    bool ok = Find(library, "Mix_OpenAudioDevice", m.OpenAudioDevice, e);
    // Find stands left of && so that it runs even when ok is already false; the other way round,
    // the first missing function would leave the rest null.
    ok = Find(library, "Mix_QuerySpec", m.QuerySpec, e) && ok;
    ok = Find(library, "Mix_AllocateChannels", m.AllocateChannels, e) && ok;
    ok = Find(library, "Mix_HaltChannel", m.HaltChannel, e) && ok;
    ok = Find(library, "Mix_CloseAudio", m.CloseAudio, e) && ok;
    ok = Find(library, "Mix_FreeChunk", m.FreeChunk, e) && ok;
    ok = Find(library, "Mix_Playing", m.Playing, e) && ok;
    ok = Find(library, "Mix_Volume", m.Volume, e) && ok;
    ok = Find(library, "Mix_PlayChannelTimed", m.PlayChannelTimed, e) && ok;
    ok = Find(library, "Mix_GetChunk", m.GetChunk, e) && ok;
    ok = Find(library, "Mix_QuickLoad_RAW", m.QuickLoad_RAW, e) && ok;
    ok = Find(library, "Mix_Pause", m.Pause, e) && ok;
    ok = Find(library, "Mix_SetPostMix", m.SetPostMix, e) && ok;
    ok = Find(library, "Mix_Resume", m.Resume, e) && ok;
    // Kept loaded to the end: chunks and channels may outlive any one device.
    loaded.ok = ok;
    return loaded;
}

}  // namespace

const MixerLibrary* LoadMixer(std::string& error) {
    static const Loaded loaded = Load();
    // One missing function is enough to refuse the whole table, so a caller that gets a pointer
    // can use every member without checking it.
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}
