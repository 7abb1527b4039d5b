#pragma once
// Draws a sprite (a generated shape) at its object, tinted by a colour, through its material.
#include "engine/render/renderer_component.h"
#include "engine/render/sprite.h"

#include <memory>

namespace Duskreach::Engine {

struct SpriteRendererDef {
    Sprite sprite{};
    Color color = Color::White();
    int sortingOrder = 0;
    int sortingLayer = 0;
    bool flipX = false;
    bool flipY = false;
    Vec2 size{};  // when not zero, replaces the sprite's size (stretched looks such as a laser)
};

class SpriteRenderer : public CloneableRenderer<SpriteRenderer> {
public:
    explicit SpriteRenderer(const SpriteRendererDef& def = {});
    SpriteRenderer(const SpriteRenderer&) = default;

    const Sprite& sprite() const { return sprite_; }
    void SetSprite(const Sprite& sprite) { sprite_ = sprite; }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }
    Vec2 size() const { return size_.x != 0.f || size_.y != 0.f ? size_ : sprite_.size; }
    void SetSize(Vec2 size) { size_ = size; }

    void Draw(RenderContext& context) override;

private:
    Sprite sprite_;
    Color color_;
    bool flipX_;
    bool flipY_;
    Vec2 size_;
};

}  // namespace Duskreach::Engine
