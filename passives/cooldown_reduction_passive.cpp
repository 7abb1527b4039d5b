/*
 * Applies cooldown and skill-cost reductions by raising events on the player's character rather
 * than by installing a component. The two percentages come from JSON and go out unscaled, so 10
 * means 10 percent both in the event and in the description.
 */
#include "passives/cooldown_reduction_passive.h"

#include "combat/character_events.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "player/character.h"

namespace Duskreach::Passives {

void CooldownReductionPassive::ExecutePassiveAbility(Engine::Object& user) const {
    Player::Character* character = user.GetComponent<Player::Character>();
    if (!character) {
        Engine::Log::Error("CharacterEvents component not found on user");
        return;
    }
    // A character without an events object gets neither change, but the display event below is
    // still raised.
    if (const Player::CharacterEvents* events = character->characterEvents.get()) {
        events->InvokeSkillCooldownChangedEvent(cooldownReductionPercent, Player::SkillAction::None);
        events->InvokeAbilityCostChangedEvent(skillCostReductionPercent, Player::SkillAction::None);
    }
    // The component argument is null because this passive leaves nothing running on the player;
    // the asset alone describes it.
    Foundation::GameStaticEvents::InvokePassiveAbilityDisplayEvent(nullptr, this);
}

std::string CooldownReductionPassive::GetDescription() const {
    return Engine::Format("Increase Cooldown Reduction by {0}%\n", cooldownReductionPercent) +
           Engine::Format("Increase Skill Cost Reduction by {0}%\n", skillCostReductionPercent);
}

void from_json(const Engine::Json& json, CooldownReductionPassive& passive) {
    using Engine::JsonDetail::ReadMember;
    passive.ReadCommonFields(json);
    ReadMember(json, "cooldownReductionPercent", passive.cooldownReductionPercent);
    ReadMember(json, "skillCostReductionPercent", passive.skillCostReductionPercent);
}

}  // namespace Duskreach::Passives
