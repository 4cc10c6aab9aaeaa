#include <gtest/gtest.h>

#include <string>

#include "platform/FontMeasure.h"
#include "platform/Text.h"
#include "platform/TextLayout.h"

namespace {

const FontMeasure& Font() {
    const FontMeasure& font = FontMeasure::Default();
    EXPECT_TRUE(font.IsOpen()) << "the game's font is a dependency (fonts-dejavu-core)";
    return font;
}

// The words of the runs, spaces and line breaks aside.
std::string Words(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& r : runs) {
        for (char c : r.text) {
            if (c == ' ') {
                if (!out.empty() && out.back() != ' ') out += ' ';
            } else {
                out += c;
            }
        }
        if (r.lineBreak && !out.empty() && out.back() != ' ') out += ' ';
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

TEST(FontMeasure, ReadsTheFontsOwnWidths) {
    const FontMeasure& font = Font();
    // A bold sans: wide capitals, narrow i, kerned pairs closer than their letters apart.
    EXPECT_GT(font.Width("W", 100.f), 1.5f * font.Width("i", 100.f));
    EXPECT_LT(font.Width("AV", 100.f), font.Width("A", 100.f) + font.Width("V", 100.f));
    EXPECT_FLOAT_EQ(font.Width("CAKES", 50.f) * 2.f, font.Width("CAKES", 100.f));
    EXPECT_GT(font.LineSkip(100.f), font.Ascent(100.f) + font.Descent(100.f) - 1e-3f);
    // A broken byte sequence is one letter, not a crash.
    EXPECT_GT(font.Width("\xE2\x96", 40.f), 0.f);
}

TEST(FontMeasure, AFontThatCannotBeReadLeavesAnEvenWidthStandIn) {
    FontMeasure missing;
    EXPECT_FALSE(missing.Open("/nonexistent/font.ttf"));
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_FLOAT_EQ(missing.Width("ABCD", 10.f), 2.f * missing.Width("AB", 10.f));
}

// The game's own texts in their own boxes: each is whole inside the box, keeps its words and
// markup, and shrinks no further than it must.
TEST(TextLayout, EveryCaseFitsItsBoxAndKeepsItsWords) {
    const struct {
        const char* what;
        std::string text;
        int size;
        Vec2 box;
        int wantLines;
    } cases[] = {
        {"fits as it is", "GREAT", 80, {700.f, 230.f}, 1},
        {"a little too wide: shrinks", "TAP TRAY TO MATCH 3 CHERRY CAKES", 52, {980.f, 160.f}, 1},
        {"far too wide: shrinks to its least, then wraps", "TAP TRAY TO MATCH 3 CHERRY CAKES AND THEN THE NEXT", 52,
         {600.f, 160.f}, 3},
        {"markup over a wrap", "UNLOCKS IN <color=#8A3B00>12</color> LEVELS", 46, {240.f, 130.f}, 2},
        {"a size tag never closed", "LEVEL\n<size=90>12", 40, {250.f, 150.f}, 2},
        {"one long word: shrinks below its least", "CHERRYCHERRYCHERRY", 60, {200.f, 80.f}, 1},
        {"too many lines for the box", "A\nB\nC\nD", 60, {400.f, 120.f}, 4},
    };
    // One label given every case in turn, both ways round, lays each out as a fresh label does:
    // nothing of a layout before is left in the lists it reuses.
    Text reused;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t k = 0; k < std::size(cases); ++k) {
            const auto& c = cases[pass == 0 ? k : std::size(cases) - 1 - k];
            SCOPED_TRACE(std::string("reused: ") + c.what);
            Text fresh;
            fresh.text = reused.text = c.text;
            fresh.fontSize = reused.fontSize = c.size;
            const TextBlock& want = fresh.LaidOut(c.box);
            const TextBlock& got = reused.LaidOut(c.box);
            EXPECT_EQ(got.runs, want.runs);
            EXPECT_EQ(got.size, want.size);
            EXPECT_EQ(got.scale, want.scale);
            EXPECT_EQ(got.lines, want.lines);
        }
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Text label;
        label.text = c.text;
        label.fontSize = c.size;
        const TextBlock& block = label.LaidOut(c.box);
        EXPECT_LE(block.size.x, c.box.x + 0.02f);
        EXPECT_LE(block.size.y, c.box.y + 0.02f);
        EXPECT_GT(block.size.x, 0.f);
        EXPECT_EQ(block.lines, c.wantLines);
        EXPECT_EQ(Words(block.runs), Words(label.Runs()));
        // Measured again from its own runs, the layout is what it says.
        EXPECT_NEAR(MeasureRuns(block.runs, 1.f, Font()).x, block.size.x, 0.01f);
        const bool fitsAsItIs = MeasureRuns(label.Runs(), 1.f, Font()).x <= c.box.x;
        if (fitsAsItIs && c.wantLines == 1) {
            EXPECT_EQ(block.scale, 1.f);
        }
    }
}

