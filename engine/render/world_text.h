#pragma once
// A text placed in the world (floating damage numbers, name plates), sorted like any renderer.
// The size is in world units: the height of a line of text.
#include "engine/render/renderer_component.h"
#include "engine/render/text_layout.h"

#include <string>

namespace Duskreach::Engine {

struct WorldTextDef {
    std::string text{};
    FontFace face = FontFace::Standard;
    float fontSize = 0.5f;
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    Color outlineColor = Color::Black();
    float outlineWidth = 0.f;  // pixels at any zoom; 0 draws none
    bool richText = true;
    int sortingOrder = 0;
    int sortingLayer = 0;
};

class WorldText : public CloneableRenderer<WorldText> {
public:
    explicit WorldText(const WorldTextDef& def = {});
    WorldText(const WorldText& o);

    const std::string& text() const { return def_.text; }
    void SetText(std::string text);
    FontFace face() const { return def_.face; }
    void SetFace(FontFace face);
    float fontSize() const { return def_.fontSize; }
    void SetFontSize(float size);
    Color color() const { return def_.color; }
    void SetColor(Color c) { def_.color = c; }
    float alpha() const { return def_.color.a; }
    void SetAlpha(float a) { def_.color.a = a; }
    void SetOutline(Color color, float widthPixels);

    void Draw(RenderContext& context) override;

private:
    WorldTextDef def_;
    TextLayout layout_;
    int layoutPixels_ = -1;
};

// Text pixel sizes are rounded to steps so that a zoom or a punch scale does not make a new
// text image every frame; the image is then stretched to the exact size.
int QuantizeTextPixels(float pixels);

}  // namespace Duskreach::Engine
