#include "app/HintView.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Dock3DView.h"
#include "GameManager.h"
#include "SoundsManager.h"
#include "TileView3D.h"
#include "UIManager.h"
#include "app/Autoplay.h"
#include "app/HudFrame.h"
#include "app/HudArranger.h"
#include "app/PanelKit.h"
#include "app/Pictures.h"
#include "app/TemplateKit.h"
#include "app/TrayTemplate.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Haptics.h"
#include "platform/Image.h"
#include "platform/RectTransformUtility.h"
#include "platform/Screen.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/World.h"

namespace {

using TemplateKit::AddImage;
using TemplateKit::AddText;
using TemplateKit::UIChild;

using TemplateKit::kFullScreen;
const Color kBulbLit = ColorFromHex(0xFFD54A);
const Color kRing = Color(1.f, 0.9f, 0.3f, 1.f);
// The ring stands this much wider than the tray's plate or the draw button it lights.
constexpr float kLightMargin = 1.15f;
constexpr float kLightSide = 200.f;
// Pulses per second of the light and of the thinking bulb.
constexpr float kPulseRate = 1.6f;
constexpr Vec2 kNoteSize{700.f, 104.f};
constexpr Vec2 kPanelSize{860.f, 820.f};
constexpr Vec2 kPanelButtonSize{480.f, 140.f};
// The two buttons stand 170 apart: their targets meet.
constexpr Vec2 kPanelButtonTarget{480.f, 170.f};

float Pulse(float time) { return 0.5f + 0.5f * std::sin(time * kPulseRate * 6.2831853f); }

}  // namespace

SolveLimits HintView::DefaultLimits() {
    SolveLimits limits;
    // The largest shipped level's whole line takes about 10,000 states from its start.
    limits.maxStates = 1'000'000;
    limits.maxTime = std::chrono::seconds(4);
    return limits;
}

void HintView::OnDestroy() { search.Cancel(); }

HintView::Board HintView::BoardNow() const {
    Board now;
    if (!controller) return now;
    now.build = controller->BuildCount();
    now.addedTiles = controller->addedTilesInLevel;
    now.deckTiles = controller->CurrLevelData().deckTiles.size();
    now.tableTrays = controller->TileViewsDict().Size();
    return now;
}

bool HintView::BoardChanged() const {
    // A play takes a tray off the table, a draw one off the deck list, an award adds one; anything
    // still moving means a move is under way.
    return !controller || !controller->Settled() || BoardNow() != board;
}

void HintView::Press() {
    if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlayTileOpens();
    Haptics::LightTap();
    if (!controller) return;
    switch (phase) {
        case Phase::Waiting:
        case Phase::Searching:
        case Phase::NoLine: return;
        case Phase::Lit: phaseTime = 0.f; return;  // the ring pulses anew
        case Phase::Idle:
        case Phase::NoHint: break;
    }
    const GameState state = controller->currentState();
    if (state == GameState::GameOver || state == GameState::Initing) return;
    if (note) note->SetActive(false);
    phase = Phase::Waiting;
    board = BoardNow();
    phaseTime = 0.f;
}

void HintView::StartSearch() {
    try {
        SolverModel model = ModelOfGame(*controller);
        board = BoardNow();
        search.Start(std::move(model), limits);
        phase = Phase::Searching;
        phaseTime = 0.f;
    } catch (const std::invalid_argument&) {
        // A level the solver's model cannot run: nothing to say about it but that no hint came.
        ShowNote(kNoHintNote);
    }
}

void HintView::Update() {
    phaseTime += Time::deltaTime();
    // Searches told to stop are joined here once they have ended.
    if (phase != Phase::Searching) search.Poll();
    switch (phase) {
        case Phase::Idle: break;
        case Phase::Waiting:
            // A press during a play waits for its end; a new level forgets the press.
            if (!controller || controller->BuildCount() != board.build) {
                Drop();
                break;
            }
            if (controller->currentState() == GameState::GameOver) {
                Drop();
                break;
            }
            if (controller->Settled() && !World::HasPendingWork()) StartSearch();
            SetBulb(1.f, 1.f);
            break;
        case Phase::Searching: {
            if (BoardChanged()) {
                Drop();
                break;
            }
            // Thinking: the bulb swells and dims in turn.
            const float p = Pulse(phaseTime);
            SetBulb(0.9f + 0.15f * p, 0.45f + 0.55f * p);
            if (std::optional<SolveResult> result = search.Poll()) {
                SetBulb(1.f, 1.f);
                OnVerdict(*result);
            }
            break;
        }
        case Phase::Lit:
            if (BoardChanged() || !PlaceLight()) Drop();
            break;
        case Phase::NoLine:
            // A restart, another level or the end of the level takes the panel away.
            if (BoardChanged()) Drop();
            break;
        case Phase::NoHint:
            if (phaseTime >= kNoteSeconds || BoardChanged()) Drop();
            break;
    }
}

