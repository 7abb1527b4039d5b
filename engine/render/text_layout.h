#pragma once
// Text layout in pixels: rich-text colour runs, word wrap (and wrap between CJK characters),
// line alignment. Used by world texts and interface labels.
// Rich tags understood: <color=#RRGGBB(AA)> or <color=name> ... </color>, <b>, <i>, <u>, <size=..>
// (shown plain), <br>. Any other text in angle brackets is shown as written.
#include "engine/render/graphics_device.h"

#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextStyle {
    FontFace face = FontFace::Standard;
    int pixelSize = 16;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = false;
    float lineSpacing = 1.f;
};

struct TextLayout {
    struct Run {
        std::string text;
        Color color;       // multiplied with the label's colour
        Vec2 position;     // top left, pixels from the box's top left (y down)
        Vec2 size;
    };
    FontFace face = FontFace::Standard;
    int pixelSize = 16;
    std::vector<Run> runs;
    Vec2 boxSize;       // the box the text was aligned in
    Vec2 textSize;      // the extent of the text itself
    int lineCount = 0;
};

// boxSize 0 in a direction means the box fits the text in that direction.
TextLayout LayoutText(GraphicsDevice& device, std::string_view text, const TextStyle& style, Vec2 boxSize);
// The same into out, reusing its room: a text laid out again every frame (a floating number
// that grows and shrinks) then allocates nothing when it is one plain word.
void LayoutText(GraphicsDevice& device, std::string_view text, const TextStyle& style, Vec2 boxSize, TextLayout& out);

// Text without its rich tags, as a reader sees it.
std::string StripRichText(std::string_view text);

}  // namespace Duskreach::Engine
