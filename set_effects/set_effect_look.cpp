/*
 * Holds a shared impact and plays it from a private copy, so that resizing it for a strike leaves
 * the designer data untouched.
 */
#include "set_effects/set_effect_look.h"

namespace Duskreach::SetEffects {

void SetEffectLook::Load() {
    if (address.empty() || effect_) return;
    effect_ = Abilities::LoadImpactEffect(address);
    if (effect_) sized_ = *effect_;
}

void SetEffectLook::Use(std::shared_ptr<const Abilities::ImpactEffectSO> effect) {
    effect_ = std::move(effect);
    if (effect_) sized_ = *effect_;
}

void SetEffectLook::Play(Engine::Vec3 at, float size) const {
    if (!effect_) return;
    // Both sizes are written at each play, because the copy still holds those of the last strike:
    // after a play at size 3, a size of 0 brings back the impact's own range.
    sized_.sizeMin = size > 0.f ? size : effect_->sizeMin;
    sized_.sizeMax = size > 0.f ? size : effect_->sizeMax;
    sized_.PlayImpactVfx(at);
}

}  // namespace Duskreach::SetEffects
