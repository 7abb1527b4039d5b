#pragma once
// Heals the most wounded ally near the healer, by an amount that follows the healer's own
// maximum hit points. With everyone in range at full health nobody is healed and no visual
// appears.
#include "abilities/ability_effect.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/sprite.h"

#include <optional>
#include <span>

namespace Duskreach::Combat {
class Health;
}
namespace Duskreach::Engine {
class Collider;
class World;
}

namespace Duskreach::Enemies::Effects {

class ApplyHealingEffect : public Abilities::AbilityEffects::AbilityEffect {
public:
    static constexpr float kHealVisualSeconds = 0.6f;

    int flatHeal = 0;
    float healPercentage = 0.f;
    float range = 0.f;
    // The look made on the healed one; it goes by itself after kHealVisualSeconds.
    std::optional<Engine::Sprite> healVfx;
    Engine::LayerMask layerMask = Engine::LayerMask::Everything();

    // The lowest health share strictly below full among the colliders' entities; the first of equals.
    static Combat::Health* PickPatient(std::span<Engine::Collider* const> colliders);
    int HealAmount(int healerMaxHp) const;

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data, Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
};

// A short-lived generated look at a position (a heal's glow, a shield's flash).
void ShowTransientVisual(Engine::World& world, Engine::Vec3 position, const Engine::Sprite& sprite, float seconds);

}  // namespace Duskreach::Enemies::Effects
