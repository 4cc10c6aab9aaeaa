#pragma once
// SoundBank: every clip of the game, synthesised in code (the game ships no sound files), and
// the wiring of the sound manager: its clips and its seven channels (five effect channels tried in
// order, the in-game music and the menu music), each on a child object of the manager.
//
// The clips are short and tell the events apart: a rising blip for cakes on the move, a rising
// whoosh for a tray flying into a dock, a soft thud for a landing, a light pop for a lid, a bright
// chime for a burst, a major-chord arpeggio for a won level, a falling tone for a lost one, a
// sparkle for an unlocked cake, and an ascending scale for the combo slots, one note per slot.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/AudioClip.h"

class SoundsManager;
class Transform;

namespace SoundBank {

struct Clips {
    std::shared_ptr<AudioClip> menuLoop;
    std::shared_ptr<AudioClip> gameLoop;
    std::shared_ptr<AudioClip> tileFlyUp;
    std::shared_ptr<AudioClip> tileFlyUpShort;
    std::shared_ptr<AudioClip> tileHitCounter;
    std::shared_ptr<AudioClip> tileCoverOpens;
    std::shared_ptr<AudioClip> matchComplete;
    std::shared_ptr<AudioClip> levelComplete;
    std::shared_ptr<AudioClip> levelFail;
    std::shared_ptr<AudioClip> collectionComplete;
    std::shared_ptr<AudioClip> plateCollected;
    std::shared_ptr<AudioClip> newCakeUnlocked;
    // A soft knock: a tap the game refuses (a covered tray, a tray no dock takes).
    std::shared_ptr<AudioClip> tapRefused;
    // One note per combo slot, rising.
    std::vector<std::shared_ptr<AudioClip>> collectionSounds;
};

// Synthesised once per run and shared; the clips are never changed once handed out.
const Clips& All();
// Synthesises a part of what All gives: about `samples` note samples (one note's length in samples
// each; 50,000 take a few milliseconds), at least one note. False once every clip is made, All
// then only hands them out. For work spread over frames; All makes whatever is left at once.
bool SynthesiseSome(std::size_t samples);
// The same clips, as long and named alike, but silent: made once per run for runs that nobody
// hears.
const Clips& Silent();

// Sets every clip of the manager and makes its channels under `channelsParent`. When the
// platform's sound device cannot be heard (the headless one, which only times the clips), the
// manager gets the silent clips; so it does with `synthesiseLater` (the web page, whose sound is
// silent until the player's first touch), and Hear gives it the heard ones then.
void Wire(SoundsManager& manager, Transform& channelsParent, bool synthesiseLater = false);

// Synthesises the clips (once per run) and puts them in place of the silent ones in the manager and
// in each of its channels (a loop waiting to start on a device not open yet starts heard). Clips
// that are not the silent ones stay as they are, so a second call does nothing.
void Hear(SoundsManager& manager);

}  // namespace SoundBank
