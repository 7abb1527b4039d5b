#include "engine/render/text_layout.h"

#include "engine/render/color_ops.h"
#include "engine/render/utf8.h"

#include <algorithm>
#include <cctype>

namespace Duskreach::Engine {
namespace {

struct Span {
    std::string text;
    Color color;
};

bool NamedColor(std::string_view name, Color& c) {
    struct Named {
        const char* name;
        Color color;
    };
    static const Named kNames[] = {
        {"red", {1.f, 0.f, 0.f, 1.f}},       {"green", {0.f, 0.5f, 0.f, 1.f}},  {"lime", {0.f, 1.f, 0.f, 1.f}},
        {"blue", {0.f, 0.f, 1.f, 1.f}},      {"white", {1.f, 1.f, 1.f, 1.f}},   {"black", {0.f, 0.f, 0.f, 1.f}},
        {"yellow", {1.f, 1.f, 0.f, 1.f}},    {"orange", {1.f, 0.65f, 0.f, 1.f}}, {"purple", {0.63f, 0.13f, 0.94f, 1.f}},
        {"grey", {0.5f, 0.5f, 0.5f, 1.f}},   {"gray", {0.5f, 0.5f, 0.5f, 1.f}}, {"cyan", {0.f, 1.f, 1.f, 1.f}},
        {"magenta", {1.f, 0.f, 1.f, 1.f}},
    };
    for (const auto& n : kNames)
        if (name == n.name) {
            c = n.color;
            return true;
        }
    return false;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// Splits rich text into colour spans; '\n' stays in the text.
std::vector<Span> ParseSpans(std::string_view text, bool rich) {
    std::vector<Span> spans;
    std::vector<Color> stack{Color::White()};
    auto add = [&](std::string_view piece) {
        if (piece.empty()) return;
        if (!spans.empty() && spans.back().color == stack.back())
            spans.back().text.append(piece);
        else
            spans.push_back({std::string(piece), stack.back()});
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (rich && text[i] == '<') {
            std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                if (tag.rfind("color=", 0) == 0) {
                    Color c;
                    std::string_view v = Unquote(tag.substr(6));
                    if (ParseHtmlColor(v, c) || NamedColor(v, c))
                        stack.push_back(c);
                    else
                        known = false;
                } else if (tag == "/color") {
                    if (stack.size() > 1) stack.pop_back();
                } else if (tag == "br") {
                    add("\n");
                } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "u" || tag == "/u" ||
                           tag == "/size" || tag.rfind("size=", 0) == 0) {
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        std::size_t next = rich ? text.find('<', i + 1) : std::string_view::npos;
        if (next == std::string_view::npos) next = text.size();
        add(text.substr(i, next - i));
        i = next;
    }
    return spans;
}

struct Piece {
    std::string text;
    Color color;
    float width = 0.f;
};
struct Token {
    std::vector<Piece> pieces;
    float width = 0.f;         // including trailing spaces
    float trailingSpace = 0.f; // width of the trailing spaces
    bool newline = false;      // a forced line break before this token
};

}  // namespace

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const Span& s : ParseSpans(text, true)) out += s.text;
    return out;
}

namespace {

// One word of narrow characters without tags, spaces or breaks: a single run on a single line.
bool IsOnePlainWord(std::string_view text, bool rich) {
    if (text.empty()) return false;
    for (char ch : text) {
        const auto u = static_cast<unsigned char>(ch);
        if (u >= 0x80 || ch == ' ' || ch == '\t' || ch == '\n' || (rich && ch == '<')) return false;
    }
    return true;
}

// What the full layout below gives for such a word.
void LayoutPlainWord(GraphicsDevice& device, std::string_view text, const TextStyle& style, Vec2 boxSize, TextLayout& out) {
    out.face = style.face;
    out.pixelSize = std::max(1, style.pixelSize);
    const float measured = device.MeasureText(style.face, out.pixelSize, text).x;
    const float width = std::max(0.f, measured);
    const float lineHeight = device.LineHeight(style.face, out.pixelSize) * style.lineSpacing;
    out.textSize = {width, lineHeight};
    out.boxSize = {boxSize.x > 0.f ? boxSize.x : width, boxSize.y > 0.f ? boxSize.y : lineHeight};
    out.lineCount = 1;
    const int a = static_cast<int>(style.alignment);
    const int column = a % 3, row = a / 3;
    const float top = row == 0 ? 0.f : row == 1 ? (out.boxSize.y - lineHeight) * 0.5f : out.boxSize.y - lineHeight;
    const float left = column == 0 ? 0.f : column == 1 ? (out.boxSize.x - width) * 0.5f : out.boxSize.x - width;
    out.runs.resize(1);
    TextLayout::Run& run = out.runs.front();
    run.text.assign(text);
    run.color = Color::White();
    run.position = {0.f + left, top + lineHeight * 0.f};
    run.size = {measured, lineHeight};
}

}  // namespace

void LayoutText(GraphicsDevice& device, std::string_view text, const TextStyle& style, Vec2 boxSize, TextLayout& out) {
    if (IsOnePlainWord(text, style.richText))
        LayoutPlainWord(device, text, style, boxSize, out);
    else
        out = LayoutText(device, text, style, boxSize);
}

TextLayout LayoutText(GraphicsDevice& device, std::string_view text, const TextStyle& style, Vec2 boxSize) {
    TextLayout layout;
    layout.face = style.face;
    layout.pixelSize = std::max(1, style.pixelSize);
    std::vector<Span> spans = ParseSpans(text, style.richText);

    // Tokens: a word with its trailing spaces, or one wide character; newlines force breaks.
    std::vector<Token> tokens;
    Token current;
    bool inSpaces = false;
    auto flush = [&]() {
        if (!current.pieces.empty() || current.newline) tokens.push_back(std::move(current));
        current = Token{};
        inSpaces = false;
    };
    auto append = [&](std::string_view piece, Color color) {
        if (current.pieces.empty() || current.pieces.back().color != color) current.pieces.push_back({"", color, 0.f});
        current.pieces.back().text.append(piece);
    };
    for (const Span& span : spans) {
        std::string_view s = span.text;
        std::size_t i = 0;
        while (i < s.size()) {
            std::size_t start = i;
            char32_t cp = DecodeUtf8(s, i);
            std::string_view ch = s.substr(start, i - start);
            if (cp == '\n') {
                flush();
                current.newline = true;
                continue;
            }
            bool space = cp == ' ' || cp == '\t';
            if (space) {
                inSpaces = true;
                append(" ", span.color);
                continue;
            }
            if (inSpaces || IsWideCodePoint(cp)) {
                if (!current.pieces.empty()) flush();
                inSpaces = false;
            }
            append(ch, span.color);
            if (IsWideCodePoint(cp)) flush();
        }
    }
    flush();

    for (Token& t : tokens) {
        for (Piece& p : t.pieces) p.width = device.MeasureText(style.face, layout.pixelSize, p.text).x;
        t.width = 0.f;
        for (const Piece& p : t.pieces) t.width += p.width;
        // Trailing spaces sit at the end of the last piece.
        if (!t.pieces.empty()) {
            const std::string& last = t.pieces.back().text;
            std::size_t n = last.size() - std::min(last.size(), last.find_last_not_of(' ') + 1);
            if (n > 0) t.trailingSpace = device.MeasureText(style.face, layout.pixelSize, std::string(n, ' ')).x;
        }
    }

    float lineHeight = device.LineHeight(style.face, layout.pixelSize) * style.lineSpacing;
    float wrapWidth = style.wrap ? boxSize.x : 0.f;
    struct Line {
        std::vector<TextLayout::Run> runs;
        float width = 0.f;  // without trailing spaces
    };
    std::vector<Line> lines(1);
    float x = 0.f;
    for (const Token& t : tokens) {
        bool breakHere = t.newline;
        if (!breakHere && wrapWidth > 0.f && x > 0.f && x + t.width - t.trailingSpace > wrapWidth) breakHere = true;
        if (breakHere) {
            lines.emplace_back();
            x = 0.f;
        }
        Line& line = lines.back();
        for (const Piece& p : t.pieces) {
            if (!line.runs.empty() && line.runs.back().color == p.color &&
                line.runs.back().position.x + line.runs.back().size.x == x) {
                line.runs.back().text += p.text;
                line.runs.back().size.x += p.width;
            } else {
                line.runs.push_back({p.text, p.color, {x, 0.f}, {p.width, lineHeight}});
            }
            x += p.width;
        }
        line.width = std::max(line.width, x - t.trailingSpace);
    }

    float textWidth = 0.f;
    for (const Line& l : lines) textWidth = std::max(textWidth, l.width);
    float textHeight = lineHeight * static_cast<float>(lines.size());
    layout.textSize = {textWidth, textHeight};
    layout.boxSize = {boxSize.x > 0.f ? boxSize.x : textWidth, boxSize.y > 0.f ? boxSize.y : textHeight};
    layout.lineCount = static_cast<int>(lines.size());

    int a = static_cast<int>(style.alignment);
    int column = a % 3, row = a / 3;
    float top = row == 0 ? 0.f : row == 1 ? (layout.boxSize.y - textHeight) * 0.5f : layout.boxSize.y - textHeight;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        Line& l = lines[li];
        float left = column == 0 ? 0.f : column == 1 ? (layout.boxSize.x - l.width) * 0.5f : layout.boxSize.x - l.width;
        for (auto& run : l.runs) {
            run.position.x += left;
            run.position.y = top + lineHeight * static_cast<float>(li);
            layout.runs.push_back(std::move(run));
        }
    }
    return layout;
}

}  // namespace Duskreach::Engine
