#pragma once
// SdlAudioDevice: the platform's AudioDevice on SDL2_mixer. Five effect channels and two music
// channels (looping sources play on the music ones); when every channel of a kind is busy, the
// sound started longest ago gives its channel up. A clip is converted once per pitch into the
// mixer's format (SDL2_mixer cannot change pitch, so the samples are resampled instead) and
// kept while the clip lives. A Start takes effect at the end of the frame (Flush), so the volume
// and pitch that the game sets right after Play are the ones heard; volumes follow the sources
// every frame (Update). Overlapping sounds never clip: clips are converted at the headroom of
// OutputLimiter::kChannelGain and the mixed output goes through the OutputLimiter, on the mixer's
// thread (which touches nothing else of the device). The platform owns the installed device, shared with the backend, which
// opens and closes the mixer.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioDevice.h"
#include "platform/AudioSource.h"
#include "platform/Object.h"
#include "platform/VoiceRule.h"
#include "platform/sdl/OutputLimiter.h"

struct MixerLibrary;

class SdlAudioDevice : public AudioDevice {
public:
    static constexpr int kEffectChannels = VoiceRule::kEffectVoices;
    static constexpr int kChannels = VoiceRule::kVoices;

    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the sound device through SDL2_mixer (SDL's audio must be started); false with `error`.
    bool Open(std::string& error);
    void Close();
    bool IsOpen() const { return open; }

    void Start(const AudioSource& source) override;
    void Stop(const AudioSource& source) override;
    bool IsPlaying(const AudioSource& source) const override;
    void SetMasterVolume(float volume) override;
    // Every channel holds where it is; what is started while paused waits for the resume.
    void SetPaused(bool paused) override;
    // Converts the clip at pitch 1 now, as its first start would.
    void Prepare(const std::shared_ptr<const AudioClip>& clip) override;
    bool IsPaused() const { return paused; }

    // Starts what was asked for this frame, with the sources' volume and pitch as they are now.
    void Flush();
    // Volumes follow the sources; channels of sources that died are stopped.
    void Update();

    // The channel a source plays on, -1 when none (tests).
    int ChannelOf(const AudioSource& source) const;
    int DeviceRate() const { return rate; }

private:
    struct Channel {
        const AudioSource* source = nullptr;
        Ref<const AudioSource> alive;
        std::uint64_t startedAt = 0;
    };
    struct Pending {
        const AudioSource* source = nullptr;
        Ref<const AudioSource> alive;
    };
    struct Converted {
        std::weak_ptr<const AudioClip> clip;
        const AudioClip* key = nullptr;
        int pitchMilli = 0;
        std::vector<std::int16_t> samples;
        void* chunk = nullptr;
        std::uint64_t lastUsed = 0;
    };

    void Play(const AudioSource& source);
    void* ChunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch);
    int PickChannel(bool music);
    void FreeChunk(Converted& converted);
    int Volume(const AudioSource& source) const;

    // The mixer's functions, loaded by the first Open.
    const MixerLibrary* mix = nullptr;
    bool open = false;
    bool paused = false;
    int rate = 44100;
    int outputChannels = 2;
    float master = 1.f;
    std::uint64_t serial = 0;
    std::array<Channel, kChannels> channels{};
    std::vector<Pending> pending;
    // The starts being flushed now: it trades places with `pending`, so both keep their room.
    std::vector<Pending> flushing;
    std::vector<std::unique_ptr<Converted>> converted;
    // Used by the mixer's thread between Open and Close only.
    std::unique_ptr<OutputLimiter> limiter;
};
