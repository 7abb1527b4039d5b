/*
 * Applies, merges and describes one buff bundle. ActivateEffects raises an event for each part
 * that is switched on. Stat, move-speed, attack-speed and life-steal events carry their duration
 * with them. Cooldown cuts, cost cuts and the shield carry none, so for these a routine on the
 * character's object waits and then raises the opposite change. The bundle itself is not altered
 * by being applied, so it can be applied again.
 */
#include "combat/buff_parameters.h"

#include "combat/combat_events.h"
#include "combat/health.h"
#include "engine/text/format.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/settings.h"
#include "combat/utils.h"
#include "combat/player_entity.h"
#include "combat/character_events.h"
#include "foundation/resources/resource_lookups.h"

#include <algorithm>
#include <memory>

namespace Duskreach::Combat {

namespace {

using Player::SkillAction;

constexpr const char* kHighlight = "#FFB51F";

// What is left of one shield grant: never more than the entity's whole shield has been since.
struct ShieldGrant {
    // Starts at the points granted and from then on only falls.
    int remaining = 0;
    Engine::Connection damaged, fallen;  // the grant's own: it hears the shield only while it lasts
};

// Takes plain values and a handle instead of the buff, because the buff may be gone when the wait
// ends. A change of 20 is undone by raising -20 for the same skill; cost chooses between the cost
// event and the cooldown event.
Engine::Routine RevertSkillChange(Engine::Handle<PlayerEntity> character, float change, SkillAction skill, float wait, bool cost) {
    co_await Engine::WaitSeconds(wait);
    // Reverted also after a death: the character is revived with everything it had.
    PlayerEntity* c = character.get();
    if (!c || !c->characterEvents) co_return;
    if (cost)
        c->characterEvents->InvokeAbilityCostChangedEvent(-change, skill);
    else
        c->characterEvents->InvokeSkillCooldownChangedEvent(-change, skill);
}

// Ends one grant. The routine's shared pointer is what keeps the grant, and with it the two
// subscriptions, alive during the wait.
Engine::Routine RevertShield(Engine::Handle<PlayerEntity> character, Engine::Handle<CombatEvents> hub,
                             std::shared_ptr<ShieldGrant> grant, float wait) {
    co_await Engine::WaitSeconds(wait);
    CombatEvents* events = hub.get();
    if (!events) co_return;
    // The grant stops listening before the shield is lowered, so nothing raised by that can change
    // its count.
    grant->damaged.Reset();
    grant->fallen.Reset();
    const PlayerEntity* c = character.get();
    const Health* health = c ? c->health.get() : nullptr;
    if (!health) co_return;
    // Example: a grant of 50 on top of 30 makes 80. A hit leaves 40, so remaining drops to 40.
    // Another grant of 25 lifts the shield to 65, and at expiry this one takes min(40, 65) = 40,
    // leaving the other's 25.
    const int take = std::min(grant->remaining, health->GetCurrentShield());
    if (take > 0) events->InvokeShieldRaisedEvent(-take);
}

void Line(std::string& out, std::string_view pattern, const std::vector<Engine::FormatArg>& args) {
    out += Engine::FormatWith(pattern, args);
}

std::string Label(std::string_view key) { return Foundation::Utils::LocalizeString(key, Foundation::Settings::statsTableDb); }

}  // namespace

int BuffParameters::ShieldPoints(int maxHealth) const {
    // Only the percentage part is rounded: 10 percent of 255 is 25.5, which becomes 26, and a flat
    // 20 makes 46.
    return Engine::RoundToInt(percentOfHealthShield * static_cast<float>(maxHealth) / 100.f) + shieldFlatValue;
}

void BuffParameters::ActivateEffects(PlayerEntity* character) const {
    if (!character) return;
    // The two hubs are tested separately: without one of them its parts are skipped and the
    // other's still run.
    CombatEvents* hub = character->combatEvents.get();
    Player::CharacterEvents* events = character->characterEvents.get();
    Engine::Object& owner = character->object();
    const Engine::Handle<PlayerEntity> handle(character);

    // Each event carries the duration, so no routine is started here to take the boosts back.
    if (hasBuffEffect && hub)
        for (const StatBoost& boost : statBoosts) hub->InvokeStatChangeAppliedEvent(boost.stat, boost.boostValue, buffDuration);
    if (hasCooldownReduction && events) {
        events->InvokeSkillCooldownChangedEvent(cooldownReductionValue, skill);
        // Started on the character's object, since the buff has no object of its own to run a
        // routine on.
        Engine::Routines::Start(owner, RevertSkillChange(handle, cooldownReductionValue, skill, buffDuration, false));
    }
    // A refund is given once and has nothing to revert.
    if (hasRefundCooldown && events) events->InvokeCooldownsRefundedEvent(cooldownRefundValue, skill);
    if (hasMpCostReduction && events) {
        events->InvokeAbilityCostChangedEvent(mpCostReductionValue, skill);
        Engine::Routines::Start(owner, RevertSkillChange(handle, mpCostReductionValue, skill, buffDuration, true));
    }
    if (hasShieldEffect && hub) {
        const Health* health = character->health.get();
        // Without a health component the percentage counts for nothing and only the flat points
        // are granted.
        const int points = ShieldPoints(health ? health->GetMaxHP() : 0);
        hub->InvokeShieldRaisedEvent(points);
        auto grant = std::make_shared<ShieldGrant>();
        grant->remaining = std::max(points, 0);
        // Hits spend the shield: this grant keeps no more than what the shield still holds.
        ShieldGrant* g = grant.get();
        // The handlers capture a raw pointer on purpose. A shared one would let the subscription
        // keep alive the very grant that owns its connection. The pointer stays valid because the
        // connections are members of the grant and end with it.
        grant->damaged = hub->OnShieldDamaged.Subscribe([g](int current, int) { g->remaining = std::min(g->remaining, std::max(current, 0)); });
        grant->fallen = hub->OnShieldFallen.Subscribe([g] { g->remaining = 0; });
        // From here the routine holds the last reference: if it is dropped early, the grant and
        // its subscriptions go too.
        Engine::Routines::Start(owner, RevertShield(handle, hub, grant, shieldDuration));
    }
    // This event wants a fraction, so a boost of 15 is sent as 0.15, and it takes the duration
    // before the amount. The stat change events take the amount first and get it unscaled.
    if (hasMovementSpeedEffect && hub)
        hub->InvokeConditionAppliedEvent(ConditionType::MoveSpeedUp, movementSpeedDuration, movementSpeedBoost * 0.01f,
                                         owner.position(), nullptr);
    if (hasAttackSpeedEffect && hub) hub->InvokeStatChangeAppliedEvent(Stats::ATK_SPEED, attackSpeedBoost, attackSpeedDuration);
    // One value serves both kinds of life steal; the flag only picks the stat that receives it.
    if (hasLifestealEffect && hub)
        hub->InvokeStatChangeAppliedEvent(isElementalVamp ? Stats::SPELL_VAMP : Stats::LIFESTEAL, lifestealValue, lifestealDuration);
}

// Changes this bundle in place and returns it for chaining; the merger is left untouched. A part
// is on afterwards if either side had it on, and its amounts are added.
BuffParameters& BuffParameters::MergeBuffs(const BuffParameters* merger) {
    if (!merger) return *this;
    const BuffParameters& m = *merger;
    if (hasBuffEffect || m.hasBuffEffect) {
        hasBuffEffect = true;
        statBoosts = Combat::Utils::MergeStatBoosts(statBoosts, m.statBoosts);
    }
    if (hasCooldownReduction || m.hasCooldownReduction) {
        hasCooldownReduction = true;
        cooldownReductionValue += m.cooldownReductionValue;
    }
    if (hasRefundCooldown || m.hasRefundCooldown) {
        hasRefundCooldown = true;
        cooldownRefundValue += m.cooldownRefundValue;
    }
    if (hasMpCostReduction || m.hasMpCostReduction) {
        hasMpCostReduction = true;
        mpCostReductionValue += m.mpCostReductionValue;
    }
    // The flag must be merged before the duration, which depends on the result. Durations of 5 and
    // 8 give 13 when both sides stack and 8 otherwise. Once false, the flag stays false through
    // later merges.
    stackableDuration = stackableDuration && m.stackableDuration;
    buffDuration = stackableDuration ? buffDuration + m.buffDuration : std::max(buffDuration, m.buffDuration);
    if (hasShieldEffect || m.hasShieldEffect) {
        hasShieldEffect = true;
        shieldFlatValue += m.shieldFlatValue;
        percentOfHealthShield += m.percentOfHealthShield;
        // The shield's time is added whatever stackableDuration says, as are the move-speed,
        // attack-speed and life-steal times below: 4 and 6 seconds make 10.
        shieldDuration += m.shieldDuration;
    }
    if (hasMovementSpeedEffect || m.hasMovementSpeedEffect) {
        hasMovementSpeedEffect = true;
        movementSpeedBoost += m.movementSpeedBoost;
        movementSpeedDuration += m.movementSpeedDuration;
    }
    if (hasAttackSpeedEffect || m.hasAttackSpeedEffect) {
        hasAttackSpeedEffect = true;
        attackSpeedBoost += m.attackSpeedBoost;
        attackSpeedDuration += m.attackSpeedDuration;
    }
    if (hasLifestealEffect || m.hasLifestealEffect) {
        hasLifestealEffect = true;
        lifestealValue += m.lifestealValue;
        lifestealDuration += m.lifestealDuration;
    }
    return *this;
}

// A part gets a line only if it is switched on and has something to show, so a bundle with nothing
// set gives an empty text.
std::string BuffParameters::GetDescription() const {
    std::string out;
    // Shared by the plain percentage lines: {0} is the amount, {1} the label printed before it. An
    // amount of 12.5 reads +12.5%.
    const std::string percent = std::string("{1}: <color=") + kHighlight + ">{0:+0.0;-0.0;0.0}%</color>\n";
    if (hasBuffEffect && !statBoosts.empty()) {
        out += "---Buffs:\n";
        // Here the order is reversed: {0} is the stat's name and {1} the boost.
        for (const StatBoost& b : statBoosts)
            Line(out, std::string("{0}: <color=") + kHighlight + ">{1:+0.0;-0.0;0.0}%</color>\n",
                 {Foundation::GetStatText(b.stat, Foundation::Utils::StatPercentage(b.stat)), b.boostValue});
    }
    if (hasCooldownReduction && cooldownReductionValue > 0.f) Line(out, percent, {cooldownReductionValue, Label("CDRED")});
    // Refunds are in seconds. SkillAction::None gets the label for all skills; a single skill is
    // shown by its enum name.
    if (hasRefundCooldown && cooldownRefundValue > 0.f)
        Line(out, std::string("{2}: <color=") + kHighlight + ">{0:+0.0;-0.0;0.0}s</color> {1}\n",
             {cooldownRefundValue, skill == SkillAction::None ? Label("AllSkill") : Engine::EnumName(skill), Label("CDRefund")});
    if (hasMpCostReduction && mpCostReductionValue > 0.f) Line(out, percent, {mpCostReductionValue, Label("SKILLCOSTRED")});
    // Either part is enough for the line, and both are printed: 50 flat without a percentage reads
    // +50 +0.0%. The total in points is not shown, as it depends on the character's maximum
    // health.
    if (hasShieldEffect && (shieldFlatValue > 0 || percentOfHealthShield > 0.f))
        Line(out,
             std::string("{2}: <color=") + kHighlight + ">{0:+#;-#;+0}</color> <color=" + kHighlight +
                 ">{1:+0.0;-0.0;+0.0}%</color>\n",
             {shieldFlatValue, percentOfHealthShield, Label("Shield")});
    if (hasMovementSpeedEffect && movementSpeedBoost > 0.f) Line(out, percent, {movementSpeedBoost, Label("MOVESPD")});
    if (hasAttackSpeedEffect && attackSpeedBoost > 0.f) Line(out, percent, {attackSpeedBoost, Label("ATKSPD")});
    if (hasLifestealEffect && lifestealValue > 0.f) Line(out, percent, {lifestealValue, Label("LIFESTEAL")});
    // Only the general duration is listed; the shield, speed and life-steal parts have times of
    // their own that do not appear.
    if (buffDuration > 0.f)
        Line(out, std::string("{1}: <color=") + kHighlight + ">{0:+0.0;-0.0;0.0}s</color>\n", {buffDuration, Label("Duration")});
    return out;
}

}  // namespace Duskreach::Combat
