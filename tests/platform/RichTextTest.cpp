#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/RichText.h"
#include "platform/GameObject.h"
#include "platform/Text.h"
#include "support/WorldFixture.h"

namespace {
const Color W = Colors::White;
const Color Yellow = ColorFromHex(0xFEF123);

TextRun Piece(std::string text, int size = 40, Color color = W) { return {std::move(text), size, color, false}; }
TextRun Break(int size = 40, Color color = W) { return {{}, size, color, true}; }

std::string Describe(const std::vector<TextRun>& runs) {
    std::string s;
    for (const TextRun& r : runs)
        s += r.lineBreak ? "[br " + std::to_string(r.size) + "]"
                         : "[" + r.text + " " + std::to_string(r.size) + " " + std::to_string(r.color.r) + "," +
                               std::to_string(r.color.g) + "," + std::to_string(r.color.b) + "," +
                               std::to_string(r.color.a) + "]";
    return s;
}

TEST(RichText, ParsesTheGamesCaptionsAndSurvivesBrokenMarkup) {
    const struct {
        const char* text;
        std::vector<TextRun> runs;
    } cases[] = {
        // The level caption: an opening size tag that is never closed holds to the end.
        {"LEVEL\n<size=90>1", {Piece("LEVEL"), Break(), Piece("1", 90)}},
        {"UNLOCKS IN <color=#FEF123>4</color> LEVELS", {Piece("UNLOCKS IN "), Piece("4", 40, Yellow), Piece(" LEVELS")}},
        {"UNLOCKS <color=#fef123>NOW</color>", {Piece("UNLOCKS "), Piece("NOW", 40, Yellow)}},
        {"COMBO\nx3", {Piece("COMBO"), Break(), Piece("x3")}},
        {"GAME TRAY\nCLEARED", {Piece("GAME TRAY"), Break(), Piece("CLEARED")}},
        // Nesting, and an alpha in the colour.
        {"<size=60>a<color=#FF000080>b</color>c</size>d",
         {Piece("a", 60), Piece("b", 60, Color(1.f, 0.f, 0.f, 128.f / 255.f)), Piece("c", 60), Piece("d")}},
        // Crossed tags close what they name.
        {"<size=60><color=#FEF123>a</size>b</color>c", {Piece("a", 60, Yellow), Piece("b", 40, Yellow), Piece("c")}},
        // A line break inside a size tag takes that size (it sets the line's height).
        {"<size=90>a\nb</size>", {Piece("a", 90), Break(90), Piece("b", 90)}},
        // Unknown, malformed and unterminated tags, and stray closers, are plain text.
        {"<b>bold</b>", {Piece("<b>bold</b>")}},
        {"<size=90 big", {Piece("<size=90 big")}},
        {"<color=#FEF123", {Piece("<color=#FEF123")}},
        {"a</size>b</color>", {Piece("a</size>b</color>")}},
        {"<size=0>x<size=-3>y<size=abc>z", {Piece("<size=0>x<size=-3>y<size=abc>z")}},
        {"<color=red>x<color=#GG0000>y<color=#FFF>z", {Piece("<color=red>x<color=#GG0000>y<color=#FFF>z")}},
        {"<<size=20>x", {Piece("<"), Piece("x", 20)}},
        {"a < b > c", {Piece("a < b > c")}},
        {"<size=20\n>x", {Piece("<size=20"), Break(), Piece(">x")}},
        // Empty pieces make no runs.
        {"", {}},
        {"<size=50></size>", {}},
        {"\n\n", {Break(), Break()}},
    };
    for (const auto& c : cases) {
        const auto got = ParseRichText(c.text, 40, W);
        EXPECT_EQ(got, c.runs) << "text: " << c.text << "\n got: " << Describe(got) << "\nwant: " << Describe(c.runs);
    }
    // Parsed into one list after another, longer and shorter, in both orders: nothing of the runs
    // written before is left over in the reused ones.
    std::vector<TextRun> reused;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t k = 0; k < std::size(cases); ++k) {
            const auto& c = cases[pass == 0 ? k : std::size(cases) - 1 - k];
            ParseRichTextInto(c.text, 40, W, reused);
            EXPECT_EQ(reused, c.runs) << "reused, text: " << c.text << "\n got: " << Describe(reused);
        }
    }
}

TEST(RichText, TagColoursKeepTheLabelsAlpha) {
    const Color faded{1.f, 1.f, 1.f, 0.5f};
    const auto runs = ParseRichText("a<color=#FEF123>b</color><color=#FEF12380>c</color>", 30, faded);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_FLOAT_EQ(runs[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(runs[1].color.a, 0.5f);
    EXPECT_FLOAT_EQ(runs[2].color.a, 0.5f * 128.f / 255.f);
    EXPECT_FLOAT_EQ(runs[1].color.r, Yellow.r);
}

class RichTextLabel : public WorldTest {};

TEST_F(RichTextLabel, ALabelWithoutRichTextShowsTheMarkup) {
    Text& label = *GameObject::CreateUI("Caption")->AddComponent<Text>();
    label.text = "LEVEL\n<size=90>1";
    label.fontSize = 80;
    label.richText = false;
    EXPECT_EQ(label.Runs(), (std::vector<TextRun>{Piece("LEVEL", 80), Break(80), Piece("<size=90>1", 80)}));
    label.richText = true;
    EXPECT_EQ(label.Runs(), (std::vector<TextRun>{Piece("LEVEL", 80), Break(80), Piece("1", 90)}));
    // Plain lines written over the rich runs of the same list.
    std::vector<TextRun> reused = label.Runs();
    label.richText = false;
    label.text = "A\n\nB";
    label.RunsInto(reused);
    EXPECT_EQ(reused, (std::vector<TextRun>{Piece("A", 80), Break(80), Break(80), Piece("B", 80)}));
}
}  // namespace
