/*
 * Paints the game's sprites from simple shapes and shares them for the rest of the run. The shared
 * getters go through Once, which paints on the first call, or through Later, which makes a sprite
 * that still waits for its pixels. Waiting sprites are listed under deferredLock;
 * PaintNextDeferred takes one off and paints it, and PaintDeferred repeats that until none is
 * left. A picture joins the list only when its getter is first called, so deferred painting
 * belongs after PaintAll, which calls nearly all of them. WholeCake stands apart and shares
 * nothing.
 */
#include "app/Pictures.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "app/Painter.h"
#include "platform/SpriteShapes.h"

namespace {

const Color kWhite = Colors::White;
const Color kGold = ColorFromHex(0xFFC83D);
const Color kGoldDeep = ColorFromHex(0xE08A00);

// Where the topping of the wedge pointing at `angleDegrees` sits in a cake of radius r.
Vec2 ToppingPlace(Vec2 centre, float r, float angleDegrees) {
    const float a = glm::radians(angleDegrees);
    // 0.55 of the radius out along the given angle: for r = 100 and 150 degrees that is about 48
    // to the left of the centre and 28 above it.
    return centre + Vec2(std::cos(a), std::sin(a)) * r * 0.55f;
}

// Draws the topping around `at` in multiples of `s`, so one number scales every shape. Later fills
// cover earlier ones, which settles the order within a case: the cherry hides the lower end of its
// stem. The switch has no default, so a new ToppingShape needs a case here or its cake is painted
// without a topping.
void PaintTopping(Painter& p, const CakeStyle& style, Vec2 at, float s) {
    const Color c = style.topping;
    const Color shade = glm::mix(c, Colors::Black, 0.35f);
    switch (style.shape) {
        case ToppingShape::Berry:
            // With s = 22 the circles have a radius of 9.9 and stand 19.8 apart, so the three just
            // touch in a row.
            for (int i = -1; i <= 1; ++i) p.Fill(Painter::Circle(at + Vec2(static_cast<float>(i) * s * 0.9f, 0.f), s * 0.45f), c);
            break;
        case ToppingShape::Cherry:
            p.Fill(Painter::Capsule(at, at + Vec2(s * 0.6f, s * 1.1f), s * 0.1f), ColorFromHex(0x5A3A1A));
            p.Fill(Painter::Circle(at, s * 0.6f), c);
            break;
        case ToppingShape::Slice:
            // Half a disc with its flat side down; the paler half disc over it leaves a rim of 0.2
            // s.
            p.Fill(Painter::Sector(at, s * 0.8f, 0.f, 180.f), c);
            p.Fill(Painter::Sector(at, s * 0.6f, 0.f, 180.f), glm::mix(c, kWhite, 0.5f));
            break;
        case ToppingShape::Leaves:
            p.Fill(Painter::Capsule(at - Vec2(s * 0.6f), at + Vec2(s * 0.6f), s * 0.25f), c);
            p.Fill(Painter::Capsule(at + Vec2(-s * 0.6f, s * 0.6f), at + Vec2(s * 0.6f, -s * 0.6f), s * 0.25f), shade);
            break;
        case ToppingShape::Chunk:
            p.Fill(Painter::RoundedBox(at, Vec2(s * 0.5f), s * 0.1f), c);
            break;
        case ToppingShape::Cone:
            p.Fill(Painter::Triangle(at + Vec2(0.f, s * 0.8f), at + Vec2(-s * 0.6f, -s * 0.5f), at + Vec2(s * 0.6f, -s * 0.5f)), c);
            break;
        case ToppingShape::Ring:
            p.Fill(Painter::Ring(at, s * 0.7f, s * 0.3f), c);
            break;
        case ToppingShape::Cluster:
            p.Fill(Painter::Circle(at + Vec2(0.f, s * 0.45f), s * 0.4f), c);
            p.Fill(Painter::Circle(at + Vec2(-s * 0.4f, -s * 0.25f), s * 0.4f), c);
            p.Fill(Painter::Circle(at + Vec2(s * 0.4f, -s * 0.25f), s * 0.4f), shade);
            break;
    }
}

// The same, made on first use and painted later (PaintLater): pictures no level shows in its first
// frames (the end screen's, a burst's, a lit slot's, a panel's card, the tutorial's hand and ring).
template <std::shared_ptr<const Sprite> (*Paint)()>
const std::shared_ptr<const Sprite>& Later(int width, int height, const char* name, float pixelsPerUnit = 100.f) {
    // Paint is a template argument, so each painter has a static of its own, and the size, name
    // and scale passed count only on the first call. They repeat what the painter itself uses,
    // because the sprite is given them before it is painted.
    static const std::shared_ptr<const Sprite> picture = [&] {
        std::shared_ptr<Sprite> later = Pictures::PaintLater(width, height, name, [] { return Paint(); });
        later->pixelsPerUnit = pixelsPerUnit;
        return std::shared_ptr<const Sprite>(later);
    }();
    return picture;
}

// Each picture is painted on its first use and kept for the rest of the run.
template <std::shared_ptr<const Sprite> (*Paint)()>
const std::shared_ptr<const Sprite>& Once() {
    // C++ runs this initialiser once per painter: another thread that asks meanwhile waits until
    // the picture is painted, then shares it.
    static const std::shared_ptr<const Sprite> picture = Paint();
    return picture;
}

std::shared_ptr<const Sprite> PaintDisc() { return SpriteShapes::Circle(128); }

std::shared_ptr<const Sprite> PaintFlashCircle() {
    Painter p(128, 128);
    const Vec2 c = p.Centre();
    p.Fill(Painter::Circle(c, 62.f), [c](Vec2 at) {
        // Alpha grows with the square of the distance: 0.35 at the centre, about 0.51 halfway and
        // 1 at the rim, so the flash is strongest at its edge.
        const float t = glm::length(at - c) / 62.f;
        return Color(1.f, 1.f, 1.f, std::clamp(0.35f + 0.65f * t * t, 0.f, 1.f));
    });
    // pixelsPerUnit 128: one world unit across at scale 1, so the burst's scale of 2.5 is its size.
    return p.ToSprite("flash circle", 128.f);
}

std::shared_ptr<const Sprite> PaintSoftGlow() {
    Painter p(64, 64);
    const Vec2 c = p.Centre();
    p.Fill(Painter::Circle(c, 32.f), [c](Vec2 at) {
        // Clamped because past the radius the square of 1 - t would rise again. Halfway out the
        // alpha is 0.25.
        const float t = std::clamp(glm::length(at - c) / 32.f, 0.f, 1.f);
        return Color(1.f, 1.f, 1.f, (1.f - t) * (1.f - t));
    });
    return p.ToSprite("soft glow", 64.f);
}

std::shared_ptr<const Sprite> PaintStar() {
    Painter p(96, 96);
    const Vec2 c = p.Centre();
    p.Fill(Painter::Star(c, 46.f, 20.f, 5), kGoldDeep);
    p.Fill(Painter::Star(c + Vec2(0.f, 2.f), 38.f, 16.f, 5), kGold);
    return p.ToSprite("star");
}

std::shared_ptr<const Sprite> PaintPlateIcon() {
    Painter p(96, 96);
    const Vec2 c = p.Centre();
    p.Fill(Painter::Circle(c, 46.f), ColorFromHex(0xC9C2B5));
    p.Fill(Painter::Circle(c, 42.f), ColorFromHex(0xFFFFFF));
    p.Fill(Painter::Ring(c, 30.f, 3.f), ColorFromHex(0xDDD6C8));
    return p.ToSprite("plate");
}

std::shared_ptr<const Sprite> PaintEmptySlot() {
    Painter p(96, 96);
    const Vec2 c = p.Centre();
    p.Fill(Painter::Circle(c, 44.f), Color(0.f, 0.f, 0.f, 0.35f));
    p.Fill(Painter::Ring(c, 44.f, 5.f), Color(1.f, 1.f, 1.f, 0.55f));
    return p.ToSprite("empty slot");
}

std::shared_ptr<const Sprite> PaintArrowRight() {
    Painter p(96, 96);
    p.Fill(Painter::Triangle({30.f, 18.f}, {30.f, 78.f}, {78.f, 48.f}), kWhite);
    return p.ToSprite("arrow right");
}

std::shared_ptr<const Sprite> PaintArrowLeft() {
    Painter p(96, 96);
    // PaintArrowRight mirrored about x = 48: 30 becomes 66 and 78 becomes 18.
    p.Fill(Painter::Triangle({66.f, 18.f}, {66.f, 78.f}, {18.f, 48.f}), kWhite);
    return p.ToSprite("arrow left");
}

std::shared_ptr<const Sprite> PaintCircularArrow() {
    Painter p(96, 96);
    const Vec2 c = p.Centre();
    p.Fill(Painter::Arc(c, 34.f, 11.f, 40.f, 320.f), kWhite);
    // The head at the arc's start, pointing along the turn.
    const float a = glm::radians(40.f);
    // 28.5 is the arc's 34 less half its width of 11, which puts the head on the middle of the
    // stroke, and the 40 degrees above are the arc's own start. Change them together.
    const Vec2 tip = c + Vec2(std::cos(a), std::sin(a)) * 28.5f;
    p.Fill(Painter::Triangle(tip + Vec2(-2.f, 22.f), tip + Vec2(20.f, -4.f), tip + Vec2(-20.f, -10.f)), kWhite);
    return p.ToSprite("circular arrow");
}

std::shared_ptr<const Sprite> PaintContinueButton() {
    Painter p(420, 150);
    const Vec2 c = p.Centre();
    p.Fill(Painter::RoundedBox(c, {208.f, 73.f}, 60.f), ColorFromHex(0x2E8F4E));
    // Moved 4 up and 6 smaller on each side, the lighter face leaves 10 pixels of the dark one
    // showing below, 2 above and 6 left and right, which reads as a raised edge.
    p.Fill(Painter::RoundedBox(c + Vec2(0.f, 4.f), {202.f, 67.f}, 56.f), ColorFromHex(0x46C26F));
    p.Fill(Painter::Triangle(c + Vec2(-30.f, -42.f), c + Vec2(-30.f, 46.f), c + Vec2(44.f, 2.f)), kWhite);
    return p.ToSprite("continue");
}

std::shared_ptr<const Sprite> PaintTryAgainButton() {
    Painter p(420, 150);
    const Vec2 c = p.Centre();
    p.Fill(Painter::RoundedBox(c, {208.f, 73.f}, 60.f), ColorFromHex(0xB8561A));
    p.Fill(Painter::RoundedBox(c + Vec2(0.f, 4.f), {202.f, 67.f}, 56.f), ColorFromHex(0xF28C28));
    p.Fill(Painter::Arc(c + Vec2(0.f, 2.f), 44.f, 13.f, 40.f, 320.f), kWhite);
    const float a = glm::radians(40.f);
    // As in PaintCircularArrow, for an arc of 44 and a width of 13: 44 - 6.5 = 37.5. The added 2
    // follows the arc's own shift.
    const Vec2 tip = c + Vec2(0.f, 2.f) + Vec2(std::cos(a), std::sin(a)) * 37.5f;
    p.Fill(Painter::Triangle(tip + Vec2(-3.f, 26.f), tip + Vec2(24.f, -5.f), tip + Vec2(-24.f, -12.f)), kWhite);
    return p.ToSprite("try again");
}

std::shared_ptr<const Sprite> PaintPointingHand() {
    Painter p(160, 200);
    const Color skin = ColorFromHex(0xFFD9B8);
    const Color edge = ColorFromHex(0x8A5A3A);
    // The outline first, a little larger, then the hand over it.
    const auto hand = [](float grow) {
        // Each part grows by the same amount, so the darker pass leaves a rim about 5 wide. Grown,
        // the fingertip reaches y = 22 - 22 = 0, the bottom of the picture, so a wider rim would
        // be cut off there.
        Painter::Shape finger = Painter::Capsule({80.f, 22.f}, {80.f, 110.f}, 17.f + grow);
        Painter::Shape palm = Painter::RoundedBox({84.f, 140.f}, {46.f + grow, 44.f + grow}, 24.f);
        Painter::Shape thumb = Painter::Capsule({44.f, 132.f}, {30.f, 98.f}, 13.f + grow);
        return Painter::Union(Painter::Union(finger, palm), thumb);
    };
    p.Fill(hand(5.f), edge);
    p.Fill(hand(0.f), skin);
    p.Fill(Painter::Capsule({100.f, 120.f}, {100.f, 165.f}, 2.f), glm::mix(skin, edge, 0.4f));
    p.Fill(Painter::Capsule({118.f, 120.f}, {118.f, 160.f}, 2.f), glm::mix(skin, edge, 0.4f));
    return p.ToSprite("hand");
}

std::shared_ptr<const Sprite> PaintTrayIcon() {
    Painter p(96, 96);
    const Vec2 c = p.Centre();
    p.Fill(Painter::Circle(c, 40.f), ColorFromHex(0xFFFFFF));
    p.Fill(Painter::Ring(c, 40.f, 5.f), ColorFromHex(0xC9C2B5));
    for (int i = 0; i < 3; ++i) {
        // The slices run from 94 to 206, 214 to 326 and 334 to 446 degrees; the white tray shows
        // through the gaps of 8 between them.
        const float from = 90.f + 120.f * static_cast<float>(i) + 4.f;
        p.Fill(Painter::Sector(c, 31.f, from, from + 112.f), ColorFromHex(0xF2B27A));
    }
    return p.ToSprite("tray icon");
}

std::shared_ptr<const Sprite> PaintPauseIcon() {
    Painter p(96, 96);
    p.Fill(Painter::RoundedBox({34.f, 48.f}, {9.f, 28.f}, 4.f), kWhite);
    p.Fill(Painter::RoundedBox({62.f, 48.f}, {9.f, 28.f}, 4.f), kWhite);
    return p.ToSprite("pause");
}

std::shared_ptr<const Sprite> PaintGearIcon() {
    Painter p(96, 96);
    const Vec2 c = p.Centre();
    // Eight teeth around a ring.
    for (int i = 0; i < 8; ++i) {
        // The teeth stand at 22.5, 67.5 and so on up to 337.5 degrees, so none points straight up
        // or sideways.
        const float a = glm::radians(22.5f + 45.f * static_cast<float>(i));
        const Vec2 d(std::cos(a), std::sin(a));
        p.Fill(Painter::Capsule(c + d * 28.f, c + d * 31.f, 8.f), kWhite);
    }
    p.Fill(Painter::Ring(c, 21.f, 16.f), kWhite);
    return p.ToSprite("gear");
}

std::shared_ptr<const Sprite> PaintBulbIcon() {
    Painter p(96, 96);
    p.Fill(Painter::Circle({48.f, 58.f}, 24.f), kWhite);
    p.Fill(Painter::RoundedBox({48.f, 32.f}, {12.f, 10.f}, 3.f), kWhite);
    p.Fill(Painter::RoundedBox({48.f, 17.f}, {9.f, 4.f}, 3.f), kWhite);
    return p.ToSprite("bulb");
}

std::shared_ptr<const Sprite> PaintRowPanel() { return SpriteShapes::RoundedRect(240, 55, 24); }
std::shared_ptr<const Sprite> PaintBadge() { return SpriteShapes::RoundedRect(190, 55, 25); }
std::shared_ptr<const Sprite> PaintTutorialRing() { return SpriteShapes::Ring(256, 18); }
std::shared_ptr<const Sprite> PaintCaptionPanel() { return SpriteShapes::RoundedRect(245, 48, 15); }
std::shared_ptr<const Sprite> PaintSideCaptionPanel() { return SpriteShapes::RoundedRect(120, 75, 15); }
std::shared_ptr<const Sprite> PaintSolidSquare() { return SpriteShapes::Solid(4, 4); }
std::shared_ptr<const Sprite> PaintEndCard() { return SpriteShapes::RoundedRect(225, 290, 18); }

}  // namespace

