/*
 * Rewards listed reactions caused by the player with extra chain stacks and, if the enemy lives,
 * with conditions on it. The component copies its settings from the asset and subscribes to a
 * game-wide reaction event, so OnReactionTriggered first has to filter by who applied the
 * reaction, which kind it is and whom it hit. It runs wholly inside that event, with no timer or
 * cooldown, and the running total feeds the description and the saved counters.
 */
#include "set_effects/stormbringer.h"

#include "combat/action_chain_manager.h"
#include "combat/combat_events.h"
#include "combat/enemy_entity.h"
#include "combat/reaction.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "set_effects/set_effect_hit.h"

#include <algorithm>

namespace Duskreach::SetEffects {

void GearSetStormbringer::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearStormbringerComponent>(user, "StormBringerGearSet");
    if (!component) return;
    component->InitializeComponent(*this);
    Announce(component, component, Card(kIdentifier, Passives::PassiveType::Constant));
}

std::string GearSetStormbringer::GetDescription() const {
    // The stacks fill the localized text, and the conditions describe themselves on the line
    // below.
    return "\n" + Engine::Format(Foundation::Utils::LocalizeString(descriptionKey, "Table_GearSets"), additionalReactionChain) + "\n" +
           conditionParameters.GetDescription();
}

std::shared_ptr<const Gear::GearSetAbility> GearSetStormbringer::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetStormbringer>();
    asset->ReadCommon(data);
    ReadMember(data, "reactionTypes", asset->reactionTypes);
    ReadMember(data, "conditionParameters", asset->conditionParameters);
    ReadMember(data, "additionalReactionChain", asset->additionalReactionChain);
    return asset;
}

void GearStormbringerComponent::InitializeComponent(const GearSetStormbringer& asset) {
    // Without a run scene there is no subscription, so no reaction reaches the component.
    if (!Foundation::Utils::InRunScene()) return;
    reactionTypes_ = asset.reactionTypes;
    conditionParameters_ = asset.conditionParameters;
    additionalReactionChain_ = asset.additionalReactionChain;
    Keep(Foundation::GameStaticEvents::OnReactionTriggered.Subscribe(this, &GearStormbringerComponent::OnReactionTriggered));
}

void GearStormbringerComponent::OnReactionTriggered(const Combat::Reaction* reaction, Combat::EntityStats* applier, Combat::EntityStats* target) {
    // The event also reports reactions that others applied, and those must not earn the player
    // anything.
    if (!reaction || !IsPlayer(applier)) return;
    // A linear search through the listed kinds. An empty list matches nothing, so the method ends
    // here each time.
    if (std::find(reactionTypes_.begin(), reactionTypes_.end(), reaction->reactionType) == reactionTypes_.end()) return;
    // The target may be something other than an enemy, in which case neither conditions nor stacks
    // follow.
    Combat::EnemyEntity* enemy = EnemyOf(target);
    if (!enemy) return;
    // A reaction that killed its enemy still chains; only the living take conditions.
    if (Alive(enemy)) {
        look.Play(enemy->object().position());
        if (Combat::CombatEvents* events = enemy->object().GetComponent<Combat::CombatEvents>())
            conditionParameters_.ApplyStateConditionEffect(events, applier);
    }
    if (Combat::ActionChainManager* chain = Combat::ActionChainManager::Instance()) chain->ReactionChained(additionalReactionChain_);
    // Each accepted reaction adds the full amount: with 2 stacks per reaction, three reactions
    // raise the total by 6.
    totalStacksGained_ += additionalReactionChain_;
}

std::string GearStormbringerComponent::GetDescription() {
    using Foundation::Utils;
    sb_ = Engine::Format(Utils::LocalizeString("GS_Stormbringer_01", "Table_GearSets"), additionalReactionChain_) + "\n" +
          conditionParameters_.GetDescription() +
          Engine::Format("\n{1}: {0}", totalStacksGained_, Utils::LocalizeString("GS_TotalStacksGained", "Table_GearSets"));
    return sb_;
}

}  // namespace Duskreach::SetEffects
