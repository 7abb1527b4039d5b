#pragma once
// An interface label: text in the standard or alternate face, a size in canvas units, a
// colour, an alignment in its rectangle, word wrap and rich colour tags. A text that does not
// fit its rectangle (more wrapped lines than its height holds, a word wider than its width) is
// drawn smaller until it does, down to minFontScale of its size.
#include "engine/canvas/graphic.h"
#include "engine/core/cloneable.h"
#include "engine/render/text_layout.h"

#include <string>

namespace Duskreach::Engine {

struct TextDef {
    std::string text{};
    FontFace face = FontFace::Standard;
    float fontSize = 24.f;
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1.f;
    bool raycastTarget = false;
    bool shrinkToFit = true;
    float minFontScale = 0.5f;
};

class Text : public Cloneable<Text, Graphic> {
public:
    explicit Text(const TextDef& def = {});
    Text(const Text& o);

    const std::string& text() const { return def_.text; }
    void SetText(std::string text);
    FontFace face() const { return def_.face; }
    void SetFace(FontFace face);
    float fontSize() const { return def_.fontSize; }
    void SetFontSize(float size);
    TextAnchor alignment() const { return def_.alignment; }
    void SetAlignment(TextAnchor a);
    bool wrap() const { return def_.wrap; }
    void SetWrap(bool wrap);
    bool richText() const { return def_.richText; }
    void SetRichText(bool rich);

    // The text's own extent in canvas units at the current size and width.
    Vec2 PreferredSize();
    // The last layout drawn (pixels), for checks.
    const TextLayout& layout() const { return layout_; }

    void Paint(CanvasPaint& paint) override;

private:
    void Dirty() { layoutPixels_ = -1; }
    void EnsureLayout(GraphicsDevice& device, int pixels, Vec2 boxPixels);

    TextDef def_;
    TextLayout layout_;
    // The sizes tried and the try under way when a text shrinks to fit, kept for the next change.
    std::vector<int> shrinkSizes_;
    TextLayout shrinkTry_;
    int layoutPixels_ = -1;
    Vec2 layoutBox_{};
};

}  // namespace Duskreach::Engine
