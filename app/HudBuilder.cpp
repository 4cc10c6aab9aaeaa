#include "app/HudBuilder.h"

#include <memory>

#include "ComboCollectionView.h"
#include "FPCCounter2.h"
#include "GameOverView.h"
#include "PlatesCollectionView.h"
#include "TutorialView.h"
#include "UIManager.h"
#include "Views/EndScreenUnlockView.h"
#include "app/CanvasTemplates.h"
#include "app/HintView.h"
#include "app/HudArranger.h"
#include "app/PausePanel.h"
#include "app/SettingsPanel.h"
#include "app/Pictures.h"
#include "app/TemplateKit.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/ParticleSystem.h"
#include "platform/PrefabStock.h"
#include "platform/Text.h"

namespace {

using TemplateKit::AddImage;
using TemplateKit::AddText;
using TemplateKit::UIChild;

// Wide enough to cover the canvas on any screen the scaler may give it (a phone on its side is
// more than twice as wide as high, and the canvas matches its height of 1920).
constexpr Vec2 kFullScreen = TemplateKit::kFullScreen;
// Panels and cards are painted at a quarter of their size and stretched over their rectangles: a
// soft rounded edge is all they show, and a picture the size of the screen would slow every start.
const Color kPanel = Color(0.12f, 0.09f, 0.14f, 0.55f);
const Color kCardColor = ColorFromHex(0xFFF6E8);
const Color kInk = ColorFromHex(0x4A2E1F);
const Color kCaptionGround = ColorFromHex(0x3A2450);

GameObject* Layer(const char* name, Transform& parent) { return UIChild(name, &parent, {0.f, 0.f}, kFullScreen); }

// Slots made ahead for the two rows: every shipped level has 5 combo slots and 3 plate slots (a
// test checks that they suffice); a level that asks for more makes the rest fresh.
constexpr int kStockedComboSlots = 5;

constexpr Vec2 kEndCardSize{900.f, 1160.f};
constexpr Vec2 kEndCardAt{0.f, 40.f};
constexpr float kEndButtonTarget = 230.f;
constexpr float kEndCardLeastText = 40.f;
constexpr int kStockedPlateSlots = 3;

// The row's rectangle holds its label over its panel.
constexpr Vec2 kRowPanelAt{0.f, -24.f};
constexpr Vec2 kRowPanelSize{480.f, 110.f};

// A row of slots with its label above it. The flying plate must hang four levels below the HUD
// layer, so the plates row puts it under a frame of its own.

template <class RowView>
RowView* BuildRow(const char* name, const char* label, Transform& hud, Prefab slotTemplate) {
    GameObject* row = UIChild(name, &hud, {0.f, 0.f}, HudLayout::kRowSize);
    auto* view = row->AddComponent<RowView>();
    GameObject* panel = UIChild("Panel", &row->transform(), kRowPanelAt, kRowPanelSize);
    AddImage(panel, Pictures::RowPanel(), kPanel);
    AddText(UIChild("Label", &row->transform(), {0.f, 55.f}, {480.f, 46.f}), label, 34);
    GameObject* slots = UIChild("Slots", &panel->transform(), {0.f, 0.f}, {460.f, 100.f});
    view->indicationsHolder = &slots->transform();
    view->indicationTemplate = std::move(slotTemplate);
    return view;
}

// The button's rectangle is its touch target, the drawn disc within it.
Button* BuildLevelButton(const char* name, Transform& hud, std::shared_ptr<const Sprite> icon) {
    GameObject* object = UIChild(name, &hud, {0.f, 0.f}, Vec2(HudLayout::kButtonTarget));
    GameObject* face = UIChild("Face", &object->transform(), {0.f, 0.f}, Vec2(HudLayout::kButtonSize));
    AddImage(face, Pictures::Disc(), ColorFromHex(0x6C4A8C), true);
    AddImage(UIChild("Icon", &face->transform(), {0.f, 0.f}, Vec2(HudLayout::kButtonSize * 0.62f)), std::move(icon));
    return object->AddComponent<Button>();
}

void BuildHudLayer(Hud& hud, Transform& canvasRoot, HudArranger& arranger) {
    GameObject* layer = Layer("Hud", canvasRoot);
    Transform& t = layer->transform();
    auto* ui = layer->AddComponent<UIManager>();
    hud.ui = ui;

    // Every level rebuilds both rows in the frame that builds it: their slots wait ready in stocks.
    PrefabStock& comboSlots = PrefabStock::Create("ComboSlotStock", CanvasTemplates::LooseComboSlot(), kStockedComboSlots);
    PrefabStock& plateSlots = PrefabStock::Create("PlateSlotStock", CanvasTemplates::LoosePlateSlot(), kStockedPlateSlots);
    comboSlots.FillAtFirstUpdate();
    plateSlots.FillAtFirstUpdate();
    hud.comboSlotStock = &comboSlots;
    hud.plateSlotStock = &plateSlots;
    hud.comboRow = BuildRow<ComboCollectionView>("ComboRow", "COMBOS", t, CanvasTemplates::RowSlot(comboSlots.View()));
    PlatesCollectionView* plates =
        BuildRow<PlatesCollectionView>("PlatesRow", "PLATES", t, CanvasTemplates::RowSlot(plateSlots.View()));
    hud.platesRow = plates;
    // Layer > PlatesRow > Panel > PlateMount > FlyingPlate: the row lifts the plate up to the layer,
    // whose space is the canvas root's, and measures where it lands from where it hangs here.
    Transform& panel = *plates->transform().GetChild(0);
    GameObject* mount = UIChild("PlateMount", &panel, {0.f, 0.f}, Vec2(CanvasTemplates::kSlotSize));
    GameObject* flying = UIChild("FlyingPlate", &mount->transform(), {0.f, 0.f}, {120.f, 120.f});
    AddImage(flying, Pictures::PlateIcon());
    auto* flyingFade = flying->AddComponent<CanvasGroup>();
    // Unseen until its first flight.
    flyingFade->alpha = 0.f;
    flyingFade->blocksRaycasts = false;
    plates->flyingPlate = flying->rectTransform();
    plates->flyingPlateCanvas = flyingFade;

    arranger.comboRow = hud.comboRow->gameObject().rectTransform();
    arranger.platesRow = plates->gameObject().rectTransform();
    arranger.platesView = plates;
    arranger.plateMountOffset = kRowPanelAt;

    GameObject* caption = UIChild("LevelCaption", &t, {0.f, 0.f}, HudLayout::kCaptionSize);
    ui->levelCaption = AddText(caption, "LEVEL", 40, kCardColor);
    arranger.caption = caption->rectTransform();
    ui->comboCollectionView = hud.comboRow;
    ui->platesCollectedView = hud.platesRow;

    Ref<UIManager> manager(ui);
    hud.previousButton = BuildLevelButton("PreviousLevel", t, Pictures::ArrowLeft());
    hud.restartButton = BuildLevelButton("Restart", t, Pictures::CircularArrow());
    hud.nextButton = BuildLevelButton("NextLevel", t, Pictures::ArrowRight());
    arranger.previousButton = hud.previousButton->gameObject().rectTransform();
    arranger.restartButton = hud.restartButton->gameObject().rectTransform();
    arranger.nextButton = hud.nextButton->gameObject().rectTransform();
    hud.pauseButton = BuildLevelButton("Pause", t, Pictures::PauseIcon());
    hud.settingsButton = BuildLevelButton("Settings", t, Pictures::GearIcon());
    arranger.pauseButton = hud.pauseButton->gameObject().rectTransform();
    arranger.settingsButton = hud.settingsButton->gameObject().rectTransform();
    hud.previousButton->AddListener([manager] {
        if (manager) manager->LevelUpDown(false);
    });
    hud.restartButton->AddListener([manager] {
        if (manager) manager->RestartClicked();
    });
    hud.nextButton->AddListener([manager] {
        if (manager) manager->LevelUpDown(true);
    });

    // Last in the HUD, so floating texts draw over the rows; at the layer's origin without scale.
    GameObject* dynamic = UIChild("FloatingTexts", &t, {0.f, 0.f}, kFullScreen);
    ui->dynamicHolder = &dynamic->transform();
    ui->floatingKeepClearOf = hud.boardLayer;
    arranger.ui = ui;
    ui->comboTemplate = CanvasTemplates::FloatingText();
}

void BuildTutorialLayer(Hud& hud, Transform& canvasRoot, HudArranger& arranger) {
    GameObject* layer = Layer("Tutorial", canvasRoot);
    auto* fade = layer->AddComponent<CanvasGroup>();
    fade->alpha = 0.f;
    // The overlay only shows; the board and the draw button under it take the presses.
    fade->blocksRaycasts = false;
    auto* view = layer->AddComponent<TutorialView>();
    view->tutorialCanvas = fade;

    const std::shared_ptr<const Sprite> ring = Pictures::TutorialRing();
    GameObject* highlight = UIChild("DockHighlight", &layer->transform(), HudLayout::kDockHighlight, {270.f, 270.f});
    AddImage(highlight, ring, Color(1.f, 0.86f, 0.25f, 0.9f));
    highlight->SetActive(false);
    view->dockHighlight = highlight;

    const std::shared_ptr<const Sprite> panelArt = Pictures::CaptionPanel();
    GameObject* panel = UIChild("CaptionPanel", &layer->transform(), {0.f, 0.f}, HudLayout::kTutorialPanelSize);
    arranger.tutorialPanelImage = AddImage(panel, panelArt, kPanel);
    const Vec2 captionBox = HudLayout::kTutorialPanelSize - HudLayout::kTutorialCaptionInset;
    GameObject* caption = UIChild("Caption", &panel->transform(), {0.f, 0.f}, captionBox);
    view->tutorialCaption = AddText(caption, "", 52);
    arranger.tutorialCaption = panel->rectTransform();
    arranger.tutorialText = caption->rectTransform();

    GameObject* hand = UIChild("Hand", &layer->transform(), {-300.f, -800.f}, {160.f, 200.f});
    hud.tutorialHandImage = AddImage(hand, Pictures::PointingHand());
    hand->SetActive(false);
    view->tutorialHand = hand->rectTransform();
    hud.tutorial = view;
}

void BuildEndScreen(Hud& hud, Transform& canvasRoot) {
    GameObject* layer = Layer("EndScreen", canvasRoot);
    auto* fade = layer->AddComponent<CanvasGroup>();
    const std::shared_ptr<const Sprite> solid = Pictures::SolidSquare();
    // Takes every press, so nothing under the end screen can be clicked while it shows.
    AddImage(UIChild("Dim", &layer->transform(), {0.f, 0.f}, kFullScreen), solid, Color(0.f, 0.f, 0.f, 0.6f), true);

    const std::shared_ptr<const Sprite> cardArt = Pictures::EndCard();
    GameObject* card = UIChild("Card", &layer->transform(), {0.f, kEndCardAt.y}, kEndCardSize);
    hud.endCard = card->rectTransform();
    AddImage(card, cardArt, kCardColor);
    Transform& c = card->transform();
    Text* title = AddText(UIChild("Title", &c, {0.f, 430.f}, {860.f, 200.f}), "", 64, kInk);
    // Where the unlock progress shows after a win.
    Text* reason = AddText(UIChild("Reason", &c, {0.f, 60.f}, {800.f, 300.f}), "", 56, kInk);
    reason->gameObject().SetActive(false);

    GameObject* unlock = UIChild("Unlock", &c, {0.f, 40.f}, {600.f, 560.f});
    auto* unlockFade = unlock->AddComponent<CanvasGroup>();
    auto* unlockView = unlock->AddComponent<EndScreenUnlockView>();
    unlockView->canvasGroup = unlockFade;

    GameObject* particles = UIChild("BackParticles", &unlock->transform(), {0.f, 40.f}, {10.f, 10.f});
    auto* sparkle = particles->AddComponent<ParticleSystem>();
    ParticleSettings& s = sparkle->main;
    // Under a canvas the particles live in screen pixels.
    s.burstCount = 30;
    s.rateOverTime = 14.f;
    s.looping = true;
    s.duration = 1.f;
    s.startLifetime = 1.4f;
    s.lifetimeVariation = 0.3f;
    s.startSpeed = 260.f;
    s.speedVariation = 0.3f;
    s.startSize = 16.f;
    s.endSizeFactor = 0.3f;
    s.direction = {0.f, 1.f, 0.f};
    s.spreadAngle = 180.f;
    s.startColor = Gradient::Between(ColorFromHex(0xFFF1A8), ColorFromHex(0xFFB347));
    particles->SetActive(false);
    unlockView->backParticles = particles;

    GameObject* picture = UIChild("Picture", &unlock->transform(), {0.f, 40.f}, {420.f, 420.f});
    unlockView->mainImageRect = picture->rectTransform();
    // The picture's plate in the card's colour, opaque: the dimmed ground is see-through, and the
    // sparkles behind the picture would show through it. The plate fills 248 of the picture's 256
    // pixels across.
    AddImage(UIChild("Backing", &picture->transform(), {0.f, 0.f}, Vec2(420.f * 248.f / 256.f)), Pictures::Disc(),
             kCardColor);
    // The picture dimmed as the ground, and the same picture filling up from the bottom over it.
    unlockView->fillBGImage = AddImage(UIChild("Ground", &picture->transform(), {0.f, 0.f}, {420.f, 420.f}), nullptr,
                                       Color(0.3f, 0.28f, 0.3f, 0.55f));
    Image* fill = AddImage(UIChild("Fill", &picture->transform(), {0.f, 0.f}, {420.f, 420.f}), nullptr);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Vertical;
    fill->fillAmount = 0.f;
    unlockView->fillImage = fill;
    // The count is drawn in the caption's own yellow, which needs a dark ground: the caption sits
    // on a plum panel of its own, in the card's cream.
    GameObject* levelsLeft = UIChild("LevelsLeftPanel", &unlock->transform(), {0.f, -240.f}, {600.f, 84.f});
    AddImage(levelsLeft, Pictures::RowPanel(), kCaptionGround);
    unlockView->bottomLevelsLeftText =
        AddText(UIChild("LevelsLeft", &levelsLeft->transform(), {0.f, 0.f}, {560.f, 70.f}), "", 46, kCardColor);

    // The title draws over the sparkles that fly up around the picture.
    title->transform().SetAsLastSibling();

    // The button takes presses a little above and below its face, as far as the card's edge and
    // the count's panel.
    GameObject* buttonObject = UIChild("EndButton", &c, {0.f, -430.f}, {420.f, kEndButtonTarget});
    Image* buttonImage = AddImage(UIChild("Face", &buttonObject->transform(), {0.f, 0.f}, {420.f, 150.f}), nullptr,
                                  Colors::White, true);
    auto* button = buttonObject->AddComponent<Button>();

    auto* view = layer->AddComponent<GameOverView>();
    view->mainCanvasGroup = fade;
    view->titleText = title;
    view->reasonText = reason;
    view->endGameButton = button;
    view->buttonImage = buttonImage;
    view->continueButton = Pictures::ContinueButton();
    view->tryAgainButton = Pictures::TryAgainButton();
    view->endScreenUnlockView = unlockView;
    // Shown only when a level ends.
    layer->SetActive(false);
    hud.gameOver = view;
    hud.unlockView = unlockView;
}

// Over everything else; the settings panel may open from the pause panel, so it draws over it.
void BuildPanels(Hud& hud, Transform& canvasRoot) {
    SettingsPanel* settings = BuildSettingsPanel(canvasRoot);
    PausePanel* pause = BuildPausePanel(canvasRoot, *settings, *hud.ui);
    settings->transform().SetAsLastSibling();
    hud.settingsPanel = settings;
    hud.pausePanel = pause;
    Ref<PausePanel> pauseRef(pause);
    Ref<SettingsPanel> settingsRef(settings);
    hud.pauseButton->AddListener([pauseRef] {
        if (pauseRef) pauseRef->Open();
    });
    hud.settingsButton->AddListener([settingsRef] {
        if (settingsRef) settingsRef->Open();
    });
}

void BuildFpsCounter(Hud& hud, Transform& canvasRoot, HudArranger& arranger) {
    GameObject* object = UIChild("FrameCounter", &canvasRoot, {0.f, 0.f}, HudLayout::kFpsCounterSize);
    arranger.fpsCounter = object->rectTransform();
    auto* counter = object->AddComponent<FPSCounter2>();
    counter->fpsText = AddText(object, "", 32, ColorFromHex(0xB8FFB0));
    hud.fpsCounter = counter;
}

}  // namespace

