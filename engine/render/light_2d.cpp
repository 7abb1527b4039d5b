/*
 * Draws a light as a radial gradient at its object's position, added onto what the frame already
 * holds.
 */
#include "engine/render/light_2d.h"

#include "engine/core/object.h"

#include <algorithm>

namespace Duskreach::Engine {

void Light2D::Draw(RenderContext& ctx) {
    if (def_.intensity <= 0.f || def_.radius <= 0.f || !ctx.painter.drawsPixels()) return;
    Color c = Shade(def_.color);
    // Alpha stops growing once intensity passes about 2.2.
    c.a *= std::min(1.f, 0.45f * def_.intensity);
    Color edge{c.r, c.g, c.b, 0.f};
    GraphicsDevice& dev = ctx.painter.device();
    dev.SetBlendMode(BlendMode::Additive);
    ctx.painter.FillRadialGradient(object().position().xy(), def_.radius, c, edge, ctx.worldToPixels);
    // The mode stays set on the device, so later triangles would turn additive without this.
    dev.SetBlendMode(BlendMode::Alpha);
}

}  // namespace Duskreach::Engine
