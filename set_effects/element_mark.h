#pragma once
// ElementMark: a skill or attack hit on an enemy whose applied element is the set's deals a
// share of its damage once more. Hits without a skill action (passives, other sets) and its own
// extra hit never set it off.
#include "combat/element_type.h"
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

class GearSetElementMark : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetElementMark";

    Combat::ElementType element = Combat::ElementType::Ignis;
    float markedDamagePercent = 30.f;

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::string IdentifierOf(Combat::ElementType element);
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
};

class GearElementMarkComponent : public SetEffectComponent {
public:
    void InitializeComponent(Combat::ElementType element, float markedDamagePercent);
    std::string PassiveIdentifier() const override { return GearSetElementMark::IdentifierOf(elementType_); }
    std::string GetDescription() override;
    Combat::ElementType ElementType() const { return elementType_; }

private:
    void OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                        Player::PassiveCategory category, Player::SkillAction action);

    Combat::ElementType elementType_ = Combat::ElementType::None;
    float markedDamagePercent_ = 0.f;
};

}  // namespace Duskreach::SetEffects
