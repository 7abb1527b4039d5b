#pragma once
// AuricResonance: a critical basic attack sends a physical shockwave round the struck enemy,
// scaled by the player's defence, then rests for its cooldown. The shockwave is tagged
// DiscardDamage, so no on-hit effect (this one included) answers it.
#include "combat/buff_parameters.h"
#include "engine/flow/routine.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"
#include "set_effects/set_effect_asset.h"
#include "set_effects/set_effect_component.h"

namespace Duskreach::Enemies {
class Enemy;
}
namespace Duskreach::Combat {
struct DamageResult;
}

namespace Duskreach::SetEffects {

class GearSetAuricResonance : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetAuricResonance";
    static constexpr const char* kIdentifier = "Auric Resonance";
    static constexpr int kTargets = 30;

    Combat::BuffParameters onCritBuffs;
    int baseDamage = 20;
    float defBaseMultiplier = 50.f;  // percent of DEF
    float multiplier = 80.f;         // percent
    float radius = 1.5f;
    float cooldown = 3.f;

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
};

class GearAuricResonanceComponent : public SetEffectComponent {
public:
    void InitializeComponent(const GearSetAuricResonance& asset);
    std::string PassiveIdentifier() const override { return GearSetAuricResonance::kIdentifier; }
    std::string GetDescription() override;
    bool onCooldown() const { return onCooldown_; }

private:
    void OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                        Player::PassiveCategory category, Player::SkillAction action);
    static Engine::Routine Cooldown(Engine::Handle<GearAuricResonanceComponent> self);

    Combat::BuffParameters onCritBuffs_;
    int baseDamage_ = 0;
    float defBaseDamage_ = 0.f;
    float multiplier_ = 0.f;
    float radius_ = 0.f;
    float cooldown_ = 0.f;
    bool onCooldown_ = false;
    Engine::RoutineHandle cooldownRoutine_;
};

}  // namespace Duskreach::SetEffects
