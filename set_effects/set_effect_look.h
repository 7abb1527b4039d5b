#pragma once
// What a set effect shows where it strikes: a shared impact of the designer data, sized to the
// strike. Empty when the tuning names none; nothing is shown where the scene has no such pool.
#include "combat/impact_effect_so.h"
#include "engine/core/math.h"

#include <memory>
#include <string>

namespace Duskreach::SetEffects {

class SetEffectLook {
public:
    // The impact's address, "ImpactEffects/..." ; empty for none.
    std::string address;

    // Finds the impact; run once the effect is installed in the run.
    void Load();
    // Takes an impact already found (the asset keeps one for all its installs).
    void Use(std::shared_ptr<const Abilities::ImpactEffectSO> effect);
    const std::shared_ptr<const Abilities::ImpactEffectSO>& effect() const { return effect_; }
    // At the point, its size the strike's radius (0 keeps the impact's own).
    void Play(Engine::Vec3 at, float size = 0.f) const;

private:
    std::shared_ptr<const Abilities::ImpactEffectSO> effect_;
    // A copy whose size each strike sets: playing allocates nothing.
    mutable Abilities::ImpactEffectSO sized_;
};

}  // namespace Duskreach::SetEffects
