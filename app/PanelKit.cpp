/*
 * Assembles canvas objects into hidden modal cards and into buttons, with TemplateKit making the
 * objects, pictures and texts. BuildModal returns the layer, card and title so that the caller can
 * put its own buttons on the card.
 */
#include "app/PanelKit.h"

#include "app/Pictures.h"
#include "app/TemplateKit.h"
#include "platform/Button.h"
#include "platform/Text.h"

namespace PanelKit {

using TemplateKit::AddImage;
using TemplateKit::AddText;
using TemplateKit::UIChild;

Modal BuildModal(const char* name, Transform& canvasRoot, Vec2 cardSize, const char* title) {
    Modal modal;
    using TemplateKit::kFullScreen;
    modal.layer = UIChild(name, &canvasRoot, {0.f, 0.f}, kFullScreen);
    AddImage(UIChild("Dim", &modal.layer->transform(), {0.f, 0.f}, kFullScreen), Pictures::SolidSquare(),
             Color(0.f, 0.f, 0.f, 0.55f), true);
    GameObject* card = UIChild("Card", &modal.layer->transform(), {0.f, 0.f}, cardSize);
    AddImage(card, Pictures::EndCard(), kCard, true);
    modal.card = &card->transform();
    // On a card 900 high the title's centre lies 450 - 110 = 340 above the card's centre.
    modal.title = AddText(UIChild("Title", modal.card, {0.f, cardSize.y * 0.5f - 110.f}, {cardSize.x - 60.f, 120.f}),
                          title, 64, kInk);
    modal.layer->SetActive(false);
    return modal;
}

Button* TextButton(const char* name, Transform& parent, Vec2 at, Vec2 size, const char* label, Color face, Vec2 target) {
    // The larger of the two on each axis: a 460 by 140 face with a 460 by 170 target gets 15 spare
    // units above and below.
    GameObject* object = UIChild(name, &parent, at, glm::max(size, target));
    GameObject* drawn = UIChild("Face", &object->transform(), {0.f, 0.f}, size);
    AddImage(drawn, Pictures::RowPanel(), face, true);
    AddText(UIChild("Label", &drawn->transform(), {0.f, 0.f}, size), label, 52);
    return object->AddComponent<Button>();
}

}  // namespace PanelKit
