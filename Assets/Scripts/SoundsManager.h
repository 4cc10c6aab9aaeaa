#pragma once
// SoundsManager: the game's single sound player. It holds the clip of every game event, five effect
// channels tried in order (a clip plays on the first idle one and is dropped when all five are
// busy) and two music channels. The clips and channels are set with the scene.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

class AudioClip;
class AudioDevice;
class AudioSource;

class SoundsManager : public Behaviour {
public:
    static SoundsManager* Instance() { return _instance; }

    std::shared_ptr<AudioClip> _menuLoop;
    std::shared_ptr<AudioClip> _gameLoop;
    std::shared_ptr<AudioClip> _tileFlyUp;
    std::shared_ptr<AudioClip> _tileFlyUpShort;
    std::shared_ptr<AudioClip> _tileHitCounter;
    std::shared_ptr<AudioClip> _tileCoverOpens;
    std::shared_ptr<AudioClip> _matchComplete;
    std::shared_ptr<AudioClip> _levelComplete;
    std::shared_ptr<AudioClip> _levelFail;
    std::shared_ptr<AudioClip> _collectionComplete;
    std::shared_ptr<AudioClip> _plateCollected;
    std::shared_ptr<AudioClip> _newCakeUnlocked;
    // A tap the game refuses: a covered tray, a tray no dock takes.
    std::shared_ptr<AudioClip> _tapRefused;
    std::vector<std::shared_ptr<AudioClip>> _collectionSounds;
    Ref<AudioSource> _SFX_Source1;
    Ref<AudioSource> _SFX_Source2;
    Ref<AudioSource> _SFX_Source3;
    Ref<AudioSource> _SFX_Source4;
    Ref<AudioSource> _SFX_Source5;
    Ref<AudioSource> _ambianceLoop;
    Ref<AudioSource> _menuSourceLoop;

    void Awake() override;
    // Makes one effect clip a frame ready on the installed device (a device that converts clips
    // converts it then), so that no clip's first sound in play is also its conversion.
    void Update() override;
    void OnDestroy() override;

    // Null when all five channels are busy.
    AudioSource* PlayClip(const std::shared_ptr<AudioClip>& clip, float volume, float pitch);
    AudioSource* GetFreeAudioSource();
    void PlayTileFlyUp();
    void PlayTileUpShort();
    void PlayTileHitCounter();
    void PlayTileOpens();
    void PlayTileMatchEffect();
    void PlayLevelCompelte();
    void PlayLevelFailed();
    void PlayCollectionSounds(int index);
    void PlayClearCollectionSounds();
    void PlayCollectionComplete();
    void PlayCakeFeatureUnlocked();
    void PlayTapRefused();
    void DisableEnableMixer(bool disable);
    void MuteAll(bool mute);
    void PlayMenuAmbiance(bool start);
    void PlayGameAmbiance(bool start);

private:
    static inline SoundsManager* _instance = nullptr;
    // The device the effect clips are being made ready on, and the next clip to make ready.
    const AudioDevice* preparedOn = nullptr;
    std::size_t nextToPrepare = 0;
};
