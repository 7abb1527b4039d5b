/*
 * Turns a string with optional colour tags into coloured runs placed in pixels. LayoutText sends
 * one plain word down a short path; other text goes through LayoutFull, which splits it into
 * colour spans, groups these into tokens that are not broken, measures them, fills lines and
 * aligns each line in the box. The working lists are reused between layouts: a count kept beside
 * each vector says how many slots are valid, and slots past it hold leftovers, so loops must run
 * to the count and not to size().
 */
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

// Names match exactly and in lower case; c is written only on a match.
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

// Strips one pair of equal quotes: "red" in double or single quotes becomes red, while a value
// with mismatched quotes is returned whole.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// Takes the next slot of a reused list: its room (and its strings' room) is kept between uses.
template <class T>
T& NextSlot(std::vector<T>& v, std::size_t& count) {
    // A reused slot still holds its old contents, so the caller must reset it. Growing the vector
    // can move its elements, so references taken earlier must not be used after this call.
    if (count == v.size()) v.emplace_back();
    return v[count++];
}

// Splits rich text into colour spans; '\n' stays in the text.
void ParseSpans(std::string_view text, bool rich, std::vector<Span>& spans, std::size_t& count, std::vector<Color>& stack) {
    count = 0;
    // White is the bottom entry and is not popped, so stack.back() is valid throughout.
    stack.assign(1, Color::White());
    auto add = [&](std::string_view piece) {
        if (piece.empty()) return;
        // Neighbours of one colour are joined, so "a<b>b</b>c" gives the single span "abc".
        if (count > 0 && spans[count - 1].color == stack.back()) {
            spans[count - 1].text.append(piece);
        } else {
            Span& span = NextSlot(spans, count);
            span.text.assign(piece);
            span.color = stack.back();
        }
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (rich && text[i] == '<') {
            // Without a closing '>' the rest of this branch is skipped and the '<' becomes
            // ordinary text.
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
                    // A closing tag with no open colour changes nothing, but is still removed from
                    // the text.
                    if (stack.size() > 1) stack.pop_back();
                } else if (tag == "br") {
                    add("\n");
                } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "u" || tag == "/u" ||
                           tag == "/size" || tag.rfind("size=", 0) == 0) {
                } else {
                    // An unknown tag, or a colour that cannot be read, falls through to the plain
                    // text code below.
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // The search starts after i so that a '<' which opened no known tag is taken as text and
        // the loop moves on. In "a<3 b" the first step adds "a", the second "<3 b".
        std::size_t next = rich ? text.find('<', i + 1) : std::string_view::npos;
        if (next == std::string_view::npos) next = text.size();
        add(text.substr(i, next - i));
        i = next;
    }
}

// A stretch of one colour inside a token; a word that changes colour halfway has two pieces but
// still wraps as one.
struct Piece {
    std::string text;
    Color color;
    float width = 0.f;
};
// The unit of wrapping: a line can break before a token but not inside it. The trailing spaces are
// measured apart because they may hang past the wrap width.
struct Token {
    std::vector<Piece> pieces;
    std::size_t pieceCount = 0;
    float width = 0.f;         // including trailing spaces
    float trailingSpace = 0.f; // width of the trailing spaces
    bool newline = false;      // a forced line break before this token
};
struct Line {
    std::vector<TextLayout::Run> runs;
    std::size_t runCount = 0;
    float width = 0.f;  // without trailing spaces
};

// Kept per thread between layouts, so a text laid out again (a counter, a timer) allocates
// nothing once its longest form has been seen.
struct Scratch {
    std::vector<Span> spans;
    std::size_t spanCount = 0;
    std::vector<Color> stack;
    std::vector<Token> tokens;
    std::size_t tokenCount = 0;
    std::vector<Line> lines;
    std::size_t lineCount = 0;
    // True while a layout on this thread is working in these lists; see LayoutText.
    bool inUse = false;
};

}  // namespace

// Uses the same parser as the layout, so both agree on what a tag is: "a<br>b" gives "a", a
// newline and "b", and unknown tags stay in the text.
std::string StripRichText(std::string_view text) {
    std::vector<Span> spans;
    std::size_t count = 0;
    std::vector<Color> stack;
    ParseSpans(text, true, spans, count, stack);
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += spans[i].text;
    return out;
}

