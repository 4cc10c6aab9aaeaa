#include "platform/CanvasGroup.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace {
// Calls visit on each enabled group from `t` upwards, stopping after one that ignores its parents
// or when visit returns false.
template <class Visit>
void WalkGroups(const Transform& t, Visit visit) {
    for (const Transform* at = &t; at; at = at->parent()) {
        const CanvasGroup* g = at->gameObject().GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        if (!visit(*g) || g->ignoreParentGroups) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const Transform& t) {
    float a = 1.f;
    WalkGroups(t, [&](const CanvasGroup& g) {
        a *= std::clamp(g.alpha, 0.f, 1.f);
        return true;
    });
    return a;
}

bool CanvasGroup::EffectiveInteractable(const Transform& t) {
    bool ok = true;
    WalkGroups(t, [&](const CanvasGroup& g) {
        ok = ok && g.interactable;
        return ok;
    });
    return ok;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const Transform& t) {
    bool ok = true;
    WalkGroups(t, [&](const CanvasGroup& g) {
        ok = ok && g.blocksRaycasts;
        return ok;
    });
    return ok;
}
