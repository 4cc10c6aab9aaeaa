#pragma once
// Pictures: every sprite of the game, painted in code (the game ships no image files). Each call
// paints a new sprite; the scene paints each once and shares it among the objects that show it.
#include <memory>

#include "app/Palette.h"
#include "platform/Sprite.h"

namespace Pictures {

// A white disc with a soft edge, for the burst's flash circle.
std::shared_ptr<Sprite> FlashCircle();
// A white glow fading from the centre outwards, for highlights.
std::shared_ptr<Sprite> SoftGlow();
// A round cake seen from above, three wedges of one colour with their toppings: the unlock picture
// of that colour.
std::shared_ptr<Sprite> WholeCake(const CakeStyle& style);
// A golden star: a lit combo slot.
std::shared_ptr<Sprite> Star();
// A white plate with a rim: a lit plates slot and the flying plate.
std::shared_ptr<Sprite> PlateIcon();
// A dark hollow circle: a slot not yet lit.
std::shared_ptr<Sprite> EmptySlot();
// Icons, white on transparent, tinted by their images.
std::shared_ptr<Sprite> ArrowRight();
std::shared_ptr<Sprite> ArrowLeft();
std::shared_ptr<Sprite> CircularArrow();
// The end screen's button: green with an arrow after a win, orange with a circular arrow after a
// loss, so the one button reads right without a label.
std::shared_ptr<Sprite> ContinueButton();
std::shared_ptr<Sprite> TryAgainButton();
// A hand pointing down with its fingertip at the bottom centre: the tutorial's hand.
std::shared_ptr<Sprite> PointingHand();
// A small tray seen from above, for the draw button.
std::shared_ptr<Sprite> TrayIcon();

}  // namespace Pictures
