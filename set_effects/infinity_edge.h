#pragma once
// InfinityEdge: a critical physical hit cuts every enemy round the struck one with a quick run
// of slashes, then rests for its cooldown. Slashes are tagged DiscardDamage, so they never
// start new cuts, and each asks whether its target still lives: a slash on a dead enemy would
// kill it a second time.
#include "combat/damage_parameters.h"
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
class EnemyEntity;
}  // namespace Duskreach::Combat

namespace Duskreach::SetEffects {

class GearSetInfinityEdge : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetInfinityEdge";
    static constexpr const char* kIdentifier = "Infinity Edge";
    static constexpr float kSlashStartDelay = 0.2f;
    static constexpr float kSlashGap = 0.167f;
    static constexpr int kTargets = 24;

    Combat::DamageParameters damageParameters{.damageType = Combat::DamageType::Physical, .baseDamage = 10.f, .multiplier = 0.4f};
    float radius = 1.5f;
    int damageInstances = 3;
    float cooldown = 4.f;

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
};

class GearInfinityEdgeComponent : public SetEffectComponent {
public:
    void InitializeComponent(const GearSetInfinityEdge& asset);
    std::string PassiveIdentifier() const override { return GearSetInfinityEdge::kIdentifier; }
    std::string GetDescription() override;
    float GetPassiveDisplayable() const override { return currentCooldownTime_; }
    float GetPassiveDisplayablePercent() const override {
        return onCooldown_ && cooldown_ > 0.f ? 1.f - currentCooldownTime_ / cooldown_ : 0.f;
    }

private:
    void OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                        Player::PassiveCategory category, Player::SkillAction action);
    static Engine::Routine Slash(Engine::Handle<GearInfinityEdgeComponent> self, Engine::Handle<Combat::EnemyEntity> target);
    static Engine::Routine Cooldown(Engine::Handle<GearInfinityEdgeComponent> self);

    Combat::DamageParameters damageParameters_;
    float radius_ = 0.f;
    int damageInstances_ = 0;
    float cooldown_ = 0.f;
    bool onCooldown_ = false;
    float currentCooldownTime_ = 0.f;
    Engine::RoutineHandle cooldownRoutine_;
};

}  // namespace Duskreach::SetEffects