TEST(TextLayout, ShrinksToItsLeastSizeBeforeItWraps) {
    Text label;
    label.text = "TAP TRAY TO MATCH 3 CHERRY CAKES";
    label.fontSize = 50;
    label.minFontSize = 40;
    const float natural = MeasureRuns(label.Runs(), 1.f, Font()).x;
    // Room for 85% of the natural width: one line, shrunk; room for 60%: wrapped at the least size.
    const TextBlock shrunk = label.LaidOut({natural * 0.85f, 200.f});
    EXPECT_EQ(shrunk.lines, 1);
    EXPECT_GE(shrunk.runs.front().size, 40);
    EXPECT_LT(shrunk.runs.front().size, 50);
    const TextBlock wrapped = label.LaidOut({natural * 0.6f, 200.f});
    EXPECT_EQ(wrapped.lines, 2);
    EXPECT_EQ(wrapped.runs.front().size, 40);
    // No line starts or ends with the space it broke at.
    for (const TextRun& r : wrapped.runs)
        if (!r.lineBreak) {
            EXPECT_TRUE(r.text.front() != ' ' && r.text.back() != ' ') << "[" << r.text << "]";
        }
}

TEST(TextLayout, AWrapKeepsEachRunsColourAndSize) {
    Text label;
    label.text = "UNLOCKS IN <color=#8A3B00>12</color> LEVELS";
    label.fontSize = 46;
    label.color = Color(0.1f, 0.1f, 0.1f, 1.f);
    const TextBlock& block = label.LaidOut({200.f, 200.f});
    ASSERT_GE(block.lines, 2);
    bool sawNumber = false;
    for (const TextRun& r : block.runs) {
        if (r.text == "12") {
            sawNumber = true;
            EXPECT_NEAR(r.color.r, 0x8A / 255.f, 1e-3f);
        } else if (!r.lineBreak) {
            EXPECT_NEAR(r.color.r, 0.1f, 1e-3f) << r.text;
        }
    }
    EXPECT_TRUE(sawNumber);
}

TEST(TextLayout, IsLaidOutOnlyWhenTheTextOrItsBoxChange) {
    Text label;
    label.text = "COMBO\nx2";
    label.fontSize = 80;
    const TextBlock* first = &label.LaidOut({300.f, 200.f});
    const std::vector<TextRun> before = first->runs;
    EXPECT_EQ(&label.LaidOut({300.f, 200.f}), first);
    EXPECT_EQ(label.LaidOut({300.f, 200.f}).runs, before);
    label.text = "COMBO\nx3";
    EXPECT_EQ(label.LaidOut({300.f, 200.f}).runs.back().text, "x3");
    EXPECT_LT(label.LaidOut({100.f, 200.f}).scale, 1.f);
}

// A label made after others have gone lays out in the lists they left, which still hold their
// runs: what it shows is its own text alone, as laid out from scratch.
TEST(TextLayout, ALabelInTheListsOfOnesThatWentShowsOnlyItsOwnText) {
    const std::string gone[] = {"<size=50>GREAT</size> <color=#FF0000>COMBO</color>\nx12\nAND MORE", "A\nB\nC\nD\nE"};
    const struct {
        std::string text;
        Vec2 box;
    } cases[] = {{"x2", {300.f, 200.f}}, {"TAP TRAY TO MATCH 3 CHERRY CAKES", {300.f, 160.f}}, {"", {300.f, 200.f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        for (const std::string& text : gone) {
            Text before;
            before.text = text;
            before.LaidOut({300.f, 400.f});
        }
        Text label;
        label.text = c.text;
        label.fontSize = 60;
        const TextBlock want = LayOutText(ParseRichText(c.text, 60, label.color),
                                          {c.box, label.fontSize, label.MinFontSize(), label.lineSpacing}, Font());
        const TextBlock& got = label.LaidOut(c.box);
        EXPECT_EQ(got.runs, want.runs);
        EXPECT_EQ(got.size, want.size);
        EXPECT_EQ(got.lines, want.lines);
    }
}

}  // namespace
