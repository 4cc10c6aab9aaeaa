#pragma once
// AudioDevice: the backend's side of sound. The platform owns the installed device (shared with
// the backend that made it, which may keep a handle to inspect it). Sources call it; game code never
// does. A device knows sources by address: a source tells it Stop before it dies, so an address is
// never reused while the device still knows it. While a source plays, the device reads its clip,
// EffectiveVolume, EffectivePitch and loop whenever it needs them.
#include <memory>

class AudioSource;
struct AudioClip;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Starts source.clip from its beginning (the source has a clip).
    virtual void Start(const AudioSource& source) = 0;
    // Stops it; a source that is not playing is ignored.
    virtual void Stop(const AudioSource& source) = 0;
    virtual bool IsPlaying(const AudioSource& source) const = 0;
    // The listener's volume, 0..1.
    virtual void SetMasterVolume(float volume) = 0;
    // Holds every sound where it is, or lets them go on (Application's pause). A device whose
    // sounds run on the game clock (the headless one) holds them with the clock and needs nothing.
    virtual void SetPaused(bool /*paused*/) {}
    // Makes ready what a first start of `clip` at pitch 1 takes (a device that converts clips for
    // its mixer converts it now), so that starting it later costs only the start.
    virtual void Prepare(const std::shared_ptr<const AudioClip>& /*clip*/) {}

    // The platform's device: nullptr when none is installed.
    static AudioDevice* Current();
    // Replaces the device (nullptr: none). Sources playing on the old one stop being busy.
    static void Install(std::shared_ptr<AudioDevice> device);
};
