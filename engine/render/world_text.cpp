/*
 * Draws text at a fixed world height by laying it out at a rounded pixel size and stretching the
 * result. The layout is kept between draws; setters that affect it put -1 in layoutPixels_, and
 * the next Draw rebuilds it.
 */
#include "engine/render/world_text.h"

#include "engine/core/object.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Engine {

// Steps of 1 up to 24, 2 up to 64 and 4 up to 256, rounding up: 33 gives 34, 65 gives 68. The
// result is at least 4, so it never equals the -1 mark.
int QuantizeTextPixels(float pixels) {
    int p = static_cast<int>(std::lround(pixels));
    if (p <= 24) return std::max(4, p);
    if (p <= 64) return (p + 1) / 2 * 2;
    return std::min(256, (p + 3) / 4 * 4);
}

WorldText::WorldText(const WorldTextDef& def) : def_(def) {
    SetSortingOrder(def.sortingOrder);
    SetSortingLayer(def.sortingLayer);
}

// The layout is not copied, so the clone builds its own.
WorldText::WorldText(const WorldText& o) : Cloneable(o), def_(o.def_) {}

void WorldText::SetText(std::string text) {
    if (text == def_.text) return;
    def_.text = std::move(text);
    layoutPixels_ = -1;
}

void WorldText::SetFace(FontFace face) {
    if (face == def_.face) return;
    def_.face = face;
    layoutPixels_ = -1;
}

void WorldText::SetFontSize(float size) {
    def_.fontSize = size;
    layoutPixels_ = -1;
}

void WorldText::SetOutline(Color color, float widthPixels) {
    def_.outlineColor = color;
    def_.outlineWidth = widthPixels;
}

void WorldText::Draw(RenderContext& ctx) {
    if (def_.text.empty() || !ctx.painter.drawsPixels()) return;  // nothing shown: nothing to lay out
    Affine2 m = WorldMatrix(object());
    Affine2 toPixels = ctx.worldToPixels * m;
    float scale = toPixels.AverageScale();  // pixels per local unit
    float wanted = def_.fontSize * scale;
    // This also stops a zero scale from reaching the division below.
    if (wanted < 2.f) return;
    int pixels = QuantizeTextPixels(wanted / 1.2f);  // a line is about 1.2 times the font size
    GraphicsDevice& dev = ctx.painter.device();
    if (pixels != layoutPixels_) {
        TextStyle style;
        style.face = def_.face;
        style.pixelSize = pixels;
        style.alignment = def_.alignment;
        style.richText = def_.richText;
        LayoutText(dev, def_.text, style, {}, layout_);
        layoutPixels_ = pixels;
    }
    // Layout pixels (y down) to object space (y up), anchored by the alignment.
    float k = wanted / (pixels * 1.2f) / scale;  // local units per layout pixel
    int a = static_cast<int>(def_.alignment);
    // Column and row of the anchor: 5 gives ax = 1 and ay = 0.5, putting the middle of the box's
    // right edge on the object.
    float ax = (a % 3) * 0.5f, ay = (a / 3) * 0.5f;
    Vec2 box = layout_.boxSize;
    Affine2 layoutToLocal{k, 0.f, 0.f, -k, -ax * box.x * k, ay * box.y * k};
    Affine2 layoutToScreen = toPixels * layoutToLocal;
    Color c = Shade(def_.color);
    if (def_.outlineWidth > 0.f && def_.outlineColor.a > 0.f) {
        Color o = def_.outlineColor;
        // The outline fades along with the text.
        o.a *= c.a;
        float w = def_.outlineWidth;
        const Vec2 offsets[4] = {{-w, 0.f}, {w, 0.f}, {0.f, -w}, {0.f, w}};
        // The shift is applied after projection, so it stays in screen pixels at any zoom. The
        // copies come first so the text covers them.
        for (const Vec2& off : offsets) ctx.painter.DrawText(layout_, Affine2::Translate(off) * layoutToScreen, o);
    }
    ctx.painter.DrawText(layout_, layoutToScreen, c);
}

}  // namespace Duskreach::Engine
