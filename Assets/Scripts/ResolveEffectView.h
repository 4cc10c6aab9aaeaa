#pragma once
// ResolveEffectView: one burst of a completed set. Its dock parks the matched cakes in its two
// areas and later plays the burst: a circle flashes out, particles in the colour's effect colours
// fly, and the gathered cakes rush forward, swell, spin and shrink away. At the peak it tells the
// controller to show the combo; at the end it destroys the parked cakes and frees itself.
#include "platform/Component.h"
#include "platform/GameObject.h"

class ParticleSystem;
class SpriteRenderer;

class ResolveEffectView : public Behaviour {
public:
    // From the resolve effect template.
    Ref<Transform> tileResolveAnimationAreaIncomingTile;
    Ref<Transform> tileResolveAnimationAreaDockTile;
    Ref<Transform> effectHolder;
    Ref<GameObject> effectParticles;
    Ref<ParticleSystem> effectParticlesMain;
    Ref<Transform> effectCircle;
    Ref<SpriteRenderer> circleColorSprite;
    // The play key that claimed this effect; -1 = free.
    int resolvedTileID = -1;

    void Initialize();
    void SetResolveTileID(int tileID) { resolvedTileID = tileID; }
    void DoResolveDockAnimArea(float resolveAnimationTime, int dockIndex, int tileMatchedIndex);
};
