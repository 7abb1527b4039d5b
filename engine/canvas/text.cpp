#include "engine/canvas/text.h"

#include "engine/core/object.h"
#include "engine/render/render_service.h"
#include "engine/render/world_text.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Duskreach::Engine {

Text::Text(const TextDef& def) : def_(def) {
    color_ = def.color;
    raycastTarget_ = def.raycastTarget;
}

Text::Text(const Text& o) : Cloneable(o), def_(o.def_) {}

void Text::SetText(std::string text) {
    if (text == def_.text) return;
    def_.text = std::move(text);
    Dirty();
}
void Text::SetFace(FontFace face) {
    if (face != def_.face) Dirty();
    def_.face = face;
}
void Text::SetFontSize(float size) {
    if (size != def_.fontSize) Dirty();
    def_.fontSize = size;
}
void Text::SetAlignment(TextAnchor a) {
    if (a != def_.alignment) Dirty();
    def_.alignment = a;
}
void Text::SetWrap(bool wrap) {
    if (wrap != def_.wrap) Dirty();
    def_.wrap = wrap;
}
void Text::SetRichText(bool rich) {
    if (rich != def_.richText) Dirty();
    def_.richText = rich;
}

namespace {
// A line wider than the box, or more lines than its height holds; one line a little taller than
// a tight box is left as designed.
bool Fits(const TextLayout& layout, Vec2 box) {
    if (box.x > 0.f && layout.textSize.x > box.x + 0.5f) return false;
    return box.y <= 0.f || layout.lineCount <= 1 || layout.textSize.y <= box.y + 0.5f;
}
}  // namespace

void Text::EnsureLayout(GraphicsDevice& device, int pixels, Vec2 box) {
    if (pixels == layoutPixels_ && std::fabs(box.x - layoutBox_.x) < 0.5f && std::fabs(box.y - layoutBox_.y) < 0.5f) return;
    TextStyle style;
    style.face = def_.face;
    style.pixelSize = pixels;
    style.alignment = def_.alignment;
    style.richText = def_.richText;
    style.wrap = def_.wrap;
    style.lineSpacing = def_.lineSpacing;
    LayoutText(device, def_.text, style, box, layout_);
    layoutPixels_ = pixels;
    layoutBox_ = box;
    if (!def_.shrinkToFit || Fits(layout_, box)) return;
    // The largest of the quantised sizes down to the smallest allowed one that fits; failing
    // that, the smallest, which overflows least.
    std::vector<int>& sizes = shrinkSizes_;
    sizes.clear();
    const int smallest = QuantizeTextPixels(static_cast<float>(pixels) * std::clamp(def_.minFontScale, 0.f, 1.f));
    for (int p = pixels - 1; p >= smallest; --p)
        if (QuantizeTextPixels(static_cast<float>(p)) == p) sizes.push_back(p);
    if (sizes.empty()) return;
    std::size_t lo = 0, hi = sizes.size() - 1;  // sizes run from large to small
    style.pixelSize = sizes[hi];
    // The best so far lives in layout_; a try that fits trades places with it.
    LayoutText(device, def_.text, style, box, layout_);
    if (!Fits(layout_, box)) return;
    while (lo < hi) {  // the first size that fits, with sizes[hi] known to fit
        const std::size_t mid = (lo + hi) / 2;
        style.pixelSize = sizes[mid];
        LayoutText(device, def_.text, style, box, shrinkTry_);
        if (Fits(shrinkTry_, box)) {
            hi = mid;
            std::swap(layout_, shrinkTry_);
        } else {
            lo = mid + 1;
        }
    }
}

Vec2 Text::PreferredSize() {
    RectFrame f;
    float width = ResolveFrame(object(), f) ? f.rect.width : 0.f;
    GraphicsDevice& dev = object().world().GetService<RenderService>().device();
    int px = std::max(1, static_cast<int>(std::lround(def_.fontSize)));
    TextStyle style;
    style.face = def_.face;
    style.pixelSize = px;
    style.richText = def_.richText;
    style.wrap = def_.wrap;
    style.lineSpacing = def_.lineSpacing;
    TextLayout l = LayoutText(dev, def_.text, style, {def_.wrap ? width : 0.f, 0.f});
    float k = def_.fontSize / static_cast<float>(px);
    return l.textSize * k;
}

void Text::Paint(CanvasPaint& p) {
    if (def_.text.empty()) return;
    Color c = FinalColor(p.alpha);
    if (c.a <= 0.f) return;
    float wanted = def_.fontSize * p.pixelsPerUnit;
    if (wanted < 2.f) return;
    int pixels = QuantizeTextPixels(wanted);
    float k = wanted / static_cast<float>(pixels);  // stretch of the quantised text images
    const Rect& r = p.frame.rect;
    Vec2 boxPixels{r.width * p.pixelsPerUnit / k, r.height * p.pixelsPerUnit / k};
    EnsureLayout(p.painter.device(), pixels, boxPixels);
    // Layout pixels (y down from the top left) to the element's space.
    float u = k / p.pixelsPerUnit;
    Affine2 layoutToLocal{u, 0.f, 0.f, -u, r.x, r.y + r.height};
    p.painter.DrawText(layout_, p.frame.toPixels * layoutToLocal, c);
}

}  // namespace Duskreach::Engine
