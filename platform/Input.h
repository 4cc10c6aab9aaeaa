#pragma once
// Input: what the player did this frame, for game code to read in Update. Backends (from their
// window's events), tests and --autoplay all feed it through the same Inject* calls. An event
// injected between two frames, or during a frame, becomes "this frame" in the next frame's input
// phase and is gone the frame after: GetKeyUp(R) is true in exactly one frame per release.
//
// The input phase is Platform::BeginFrame (platform/Platform.h), installed by the backend; it takes
// the injected events first and then lets canvas buttons see the presses of the frame. A press
// that clicks a button is still a press here, so the game's own ray pick sees it too.
//
// Pointer: button 0 is the primary button (a mouse's left button or a touch). Positions are screen
// pixels, origin bottom left, y up. The pointer stays where it was last seen.
// All state is static; Reset forgets everything.
#include <cstddef>
#include <vector>

#include "platform/Math.h"

enum class Key {
    R,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    G,
    A,
    M,
    F,
    Escape,
    Space,
    Return,
};
inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Return) + 1;

class Input {
public:
    Input() = delete;

    static constexpr int kPointerButtons = 3;

    // Released, pressed, held in this frame.
    static bool GetKeyUp(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);

    // Button 0..2: went down, went up, is held in this frame.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButton(int button);
    static Vec2 MousePosition();

    // Where the primary button went down in this frame, in order (a fast double tap between two
    // frames gives two). The canvas clicks buttons from these.
    static const std::vector<Vec2>& PrimaryPressesThisFrame();

    static void InjectKeyDown(Key key);
    static void InjectKeyUp(Key key);
    // A press also moves the pointer to where it happened.
    static void InjectPointerDown(Vec2 screenPos, int button = 0);
    static void InjectPointerUp(Vec2 screenPos, int button = 0);
    static void InjectPointerMove(Vec2 screenPos);
    // A primary press and its release, both in the next frame: a tap.
    static void InjectTap(Vec2 screenPos);

    // The start of the input phase: injected events become this frame's. Called by
    // Platform::BeginFrame; game code never calls it.
    static void BeginFrame();

    // Nothing held, nothing pending, pointer at (0, 0).
    static void Reset();
};
