/*
 * Draws one sprite: it builds the object's matrix down to pixels, drops the sprite if it lies
 * outside the view, and hands the shape and its shaded colours to the painter.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/object.h"
#include "engine/render/color_ops.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Engine {

SpriteRenderer::SpriteRenderer(const SpriteRendererDef& def)
    : sprite_(def.sprite), color_(def.color), flipX_(def.flipX), flipY_(def.flipY), size_(def.size) {
    SetSortingOrder(def.sortingOrder);
    SetSortingLayer(def.sortingLayer);
}

void SpriteRenderer::Draw(RenderContext& ctx) {
    if (!ctx.painter.drawsPixels()) return;
    Affine2 m = WorldMatrix(object());
    // Multiplied on the right, the flip acts in local space first, so it mirrors the sprite about
    // its pivot.
    if (flipX_ || flipY_) m = m * Affine2::Scale({flipX_ ? -1.f : 1.f, flipY_ ? -1.f : 1.f});
    Affine2 toPixels = ctx.worldToPixels * m;
    // Skip what is clearly outside the camera's pixels.
    Vec2 center = toPixels.Apply({0.f, 0.f});
    Vec2 sz = size();
    // A generous radius around the pivot: width plus height plus both outlines, times the largest
    // scale. An unrotated 1 by 1 sprite without outline at 50 pixels per unit gets 100, enough for
    // any pivot in 0..1 and any rotation.
    float reach = (std::fabs(sz.x) + std::fabs(sz.y) + 2.f * sprite_.outlineWidth) *
                  std::max(std::fabs(toPixels.a) + std::fabs(toPixels.c), std::fabs(toPixels.b) + std::fabs(toPixels.d));
    const IntRect& view = ctx.view;
    if (center.x + reach < view.x || center.y + reach < view.y || center.x - reach > view.x + view.w ||
        center.y - reach > view.y + view.h)
        return;
    // The tint is multiplied in before the material's effects, for fill and outline alike.
    ctx.painter.DrawSprite(sprite_, toPixels, Shade(sprite_.color * color_), Shade(sprite_.outlineColor * color_), size_);
}

}  // namespace Duskreach::Engine
