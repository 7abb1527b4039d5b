#pragma once
// FlameCall: while worn, the player's burns hit harder; any hit of another damage type on an
// enemy suffering the set's condition is followed by a hit of the set's type, and listed
// reactions of the player's add reaction-chain stacks. Removal withdraws the burn bonus exactly.
#include "combat/damage_parameters.h"
#include "foundation/shared/condition_type.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"
#include "set_effects/set_effect_asset.h"
#include "set_effects/set_effect_component.h"

#include <vector>

namespace Duskreach::Enemies {
class Enemy;
}
namespace Duskreach::Combat {
struct DamageResult;
class Reaction;
}  // namespace Duskreach::Combat

namespace Duskreach::SetEffects {

class GearSetFlameCall : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetFlameCall";
    static constexpr const char* kIdentifier = "Flame Call";

    Combat::ConditionType conditionType = Combat::ConditionType::Burn;
    Combat::DamageType damageType = Combat::DamageType::Magical;
    float extraDamageBonus = 25.f;  // percent of the hit
    float burnDamageBonus = 20.f;   // percent points
    std::vector<Combat::ReactionType> reactionTypes;
    int additionalChainCount = 1;

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
};

class GearFlameCallComponent : public SetEffectComponent {
public:
    void InitializeComponent(const GearSetFlameCall& asset);
    std::string PassiveIdentifier() const override { return GearSetFlameCall::kIdentifier; }
    std::string GetDescription() override;

private:
    void UndoEffect() override;
    void OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                        Player::PassiveCategory category, Player::SkillAction action);
    void OnReactionTriggered(const Combat::Reaction* reaction, Combat::EntityStats* applier, Combat::EntityStats* target);

    Combat::ConditionType conditionType_ = Combat::ConditionType::None;
    Combat::DamageType damageType_ = Combat::DamageType::Magical;
    std::vector<Combat::ReactionType> reactionTypes_;
    int additionalChainCount_ = 0;
    float extraDamageBonus_ = 0.f;
    float burnBonusPoints_ = 0.f;
    bool bonusHeld_ = false;
};

}  // namespace Duskreach::SetEffects
