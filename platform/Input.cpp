/*
 * Queues injected key and pointer events and turns them into state that stays steady for a whole
 * frame. The Inject calls only append to a pending list; BeginFrame clears the last frame's edges
 * and presses, then replays the list in order. The queries read that result, so an event injected
 * after BeginFrame shows up only at the next one.
 */
#include "platform/Input.h"

#include <array>
#include <cassert>
#include <utility>

namespace {
enum class EventKind { KeyDown, KeyUp, PointerDown, PointerUp, PointerMove };

struct Event {
    EventKind kind;
    // Only key events read this; pointer events carry Key::R as a filler.
    Key key = Key::R;
    Vec2 position{0.f};
    int button = 0;
};

struct InputState {
    std::vector<Event> pending;
    // The events being read now: it trades places with `pending`, so both keep their room.
    std::vector<Event> reading;
    std::array<bool, kKeyCount> keyHeld{};
    // Down and up are edges that last one frame; held carries over from frame to frame until an up
    // event.
    std::array<bool, kKeyCount> keyDown{};
    std::array<bool, kKeyCount> keyUp{};
    std::array<bool, Input::kPointerButtons> buttonHeld{};
    std::array<bool, Input::kPointerButtons> buttonDown{};
    std::array<bool, Input::kPointerButtons> buttonUp{};
    std::vector<Vec2> primaryPresses;
    Vec2 pointer{0.f};
};

InputState& S() {
    static InputState s;
    return s;
}

std::size_t KeyIndex(Key key) {
    const auto i = static_cast<std::size_t>(key);
    assert(i < kKeyCount && "Input: not a key of the Key enumeration");
    // With asserts compiled out, an unknown key falls back to index 0, which keeps the array
    // access in bounds.
    return i < kKeyCount ? i : 0;
}

// With asserts compiled out, a bad button makes the queries answer false and the injections do
// nothing. BeginFrame indexes by button without checking again, so a button must pass here before
// it is queued.
bool ValidButton(int button) {
    assert(button >= 0 && button < Input::kPointerButtons && "Input: pointer buttons are 0 (primary), 1 and 2");
    return button >= 0 && button < Input::kPointerButtons;
}

std::size_t ButtonIndex(int button) { return static_cast<std::size_t>(button); }
}  // namespace

bool Input::GetKeyUp(Key key) { return S().keyUp[KeyIndex(key)]; }
bool Input::GetKeyDown(Key key) { return S().keyDown[KeyIndex(key)]; }
bool Input::GetKey(Key key) { return S().keyHeld[KeyIndex(key)]; }

bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && S().buttonDown[ButtonIndex(button)]; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && S().buttonUp[ButtonIndex(button)]; }
bool Input::GetMouseButton(int button) { return ValidButton(button) && S().buttonHeld[ButtonIndex(button)]; }
Vec2 Input::MousePosition() { return S().pointer; }
// The list is refilled by the next BeginFrame; copy it to keep it longer.
const std::vector<Vec2>& Input::PrimaryPressesThisFrame() { return S().primaryPresses; }

void Input::InjectKeyDown(Key key) { S().pending.push_back({EventKind::KeyDown, key, {}, 0}); }
void Input::InjectKeyUp(Key key) { S().pending.push_back({EventKind::KeyUp, key, {}, 0}); }

void Input::InjectPointerDown(Vec2 screenPos, int button) {
    if (ValidButton(button)) S().pending.push_back({EventKind::PointerDown, Key::R, screenPos, button});
}

void Input::InjectPointerUp(Vec2 screenPos, int button) {
    if (ValidButton(button)) S().pending.push_back({EventKind::PointerUp, Key::R, screenPos, button});
}

void Input::InjectPointerMove(Vec2 screenPos) { S().pending.push_back({EventKind::PointerMove, Key::R, screenPos, 0}); }

// Both events land in the same frame: the button reads as down and up in that frame, yet not as
// held.
void Input::InjectTap(Vec2 screenPos) {
    InjectPointerDown(screenPos);
    InjectPointerUp(screenPos);
}

void Input::BeginFrame() {
    InputState& s = S();
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.buttonDown.fill(false);
    s.buttonUp.fill(false);
    s.primaryPresses.clear();
    // Taken out first: nothing here injects, but a listener of a later phase may.
    s.reading.swap(s.pending);
    s.pending.clear();
    for (const Event& e : s.reading) {
        switch (e.kind) {
            case EventKind::KeyDown:
                // The edge comes from the event itself, not from comparing held states, so a press
                // and release within one frame are both seen.
                s.keyDown[KeyIndex(e.key)] = true;
                s.keyHeld[KeyIndex(e.key)] = true;
                break;
            case EventKind::KeyUp:
                s.keyUp[KeyIndex(e.key)] = true;
                s.keyHeld[KeyIndex(e.key)] = false;
                break;
            case EventKind::PointerDown:
                s.pointer = e.position;
                s.buttonDown[ButtonIndex(e.button)] = true;
                s.buttonHeld[ButtonIndex(e.button)] = true;
                // Two presses in one frame set buttonDown just once and leave only the last
                // pointer position; this list keeps both places, in order.
                if (e.button == 0) s.primaryPresses.push_back(e.position);
                break;
            case EventKind::PointerUp:
                s.pointer = e.position;
                s.buttonUp[ButtonIndex(e.button)] = true;
                s.buttonHeld[ButtonIndex(e.button)] = false;
                break;
            case EventKind::PointerMove:
                s.pointer = e.position;
                break;
        }
    }
    s.reading.clear();
}

// Also drops events still pending, and lets go of held keys and buttons without an up edge.
void Input::Reset() { S() = InputState{}; }
