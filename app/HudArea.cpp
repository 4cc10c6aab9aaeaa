#include "app/HudArea.h"

#include "TutorialView.h"
#include "UIManager.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/RectTransformUtility.h"
#include "platform/Text.h"

namespace {

// An object that shows something takes its rectangle, children included (a button's icon, a
// panel's slots lie within it); one that only groups others passes the question on.
void Collect(const Transform& t, const Transform* skip, std::vector<Rect>& out) {
    const GameObject& object = t.gameObject();
    if (&t == skip || !object.activeSelf()) return;
    if (const auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled() && group->alpha <= 0.f) return;
    const RectTransform* rect = object.rectTransform();
    const bool shows = object.GetComponent<Image>() || object.GetComponent<Text>() || object.GetComponent<Button>();
    if (rect && shows) {
        out.push_back(RectTransformUtility::ScreenRect(*rect));
        return;
    }
    for (const Transform* child : t.Children()) Collect(*child, skip, out);
}

}  // namespace

std::vector<Rect> HudScreenRects(const Hud& hud, bool tutorialShowing) {
    std::vector<Rect> rects;
    if (const UIManager* ui = hud.ui.Get()) {
        const Transform& layer = ui->transform();
        if (layer.gameObject().activeInHierarchy())
            for (const Transform* child : layer.Children()) Collect(*child, ui->dynamicHolder.Get(), rects);
    }
    if (tutorialShowing && hud.tutorial && hud.tutorial->tutorialCaption) {
        // The caption's panel, which holds the caption.
        const Transform* caption = &hud.tutorial->tutorialCaption->transform();
        const Transform* panel = caption->parent() ? caption->parent() : caption;
        if (const RectTransform* rect = panel->gameObject().rectTransform())
            rects.push_back(RectTransformUtility::ScreenRect(*rect));
    }
    return rects;
}
