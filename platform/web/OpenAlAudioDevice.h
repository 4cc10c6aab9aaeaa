#pragma once
// OpenAlAudioDevice: the platform's AudioDevice in the web page, on OpenAL (emscripten's runs on Web
// Audio). It keeps the window's rules: five effect voices and two music voices (looping sources
// play on the music ones), the voice started longest ago given up when all of a kind are busy, a
// Start heard from the end of the frame (Flush) with the volume and pitch the game set right after
// Play, volumes following the sources every frame (Update). OpenAL changes pitch itself, so a clip
// is one buffer whatever its pitch, kept while the clip lives. Browsers keep Web Audio silent until
// the page's first touch or key (the page resumes it then); the game plays on meanwhile. Until it is
// opened (the page opens it at the first touch or key, since making a Web Audio context costs the
// start-up a long moment and nothing would be heard before then anyway), effects are dropped and
// loops wait to start.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioDevice.h"
#include "platform/AudioSource.h"
#include "platform/Object.h"
#include "platform/VoiceRule.h"

class OpenAlAudioDevice : public AudioDevice {
public:
    static constexpr int kVoices = VoiceRule::kVoices;

    OpenAlAudioDevice() = default;
    ~OpenAlAudioDevice() override;
    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

    bool Open(std::string& error);
    bool IsOpen() const { return context != nullptr; }
    void Close();

    void Start(const AudioSource& source) override;
    void Stop(const AudioSource& source) override;
    bool IsPlaying(const AudioSource& source) const override;
    void SetMasterVolume(float volume) override;

    void Flush();
    void Update();
    // Every voice holds still (the page is hidden) and goes on where it was.
    void SetPaused(bool paused);

private:
    struct Voice {
        unsigned id = 0;
        const AudioSource* source = nullptr;
        Ref<const AudioSource> alive;
        std::uint64_t startedAt = 0;
    };
    struct Pending {
        const AudioSource* source = nullptr;
        Ref<const AudioSource> alive;
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        const AudioClip* key = nullptr;
        unsigned id = 0;
    };

    void Play(const AudioSource& source);
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
    int PickVoice(bool music);
    bool Sounding(const Voice& voice) const;
    void Halt(Voice& voice);

    void* device = nullptr;
    void* context = nullptr;
    bool paused = false;
    float master = 1.f;
    std::uint64_t serial = 0;
    std::array<Voice, kVoices> voices{};
    std::vector<Pending> pending;
    std::vector<Buffer> buffers;
};
