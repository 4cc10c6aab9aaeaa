#include "ResolveEffectView.h"

#include <cassert>

#include "GameManager.h"
#include "ModelManager.h"
#include "SoundsManager.h"
#include "platform/Haptics.h"
#include "platform/ParticleSystem.h"
#include "platform/SpriteRenderer.h"
#include "platform/Tweens.h"

namespace {
// Every object under an area goes at the end of the frame, last child first.
void DestroyChildren(Transform* area) {
    if (!area) return;
    for (int i = area->childCount() - 1; i >= 0; --i) Destroy(&area->GetChild(i)->gameObject());
}
}  // namespace

void ResolveEffectView::Initialize() {
    effectParticlesMain = effectParticles ? effectParticles->GetComponent<ParticleSystem>() : nullptr;
}

void ResolveEffectView::DoResolveDockAnimArea(float resolveAnimationTime, int dockIndex, int tileMatchedIndex) {
    const float T = resolveAnimationTime;
    // The tap leads the sound here: the burst is felt as it begins.
    Haptics::MediumTap();

    Transform* holder = effectHolder.Get();
    assert(holder && "ResolveEffectView: set effectHolder with the resolve effect template");
    const Vec3 restPosition = holder ? holder->position() : Vec3(0.f);
    const Vec3 restEuler = holder ? holder->localEulerAngles() : Vec3(0.f);

    if (effectCircle) effectCircle->localScale = Vec3(0.f);
    if (circleColorSprite) circleColorSprite->color = Color{1.f, 1.f, 1.f, 1.f};

    if (effectParticles) {
        // Deactivating and activating again restarts the burst with the new colours.
        effectParticles->SetActive(false);
        if (effectParticlesMain)
            if (const ModelManager* model = ModelManager::Instance())
                effectParticlesMain->main.startColor = model->GetEffectGradiant(tileMatchedIndex);
        effectParticles->SetActive(true);
    }

    if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlayTileMatchEffect();

    if (effectCircle) Tweens::LocalScale(*effectCircle, 2.5f, T);
    if (circleColorSprite)
        Tweens::AlphaOf(*circleColorSprite, &circleColorSprite->color, 0.f, T / 3.f).SetDelay(2.f * T / 3.f);
    if (!holder) {
        // Nothing to spin and so no end to wait for: free the effect now rather than never.
        DestroyChildren(tileResolveAnimationAreaDockTile.Get());
        DestroyChildren(tileResolveAnimationAreaIncomingTile.Get());
        resolvedTileID = -1;
        return;
    }

    Tweens::MoveZ(*holder, -6.5f, T);
    // The combo shows at the peak of the swell, before the cakes shrink away.
    Tweens::LocalScale(*holder, 2.25f, 2.f * T / 3.f).OnComplete([dockIndex, tileMatchedIndex] {
        if (GameManager* game = GameManager::Instance()) game->GenerateComboVisual(dockIndex, tileMatchedIndex);
    });
    Tweens::LocalScale(*holder, 0.25f, T / 3.f).SetDelay(2.f * T / 3.f);

    Ref<ResolveEffectView> self(this);
    // Four turns and a sixth about z, through the whole angle, while tipping 60° about x.
    Tweens::LocalRotate(*holder, {60.f, 0.f, 1500.f}, T, RotateMode::LocalAxisAdd)
        .OnComplete([self, restPosition, restEuler] {
            if (!self) return;
            if (Transform* h = self->effectHolder.Get()) {
                h->SetPosition(restPosition);
                h->SetLocalEulerAngles(restEuler);
                h->localScale = Vec3(1.f);
            }
            DestroyChildren(self->tileResolveAnimationAreaDockTile.Get());
            DestroyChildren(self->tileResolveAnimationAreaIncomingTile.Get());
            self->resolvedTileID = -1;
        });
}