void HintView::OnVerdict(const SolveResult& result) {
    switch (result.verdict) {
        case SolveResult::Verdict::Winnable:
            if (!result.moves.empty()) {
                Light(result.moves.front());
                return;
            }
            break;
        case SolveResult::Verdict::Unwinnable:
            phase = Phase::NoLine;
            phaseTime = 0.f;
            if (panel) panel->SetActive(true);
            return;
        case SolveResult::Verdict::Unknown: break;
    }
    ShowNote(kNoHintNote);
}

void HintView::Light(const SolverMove& move) {
    lit = move;
    phase = Phase::Lit;
    phaseTime = 0.f;
    if (!PlaceLight()) {
        // The target cannot be shown (hidden by the HUD, gone): say no hint rather than light nothing.
        lit.reset();
        if (light) light->gameObject().SetActive(false);
        ShowNote(kNoHintNote);
        return;
    }
    if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlayTileUpShort();
}

bool HintView::PlaceLight() {
    if (!light || !lit || !controller) return false;
    const Canvas* canvas = Canvas::Of(transform());
    const Camera* camera = Camera::Main();
    if (!canvas || !camera || canvas->scaleFactor() <= 0.f) return false;
    const float scale = canvas->scaleFactor();
    const Vec2 screenCentre{static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.5f};
    Vec2 centre{0.f};
    float diameter = 0.f;
    if (lit->IsTap()) {
        const Ref<Tile3DView>* view = controller->TileViewsDict().Find(lit->value);
        if (view == nullptr || !*view || (*view)->isBlocked) return false;
        // The plate's rim through the tray's own scale: the board is framed to the screen.
        const Transform& tray = (*view)->transform();
        const Vec3 middle = camera->WorldToScreenPoint(tray.position());
        const Vec3 edge = camera->WorldToScreenPoint(tray.TransformPoint(Vec3(TrayTemplate::kPlateRadius, 0.f, 0.f)));
        centre = (Vec2(middle.x, middle.y) - screenCentre) / scale;
        diameter = 2.f * glm::length(Vec2(edge.x - middle.x, edge.y - middle.y)) / scale;
    } else {
        const std::vector<Ref<Dock3DView>>& docks = controller->CurrDockViews();
        if (lit->value < 0 || static_cast<std::size_t>(lit->value) >= docks.size()) return false;
        const Dock3DView* dock = docks[static_cast<std::size_t>(lit->value)].Get();
        const GameObject* drawButton = dock ? dock->drawCardButton.Get() : nullptr;
        if (!drawButton || !drawButton->activeInHierarchy() || !drawButton->rectTransform()) return false;
        const Rect area = RectTransformUtility::ScreenRect(*drawButton->rectTransform());
        centre = (area.center() - screenCentre) / scale;
        diameter = std::max(area.max.x - area.min.x, area.max.y - area.min.y) / scale;
    }
    const float p = Pulse(phaseTime);
    light->SetAnchoredPosition(centre);
    // The ring is made for a target kLightSide across and scaled to this one.
    light->localScale = Vec3(diameter * kLightMargin / kLightSide * (1.f + 0.08f * p));
    light->gameObject().SetActive(true);
    return true;
}

void HintView::ShowNote(const std::string& text) {
    phase = Phase::NoHint;
    phaseTime = 0.f;
    if (noteText) noteText->text = text;
    if (!note) return;
    // At the top of the play area, under the top bar, at the HUD's scale.
    if (const Canvas* canvas = Canvas::Of(transform()); canvas && note->rectTransform()) {
        const HudArranger* arranger = canvas->gameObject().GetComponent<HudArranger>();
        const HudPlaces places = arranger ? arranger->Places() : HudPlacesFor(canvas->size(), CanvasInsets(canvas->scaleFactor()));
        const float k = places.scale;
        RectTransform& rect = *note->rectTransform();
        rect.localScale = {k, k, 1.f};
        rect.SetAnchoredPosition(
            {places.frame.PlayArea().center().x, places.frame.topBar.min.y - (kNoteSize.y * 0.5f + 24.f) * k});
    }
    note->SetActive(true);
}

