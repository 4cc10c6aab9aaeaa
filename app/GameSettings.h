#pragma once
// GameSettings: the player's switches for sound and haptics, kept in the stored settings beside the
// progress ("Sound" and "Haptics", 1 on and 0 off, both on for a new player) and honoured from the
// scene's first frame. The settings panel and key M change them through here.
//
// --mute silences one run and leaves the stored choice alone; turning the sound switch on in that
// run lifts it (the run keeps its sound device open for that). The game plays no music, so there is
// no music switch.
//
// One per scene, on the scene's controls object; the World owns it.
#include "platform/Component.h"

class GameSettings : public Behaviour {
public:
    static constexpr const char* SOUND_KEY = "Sound";
    static constexpr const char* HAPTICS_KEY = "Haptics";

    static GameSettings* Instance() { return instance; }

    // Set before the first frame: this run is silent until the sound switch is turned on.
    bool mutedForRun = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // What the player hears and feels now.
    bool SoundOn() const { return soundStored && !mutedForRun; }
    bool HapticsOn() const { return hapticsStored; }

    // Turning sound on also lifts --mute; both are stored.
    void SetSound(bool on);
    void SetHaptics(bool on);
    void ToggleSound() { SetSound(!SoundOn()); }
    void ToggleHaptics() { SetHaptics(!HapticsOn()); }

    // The sound manager's channels and the haptics follow the switches.
    void Apply() const;

private:
    static inline GameSettings* instance = nullptr;
    bool soundStored = true;
    bool hapticsStored = true;
};
