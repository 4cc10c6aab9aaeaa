/*
 * Shows and hides the pause card and sets the game's Player pause to go with it. BuildPausePanel
 * wires the three buttons to Resume, Restart and OpenSettings. Open sets the pause and Resume
 * lifts it, while OpenSettings hides the card and leaves the pause on.
 */
#include "app/PausePanel.h"

#include "UIManager.h"
#include "app/PanelKit.h"
#include "app/SettingsPanel.h"
#include "platform/Application.h"
#include "platform/Button.h"

namespace {
constexpr Vec2 kCardSize{760.f, 900.f};
constexpr Vec2 kButtonSize{460.f, 140.f};
// The buttons stand 170 apart: their targets meet.
constexpr Vec2 kButtonTarget{460.f, 170.f};
}  // namespace

Vec2 PausePanelExtent() { return kCardSize; }
// The shorter side: 170 high against 460 wide.
float PausePanelLeastTarget() { return kButtonTarget.y; }
// The buttons' words.
float PausePanelLeastText() { return 52.f; }

void PausePanel::Awake() { SetUpdatesWhilePaused(true); }

bool PausePanel::IsOpen() const { return gameObject().activeSelf(); }

void PausePanel::Open() {
    Application::SetPaused(PauseReason::Player, true);
    gameObject().SetActive(true);
}

void PausePanel::Resume() {
    gameObject().SetActive(false);
    Application::SetPaused(PauseReason::Player, false);
}

void PausePanel::Restart() {
    // Goes first, so that the card is hidden and the Player pause lifted before the HUD restarts
    // the level.
    Resume();
    if (ui) ui->RestartClicked();
}

void PausePanel::OpenSettings() {
    // Not Resume, which would also lift the Player pause.
    gameObject().SetActive(false);
    if (settings) settings->Open(this);
}

PausePanel* BuildPausePanel(Transform& canvasRoot, SettingsPanel& settings, UIManager& ui) {
    const PanelKit::Modal modal = PanelKit::BuildModal("PausePanel", canvasRoot, kCardSize, "PAUSED");
    // Added to the layer itself, so gameObject() in Open, Resume and IsOpen means the whole panel,
    // dim included.
    auto* panel = modal.layer->AddComponent<PausePanel>();
    panel->settings = &settings;
    panel->ui = &ui;
    panel->resumeButton = PanelKit::TextButton("Resume", *modal.card, {0.f, 110.f}, kButtonSize, "RESUME", PanelKit::kGreen,
                                                 kButtonTarget);
    panel->restartButton =
        PanelKit::TextButton("Restart", *modal.card, {0.f, -60.f}, kButtonSize, "RESTART", PanelKit::kOrange, kButtonTarget);
    panel->settingsButton =
        PanelKit::TextButton("Settings", *modal.card, {0.f, -230.f}, kButtonSize, "SETTINGS", PanelKit::kPurple, kButtonTarget);
    // The listeners hold a Ref and test it, so a press after the panel is gone does nothing.
    Ref<PausePanel> self(panel);
    panel->resumeButton->AddListener([self] {
        if (self) self->Resume();
    });
    panel->restartButton->AddListener([self] {
        if (self) self->Restart();
    });
    panel->settingsButton->AddListener([self] {
        if (self) self->OpenSettings();
    });
    return panel;
}
