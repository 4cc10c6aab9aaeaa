#include "SoundsManager.h"

#include <iterator>

#include "platform/Audio.h"

void SoundsManager::Awake() { _instance = this; }

void SoundsManager::Update() {
    const AudioDevice* device = AudioDevice::Current();
    if (device == nullptr) return;
    if (device != preparedOn) {
        preparedOn = device;
        nextToPrepare = 0;
    }
    // The effects, not the loops: a loop is long, and starts with its level anyway.
    const std::shared_ptr<AudioClip>* const effects[] = {&_tileFlyUp,          &_tileFlyUpShort, &_tileHitCounter,
                                                         &_tileCoverOpens,     &_matchComplete,  &_levelComplete,
                                                         &_levelFail,          &_collectionComplete,
                                                         &_plateCollected,     &_newCakeUnlocked, &_tapRefused};
    const std::size_t count = std::size(effects) + _collectionSounds.size();
    if (nextToPrepare >= count) return;
    const std::size_t k = nextToPrepare++;
    AudioSource::Prepare(k < std::size(effects) ? *effects[k] : _collectionSounds[k - std::size(effects)]);
}

void SoundsManager::OnDestroy() {
    // The manager lives for the whole run; clearing a dead instance only keeps later callers from
    // reaching freed memory (a scene torn down in a test, a reloaded scene).
    if (_instance == this) _instance = nullptr;
}

AudioSource* SoundsManager::GetFreeAudioSource() {
    // Fixed order, no priority and no stealing: a busy channel is never cut short.
    for (const Ref<AudioSource>* channel : {&_SFX_Source1, &_SFX_Source2, &_SFX_Source3, &_SFX_Source4, &_SFX_Source5}) {
        AudioSource* source = channel->Get();
        if (source && !source->IsPlaying()) return source;
    }
    return nullptr;
}

AudioSource* SoundsManager::PlayClip(const std::shared_ptr<AudioClip>& clip, float volume, float pitch) {
    AudioSource* source = GetFreeAudioSource();
    if (!source) return nullptr;  // five effects already sound: this one is dropped
    // A disabled channel swallows the sound; the next channel is not tried.
    if (source->enabled()) {
        source->clip = clip;
        source->Play();
        source->pitch = pitch;
        source->volume = volume;
    }
    return source;
}

void SoundsManager::PlayTileFlyUp() { PlayClip(_tileFlyUp, 1.f, 1.f); }
void SoundsManager::PlayTileUpShort() { PlayClip(_tileFlyUpShort, 1.f, 1.f); }
void SoundsManager::PlayTileHitCounter() { PlayClip(_tileHitCounter, 1.f, 1.f); }
void SoundsManager::PlayTileOpens() { PlayClip(_tileCoverOpens, 1.f, 1.f); }
void SoundsManager::PlayTileMatchEffect() { PlayClip(_matchComplete, 1.f, 1.f); }
void SoundsManager::PlayLevelCompelte() { PlayClip(_levelComplete, 1.f, 1.f); }
void SoundsManager::PlayLevelFailed() { PlayClip(_levelFail, 1.f, 1.f); }
void SoundsManager::PlayClearCollectionSounds() { PlayClip(_plateCollected, 1.f, 1.f); }
void SoundsManager::PlayCollectionComplete() { PlayClip(_collectionComplete, 1.f, 1.f); }
void SoundsManager::PlayCakeFeatureUnlocked() { PlayClip(_newCakeUnlocked, 1.f, 1.f); }
void SoundsManager::PlayTapRefused() {
    if (_tapRefused) PlayClip(_tapRefused, 1.f, 1.f);
}

void SoundsManager::PlayCollectionSounds(int index) {
    // A row longer than the list reuses the sounds from the start; with no sounds, or no slot,
    // there is nothing to play.
    if (_collectionSounds.empty() || index < 0) return;
    const std::size_t entry = static_cast<std::size_t>(index) % _collectionSounds.size();
    PlayClip(_collectionSounds[entry], 1.f, 1.f);
}

void SoundsManager::DisableEnableMixer(bool disable) { AudioListener::SetVolume(disable ? 0.f : 1.f); }

void SoundsManager::MuteAll(bool mute) {
    for (const Ref<AudioSource>* channel : {&_SFX_Source1, &_SFX_Source2, &_SFX_Source3, &_SFX_Source4, &_SFX_Source5,
                                            &_ambianceLoop, &_menuSourceLoop})
        if (AudioSource* source = channel->Get()) source->mute = mute;
}

void SoundsManager::PlayMenuAmbiance(bool start) {
    if (!_menuSourceLoop) return;
    if (!start) {
        _menuSourceLoop->Stop();
        return;
    }
    _menuSourceLoop->clip = _menuLoop;
    _menuSourceLoop->loop = true;
    _menuSourceLoop->Play();
}

void SoundsManager::PlayGameAmbiance(bool start) {
    if (!_ambianceLoop) return;
    if (!start) {
        _ambianceLoop->Stop();
        return;
    }
    // The in-game music plays once, unlike the menu's.
    _ambianceLoop->clip = _gameLoop;
    _ambianceLoop->loop = false;
    _ambianceLoop->Play();
}
