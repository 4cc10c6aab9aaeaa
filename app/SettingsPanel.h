#pragma once
// SettingsPanel: the panel the HUD's settings button opens (and the pause panel's SETTINGS): a
// switch for sound and one for haptics (GameSettings keeps and applies them) and a DONE button.
// While it shows the game is paused for the player, so no press on it reaches the table below;
// opened from the pause panel it goes back to that panel when done.
//
// It lives on its own canvas layer, which it shows and hides; the World owns it.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

class Button;
class Image;
class PausePanel;
class RectTransform;
class Text;
class Transform;

class SettingsPanel : public Behaviour {
public:
    // One switch: its button, its track (green when on), its knob (right when on) and its word.
    struct Switch {
        // Its whole row takes the press.
        Ref<Button> button;
        Ref<Image> track;
        Ref<RectTransform> knob;
        Ref<Text> state;
    };

    Switch sound;
    Switch haptics;
    Ref<Button> doneButton;

    void Awake() override;
    // The switches follow key M while the panel shows.
    void Update() override;

    // `from` is the pause panel when opened from there, which then shows again when done.
    void Open(PausePanel* from = nullptr);
    void Close();
    bool IsOpen() const;

    // The switches show the choices as they are.
    void Refresh();

private:
    Ref<PausePanel> returnTo;
};

// Builds the panel's layer under the canvas root, hidden.
SettingsPanel* BuildSettingsPanel(Transform& canvasRoot);
// What the card covers and the shortest side of a touch target on it (canvas units).
Vec2 SettingsPanelExtent();
float SettingsPanelLeastTarget();
float SettingsPanelLeastText();
