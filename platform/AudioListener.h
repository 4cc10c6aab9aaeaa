#pragma once
// AudioListener: the global output volume, 0..1 (clamped), 1 at start. It scales every source on
// top of its own volume; the device applies it.
class AudioListener {
public:
    AudioListener() = delete;

    static void SetVolume(float volume);
    static float Volume();
    static void Reset();
};
