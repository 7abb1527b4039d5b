#pragma once
// An orthographic 2D camera. World y points up; screen coordinates are window pixels from the
// bottom left (as InputService reports the pointer); viewport coordinates run 0..1 from the
// bottom left. Drawing uses window pixels from the top left (worldToPixels, pixelRect).
// The main camera is the enabled camera tagged "MainCamera", else the first enabled one.
#include "engine/core/component.h"
#include "engine/render/affine2.h"
#include "engine/render/graphics_device.h"

namespace Duskreach::Engine {

struct CameraDef {
    float orthographicSize = 5.f;  // half the visible height, in world units
    Color background{0.07f, 0.07f, 0.09f, 1.f};
    bool clear = true;
    int depth = 0;                     // lower depths draw first
    Vec2 viewportMin{0.f, 0.f};        // the part of the window drawn into (viewport units)
    Vec2 viewportMax{1.f, 1.f};
    unsigned cullingMask = 0xFFFFFFFFu;  // physics layers it shows
};

class Camera : public CloneableComponent<Camera> {
public:
    explicit Camera(const CameraDef& def = {}) : def_(def) {}
    Camera(const Camera& o) : CloneableComponent(o), def_(o.def_) {}

    static Camera* main();

    float orthographicSize() const { return def_.orthographicSize; }
    void SetOrthographicSize(float size) { def_.orthographicSize = size > 0.001f ? size : 0.001f; }
    Color backgroundColor() const { return def_.background; }
    void SetBackgroundColor(Color c) { def_.background = c; }
    bool clears() const { return def_.clear; }
    int depth() const { return def_.depth; }
    unsigned cullingMask() const { return def_.cullingMask; }
    void SetCullingMask(unsigned mask) { def_.cullingMask = mask; }
    void SetViewport(Vec2 min, Vec2 max);

    // The screen's size in pixels and the part of it this camera draws (top-left origin).
    IntSize screenSize() const;
    IntRect pixelRect() const;
    float pixelsPerUnit() const;
    // The point the camera looks at: its object's position plus any shake.
    Vec2 viewCenter() const;
    void SetShakeOffset(Vec2 offset) { shake_ = offset; }
    Vec2 shakeOffset() const { return shake_; }
    // Half the visible extent in world units.
    Vec2 halfExtent() const;

    Affine2 worldToPixels() const;
    Vec2 WorldToScreenPoint(Vec2 world) const;
    Vec2 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToViewportPoint(Vec2 world) const;
    Vec2 ViewportToWorldPoint(Vec2 viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    CameraDef def_;
    Vec2 shake_{};
};

}  // namespace Duskreach::Engine
