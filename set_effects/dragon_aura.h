#pragma once
// DragonAura: a ring of fire round the player burns every enemy standing in it for a share of
// the player's maximum HP, once per contact cooldown per enemy; each hit adds an action-chain
// stack. Off while the player is dead, on again at a revive.
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "set_effects/set_effect_asset.h"
#include "set_effects/set_effect_component.h"

#include <string_view>
#include <vector>

namespace Duskreach::Combat {
class EnemyEntity;
}

namespace Duskreach::SetEffects {

class GearSetDragonAura : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetDragonAura";
    static constexpr const char* kIdentifier = "Dragon Aura";

    float percentOfHp = 2.f;  // percent of the player's max HP
    float contactCooldown = 1.f;
    float radius = 1.5f;

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
};

class GearDragonAuraComponent : public SetEffectComponent {
public:
    void InitializeComponent(float percentOfHp, float contactCooldown, float radius);
    std::string PassiveIdentifier() const override { return GearSetDragonAura::kIdentifier; }
    std::string GetDescription() override;
    Gear::GearSetCounters GetPassiveData() const override { return {damageDealt_, 0, 0, 0}; }
    bool burning() const { return burning_; }

    // One contact pass: every enemy in the ring off its cooldown takes its hit.
    void Burn();

private:
    struct Contact {
        Engine::Handle<Combat::EnemyEntity> enemy;
        float until = 0.f;
    };
    void OnGameEvent(std::string_view message);
    static Engine::Routine Ring(Engine::Handle<GearDragonAuraComponent> self);

    float percentOfHp_ = 0.f;
    float contactCooldown_ = 0.f;
    float radius_ = 0.f;
    float clock_ = 0.f;
    bool burning_ = false;
    std::vector<Contact> contacts_;
    Engine::RoutineHandle ring_;
};

}  // namespace Duskreach::SetEffects
