#pragma once
// HeadlessAudioDevice: sound without a sound card. A source is busy for exactly its clip's length
// divided by its pitch, in game time from Play() (Time::time()), or forever when looping, until it
// is stopped. Every start is recorded for tests, with the volume and pitch the source had at the
// end of the frame that started it (the sound manager sets them right after Play). Owned by the
// platform and shared with HeadlessBackend.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/AudioDevice.h"
#include "platform/Object.h"

class AudioSource;

struct PlayedSound {
    std::string clip;
    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    bool mute = false;
    float listenerVolume = 1.f;
    double time = 0.0;
    bool operator==(const PlayedSound&) const = default;
};

class HeadlessAudioDevice : public AudioDevice {
public:
    void Start(const AudioSource& source) override;
    void Stop(const AudioSource& source) override;
    bool IsPlaying(const AudioSource& source) const override;
    void SetMasterVolume(float volume) override { masterVolume = volume; }
    // Nothing to make ready without a mixer; the clips asked for are recorded for tests.
    void Prepare(const std::shared_ptr<const AudioClip>& clip) override { prepared.push_back(clip.get()); }
    const std::vector<const AudioClip*>& Prepared() const { return prepared; }

    float MasterVolume() const { return masterVolume; }
    // Sources busy now.
    std::size_t PlayingCount() const;

    // Everything started, oldest first.
    const std::vector<PlayedSound>& Played();
    // The clip names of Played(), in order.
    std::vector<std::string> PlayedNames();
    void ClearPlayed();

    // Takes the volume and pitch of the sounds started in this frame; the headless backend calls
    // it at the end of every frame (Played() does too).
    void EndFrame();

private:
    struct Playing {
        double start = 0.0;
        float length = 0.f;
    };
    struct Unsettled {
        const AudioSource* source;
        Ref<const Object> alive;
        std::size_t record;
    };
    std::unordered_map<const AudioSource*, Playing> playing;
    std::vector<PlayedSound> played;
    std::vector<Unsettled> unsettled;
    std::vector<const AudioClip*> prepared;
    float masterVolume = 1.f;
};
