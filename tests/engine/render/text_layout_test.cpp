/*
 * Runs LayoutText on the headless device, whose fixed character widths let run positions and line
 * counts be worked out by hand. The tests adjust the fixture's style, pass a box and read back
 * runs, lines and sizes. The last one holds the overload that fills an existing layout against the
 * one that returns a new layout.
 */
#include "engine/render/text_layout.h"

#include "engine/render/headless_graphics.h"

#include <gtest/gtest.h>

namespace Duskreach::Engine {
namespace {

// The headless device measures 0.6 px per narrow character per pixel of size, 1.0 for CJK.
class TextLayoutTest : public ::testing::Test {
protected:
    HeadlessGraphics device;
    // At size 10 a narrow character is 6 px wide and a CJK one 10 px; the expected numbers below
    // rest on this.
    TextStyle style{.pixelSize = 10};
};

TEST_F(TextLayoutTest, ColourTagsMakeColouredRunsAndUnknownTagsStayLiteral) {
    TextLayout l = LayoutText(device, "Deals <color=#FF0000>12</color> fire <dmg>", style, {});
    ASSERT_EQ(l.runs.size(), 3u);
    EXPECT_EQ(l.runs[0].text, "Deals ");
    EXPECT_EQ(l.runs[1].text, "12");
    EXPECT_EQ(l.runs[1].color, (Color{1.f, 0.f, 0.f, 1.f}));
    EXPECT_EQ(l.runs[2].text, " fire <dmg>");
    // "Deals " is 6 characters of 6 px, so the coloured run starts at 36: the tag itself takes no
    // width.
    EXPECT_FLOAT_EQ(l.runs[1].position.x, 36.f);
    EXPECT_EQ(StripRichText("<color=red>a</color><b>b</b>"), "ab");
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndBetweenChineseCharacters) {
    style.wrap = true;
    // "aaaa bbbb" would need 9 characters, 54 px, so each word gets its own line.
    TextLayout words = LayoutText(device, "aaaa bbbb cccc", style, {50.f, 0.f});  // 8 narrow characters a line
    EXPECT_EQ(words.lineCount, 3);
    TextLayout cjk = LayoutText(device, "暮色之塔暮色", style, {40.f, 0.f});      // 4 wide characters a line
    EXPECT_EQ(cjk.lineCount, 2);
    // The empty line between the two breaks counts as well: a, b, nothing, c.
    TextLayout forced = LayoutText(device, "a\nb\n\nc", style, {});
    EXPECT_EQ(forced.lineCount, 4);
}

TEST_F(TextLayoutTest, AlignsLinesInsideTheBox) {
    style.alignment = TextAnchor::MiddleRight;
    TextLayout l = LayoutText(device, "abcd", style, {100.f, 50.f});
    ASSERT_EQ(l.runs.size(), 1u);
    // Four characters take 24 px, so the line starts at 76; with a line height of 12 it sits at y
    // 19.
    EXPECT_FLOAT_EQ(l.runs[0].position.x, 100.f - 24.f);
    EXPECT_FLOAT_EQ(l.runs[0].position.y, (50.f - 12.f) / 2.f);
}

// Laying out into a kept layout (as a floating text does every frame) gives what a fresh
// layout gives, whatever the kept one held before.
TEST_F(TextLayoutTest, LayoutIntoAKeptLayoutMatchesAFreshOne) {
    auto same = [](const TextLayout& a, const TextLayout& b) {
        // Comparing the run counts first keeps the loop's index valid in both layouts.
        if (a.face != b.face || a.pixelSize != b.pixelSize || a.lineCount != b.lineCount || !(a.boxSize == b.boxSize) ||
            !(a.textSize == b.textSize) || a.runs.size() != b.runs.size())
            return false;
        for (std::size_t i = 0; i < a.runs.size(); ++i)
            if (a.runs[i].text != b.runs[i].text || !(a.runs[i].color == b.runs[i].color) ||
                !(a.runs[i].position == b.runs[i].position) || !(a.runs[i].size == b.runs[i].size))
                return false;
        return true;
    };
    const char* texts[] = {"1234", "Blocked!", "", "two words", "trailing ", "a\nb", "<color=red>9</color>",
                           "<3", "暮色", "x\ty"};
    const Vec2 boxes[] = {{}, {100.f, 40.f}, {30.f, 0.f}};
    TextLayout kept = LayoutText(device, "a long <color=red>coloured</color> line\nand another", style, {});
    for (bool rich : {true, false})
        for (TextAnchor anchor : {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight})
            for (Vec2 box : boxes)
                for (const char* text : texts) {
                    TextStyle st = style;
                    st.richText = rich;
                    st.alignment = anchor;
                    st.wrap = box.x > 0.f;
                    // The size changes with the box, 10 for no box and 12 for the others (100 % 7
                    // and 30 % 7 are both 2), so a size left over in the kept layout would show.
                    st.pixelSize = 10 + static_cast<int>(box.x) % 7;
                    LayoutText(device, text, st, box, kept);
                    EXPECT_TRUE(same(kept, LayoutText(device, text, st, box)))
                        << "'" << text << "' rich " << rich << " anchor " << static_cast<int>(anchor) << " box " << box.x;
                }
}

}  // namespace
}  // namespace Duskreach::Engine