Hud BuildHud(Transform& canvasRoot, bool showFps) {
    Hud hud;
    hud.boardLayer = &Layer("Board", canvasRoot)->transform();
    auto* arranger = canvasRoot.gameObject().AddComponent<HudArranger>();
    BuildHudLayer(hud, canvasRoot, *arranger);
    HintView* hint = BuildHintButtonAndLayer(hud.ui->transform(), canvasRoot);
    hint->ui = hud.ui;
    hud.hint = hint;
    hud.hintButton = hint->button;
    arranger->hintButton = hint->button->gameObject().rectTransform();
    // Under the floating texts, as the HUD's other buttons.
    if (hud.ui->dynamicHolder) hint->button->transform().SetSiblingIndex(hud.ui->dynamicHolder->GetSiblingIndex());
    BuildTutorialLayer(hud, canvasRoot, *arranger);
    BuildEndScreen(hud, canvasRoot);
    BuildHintPanel(*hint, canvasRoot);
    BuildPanels(hud, canvasRoot);
    // A window resized while the game is paused still gets its HUD laid out again.
    arranger->SetUpdatesWhilePaused(true);
    if (showFps) BuildFpsCounter(hud, canvasRoot, *arranger);
    // The cards, each by what it covers and its least touch target.
    const auto cardOf = [](const GameObject* layer) -> RectTransform* {
        for (const Transform* child : layer->transform().Children())
            if (child->gameObject().name == "Card") return child->gameObject().rectTransform();
        return nullptr;
    };
    arranger->cards = {
        {cardOf(&hud.pausePanel->gameObject()), PausePanelExtent(), PausePanelLeastTarget(), PausePanelLeastText()},
        {cardOf(&hud.settingsPanel->gameObject()), SettingsPanelExtent(), SettingsPanelLeastTarget(),
         SettingsPanelLeastText()},
        {cardOf(hint->panel.Get()), HintPanelExtent(), HintPanelLeastTarget(), HintPanelLeastText()},
        // The count under the picture shrinks to fit "UNLOCKS IN 12 LEVELS" in its box.
        {hud.endCard, kEndCardSize + 2.f * glm::abs(kEndCardAt), kEndButtonTarget, kEndCardLeastText},
    };
    if (const Canvas* canvas = Canvas::Of(canvasRoot))
        arranger->Arrange(canvas->size(), CanvasInsets(canvas->scaleFactor()), canvas->scaleFactor());
    hud.arranger = arranger;
    return hud;
}