void HintView::Drop() {
    search.Cancel();
    lit.reset();
    phase = Phase::Idle;
    phaseTime = 0.f;
    if (light) light->gameObject().SetActive(false);
    if (note) note->SetActive(false);
    if (panel) panel->SetActive(false);
    SetBulb(1.f, 1.f);
}

void HintView::Restart() {
    Drop();
    if (ui) ui->RestartClicked();
}

void HintView::PlayOn() { Drop(); }

void HintView::SetBulb(float scale, float alpha) {
    if (bulb) bulb->localScale = Vec3(scale);
    if (bulbImage) bulbImage->color.a = alpha;
}

HintView* BuildHintButtonAndLayer(Transform& hudLayer, Transform& canvasRoot) {
    // The button, as the HUD's other round buttons are made, with a warm bulb that stands out.
    // Its rectangle is its touch target, the disc within it.
    GameObject* object = UIChild("Hint", &hudLayer, {0.f, 0.f}, Vec2(HudLayout::kButtonTarget));
    GameObject* face = UIChild("Face", &object->transform(), {0.f, 0.f}, Vec2(HudLayout::kButtonSize));
    AddImage(face, Pictures::Disc(), ColorFromHex(0x6C4A8C), true);
    GameObject* bulb = UIChild("Bulb", &face->transform(), {0.f, 0.f}, Vec2(HudLayout::kButtonSize * 0.66f));
    Image* bulbImage = AddImage(bulb, Pictures::BulbIcon(), kBulbLit);
    auto* button = object->AddComponent<Button>();

    GameObject* layer = UIChild("HintLayer", &canvasRoot, {0.f, 0.f}, kFullScreen);
    auto* view = layer->AddComponent<HintView>();
    view->button = button;
    view->bulb = bulb->rectTransform();
    view->bulbImage = bulbImage;

    // A bright ring just outside the plate's rim: the cakes stay in plain sight.
    GameObject* light = UIChild("HintLight", &layer->transform(), {0.f, 0.f}, Vec2(kLightSide));
    AddImage(light, Pictures::TutorialRing(), kRing);
    light->SetActive(false);
    view->light = light->rectTransform();

    GameObject* note = UIChild("HintNote", &layer->transform(), {0.f, 0.f}, kNoteSize);
    AddImage(note, Pictures::CaptionPanel(), Color(0.12f, 0.09f, 0.14f, 0.85f));
    view->noteText = AddText(UIChild("Text", &note->transform(), {0.f, 0.f}, kNoteSize - Vec2(40.f, 20.f)), "", 46);
    note->SetActive(false);
    view->note = note;

    Ref<HintView> self(view);
    button->AddListener([self] {
        if (self) self->Press();
    });
    return view;
}

Vec2 HintPanelExtent() { return kPanelSize; }
float HintPanelLeastTarget() { return kPanelButtonTarget.y; }
// The body's lines.
float HintPanelLeastText() { return 48.f; }

void BuildHintPanel(HintView& view, Transform& canvasRoot) {
    const PanelKit::Modal modal = PanelKit::BuildModal("HintPanel", canvasRoot, kPanelSize, HintView::kNoLineTitle);
    AddText(UIChild("Body", modal.card, {0.f, 110.f}, {kPanelSize.x - 80.f, 230.f}), HintView::kNoLineBody, 48,
            PanelKit::kInk);
    view.restartButton =
        PanelKit::TextButton("Restart", *modal.card, {0.f, -100.f}, kPanelButtonSize, "RESTART", PanelKit::kOrange,
                             kPanelButtonTarget);
    view.playOnButton =
        PanelKit::TextButton("PlayOn", *modal.card, {0.f, -270.f}, kPanelButtonSize, "PLAY ON", PanelKit::kPurple,
                             kPanelButtonTarget);
    view.panel = modal.layer;
    Ref<HintView> self(&view);
    view.restartButton->AddListener([self] {
        if (self) self->Restart();
    });
    view.playOnButton->AddListener([self] {
        if (self) self->PlayOn();
    });
}
