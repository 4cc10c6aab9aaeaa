#pragma once
// Pictures: every sprite of the game, painted in code (the game ships no image files). A picture
// is painted once per run, on its first use, and then shared by every object that shows it (a
// picture never changes once shown). PaintAll paints them all: the scene calls it while it is
// made, so no frame of play ever paints; the end screen's pictures may be left to be painted later
// (PaintLater). Only WholeCake paints anew on each call.
#include <memory>

#include "app/Palette.h"
#include "platform/Sprite.h"

namespace Pictures {

// Paints every shared picture that is not painted yet, but for those no level shows in its first
// frames (the end screen's buttons and the unlock pictures, the burst's flash and glow, the lit
// combo and plates slots, the panels' card, the tutorial's hand and ring), which are made to be
// painted later (PaintLater) and wait for their first use or for PaintDeferred / PaintNextDeferred.
void PaintAll();

// A picture of `width` x `height` painted by `paint` only when it is first read or asked for here:
// for one that does not show in a level's first frames. Kept in a list of such pictures.
std::shared_ptr<Sprite> PaintLater(int width, int height, std::string name, Sprite::Painting paint);
// Paints every picture made with PaintLater that is not painted yet (a window's start-up does, on
// its second core); PaintNextDeferred paints one of them and says whether it did (the page does,
// one a frame while the game is quiet).
void PaintDeferred();
bool PaintNextDeferred();

// A white disc touching the picture's sides, tinted by its images: round buttons and badges.
std::shared_ptr<const Sprite> Disc();
// A white disc with a soft edge, for the burst's flash circle.
std::shared_ptr<const Sprite> FlashCircle();
// A white glow fading from the centre outwards, for highlights.
std::shared_ptr<const Sprite> SoftGlow();
// A round cake seen from above, three wedges of one colour with their toppings: the unlock picture
// of that colour.
std::shared_ptr<Sprite> WholeCake(const CakeStyle& style);
// A golden star: a lit combo slot.
std::shared_ptr<const Sprite> Star();
// A white plate with a rim: a lit plates slot and the flying plate.
std::shared_ptr<const Sprite> PlateIcon();
// A dark hollow circle: a slot not yet lit.
std::shared_ptr<const Sprite> EmptySlot();
// Icons, white on transparent, tinted by their images.
std::shared_ptr<const Sprite> ArrowRight();
std::shared_ptr<const Sprite> ArrowLeft();
std::shared_ptr<const Sprite> CircularArrow();
// The end screen's button: green with an arrow after a win, orange with a circular arrow after a
// loss, so the one button reads right without a label.
std::shared_ptr<const Sprite> ContinueButton();
std::shared_ptr<const Sprite> TryAgainButton();
// A hand pointing down with its fingertip at the bottom centre: the tutorial's hand.
std::shared_ptr<const Sprite> PointingHand();
// The HUD's pause, settings and hint buttons.
std::shared_ptr<const Sprite> PauseIcon();
std::shared_ptr<const Sprite> GearIcon();
std::shared_ptr<const Sprite> BulbIcon();
// A small tray seen from above, for the draw button.
std::shared_ptr<const Sprite> TrayIcon();

// Plain shapes of the HUD, white, tinted by their images; painted small and stretched over their
// rectangles (a soft rounded edge is all they show).
// The ground of both HUD rows.
std::shared_ptr<const Sprite> RowPanel();
// The badge of the draw button's count.
std::shared_ptr<const Sprite> Badge();
// The ring around the dock that the tutorial points at.
std::shared_ptr<const Sprite> TutorialRing();
// The ground of the tutorial's caption, and of the same in a side bar (a block, not a band).
std::shared_ptr<const Sprite> CaptionPanel();
std::shared_ptr<const Sprite> SideCaptionPanel();
// A solid square: the end screen's dimming.
std::shared_ptr<const Sprite> SolidSquare();
// The end screen's card.
std::shared_ptr<const Sprite> EndCard();

}  // namespace Pictures
