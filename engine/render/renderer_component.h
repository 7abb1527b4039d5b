#pragma once
// The base of everything drawn: a sorting layer and order, a material and a property block.
// Renderers join the RenderService while enabled; it draws them in sorting order each frame.
// Subclasses that override OnEnable or OnDisable call this class's version.
#include "engine/core/cloneable.h"
#include "engine/core/component.h"
#include "engine/render/affine2.h"
#include "engine/render/material.h"
#include "engine/render/painter.h"

#include <cstdint>
#include <memory>

namespace Duskreach::Engine {

class Camera;

struct RenderContext {
    Painter& painter;
    const Camera* camera = nullptr;  // none while drawing screen overlays
    Affine2 worldToPixels;
    float pixelsPerUnit = 1.f;
    IntSize screen;
    // The window pixels this pass can show (the camera's rectangle, clipped to it): drawing
    // outside it is not seen, so renderers may skip what lies wholly beyond it.
    IntRect view{0, 0, screen.width, screen.height};
};

enum class RenderPass { World, Overlay };

class RendererComponent : public Component {
public:
    int sortingLayer() const { return sortingLayer_; }
    void SetSortingLayer(int layer) { sortingLayer_ = layer; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // The renderer's own material: a copy of the shared one, made on first use.
    std::shared_ptr<Material> material();
    const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // Assigns a material as the renderer's own.
    void SetMaterial(std::shared_ptr<Material> material);
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    // A base colour after the material's and the block's effects.
    Color Shade(Color base) const;

    virtual RenderPass pass() const { return RenderPass::World; }
    virtual void Draw(RenderContext& context) = 0;

protected:
    RendererComponent() = default;
    RendererComponent(const RendererComponent& other);
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderService;
    int sortingLayer_ = 0;
    int sortingOrder_ = 0;
    std::shared_ptr<Material> sharedMaterial_;
    bool ownsMaterial_ = false;
    MaterialPropertyBlock block_;
    std::uint64_t sequence_ = 0;
    std::uint64_t groupedFrame_ = 0;  // the last frame it was found under an enabled sorting group
    bool registered_ = false;
};

// Makes a renderer subclass copyable by Instantiate.
template <class Derived, class Base = RendererComponent>
using CloneableRenderer = Cloneable<Derived, Base>;

}  // namespace Duskreach::Engine
