#include "platform/RichText.h"

#include <optional>

namespace {
enum class TokenKind { Text, Break, Open, Close };
enum class TagKind { Size, Color };

struct Token {
    TokenKind kind;
    std::string_view raw;  // the text, or the whole tag with its brackets
    TagKind tag = TagKind::Size;
    int size = 0;
    Color color{1.f};
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Color> ParseHexColor(std::string_view s) {
    if (s.size() != 7 && s.size() != 9) return std::nullopt;
    if (s[0] != '#') return std::nullopt;
    float channels[4] = {1.f, 1.f, 1.f, 1.f};
    for (std::size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
        const int hi = HexDigit(s[i]);
        const int lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<int> ParseSize(std::string_view s) {
    if (s.empty() || s.size() > 4) return std::nullopt;
    int value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1) return std::nullopt;
    return value;
}

// A known tag, or nothing (then it is plain text).
std::optional<Token> ParseTag(std::string_view raw) {
    const std::string_view inner = raw.substr(1, raw.size() - 2);
    constexpr std::string_view kSize = "size=";
    constexpr std::string_view kColor = "color=";
    Token t{TokenKind::Open, raw};
    if (inner == "/size") return Token{TokenKind::Close, raw, TagKind::Size};
    if (inner == "/color") return Token{TokenKind::Close, raw, TagKind::Color};
    if (inner.starts_with(kSize)) {
        const auto size = ParseSize(inner.substr(kSize.size()));
        if (!size) return std::nullopt;
        t.tag = TagKind::Size;
        t.size = *size;
        return t;
    }
    if (inner.starts_with(kColor)) {
        const auto color = ParseHexColor(inner.substr(kColor.size()));
        if (!color) return std::nullopt;
        t.tag = TagKind::Color;
        t.color = *color;
        return t;
    }
    return std::nullopt;
}

// Calls `emit` with each token of the text in order, without storing them.
template <class Emit>
void Tokenize(std::string_view s, Emit&& emit) {
    std::size_t i = 0;
    std::size_t textStart = 0;
    auto flushText = [&](std::size_t end) {
        if (end > textStart) emit(Token{TokenKind::Text, s.substr(textStart, end - textStart)});
    };
    while (i < s.size()) {
        if (s[i] == '\n') {
            flushText(i);
            emit(Token{TokenKind::Break, s.substr(i, 1)});
            textStart = ++i;
            continue;
        }
        if (s[i] != '<') {
            ++i;
            continue;
        }
        // A tag runs to the next '>' with no '<' or line break inside; anything else is text.
        const std::size_t close = s.find_first_of("<>\n", i + 1);
        if (close == std::string_view::npos || s[close] != '>') {
            ++i;
            continue;
        }
        const std::string_view raw = s.substr(i, close - i + 1);
        if (auto tag = ParseTag(raw)) {
            flushText(i);
            emit(*tag);
            textStart = close + 1;
        }
        i = close + 1;
    }
    flushText(s.size());
}

// The open tags of one kind, innermost last; the label's own style at the bottom. Kept from call
// to call (per thread), so that parsing needs no heap once the stacks have been as deep.
template <class T>
struct StyleStack {
    std::vector<T>& items;
    StyleStack(std::vector<T>& storage, T base) : items(storage) {
        items.clear();
        items.push_back(base);
    }
};

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, int baseSize, Color baseColor) {
    std::vector<TextRun> runs;
    ParseRichTextInto(text, baseSize, baseColor, runs);
    return runs;
}

void ParseRichTextInto(std::string_view text, int baseSize, Color baseColor, std::vector<TextRun>& out) {
    // Each kind of tag has its own stack, so crossed tags close what they name, and an opening tag
    // that is never closed holds to the end (a caption may end in "<size=90>" + a number).
    thread_local std::vector<int> sizeStorage;
    thread_local std::vector<Color> colorStorage;
    const StyleStack<int> sizes(sizeStorage, baseSize);
    const StyleStack<Color> colors(colorStorage, baseColor);
    RunWriter runs(out);
    // A piece goes on the run before it when the style is the same; a run written anew takes the
    // piece by assignment, which keeps the room its string had.
    bool lastIsText = false;
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        const int size = sizes.items.back();
        const Color color = colors.items.back();
        if (lastIsText && runs.Back().size == size && runs.Back().color == color) {
            runs.Back().text += piece;
            return;
        }
        TextRun& r = runs.Next();
        r.text.assign(piece);
        r.size = size;
        r.color = color;
        r.lineBreak = false;
        lastIsText = true;
    };
    Tokenize(text, [&](const Token& t) {
        switch (t.kind) {
            case TokenKind::Text:
                append(t.raw);
                break;
            case TokenKind::Break: {
                TextRun& r = runs.Next();
                r.text.clear();
                r.size = sizes.items.back();
                r.color = colors.items.back();
                r.lineBreak = true;
                lastIsText = false;
                break;
            }
            case TokenKind::Open:
                if (t.tag == TagKind::Size)
                    sizes.items.push_back(t.size);
                else
                    colors.items.push_back(Color(Vec3(t.color), t.color.a * baseColor.a));
                break;
            case TokenKind::Close: {
                // A closing tag with nothing of its kind open is a stray: shown as it is.
                const bool open = t.tag == TagKind::Size ? sizes.items.size() > 1 : colors.items.size() > 1;
                if (!open)
                    append(t.raw);
                else if (t.tag == TagKind::Size)
                    sizes.items.pop_back();
                else
                    colors.items.pop_back();
                break;
            }
        }
    });
    runs.Finish();
}
