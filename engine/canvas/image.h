#pragma once
// An interface image: a generated look (a sprite's shape and outline, or a plain rectangle)
// filling its rectangle in a colour, optionally only partly (health bars, cooldown sweeps).
#include "engine/canvas/graphic.h"
#include "engine/core/cloneable.h"
#include "engine/render/sprite.h"

#include <optional>

namespace Duskreach::Engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

struct ImageDef {
    std::optional<Sprite> sprite{};  // none: a plain rectangle
    Color color = Color::White();
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.f;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool raycastTarget = true;
};

class Image : public Cloneable<Image, Graphic> {
public:
    explicit Image(const ImageDef& def = {});
    Image(const Image&) = default;

    const std::optional<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::optional<Sprite> sprite) { sprite_ = std::move(sprite); }
    ImageType type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o) { fillOrigin_ = o; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool c) { fillClockwise_ = c; }

    void Paint(CanvasPaint& paint) override;

private:
    std::optional<Sprite> sprite_;
    ImageType type_;
    FillMethod fillMethod_;
    float fillAmount_;
    int fillOrigin_;
    bool fillClockwise_;
};

}  // namespace Duskreach::Engine