namespace {

// One word of narrow characters without tags, spaces or breaks: a single run on a single line.
bool IsOnePlainWord(std::string_view text, bool rich) {
    // Empty text takes the full path, which gives one line of normal height and no runs.
    if (text.empty()) return false;
    for (char ch : text) {
        const auto u = static_cast<unsigned char>(ch);
        // Any byte from 0x80 up belongs to a multi-byte UTF-8 character, which could be a wide one
        // that allows breaks, so it is left to the full path.
        if (u >= 0x80 || ch == ' ' || ch == '\t' || ch == '\n' || (rich && ch == '<')) return false;
    }
    return true;
}

// What the full layout below gives for such a word.
void LayoutPlainWord(GraphicsDevice& device, std::string_view text, const TextStyle& style, Vec2 boxSize, TextLayout& out) {
    // The results must stay equal to those of LayoutFull, or a label would shift when its text
    // gains a space. A change to alignment or sizes there has to be made here too.
    out.face = style.face;
    out.pixelSize = std::max(1, style.pixelSize);
    const float measured = device.MeasureText(style.face, out.pixelSize, text).x;
    // The full path takes the larger of 0 and the measured width for a line, but keeps the raw
    // width in the run; the same is done here.
    const float width = std::max(0.f, measured);
    const float lineHeight = device.LineHeight(style.face, out.pixelSize) * style.lineSpacing;
    out.textSize = {width, lineHeight};
    out.boxSize = {boxSize.x > 0.f ? boxSize.x : width, boxSize.y > 0.f ? boxSize.y : lineHeight};
    out.lineCount = 1;
    // Anchors are declared row by row, three to a row, so MiddleRight, the sixth with value 5,
    // gives column 2 and row 1.
    const int a = static_cast<int>(style.alignment);
    const int column = a % 3, row = a / 3;
    const float top = row == 0 ? 0.f : row == 1 ? (out.boxSize.y - lineHeight) * 0.5f : out.boxSize.y - lineHeight;
    const float left = column == 0 ? 0.f : column == 1 ? (out.boxSize.x - width) * 0.5f : out.boxSize.x - width;
    // Resizing keeps the first run and its string's room, so a repeated layout can reuse them.
    out.runs.resize(1);
    TextLayout::Run& run = out.runs.front();
    run.text.assign(text);
    run.color = Color::White();
    // The zeros stand for the run's x and the line index in the full path's formula.
    run.position = {0.f + left, top + lineHeight * 0.f};
    run.size = {measured, lineHeight};
}

}  // namespace

