#pragma once
// PausePanel: what the HUD's pause button shows: the game paused (Application's pause, for the
// player) with RESUME, RESTART (the level from its start) and SETTINGS. A pause the window caused
// (focus lost, minimised) ends by itself when the window is back; this one only by the panel.
//
// It lives on its own canvas layer, which it shows and hides; the World owns it.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

class Button;
class SettingsPanel;
class Transform;
class UIManager;

class PausePanel : public Behaviour {
public:
    Ref<Button> resumeButton;
    Ref<Button> restartButton;
    Ref<Button> settingsButton;
    Ref<SettingsPanel> settings;
    Ref<UIManager> ui;

    void Awake() override;

    void Open();
    void Resume();
    void Restart();
    void OpenSettings();
    bool IsOpen() const;
};

// Builds the panel's layer under the canvas root, hidden; `settings` is the settings panel its
// SETTINGS button opens, `ui` the HUD whose restart it uses.
PausePanel* BuildPausePanel(Transform& canvasRoot, SettingsPanel& settings, UIManager& ui);
// What the card covers and the shortest side of a touch target on it (canvas units).
Vec2 PausePanelExtent();
float PausePanelLeastTarget();
float PausePanelLeastText();
