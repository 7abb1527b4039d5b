/*
 * Maps points between world, viewport, screen and pixel coordinates for a camera that is
 * registered with the render service while enabled. Sizes and transforms are worked out afresh on
 * each call, so a resized window needs no update here. pixelRect is the base: the scale, the
 * visible extent and worldToPixels build on it, and the point conversions on those.
 */
#include "engine/render/camera.h"

#include "engine/core/object.h"
#include "engine/render/render_service.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Engine {

Camera* Camera::main() {
    World* w = World::TryCurrent();
    if (!w) return nullptr;
    RenderService* s = w->FindService<RenderService>();
    return s ? s->mainCamera() : nullptr;
}

void Camera::SetViewport(Vec2 min, Vec2 max) {
    def_.viewportMin = min;
    def_.viewportMax = max;
}

void Camera::OnEnable() { object().world().GetService<RenderService>().Register(*this); }

void Camera::OnDisable() {
    // The service may already be gone here, and then there is nothing to leave.
    if (RenderService* s = object().world().FindService<RenderService>()) s->Unregister(*this);
}

IntSize Camera::screenSize() const { return object().world().GetService<RenderService>().screenSize(); }

IntRect Camera::pixelRect() const {
    IntSize s = screenSize();
    float x0 = std::clamp(def_.viewportMin.x, 0.f, 1.f) * s.width;
    float x1 = std::clamp(def_.viewportMax.x, 0.f, 1.f) * s.width;
    // Viewport y runs up from the bottom.
    float y0 = (1.f - std::clamp(def_.viewportMax.y, 0.f, 1.f)) * s.height;
    float y1 = (1.f - std::clamp(def_.viewportMin.y, 0.f, 1.f)) * s.height;
    // At least one pixel each way keeps the scale above zero for the divisions in halfExtent. A
    // viewport y of 0.5 to 1 in a window 600 high gives y 0 and height 300, the top half.
    return {static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
            std::max(1, static_cast<int>(std::lround(x1 - x0))), std::max(1, static_cast<int>(std::lround(y1 - y0)))};
}

float Camera::pixelsPerUnit() const {
    // 600 pixels at size 5 give 60 pixels a unit. The floor is repeated here because a CameraDef
    // given to the constructor bypasses SetOrthographicSize.
    return static_cast<float>(pixelRect().h) / (2.f * std::max(0.001f, def_.orthographicSize));
}

Vec2 Camera::viewCenter() const { return object().position().xy() + shake_; }

Vec2 Camera::halfExtent() const {
    IntRect r = pixelRect();
    float ppu = pixelsPerUnit();
    return {r.w * 0.5f / ppu, r.h * 0.5f / ppu};
}

Affine2 Camera::worldToPixels() const {
    IntRect r = pixelRect();
    float ppu = pixelsPerUnit();
    Vec2 c = viewCenter();
    Vec2 screenCenter{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    // x' = (x - cx) * ppu + sx ; y' = sy - (y - cy) * ppu
    return {ppu, 0.f, 0.f, -ppu, screenCenter.x - c.x * ppu, screenCenter.y + c.y * ppu};
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const { return PixelsToScreen(worldToPixels().Apply(world), screenSize()); }
Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const {
    return worldToPixels().Inverse().Apply(ScreenToPixels(screen, screenSize()));
}

Vec2 Camera::WorldToViewportPoint(Vec2 world) const {
    Vec2 c = viewCenter();
    Vec2 h = halfExtent();
    return {(world.x - c.x) / (2.f * h.x) + 0.5f, (world.y - c.y) / (2.f * h.y) + 0.5f};
}

Vec2 Camera::ViewportToWorldPoint(Vec2 v) const {
    Vec2 c = viewCenter();
    Vec2 h = halfExtent();
    return {c.x + (v.x - 0.5f) * 2.f * h.x, c.y + (v.y - 0.5f) * 2.f * h.y};
}

}  // namespace Duskreach::Engine
