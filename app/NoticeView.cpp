#include "app/NoticeView.h"

#include <algorithm>

#include "GameManager.h"
#include "app/HudArranger.h"
#include "app/HudFrame.h"
#include "app/Pictures.h"
#include "app/TemplateKit.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace {

using TemplateKit::AddImage;
using TemplateKit::AddText;
using TemplateKit::UIChild;

// Two lines of the hint note's size, on the same dark ground.
constexpr Vec2 kNoteSize{760.f, 150.f};
constexpr int kTextSize = 44;

}  // namespace

std::string NoticeView::PassedOverText(const std::vector<int>& levels) {
    const auto number = [](int index) { return std::to_string(index + 1); };
    if (levels.size() == 1) return "Level " + number(levels[0]) + " could not be loaded\nand was skipped";
    if (levels.size() == 2)
        return "Levels " + number(levels[0]) + " and " + number(levels[1]) + " could not be\nloaded and were skipped";
    return std::to_string(levels.size()) + " levels could not be loaded\nand were skipped";
}

std::string NoticeView::Shown() const {
    if (!note || !note->activeSelf() || !noteText) return "";
    return noteText->text;
}

void NoticeView::Update() {
    if (controller && controller->PassOvers() != seenPassOvers) {
        seenPassOvers = controller->PassOvers();
        if (!controller->LevelsPassedOver().empty()) Show(PassedOverText(controller->LevelsPassedOver()));
    }
    if (!note || !note->activeSelf()) return;
    shownFor += Time::deltaTime();
    if (shownFor >= kSeconds || (givesWayTo && givesWayTo->activeInHierarchy())) {
        note->SetActive(false);
        return;
    }
    if (fade) fade->alpha = std::clamp((kSeconds - shownFor) / kFadeSeconds, 0.f, 1.f);
    Place();
}

void NoticeView::Show(const std::string& text) {
    if (!note) return;
    if (noteText) noteText->text = text;
    shownFor = 0.f;
    if (fade) fade->alpha = 1.f;
    note->SetActive(true);
    Place();
}

// At the top of the play area, under the top bar, at the HUD's scale (as the hint's note).
void NoticeView::Place() {
    const Canvas* canvas = Canvas::Of(transform());
    RectTransform* rect = note ? note->rectTransform() : nullptr;
    if (!canvas || !rect) return;
    const HudArranger* arranger = canvas->gameObject().GetComponent<HudArranger>();
    const HudPlaces places = arranger ? arranger->Places() : HudPlacesFor(canvas->size(), CanvasInsets(canvas->scaleFactor()));
    const float k = places.scale;
    rect->localScale = {k, k, 1.f};
    rect->SetAnchoredPosition({places.frame.PlayArea().center().x, places.frame.topBar.min.y - (kNoteSize.y * 0.5f + 24.f) * k});
}

NoticeView* BuildNoticeLayer(Transform& canvasRoot) {
    GameObject* layer = UIChild("NoticeLayer", &canvasRoot, {0.f, 0.f}, TemplateKit::kFullScreen);
    auto* view = layer->AddComponent<NoticeView>();
    GameObject* note = UIChild("Notice", &layer->transform(), {0.f, 0.f}, kNoteSize);
    AddImage(note, Pictures::CaptionPanel(), Color(0.12f, 0.09f, 0.14f, 0.85f));
    view->noteText = AddText(UIChild("Text", &note->transform(), {0.f, 0.f}, kNoteSize - Vec2(40.f, 20.f)), "", kTextSize);
    view->fade = note->AddComponent<CanvasGroup>();
    note->SetActive(false);
    view->note = note;
    return view;
}
