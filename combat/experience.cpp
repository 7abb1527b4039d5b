/*
 * Keeps an experience total and the three multipliers applied to gains. Event handlers overwrite
 * the multipliers as chains and stats change, so GainExperience uses the values last reported.
 */
#include "combat/experience.h"

#include "combat/entity_stats.h"
#include "engine/text/format.h"
#include "engine/core/object.h"
#include "foundation/shared/game_static_events.h"
#include "combat/character_events.h"

namespace Duskreach::Combat {

using Foundation::GameStaticEvents;

void Experience::GainExperience(int points) {
    // For 100 points with an action chain of 10, a reaction chain of 5 and a bonus of 0.2, this is
    // 100 x 1.02 x 1.05 x 1.2 = 128.52, and 129 is added.
    const float scaled = expBoostModifier_ * ((1.f + actionStacksExpModifier_) * static_cast<float>(points) *
                                              (1.f + reactionStacksExpModifier_));
    expPoints_ += Engine::RoundToInt(scaled);
    // Raised after the total has changed, so a listener that reads it sees the new value.
    if (Player::CharacterEvents* ce = characterEvents.get()) ce->InvokeExperienceGainEvent(points);
}

void Experience::HandleActionChained(int stacks) { actionStacksExpModifier_ = 0.002f * static_cast<float>(stacks); }
void Experience::HandleReactionChained(int stacks) { reactionStacksExpModifier_ = 0.01f * static_cast<float>(stacks); }
// Until the first stats update the boost stays at 1.
void Experience::HandleStatsValueUpdated() {
    if (const EntityStats* s = entityStats.get()) expBoostModifier_ = 1.f + s->GetCurrentStat(Stats::EXP_BONUS);
}

void Experience::OnCreate() {
    if (!entityStats) entityStats = object().GetComponent<EntityStats>();
    if (!characterEvents) characterEvents = object().GetComponent<Player::CharacterEvents>();
}

void Experience::OnEnable() {
    Keep(GameStaticEvents::OnActionChained.Subscribe(this, &Experience::HandleActionChained));
    Keep(GameStaticEvents::OnReactionChained.Subscribe(this, &Experience::HandleReactionChained));
    if (Player::CharacterEvents* ce = characterEvents.get()) Keep(ce->OnStatsValueUpdated.Subscribe(this, &Experience::HandleStatsValueUpdated));
}

}  // namespace Duskreach::Combat
