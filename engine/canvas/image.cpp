/*
 * Draws an interface image as a plain rectangle, a sprite, or a partial fill cut as a smaller
 * rectangle or a pie. The colour from FinalColor carries tint, group alpha and material into each
 * path. A partial fill paints in that colour alone; the sprite then matters only for its shape,
 * which decides how a radial fill is bounded.
 */
#include "engine/canvas/image.h"

#include "engine/render/color_ops.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Engine {

Image::Image(const ImageDef& def)
    : sprite_(def.sprite),
      type_(def.type),
      fillMethod_(def.fillMethod),
      fillAmount_(std::clamp(def.fillAmount, 0.f, 1.f)),
      fillOrigin_(def.fillOrigin),
      fillClockwise_(def.fillClockwise) {
    color_ = def.color;
    raycastTarget_ = def.raycastTarget;
}

// Clamped here as in the constructor, because Paint's edge arithmetic relies on 0 to 1 to stay
// inside the rectangle.
void Image::SetFillAmount(float f) { fillAmount_ = std::clamp(f, 0.f, 1.f); }

void Image::Paint(CanvasPaint& p) {
    Color c = FinalColor(p.alpha);
    if (c.a <= 0.f) return;
    const Rect& r = p.frame.rect;
    Vec2 min = r.min(), max = r.max();
    Shape shape = sprite_ ? sprite_->shape : Shape::Box;
    if (type_ == ImageType::Filled && fillAmount_ < 1.f) {
        if (fillAmount_ <= 0.f) return;
        if (fillMethod_ == FillMethod::Horizontal) {
            // Origin 1 keeps the max edge: x from 0 to 200 at 0.25 paints 150 to 200, otherwise 0
            // to 50.
            if (fillOrigin_ == 1)
                min.x = max.x - r.width * fillAmount_;
            else
                max.x = min.x + r.width * fillAmount_;
            p.painter.FillRect(min, max, p.frame.toPixels, c);
            return;
        }
        if (fillMethod_ == FillMethod::Vertical) {
            if (fillOrigin_ == 1)
                min.y = max.y - r.height * fillAmount_;
            else
                max.y = min.y + r.height * fillAmount_;
            p.painter.FillRect(min, max, p.frame.toPixels, c);
            return;
        }
        // Radial: a sweep from the origin side, as cooldown overlays do.
        static constexpr float kStart[4] = {270.f, 0.f, 90.f, 180.f};
        float start = kStart[std::clamp(fillOrigin_, 0, 3)];
        // Clockwise is a negative angle: 0.25 from origin 1 runs from 0 to -90 degrees.
        float sweep = 360.f * fillAmount_ * (fillClockwise_ ? -1.f : 1.f);
        Vec2 radii = r.size() * 0.5f;
        // The factor is just over the square root of 2, so the pie's ellipse reaches the box's
        // corners.
        if (shape == Shape::Box) {
            // A box sweeps with a larger pie, clipped to the box when it is upright on screen.
            radii = radii * 1.4143f;
            GraphicsDevice& dev = p.painter.device();
            IntRect clip{};
            bool upright = p.frame.toPixels.b == 0.f && p.frame.toPixels.c == 0.f;
            if (upright) {
                // The transform may flip an axis, so min and abs keep the clip's origin and size
                // right either way.
                Vec2 a = p.frame.toPixels.Apply(r.min()), b = p.frame.toPixels.Apply(r.max());
                clip = {static_cast<int>(std::min(a.x, b.x)), static_cast<int>(std::min(a.y, b.y)),
                        static_cast<int>(std::abs(b.x - a.x) + 0.5f), static_cast<int>(std::abs(b.y - a.y) + 0.5f)};
                dev.SetClipRect(&clip);
            }
            p.painter.FillPie(r.center(), radii, start, start + sweep, p.frame.toPixels, c);
            if (upright) dev.SetClipRect(nullptr);
            return;
        }
        p.painter.FillPie(r.center(), radii, start, start + sweep, p.frame.toPixels, c);
        return;
    }
    if (!sprite_) {
        p.painter.FillRect(min, max, p.frame.toPixels, c);
        return;
    }
    // A sprite's outline width is in canvas units here; the sprite fills the rectangle.
    const Vec2 pivot{-r.x / std::max(1e-4f, r.width), -r.y / std::max(1e-4f, r.height)};
    Color fill = c * sprite_->color;
    Color line = c * sprite_->outlineColor;
    // The pivot is the local origin as a fraction of the rectangle: x -50 with width 100 gives
    // 0.5. The tiny floor avoids dividing by a zero size.
    p.painter.DrawSprite(*sprite_, p.frame.toPixels, fill, line, r.size(), pivot);
}

}  // namespace Duskreach::Engine