namespace Pictures {

namespace {

// The pictures made to be painted later; the list forgets those that died.
std::mutex deferredLock;
std::vector<std::weak_ptr<const Sprite>>& Deferred() {
    static std::vector<std::weak_ptr<const Sprite>> pictures;
    return pictures;
}

// The next picture of the list still waiting for its painting, taken off the list.
std::shared_ptr<const Sprite> NextUnpainted() {
    const std::lock_guard<std::mutex> hold(deferredLock);
    std::vector<std::weak_ptr<const Sprite>>& list = Deferred();
    while (!list.empty()) {
        // Held as a shared_ptr before its entry goes, so the picture stays alive while the caller
        // paints it. The newest comes first; dead pictures and those already painted through their
        // first use are dropped on the way.
        std::shared_ptr<const Sprite> next = list.back().lock();
        list.pop_back();
        if (next && !next->Painted()) return next;
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<Sprite> PaintLater(int width, int height, std::string name, Sprite::Painting paint) {
    auto sprite = std::make_shared<Sprite>(width, height, std::move(name), std::move(paint));
    const std::lock_guard<std::mutex> hold(deferredLock);
    Deferred().push_back(sprite);
    return sprite;
}

void PaintDeferred() {
    // Each turn takes at least one entry off the list, so this ends once the list is empty;
    // pictures added meanwhile are painted as well.
    while (PaintNextDeferred()) {
    }
}

bool PaintNextDeferred() {
    const std::shared_ptr<const Sprite> next = NextUnpainted();
    if (!next) return false;
    // Asking for the pixels is what makes the sprite paint itself. NextUnpainted has released the
    // lock by now, so other threads can add or take pictures during the painting.
    next->Pixels();
    return true;
}

// Getters backed by Once paint at this point, while those backed by Later only put their picture
// on the list. A new picture needs a line here, or it is left to its first use, as
// SideCaptionPanel is.
void PaintAll() {
    Disc();
    FlashCircle();
    SoftGlow();
    Star();
    PlateIcon();
    EmptySlot();
    ArrowRight();
    ArrowLeft();
    CircularArrow();
    ContinueButton();
    TryAgainButton();
    PointingHand();
    TrayIcon();
    PauseIcon();
    GearIcon();
    BulbIcon();
    RowPanel();
    Badge();
    TutorialRing();
    CaptionPanel();
    SolidSquare();
    EndCard();
}

std::shared_ptr<const Sprite> Disc() { return Once<PaintDisc>(); }
std::shared_ptr<const Sprite> FlashCircle() { return Later<PaintFlashCircle>(128, 128, "flash circle", 128.f); }
std::shared_ptr<const Sprite> SoftGlow() { return Later<PaintSoftGlow>(64, 64, "soft glow", 64.f); }
std::shared_ptr<const Sprite> Star() { return Later<PaintStar>(96, 96, "star"); }
std::shared_ptr<const Sprite> PlateIcon() { return Later<PaintPlateIcon>(96, 96, "plate"); }
std::shared_ptr<const Sprite> EmptySlot() { return Once<PaintEmptySlot>(); }
std::shared_ptr<const Sprite> ArrowRight() { return Once<PaintArrowRight>(); }
std::shared_ptr<const Sprite> ArrowLeft() { return Once<PaintArrowLeft>(); }
std::shared_ptr<const Sprite> CircularArrow() { return Once<PaintCircularArrow>(); }
std::shared_ptr<const Sprite> ContinueButton() { return Later<PaintContinueButton>(420, 150, "continue"); }
std::shared_ptr<const Sprite> TryAgainButton() { return Later<PaintTryAgainButton>(420, 150, "try again"); }
// The tutorial's hand first shows after the opening draw, and is the largest picture to paint.
std::shared_ptr<const Sprite> PointingHand() { return Later<PaintPointingHand>(160, 200, "hand"); }
std::shared_ptr<const Sprite> TrayIcon() { return Once<PaintTrayIcon>(); }
std::shared_ptr<const Sprite> PauseIcon() { return Once<PaintPauseIcon>(); }
std::shared_ptr<const Sprite> GearIcon() { return Once<PaintGearIcon>(); }
std::shared_ptr<const Sprite> BulbIcon() { return Once<PaintBulbIcon>(); }
std::shared_ptr<const Sprite> RowPanel() { return Once<PaintRowPanel>(); }
std::shared_ptr<const Sprite> Badge() { return Once<PaintBadge>(); }
// Shown by the tutorial after the opening draw and by a hint: never in a level's first frames.
std::shared_ptr<const Sprite> TutorialRing() { return Later<PaintTutorialRing>(256, 256, "ring"); }
std::shared_ptr<const Sprite> CaptionPanel() { return Once<PaintCaptionPanel>(); }
// Painted when a wide screen first asks for it.
std::shared_ptr<const Sprite> SideCaptionPanel() { return Once<PaintSideCaptionPanel>(); }
std::shared_ptr<const Sprite> SolidSquare() { return Once<PaintSolidSquare>(); }
std::shared_ptr<const Sprite> EndCard() { return Later<PaintEndCard>(225, 290, "rounded rect"); }

// Works upwards in layers: plate, darkened base, then for each wedge its sponge, cream and
// topping. The base is 4 pixels wider than the wedges, so it shows as a rim and through the gaps
// between them.
std::shared_ptr<Sprite> WholeCake(const CakeStyle& style) {
    Painter p(256, 256);
    const Vec2 c = p.Centre();
    p.Fill(Painter::Circle(c, 124.f), ColorFromHex(0xF4F1EA));  // the plate
    p.Fill(Painter::Circle(c, 104.f), glm::mix(style.sponge, Colors::Black, 0.2f));
    for (int i = 0; i < 3; ++i) {
        // The wedges start at 92, 212 and 332 degrees and span 116, which leaves 4 free between
        // neighbours. In the first, the cream runs from 96 to 204 and the topping sits at 150, the
        // middle of both.
        const float from = 90.f + 120.f * static_cast<float>(i) + 2.f;
        p.Fill(Painter::Sector(c, 100.f, from, from + 116.f), style.sponge);
        p.Fill(Painter::Sector(c, 82.f, from + 4.f, from + 112.f), style.cream);
        PaintTopping(p, style, ToppingPlace(c, 100.f, from + 58.f), 22.f);
    }
    return p.ToSprite(std::string(style.name) + " cake");
}

}  // namespace Pictures
