/*
 * Ties each canvas's root rectangle to the screen and keeps the list of live canvases in creation
 * order. Refresh does the placing from the screen size and scaleFactor, run by Awake for a new
 * canvas and by RefreshAll for the whole list; InDrawOrder derives the drawing order from the same
 * list.
 */
#include "platform/Canvas.h"

#include <algorithm>
#include <cassert>

#include "platform/GameObject.h"
#include "platform/Screen.h"

namespace {
std::vector<Canvas*>& Canvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

Canvas::Canvas() {
    SetLeavesAListOnDestroy();
    Canvases().push_back(this);
}
Canvas::~Canvas() { std::erase(Canvases(), this); }

void Canvas::Awake() { Refresh(); }

float Canvas::scaleFactor() const {
    // Looked up on each call, so a scaler added or removed later counts from the next one.
    const CanvasScaler* scaler = gameObject().GetComponent<CanvasScaler>();
    return scaler ? scaler->ScaleFactor() : 1.f;
}

Vec2 Canvas::size() const {
    return Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) / scaleFactor();
}

RectTransform& Canvas::rectTransform() const {
    RectTransform* rect = gameObject().rectTransform();
    assert(rect && "Canvas: put the canvas on an object made with GameObject::CreateUI");
    return *rect;
}

void Canvas::Refresh() {
    RectTransform& rect = rectTransform();
    assert(rect.parent() == nullptr && "Canvas: a screen canvas must sit on a root object");
    const float s = scaleFactor();
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    // On a 540 x 960 screen with factor 0.5 the root sits at (270, 480) with sizeDelta 1080 x
    // 1920, which the scale brings back to the screen's pixels.
    rect.localPosition = {w * 0.5f, h * 0.5f, 0.f};
    rect.localRotation = Quat(1.f, 0.f, 0.f, 0.f);
    rect.localScale = {s, s, 1.f};
    rect.sizeDelta = {w / s, h / s};
}

Canvas* Canvas::Of(const Transform& t) {
    // Starts at the object itself and does not ask whether the canvas is enabled.
    for (const Transform* at = &t; at; at = at->parent())
        if (Canvas* c = at->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

std::vector<Canvas*> Canvas::InDrawOrder() {
    std::vector<Canvas*> order;
    InDrawOrder(order);
    return order;
}

void Canvas::InDrawOrder(std::vector<Canvas*>& order) {
    order.clear();
    for (Canvas* c : Canvases())
        if (c->isActiveAndEnabled()) order.push_back(c);
    // Insertion keeps canvases of one sorting order as they were made (and needs no buffer).
    for (std::size_t i = 1; i < order.size(); ++i)
        for (std::size_t j = i; j > 0 && order[j]->sortingOrder < order[j - 1]->sortingOrder; --j)
            std::swap(order[j], order[j - 1]);
}

void Canvas::RefreshAll() {
    // Includes disabled canvases, which InDrawOrder leaves out.
    for (Canvas* c : Canvases()) c->Refresh();
}

const std::vector<Canvas*>& Canvas::All() { return Canvases(); }
