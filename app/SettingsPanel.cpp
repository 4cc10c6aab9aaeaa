/*
 * Builds a card with two switch rows and a DONE button, and runs it while the game is paused. The
 * switches hold no state of their own: a press changes GameSettings, and Refresh then reads the
 * choice back and redraws both rows. Update repeats that reading, so a change made elsewhere shows
 * too. Open and Close pair up around the player's pause, which Close lifts only when there is no
 * pause panel to return to.
 */
#include "app/SettingsPanel.h"

#include "app/GameSettings.h"
#include "app/PanelKit.h"
#include "app/PausePanel.h"
#include "app/Pictures.h"
#include "app/TemplateKit.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Text.h"

namespace {

using TemplateKit::AddImage;
using TemplateKit::AddText;
using TemplateKit::UIChild;

constexpr Vec2 kCardSize{820.f, 820.f};
// A switch's whole row takes the press that turns it: the rows stand 170 apart.
constexpr Vec2 kRowTarget{720.f, 160.f};
constexpr Vec2 kDoneSize{400.f, 130.f};
// Taller than the button drawn: centred at -270 it reaches up to -185, still clear of the haptics
// row, which ends at -120.
constexpr Vec2 kDoneTarget{400.f, 170.f};
constexpr Vec2 kTrackSize{200.f, 96.f};
// At 52 the 80-wide knob ends 92 from the track's centre, 8 short of its edge, matching the 8 left
// above and below it.
constexpr float kKnobTravel = 52.f;
const Color kOff = ColorFromHex(0xB9AFA6);

SettingsPanel::Switch BuildSwitch(const char* name, const char* label, Transform& card, float y) {
    SettingsPanel::Switch made;
    GameObject* row = UIChild(name, &card, {0.f, y}, kRowTarget);
    Text* word = AddText(UIChild("Label", &row->transform(), {-150.f, 0.f}, {400.f, 100.f}), label, 56, PanelKit::kInk);
    word->alignment = TextAlignment::Left;
    GameObject* track = UIChild("Switch", &row->transform(), {240.f, 0.f}, kTrackSize);
    made.track = AddImage(track, Pictures::RowPanel(), PanelKit::kGreen, true);
    GameObject* knob = UIChild("Knob", &track->transform(), {kKnobTravel, 0.f}, {80.f, 80.f});
    AddImage(knob, Pictures::Disc());
    made.knob = knob->rectTransform();
    made.state = AddText(UIChild("State", &row->transform(), {70.f, 0.f}, {140.f, 80.f}), "ON", 40, PanelKit::kInk);
    made.button = row->AddComponent<Button>();
    return made;
}

void Show(const SettingsPanel::Switch& s, bool on) {
    if (s.track) s.track->color = on ? PanelKit::kGreen : kOff;
    if (s.knob) s.knob->SetAnchoredPosition({on ? kKnobTravel : -kKnobTravel, 0.f});
    if (s.state) s.state->text = on ? "ON" : "OFF";
}

}  // namespace

// Open pauses the game, so Update has to be allowed to run during a pause to keep the switches
// current.
void SettingsPanel::Awake() { SetUpdatesWhilePaused(true); }

void SettingsPanel::Update() { Refresh(); }

// Without a GameSettings instance both switches show ON.
void SettingsPanel::Refresh() {
    const GameSettings* settings = GameSettings::Instance();
    Show(sound, settings ? settings->SoundOn() : true);
    Show(haptics, settings ? settings->HapticsOn() : true);
}

bool SettingsPanel::IsOpen() const { return gameObject().activeSelf(); }

void SettingsPanel::Open(PausePanel* from) {
    returnTo = from;
    Application::SetPaused(PauseReason::Player, true);
    // Refreshed before the layer is shown, so it never appears with old switch positions.
    Refresh();
    gameObject().SetActive(true);
}

void SettingsPanel::Close() {
    gameObject().SetActive(false);
    if (PausePanel* pause = returnTo.Get()) {
        // Forgotten before the handover, and the return leaves the player's pause in force for the
        // pause panel.
        returnTo = nullptr;
        pause->Open();
        return;
    }
    Application::SetPaused(PauseReason::Player, false);
}

Vec2 SettingsPanelExtent() { return kCardSize; }
// The height of a switch row, 160, is less than the DONE target's 170.
float SettingsPanelLeastTarget() { return kRowTarget.y; }
// The switches' ON and OFF.
float SettingsPanelLeastText() { return 40.f; }

SettingsPanel* BuildSettingsPanel(Transform& canvasRoot) {
    const PanelKit::Modal modal = PanelKit::BuildModal("SettingsPanel", canvasRoot, kCardSize, "SETTINGS");
    auto* panel = modal.layer->AddComponent<SettingsPanel>();
    panel->sound = BuildSwitch("Sound", "SOUND", *modal.card, 130.f);
    panel->haptics = BuildSwitch("Haptics", "HAPTICS", *modal.card, -40.f);
    panel->doneButton = PanelKit::TextButton("Done", *modal.card, {0.f, -270.f}, kDoneSize, "DONE", PanelKit::kGreen,
                                            kDoneTarget);
    Ref<SettingsPanel> self(panel);
    panel->sound.button->AddListener([self] {
        if (GameSettings* settings = GameSettings::Instance()) settings->ToggleSound();
        if (self) self->Refresh();
    });
    panel->haptics.button->AddListener([self] {
        if (GameSettings* settings = GameSettings::Instance()) settings->ToggleHaptics();
        if (self) self->Refresh();
    });
    panel->doneButton->AddListener([self] {
        if (self) self->Close();
    });
    // BuildSwitch draws each switch as ON; this brings them to the actual settings.
    panel->Refresh();
    return panel;
}
