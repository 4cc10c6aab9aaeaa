// The HUD on every screen a player may hold, measured from where the canvas puts each element: no
// two elements overlap, each is whole inside the safe area, every text fits its box and reads
// against what lies behind it, and the floating texts of one play stack instead of covering each
// other or the HUD, at every frame of their rise.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Dock3DView.h"
#include "EffectView.h"
#include "FPCCounter2.h"
#include "GameOverView.h"
#include "Views/EndScreenUnlockView.h"
#include "GameManager.h"
#include "ModelManager.h"
#include "PlatesCollectionView.h"
#include "TutorialView.h"
#include "UIManager.h"
#include "app/CanvasTemplates.h"
#include "app/HudFrame.h"
#include "app/LevelFolder.h"
#include "app/Palette.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/RectTransformUtility.h"
#include "platform/Screen.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "support/SceneFixture.h"
#include "support/ScreenShapes.h"

namespace {

using ScreenShapes::Inside;
using ScreenShapes::kShapes;
using ScreenShapes::Overlap;
using ScreenShapes::SafeArea;
using ScreenShapes::Shape;
using ScreenShapes::Show;

// The first level teaches the game on one dock; this one has two.
constexpr int kTwoDockLevel = 8;
// The table as the camera draws it, under everything the canvas shows.
const Color kTable = ColorFromHex(0x86553C);
constexpr float kLeastContrast = 4.5f;
float Luminance(Color c) {
    const auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float Contrast(Color a, Color b) {
    const float la = Luminance(a);
    const float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color Over(Color top, Color below) {
    return Color(Vec3(top) * top.a + Vec3(below) * (1.f - top.a), 1.f);
}

TEST(Contrast, MatchesTheKnownRatios) {
    EXPECT_NEAR(Contrast(Colors::White, Color(0.f, 0.f, 0.f, 1.f)), 21.f, 0.01f);
    // The unlock count's yellow on the end card's cream: what a player could not read.
    EXPECT_LT(Contrast(ColorFromHex(0xFEF123), ColorFromHex(0xFFF6E8)), 1.2f);
}

struct Element {
    std::string name;
    Rect box;
};

class HudLayoutTest : public SceneTest, public ::testing::WithParamInterface<Shape> {
protected:
    void Start(int level) {
        const Shape& shape = GetParam();
        Screen::SetSize(shape.width, shape.height);
        Screen::SetSafeAreaInsets(shape.insets);
        Screen::SetPixelRatio(shape.pixelRatio);
        const LevelFolderResult read = ReadLevelFolder(std::filesystem::path(CAKEDOCK_SOURCE_DIR) / "levels");
        ASSERT_TRUE(read.ok()) << read.error;
        SceneOptions options;
        options.levels = read.files;
        options.levelIndex = level;
        options.showFps = true;
        BuildGame(std::move(options));
        ASSERT_TRUE(RunUntilPlaying());
        Step();
    }

    // On to another level of the same game.
    void GoTo(int level) {
        Controller().levelIndex = level - 1;
        Controller().LevelUpDownRestart(true, false);
        ASSERT_TRUE(RunUntilPlaying());
        ASSERT_EQ(Controller().levelIndex, level);
        Step();
    }

    // Every element the HUD shows now: what stands on the HUD layer (whatever is added there),
    // the frame counter, the tutorial's caption while it shows, and each dock's draw button and
    // cleared badge, shown or not, since either may show at any moment of play.
    std::vector<Element> Elements() {
        std::vector<Element> out;
        const UIManager& ui = Ui();
        for (const Transform* child : ui.transform().Children()) {
            const GameObject& object = child->gameObject();
            // The flying plate passes into the plates row, which it belongs to.
            const bool flyingPlate = ui.platesCollectedView && child == ui.platesCollectedView->flyingPlate.Get();
            if (child == ui.dynamicHolder.Get() || flyingPlate || !object.activeSelf() || !object.rectTransform()) continue;
            out.push_back({object.name, RectTransformUtility::ScreenRect(*object.rectTransform())});
        }
        if (scene.hud.fpsCounter)
            out.push_back({"frame counter", RectTransformUtility::ScreenRect(*scene.hud.fpsCounter->gameObject().rectTransform())});
        if (Controller().showingTutorial && scene.hud.tutorial && scene.hud.tutorial->tutorialCaption) {
            const Transform* panel = scene.hud.tutorial->tutorialCaption->transform().parent();
            out.push_back({"tutorial caption", RectTransformUtility::ScreenRect(*panel->gameObject().rectTransform())});
        }
        for (const Ref<Dock3DView>& dock : Docks()) {
            const std::string name = "dock " + std::to_string(dock->dockIndex);
            // A button's face and its rectangle both take presses: the box around both.
            Rect button = RectTransformUtility::ScreenRect(*dock->drawCardButton->rectTransform());
            for (const Transform* part : dock->drawCardButton->transform().Children()) {
                const Rect r = RectTransformUtility::ScreenRect(*part->gameObject().rectTransform());
                button = {glm::min(button.min, r.min), glm::max(button.max, r.max)};
            }
            out.push_back({name + "'s draw button", button});
            out.push_back({name + "'s cleared badge", RectTransformUtility::ScreenRect(*dock->dockClearedIndication->rectTransform())});
        }
        return out;
    }

    void CheckNoOverlapAndInside(const std::string& when) {
        SCOPED_TRACE(when);
        const std::vector<Element> elements = Elements();
        const Rect safe = SafeArea();
        for (std::size_t i = 0; i < elements.size(); ++i) {
            EXPECT_TRUE(Inside(elements[i].box, safe)) << elements[i].name << " " << Show(elements[i].box) << " leaves the screen "
                                                       << Show(safe);
            for (std::size_t j = i + 1; j < elements.size(); ++j)
                EXPECT_FALSE(Overlap(elements[i].box, elements[j].box))
                    << elements[i].name << " " << Show(elements[i].box) << " on " << elements[j].name << " "
                    << Show(elements[j].box);
        }
    }

    // The colour an image paints at its middle: its colour times its picture's there.
    static Color Paint(const Image& image) {
        Color c = image.color;
        if (image.sprite) {
            const Sprite& s = *image.sprite;
            c *= s.GetPixel(s.width() / 2, s.height() / 2);
        }
        return c;
    }

    // Images and labels of the canvas in drawing order (parents under children, later siblings
    // over earlier ones), hidden ones too: the end screen and the badges show only at times.
    struct Drawn {
        const Image* image = nullptr;
        const Text* label = nullptr;
        Rect box;
    };
    static void Walk(const Transform& t, std::vector<Drawn>& out) {
        const GameObject& object = t.gameObject();
        if (const RectTransform* rect = object.rectTransform()) {
            const Rect box = RectTransformUtility::ScreenRect(*rect);
            if (const Image* image = object.GetComponent<Image>(); image && image->enabled()) out.push_back({image, nullptr, box});
            if (const Text* label = object.GetComponent<Text>()) out.push_back({nullptr, label, box});
        }
        for (const Transform* child : t.Children()) Walk(*child, out);
    }

    // Every label against the images under its middle, over the table: each run of its text.
    void CheckContrast(const std::string& when) {
        SCOPED_TRACE(when);
        std::vector<Drawn> drawn;
        Walk(Canvas::Of(Ui().transform())->transform(), drawn);
        int labels = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            if (!drawn[i].label || drawn[i].label->text.empty()) continue;
            ++labels;
            const Vec2 middle = drawn[i].box.center();
            Color ground = kTable;
            for (std::size_t j = 0; j < i; ++j)
                if (drawn[j].image && drawn[j].box.Contains(middle)) ground = Over(Paint(*drawn[j].image), ground);
            for (const TextRun& run : drawn[i].label->Runs()) {
                if (run.lineBreak) continue;
                const float ratio = Contrast(Over(run.color, ground), ground);
                EXPECT_GE(ratio, kLeastContrast) << "\"" << run.text << "\" of " << drawn[i].label->gameObject().name;
            }
        }
        EXPECT_GT(labels, 5);
    }

    // Every label's text, laid out, within its box, and the box whole on the screen.
    void CheckLabelsFit(const std::string& when) {
        SCOPED_TRACE(when);
        std::vector<Drawn> drawn;
        Walk(Canvas::Of(Ui().transform())->transform(), drawn);
        const Rect screen{{0.f, 0.f}, {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}};
        for (const Drawn& d : drawn) {
            if (!d.label || d.label->text.empty()) continue;
            const Vec2 box = d.label->gameObject().rectTransform()->sizeDelta;
            const TextBlock& block = d.label->LaidOut(box);
            const std::string name = "\"" + d.label->text + "\" of " + d.label->gameObject().name;
            EXPECT_LE(block.size.x, box.x + 0.05f) << name;
            EXPECT_LE(block.size.y, box.y + 0.05f) << name;
            EXPECT_GE(block.scale, 0.5f) << name << " shrinks to a speck";
            EXPECT_TRUE(Inside(d.box, screen)) << name << " " << Show(d.box) << " leaves the screen";
        }
    }

    // The texts the game shows at times, set on their labels.
    void ShowEveryText(int step) {
        static const char* const kCaptions[] = {
            "TAP TRAY TO MATCH 3 BLUE CAKES", "TAP TRAY TO MATCH 3 CHERRY CAKES", "GAME TRAY CLEARED\nPLAY ANY TRAY",
            "NO TRAY TO PLAY\nDRAW NEW CAKE", "GREAT\nMATCH 3 CAKES", "NICE\nKEEP GOING",
            "CLEAR THE TABLE\nTO COMPLETE THE LEVEL"};
        static const char* const kTitles[] = {"TABLE CLEARED\nLEVEL 45 COMPLETE", "LEVEL 45 FAILED"};
        static const char* const kUnlocks[] = {"UNLOCKS IN <color=#FEF123>12</color> LEVELS",
                                               "UNLOCKS IN <color=#FEF123>1</color> LEVEL", "UNLOCKS <color=#FEF123>NOW</color>"};
        const std::size_t i = static_cast<std::size_t>(step);
        scene.hud.tutorial->tutorialCaption->text = kCaptions[i % std::size(kCaptions)];
        scene.hud.gameOver->titleText->text = kTitles[i % std::size(kTitles)];
        scene.hud.unlockView->bottomLevelsLeftText->text = kUnlocks[i % std::size(kUnlocks)];
        Ui().levelCaption->text = "LEVEL\n<size=90>" + std::to_string(45 - step);
    }
};

TEST_P(HudLayoutTest, NoTwoElementsOverlapAndEachIsWholeOnTheScreen) {
    Start(0);
    if (HasFatalFailure()) return;
    CheckNoOverlapAndInside("level 0");
    GoTo(kTwoDockLevel);
    if (HasFatalFailure()) return;
    CheckNoOverlapAndInside("two docks");
}

TEST_P(HudLayoutTest, EveryTextFitsItsBoxAndReadsAgainstWhatLiesBehindIt) {
    Start(0);
    if (HasFatalFailure()) return;
    // The floating texts too, one made from the template for the purpose.
    GameObject* floating = Instantiate(Ui().comboTemplate, Ui().dynamicHolder.Get());
    Text& floatingText = *floating->GetComponent<EffectView>()->comboText;
    const struct {
        std::string text;
        Color color;
    } floatingCases[] = {{"GAME TRAY\nCLEARED", Model().GetComboColor(0)}, {"CAKE AWARDED", Colors::White},
                         {"COMBO\nx12", Model().GetComboColor(0)}};
    for (int step = 0; step < 7; ++step) {
        ShowEveryText(step);
        floatingText.text = floatingCases[static_cast<std::size_t>(step) % 3].text;
        floatingText.color = floatingCases[static_cast<std::size_t>(step) % 3].color;
        Step();
        CheckLabelsFit("texts " + std::to_string(step));
        CheckContrast("texts " + std::to_string(step));
    }
    // The combo text takes the matched cake's combo colour: every one reads on its ground.
    for (int colour = 0; colour < Palette::Count(); ++colour) {
        floatingText.text = "COMBO\nx2";
        floatingText.color = Model().GetComboColor(colour);
        Step();
        CheckContrast("combo colour " + std::to_string(colour));
    }
}

// Every button the player may press, on the HUD and the board and on each card (pause, settings,
// the hint's panel, the end screen), at the screen's pixel ratio: each target at least
// kLeastTouchDp across, whole in the safe area, and no two targets shown together overlapping. And
// every word the canvas shows at least kLeastTextDp high, after any shrinking to fit its box.
TEST_P(HudLayoutTest, EveryButtonIsAFingersTargetAndEveryWordReadsAtItsSize) {
    Start(0);
    if (HasFatalFailure()) return;
    GoTo(kTwoDockLevel);
    if (HasFatalFailure()) return;
    const Transform& root = Canvas::Of(Ui().transform())->transform();
    const float ratio = Screen::PixelRatio();
    const Rect safe = SafeArea();
    // Hidden objects too: a card shows only at times, laid out as it will be.
    const auto walk = [](const Transform& from, auto&& visit) {
        std::vector<const Transform*> open{&from};
        while (!open.empty()) {
            const Transform* t = open.back();
            open.pop_back();
            visit(*t);
            for (const Transform* child : t->Children()) open.push_back(child);
        }
    };
    // The HUD and the board show together; each card alone, over them.
    std::vector<std::vector<Element>> groups(1);
    for (const Transform* layer : root.Children()) {
        std::vector<Element> buttons;
        walk(*layer, [&](const Transform& t) {
            if (t.gameObject().GetComponent<Button>() && t.gameObject().rectTransform())
                buttons.push_back({t.gameObject().name, RectTransformUtility::ScreenRect(*t.gameObject().rectTransform())});
        });
        const std::string& name = layer->gameObject().name;
        auto& group = name == "Hud" || name == "Board" ? groups.front() : groups.emplace_back();
        group.insert(group.end(), buttons.begin(), buttons.end());
    }
    int count = 0;
    for (const std::vector<Element>& group : groups) {
        for (std::size_t i = 0; i < group.size(); ++i) {
            ++count;
            const Element& b = group[i];
            const float side = std::min(b.box.width(), b.box.height()) / ratio;
            EXPECT_GE(side, HudLayout::kLeastTouchDp - 0.05f) << b.name << " " << Show(b.box) << " is " << side << " dp across";
            EXPECT_TRUE(Inside(b.box, safe)) << b.name << " " << Show(b.box) << " leaves the safe area " << Show(safe);
            for (std::size_t j = i + 1; j < group.size(); ++j)
                EXPECT_FALSE(Overlap(b.box, group[j].box)) << b.name << " " << Show(b.box) << " on " << group[j].name << " "
                                                           << Show(group[j].box);
        }
    }
    // Six on the HUD, two draw buttons, three on each of the pause and settings cards, two on the
    // hint's, one on the end screen.
    EXPECT_GE(count, 17);

    for (int step = 0; step < 3; ++step) {
        ShowEveryText(step);
        Step();
        walk(root, [&](const Transform& t) {
            const Text* label = t.gameObject().GetComponent<Text>();
            const RectTransform* rect = t.gameObject().rectTransform();
            if (!label || label->text.empty() || !rect || rect->sizeDelta.y <= 0.f) return;
            const TextBlock& block = label->LaidOut(rect->sizeDelta);
            int smallest = label->fontSize;
            for (const TextRun& run : label->Runs())
                if (!run.lineBreak && !run.text.empty()) smallest = std::min(smallest, run.size);
            const float pixelsPerUnit = RectTransformUtility::ScreenRect(*rect).height() / rect->sizeDelta.y;
            const float dp = static_cast<float>(smallest) * block.scale * pixelsPerUnit / ratio;
            EXPECT_GE(dp, HudLayout::kLeastTextDp - 0.05f) << "\"" << label->text << "\" of " << t.gameObject().name << " is " << dp << " dp high";
        });
    }
}

// Two combos of one play, the plate's text and an awarded tray's, all at once, and a second later
// the same at the next dock: at every frame of their rise no two cover each other, none covers the
// HUD, and each stays whole on the screen.
TEST_P(HudLayoutTest, FloatingTextsOfOnePlayStack) {
    Start(0);
    for (int level : {0, kTwoDockLevel}) {
        if (level != 0) GoTo(level);
        if (HasFatalFailure()) return;
        const std::vector<Element> hud = Elements();
        UIManager& ui = Ui();
        // One play's texts at a dock: two combos, its emptied tray, an awarded tray; the next
        // play, a second later, at the next dock, while the first play's texts still rise.
        const auto play = [&](const Dock3DView& dock) {
            ui.comboCounter = 5;
            ui.GenerateComboEffect(dock.compoundPosition, 0);
            ui.comboCounter = 6;
            ui.GenerateComboEffect(dock.compoundPosition, 1);
            ui.GeneratePlateCompleteEffect({0.f, 0.f, 0.f}, 0);
            ui.DecKCakeGiven(dock.compoundPosition);
        };
        play(*Docks().front());
        std::size_t nextDock = 1;
        float clock = 0.f;
        const Rect screen{{0.f, 0.f}, {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}};
        int frames = 0;
        StepFor(6.f, [&] {
            clock += kFrame;
            if (nextDock < Docks().size() && clock >= 1.f) play(*Docks()[nextDock++]);
            std::vector<Element> texts;
            for (const Transform* child : ui.dynamicHolder->Children()) {
                const EffectView* effect = child->gameObject().GetComponent<EffectView>();
                // One waiting for room is not shown yet.
                if (!effect || child->gameObject().IsMarkedForDestroy() || effect->envelope.width() <= 0.f) continue;
                // The dark ground holds the text with room to spare: it is what covers.
                const Transform& backing = *child->GetChild(0);
                std::string name = effect->comboText->text;
                for (char& c : name) c = c == '\n' ? ' ' : c;
                texts.push_back({name, RectTransformUtility::ScreenRect(*backing.gameObject().rectTransform())});
            }
            if (texts.empty()) return;
            ++frames;
            for (std::size_t i = 0; i < texts.size(); ++i) {
                EXPECT_TRUE(Inside(texts[i].box, screen)) << texts[i].name << " " << Show(texts[i].box);
                for (std::size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(Overlap(texts[i].box, texts[j].box))
                        << texts[i].name << " " << Show(texts[i].box) << " on " << texts[j].name << " " << Show(texts[j].box);
                for (const Element& e : hud)
                    EXPECT_FALSE(Overlap(texts[i].box, e.box)) << texts[i].name << " " << Show(texts[i].box) << " on the "
                                                               << e.name << " " << Show(e.box);
            }
        });
        EXPECT_GT(frames, 60) << "the texts float for more than a second";
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudLayoutTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& param) { return std::string(param.param.name); });

}  // namespace
