#pragma once
// Rich text of the labels: `<size=N>…</size>` (N from 1 to 9999) and `<color=#RRGGBB>…</color>` or
// `<color=#RRGGBBAA>…</color>` (hex digits of either case), nested to any depth, and `\n` for a new
// line. Each kind keeps its own stack: a closing tag ends the innermost open tag of its kind (so
// crossed tags still work), and an opening tag never closed holds to the end of the text, as in
// the level caption "LEVEL\n<size=90>1". What cannot be read as a tag is drawn as plain text, so a
// broken caption shows its markup and never fails: unknown tags (`<b>`), malformed values
// (`<size=0>`, `<color=red>`), a tag left unterminated (`<size=90` with no `>`), and a closing tag
// with nothing of its kind open. The alpha of a tag's colour multiplies the label's own alpha, so
// fading a label fades every run.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

// A stretch of text drawn in one size and colour. A line break is a run of its own with
// `lineBreak` set and no text. Runs are never empty otherwise, and neighbours differ in style.
struct TextRun {
    std::string text;
    int size = 0;
    Color color{1.f};
    bool lineBreak = false;
    bool operator==(const TextRun&) const = default;
};

std::vector<TextRun> ParseRichText(std::string_view text, int baseSize, Color baseColor);
// The same into `out`, whose runs (and their strings' room) are reused: a label whose text changes
// parses it again without the heap once its list has been as long before.
void ParseRichTextInto(std::string_view text, int baseSize, Color baseColor, std::vector<TextRun>& out);

// Writes into a run list from its start, reusing the runs already there (and their strings' room);
// Finish() drops the runs past the last one written.
class RunWriter {
public:
    explicit RunWriter(std::vector<TextRun>& list) : out(list) {}
    TextRun& Next() {
        if (used == out.size()) out.emplace_back();
        return out[used++];
    }
    // The run last written; there must be one.
    TextRun& Back() { return out[used - 1]; }
    bool Empty() const { return used == 0; }
    std::size_t Size() const { return used; }
    void Finish() { out.resize(used); }

private:
    std::vector<TextRun>& out;
    std::size_t used = 0;
};