namespace {

// Overwrites every field of layout, so an old one can be passed in. The scratch must not be in use
// by another layout, as its counts are reset here.
void LayoutFull(GraphicsDevice& device, std::string_view text, const TextStyle& style, Vec2 boxSize, TextLayout& layout,
                Scratch& scratch) {
    layout.face = style.face;
    layout.pixelSize = std::max(1, style.pixelSize);
    ParseSpans(text, style.richText, scratch.spans, scratch.spanCount, scratch.stack);

    // Tokens: a word with its trailing spaces, or one wide character; newlines force breaks.
    std::vector<Token>& tokens = scratch.tokens;
    std::size_t& tokenCount = scratch.tokenCount;
    tokenCount = 0;
    // Clears a slot's counters and flags but not its pieces; append resets a piece when it takes
    // it.
    auto startToken = [&]() -> Token& {
        Token& t = NextSlot(tokens, tokenCount);
        t.pieceCount = 0;
        t.width = t.trailingSpace = 0.f;
        t.newline = false;
        return t;
    };
    // Points into the tokens vector, which may move when it grows, so flush sets it again from
    // each new slot.
    Token* current = &startToken();
    bool inSpaces = false;
    // Ends the token being built and opens the next. One that has only its newline flag counts as
    // content, which keeps blank lines: "a\n\nb" becomes "a", an empty token with a break, and "b"
    // with a break, three lines in all.
    auto flush = [&]() {
        // An empty token stays in its slot and is used again.
        if (current->pieceCount == 0 && !current->newline) {
            inSpaces = false;
            return;
        }
        current = &startToken();
        inSpaces = false;
    };
    auto append = [&](std::string_view piece, Color color) {
        Token& t = *current;
        // A new piece starts only where the colour changes; otherwise the text joins the last
        // piece and is measured together with it.
        if (t.pieceCount == 0 || t.pieces[t.pieceCount - 1].color != color) {
            Piece& p = NextSlot(t.pieces, t.pieceCount);
            p.text.clear();
            p.color = color;
            p.width = 0.f;
        }
        t.pieces[t.pieceCount - 1].text.append(piece);
    };
    for (std::size_t si = 0; si < scratch.spanCount; ++si) {
        const Span& span = scratch.spans[si];
        std::string_view s = span.text;
        std::size_t i = 0;
        while (i < s.size()) {
            std::size_t start = i;
            // Decoding moves i past the character, so start to i covers its bytes.
            char32_t cp = DecodeUtf8(s, i);
            std::string_view ch = s.substr(start, i - start);
            if (cp == '\n') {
                flush();
                // The break is stored on the token after it, since flush has just opened that one.
                current->newline = true;
                continue;
            }
            bool space = cp == ' ' || cp == '\t';
            if (space) {
                inSpaces = true;
                // A tab becomes one space, so the trailing-space count below needs to look for ' '
                // only.
                append(" ", span.color);
                continue;
            }
            // The first character after spaces starts a new word. Spaces at the start of a text
            // thus form a token of their own.
            if (inSpaces || IsWideCodePoint(cp)) {
                if (current->pieceCount > 0) flush();
                inSpaces = false;
            }
            append(ch, span.color);
            // Closing the token right after a wide character lets a line break on either side of
            // it.
            if (IsWideCodePoint(cp)) flush();
        }
    }
    // The last slot is the token being built: kept when it holds anything.
    if (current->pieceCount == 0 && !current->newline) --tokenCount;

    // Up to 64 spaces are measured from this shared string, without building a temporary one.
    static const std::string kSpaces(64, ' ');
    for (std::size_t ti = 0; ti < tokenCount; ++ti) {
        Token& t = tokens[ti];
        t.width = 0.f;
        for (std::size_t pi = 0; pi < t.pieceCount; ++pi) {
            Piece& p = t.pieces[pi];
            p.width = device.MeasureText(style.face, layout.pixelSize, p.text).x;
            t.width += p.width;
        }
        // Trailing spaces sit at the end of the last piece.
        if (t.pieceCount > 0) {
            const std::string& last = t.pieces[t.pieceCount - 1].text;
            // For "ab  " the last other character is at index 1, so n is 4 - 2 = 2. For spaces
            // only, the search gives npos, which wraps to 0 when 1 is added, and n is the whole
            // length.
            std::size_t n = last.size() - std::min(last.size(), last.find_last_not_of(' ') + 1);
            if (n > 0)
                t.trailingSpace = n <= kSpaces.size()
                                      ? device.MeasureText(style.face, layout.pixelSize, std::string_view(kSpaces).substr(0, n)).x
                                      : device.MeasureText(style.face, layout.pixelSize, std::string(n, ' ')).x;
        }
    }

    float lineHeight = device.LineHeight(style.face, layout.pixelSize) * style.lineSpacing;
    // Zero turns wrapping off, so a box without a width does not wrap even when the style asks for
    // it.
    float wrapWidth = style.wrap ? boxSize.x : 0.f;
    std::vector<Line>& lines = scratch.lines;
    std::size_t& lineCount = scratch.lineCount;
    lineCount = 0;
    auto startLine = [&]() {
        Line& l = NextSlot(lines, lineCount);
        l.runCount = 0;
        l.width = 0.f;
    };
    startLine();
    float x = 0.f;
    for (std::size_t ti = 0; ti < tokenCount; ++ti) {
        const Token& t = tokens[ti];
        bool breakHere = t.newline;
        // Trailing spaces do not count: at x 70 with a wrap width of 100, a token 35 wide with 5
        // of space ends at 100 and stays, while one 38 wide ends at 103 and breaks. Requiring x
        // above 0 keeps a token wider than the box from leaving an empty line before it; it simply
        // overflows.
        if (!breakHere && wrapWidth > 0.f && x > 0.f && x + t.width - t.trailingSpace > wrapWidth) breakHere = true;
        if (breakHere) {
            startLine();
            x = 0.f;
        }
        Line& line = lines[lineCount - 1];
        for (std::size_t pi = 0; pi < t.pieceCount; ++pi) {
            const Piece& p = t.pieces[pi];
            TextLayout::Run* back = line.runCount > 0 ? &line.runs[line.runCount - 1] : nullptr;
            // Words of one colour join into one run while they touch exactly. If rounding makes
            // the sums differ, a separate run starts at x, and the placement is the same.
            if (back && back->color == p.color && back->position.x + back->size.x == x) {
                back->text += p.text;
                back->size.x += p.width;
            } else {
                TextLayout::Run& run = NextSlot(line.runs, line.runCount);
                run.text.assign(p.text);
                run.color = p.color;
                // The x is still relative to the line's own start; alignment and the line's y are
                // added at the end, once all widths are known.
                run.position = {x, 0.f};
                run.size = {p.width, lineHeight};
            }
            x += p.width;
        }
        // Spaces at the end of a line are left out so that centred and right-aligned lines are not
        // pushed left by them.
        line.width = std::max(line.width, x - t.trailingSpace);
    }

    float textWidth = 0.f;
    for (std::size_t li = 0; li < lineCount; ++li) textWidth = std::max(textWidth, lines[li].width);
    float textHeight = lineHeight * static_cast<float>(lineCount);
    layout.textSize = {textWidth, textHeight};
    // Without a given size the box shrinks to the text, so the widest line fills it and the others
    // align against that line.
    layout.boxSize = {boxSize.x > 0.f ? boxSize.x : textWidth, boxSize.y > 0.f ? boxSize.y : textHeight};
    layout.lineCount = static_cast<int>(lineCount);

    int a = static_cast<int>(style.alignment);
    int column = a % 3, row = a / 3;
    float top = row == 0 ? 0.f : row == 1 ? (layout.boxSize.y - textHeight) * 0.5f : layout.boxSize.y - textHeight;
    std::size_t runs = 0;
    // Runs are counted first so that the output is resized once; the runs that remain keep their
    // strings' room.
    for (std::size_t li = 0; li < lineCount; ++li) runs += lines[li].runCount;
    layout.runs.resize(runs);
    std::size_t k = 0;
    for (std::size_t li = 0; li < lineCount; ++li) {
        const Line& l = lines[li];
        // Each line is aligned by its own width: 60 pixels centred in a box of 100 start at 20. A
        // line wider than the box gets a negative offset when centred or right-aligned.
        float left = column == 0 ? 0.f : column == 1 ? (layout.boxSize.x - l.width) * 0.5f : layout.boxSize.x - l.width;
        for (std::size_t ri = 0; ri < l.runCount; ++ri) {
            const TextLayout::Run& run = l.runs[ri];
            TextLayout::Run& to = layout.runs[k++];
            // Copied, not moved, so that the scratch keeps its strings' room for the next layout.
            to.text.assign(run.text);
            to.color = run.color;
            to.size = run.size;
            to.position = {run.position.x + left, top + lineHeight * static_cast<float>(li)};
        }
    }
}

}  // namespace

// Both paths replace all of out, so nothing from an earlier layout has to be cleared first.
void LayoutText(GraphicsDevice& device, std::string_view text, const TextStyle& style, Vec2 boxSize, TextLayout& out) {
    if (IsOnePlainWord(text, style.richText)) {
        LayoutPlainWord(device, text, style, boxSize, out);
        return;
    }
    // One per thread, so layouts on different threads do not share lists and need no lock.
    thread_local Scratch scratch;
    if (scratch.inUse) {  // a device that lays out text while measuring: its own room
        Scratch own;
        LayoutFull(device, text, style, boxSize, out, own);
        return;
    }
    // Set for the whole layout, because a nested call on this thread would otherwise reset the
    // counts and lists still being read here.
    scratch.inUse = true;
    LayoutFull(device, text, style, boxSize, out, scratch);
    scratch.inUse = false;
}

// Starts from an empty layout on each call, so it has no room to reuse; repeated layouts do better
// with the overload above.
TextLayout LayoutText(GraphicsDevice& device, std::string_view text, const TextStyle& style, Vec2 boxSize) {
    TextLayout layout;
    LayoutText(device, text, style, boxSize, layout);
    return layout;
}

}  // namespace Duskreach::Engine
