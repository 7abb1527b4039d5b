/*
 * Declares the asset that holds the set's tuned values and the component that acts on them during
 * a run. The asset installs the component and passes itself to InitializeComponent, which copies
 * the values. After that the component works from reaction events alone and keeps one running
 * total.
 */
#pragma once
// Stormbringer: a listed reaction the player causes on an enemy rolls conditions on that enemy
// and adds reaction-chain stacks.
#include "combat/condition_parameters.h"
#include "foundation/shared/reaction_type.h"
#include "set_effects/set_effect_asset.h"
#include "set_effects/set_effect_component.h"

#include <vector>

namespace Duskreach::Combat {
// A forward declaration is enough, since this header only uses a pointer to it.
class Reaction;
}

namespace Duskreach::SetEffects {

class GearSetStormbringer : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetStormbringer";
    static constexpr const char* kIdentifier = "Stormbringer";

    std::vector<Combat::ReactionType> reactionTypes;  // none listed: it never acts
    Combat::ConditionParameters conditionParameters;
    int additionalReactionChain = 1;

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
};

class GearStormbringerComponent : public SetEffectComponent {
public:
    void InitializeComponent(const GearSetStormbringer& asset);
    std::string PassiveIdentifier() const override { return GearSetStormbringer::kIdentifier; }
    std::string GetDescription() override;
    // Only the first of the four slots is used, and LoadPassiveData must read the total back from
    // that same slot.
    Gear::GearSetCounters GetPassiveData() const override { return {totalStacksGained_, 0, 0, 0}; }
    void LoadPassiveData(int value1, int, int, int) override { totalStacksGained_ = value1; }
    int totalStacksGained() const { return totalStacksGained_; }

private:
    void OnReactionTriggered(const Combat::Reaction* reaction, Combat::EntityStats* applier, Combat::EntityStats* target);

    // Held as a copy, so the handler does not need the asset once set up.
    std::vector<Combat::ReactionType> reactionTypes_;
    Combat::ConditionParameters conditionParameters_;
    int additionalReactionChain_ = 0;
    // Counts stacks over all accepted reactions and is not lowered when a chain ends.
    int totalStacksGained_ = 0;
};

}  // namespace Duskreach::SetEffects
