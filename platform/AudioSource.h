#pragma once
// AudioSource: a channel that plays one clip at a time. Play() starts `clip` from its beginning
// (again, if it was playing); the source is then busy (IsPlaying) until the clip ends, forever when
// looping, or until Stop(), until the source is disabled or its object deactivated, or until it
// dies. `volume` (0..1), `pitch` and `mute` are read by the device while the clip plays, so they
// may be set right after Play(). A muted source is still busy. The time a clip takes is its length
// divided by the pitch; a pitch of 0 or below counts as 0.01, so no channel is held forever by a
// bad pitch. Play() on a source without clip, or not active and enabled, plays nothing (one
// warning each time). Without an audio device nothing plays and the game says so once.
// The source's object owns it; the clip is shared.
#include <cstdint>
#include <memory>

#include "platform/AudioClip.h"
#include "platform/Component.h"

class AudioSource final : public Behaviour {
public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool mute = false;
    float pitch = 1.f;
    float volume = 1.f;

    AudioSource() { SetLeavesAListOnDestroy(); }
    ~AudioSource() override;
    void OnDisable() override;

    void Play();
    void Stop();
    // Asks the installed device to make `clip` ready for its first start (AudioDevice::Prepare);
    // nothing without a device or a clip.
    static void Prepare(const std::shared_ptr<const AudioClip>& clip);
    bool IsPlaying() const;

    // pitch clamped as described above; volume clamped to 0..1, 0 when muted.
    float EffectivePitch() const;
    float EffectiveVolume() const;
};
