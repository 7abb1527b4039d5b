/*
 * Holds a renderer's material, either shared with others or its own, and keeps the renderer
 * registered with the RenderService from enable to disable. Both kinds sit in sharedMaterial_, and
 * ownsMaterial_ tells them apart.
 */
#include "engine/render/renderer_component.h"

#include "engine/core/object.h"
#include "engine/render/render_service.h"
#include "engine/core/world.h"

namespace Duskreach::Engine {

// An owned material is duplicated, so changing one renderer's does not tint its clone; a shared
// one stays shared. The registration fields keep their defaults, since the copy has not joined the
// service itself.
RendererComponent::RendererComponent(const RendererComponent& other)
    : Component(),
      sortingLayer_(other.sortingLayer_),
      sortingOrder_(other.sortingOrder_),
      sharedMaterial_(other.ownsMaterial_ && other.sharedMaterial_ ? Material::CopyOf(*other.sharedMaterial_)
                                                                     : other.sharedMaterial_),
      ownsMaterial_(other.ownsMaterial_),
      block_(other.block_) {}

// After the first call the same copy comes back until a setter replaces it. With no material set,
// the copy is made from a default one.
std::shared_ptr<Material> RendererComponent::material() {
    if (!ownsMaterial_) {
        sharedMaterial_ = sharedMaterial_ ? Material::CopyOf(*sharedMaterial_) : Material::CopyOf(Material());
        ownsMaterial_ = true;
    }
    return sharedMaterial_;
}

void RendererComponent::SetSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    ownsMaterial_ = false;
}

void RendererComponent::SetMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    // Null is not owned, so the next material() call makes a fresh default instead of returning
    // null.
    ownsMaterial_ = sharedMaterial_ != nullptr;
}

Color RendererComponent::Shade(Color base) const {
    return ApplyMaterialEffects(base, sharedMaterial_.get(), block_.isEmpty() ? nullptr : &block_);
}

void RendererComponent::OnEnable() { object().world().GetService<RenderService>().Register(*this); }

void RendererComponent::OnDisable() {
    // The service may be gone already, for which FindService gives null; then there is nothing to
    // leave.
    if (RenderService* s = object().world().FindService<RenderService>()) s->Unregister(*this);
}

}  // namespace Duskreach::Engine
