/*
 * Animates a slot's mark through one shared sequence. Showing, hiding and completing each kill
 * that sequence first, so a new request replaces whatever is still playing. CompletionImage caches
 * the mark's image on first use, whether Start or an earlier call gets there first.
 */
#include "CollectionIndicationView.h"

#include "platform/Image.h"
#include "platform/Tweens.h"

namespace {
constexpr Color kCompleteYellow{1.f, 0.92156863f, 0.015686275f, 1.f};
constexpr float kFlashTime = 0.25f;
constexpr Vec3 kFlashPunch{1.15f, 1.15f, 1.15f};
constexpr float kFlashPunchTime = 0.5f;
constexpr int kFlashVibrato = 10;
constexpr float kFlashElasticity = 1.f;
constexpr float kFlashFadeTime = 0.1f;
}  // namespace

void CollectionIndicationView::Start() { CompletionImage(); }

void CollectionIndicationView::OnDestroy() { sequence.Kill(); }

Image* CollectionIndicationView::CompletionImage() {
    // A slot may be marked in the frame it was made, before its Start.
    if (!completionImage && completeIndication) completionImage = completeIndication->GetComponent<Image>();
    return completionImage.Get();
}

void CollectionIndicationView::ShowHideCompleteIndication(bool show) {
    sequence.Kill();
    if (!completeIndication) return;
    if (!show) {
        completeIndication->SetActive(false);
        return;
    }
    sequence = Tweens::CreateSequence();
    // A flash cut short by the Kill above may have left the image yellow or partly faded.
    if (Image* image = CompletionImage()) image->color = Colors::White;
    completeIndication->SetActive(true);
    Transform& mark = completeIndication->transform();
    mark.localScale = Vec3(POP_SCALE);
    sequence.Append(Tweens::LocalScale(mark, Vec3(1.f), POP_TIME)).Play();
}

void CollectionIndicationView::ShowComplete(float initialDelay) {
    sequence.Kill();
    sequence = Tweens::CreateSequence();
    Image* image = CompletionImage();
    if (!image || !completeIndication) return;
    Ref<GameObject> mark = completeIndication;
    Ref<Image> imageRef(image);
    // The punch runs beside the tint and outlasts it, so the fade starts at 0.5 s and ends 0.6 s
    // after the delay.
    sequence.Append(Tweens::ColorOf(*image, &image->color, kCompleteYellow, kFlashTime))
        .Join(Tweens::PunchScale(mark->transform(), kFlashPunch, kFlashPunchTime, kFlashVibrato, kFlashElasticity))
        .Append(Tweens::AlphaOf(*image, &image->color, 0.f, kFlashFadeTime).OnComplete([mark, imageRef] {
            // The mark stays active, so the reset shows it lit again until it is hidden. Either
            // object may be gone by now, hence the checks.
            if (mark) mark->transform().localScale = Vec3(1.f);
            if (imageRef) imageRef->color = Colors::White;
        }))
        .SetDelay(initialDelay)
        .Play();
}
