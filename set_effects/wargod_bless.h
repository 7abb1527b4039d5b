#pragma once
// Wargod Bless: every enemy hit adds a stack carrying its own copy of the stack boosts, full
// stacks add the full-stacks boosts once, and every boost falls together when no hit comes for
// a while. Installed by the generic stacking-buff set ability.
#include "combat/stat_change.h"
#include "engine/flow/routine.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"
#include "set_effects/set_effect_component.h"

#include <map>
#include <vector>

namespace Duskreach::Gear {
class GearSetStackingBuffs;
}
namespace Duskreach::Enemies {
class Enemy;
}

namespace Duskreach::SetEffects {

class GearWargodBlessComponent : public SetEffectComponent {
public:
    static constexpr const char* kIdentifier = "Wargod Bless";

    // Makes the component on the holder, starts it and shows it in the passive slots.
    static Gear::IGearSetRemovable* Install(Engine::Object& holder, const Gear::GearSetStackingBuffs& buffs);

    void InitializeComponent(const std::vector<Combat::StatBoost>& stackable, const std::vector<Combat::StatBoost>& full, float stackDuration,
                             int maxStacks);
    std::string PassiveIdentifier() const override { return kIdentifier; }
    std::string GetDescription() override;
    float GetPassiveDisplayable() const override { return static_cast<float>(currentStacks_); }
    float GetPassiveDisplayablePercent() const override { return stackDuration_ > 0.f ? 1.f - currentStackTimer_ / stackDuration_ : 0.f; }
    Gear::IGearSetLoadable* LoadableComponent() override { return nullptr; }
    int currentStacks() const { return currentStacks_; }

private:
    void UndoEffect() override;
    void OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult&, Combat::ReactionType, Player::PassiveCategory, Player::SkillAction);
    void AddChange(const Combat::StatBoost& boost);
    void Withdraw();
    static Engine::Routine StackTimer(Engine::Handle<GearWargodBlessComponent> self);

    bool inRun_ = false;
    std::vector<Combat::StatBoost> stackable_;
    std::vector<Combat::StatBoost> full_;
    float stackDuration_ = 0.f;
    float currentStackTimer_ = 0.f;
    int maxStacks_ = 0;
    int currentStacks_ = 0;
    Engine::RoutineHandle stackTimer_;
    std::map<Combat::Stats, std::vector<Combat::StatChange>> statBoostChanges_;
};

}  // namespace Duskreach::SetEffects
