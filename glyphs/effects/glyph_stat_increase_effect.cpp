/*
 * Applies a bundle of optional permanent bonuses and writes the matching tooltip. Each bonus has
 * its own flag, which both the applying and the describing method test, so a change to one bonus's
 * scaling must be made in both. Stats, cooldown and stamina go out as events, the heal and mana
 * boosts go straight to the character's components, and the potion bonus goes to the inventories
 * manager.
 */
#include "glyphs/effects/glyph_stat_increase_effect.h"

#include "combat/character_events.h"
#include "combat/combat_events.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "engine/text/format.h"
#include "foundation/resources/resource_lookups.h"
#include "foundation/shared/utils.h"
#include "glyphs/effects/glyph_effect_rules.h"
#include "items/inventories_manager.h"
#include "player/character.h"

#include <algorithm>

namespace Duskreach::Glyphs::Effects {

using Engine::JsonDetail::ReadMember;

// Sends the whole amount for the given level and keeps no record of earlier calls, so the caller
// decides how often it runs.
void GlyphStatIncreaseEffect::ApplyGlyphEffect(Engine::Object& anchor, int level) const {
    Player::Character* character = CurrentCharacter(anchor);
    if (!character) return;
    const float l = static_cast<float>(level);
    // Each boost is its per-level value times the level: 5 at level 3 sends 15. Without an event
    // hub the stats are skipped and the other bonuses still apply.
    if (hasStatIncrease)
        if (Combat::CombatEvents* hub = character->combatEvents.get())
            for (const Combat::StatBoost& boost : statToBoost) hub->InvokePermanentStatAddedEvent(boost.stat, l * boost.boostValue);
    const Player::CharacterEvents* events = character->characterEvents.get();
    if (hasCooldownReduction && events) events->InvokeSkillCooldownChangedEvent(cooldownReduction * l, Player::SkillAction::None);
    // One flag covers both stamina amounts, so an amount of zero is sent as well.
    if (hasStaminaIncrease && events) {
        events->InvokeStaminaCapacityChangedEvent(staminaIncrease * l);
        events->InvokeStaminaRechargeRateChangedEvent(staminaRechargeRateIncrease * l);
    }
    // Data holds whole percentages and the component takes a fraction: 15 becomes 0.15, whatever
    // the node level.
    if (hasHealIncrease)
        if (Combat::Health* health = character->health.get()) health->AddHealBoost(healIncrease / 100.f);
    if (hasMpRecoverIncrease)
        if (Combat::Mana* mana = character->mana.get()) mana->AddMpRecoverBoost(mpRecoverIncrease / 100.f);
    if (potionBrewing) Items::InventoriesManager::Instance().AddPotionCdReduction(potionCdReduction / 100.f);
}

std::string GlyphStatIncreaseEffect::GetEffectDescription(int level) const {
    // A node without points shows what its first point gives.
    const float f = static_cast<float>(std::max(level, 1));
    // Every entry ends its own line, so a node with no active bonus yields just this leading line
    // break.
    std::string text = "\n";
    if (hasStatIncrease)
        for (const Combat::StatBoost& boost : statToBoost) {
            // The same answer picks the stat's wording and the % suffix, which keeps the two in
            // step.
            const bool percentage = Foundation::Utils::StatPercentage(boost.stat);
            text += Engine::Format("{0} <color=#45FF6D>+{1}{2}</color>\n", Foundation::GetStatText(boost.stat, percentage),
                                   f * boost.boostValue, percentage ? "%" : "");
        }
    if (hasCooldownReduction) text += Engine::Format("{1}<color=#45FF6D>+{0}%</color>\n", f * cooldownReduction, StatsText("CDRED"));
    if (hasStaminaIncrease) {
        // Zero amounts get no line, so a node that raises only the recharge rate does not show a
        // "+0" capacity.
        if (staminaIncrease > 0.f) text += Engine::Format("{1} <color=#FFD76C>+{0}</color>\n", f * staminaIncrease, StatsText("Stamina"));
        if (staminaRechargeRateIncrease > 0.f)
            text += Engine::Format("{1} <color=#FFD76C>+{0}/s</color>\n", f * staminaRechargeRateIncrease, StatsText("StaminaReg"));
    }
    // Not multiplied by f, because applying the node does not scale this boost by level either;
    // the same holds for the two entries below.
    if (hasHealIncrease) text += Engine::Format("{1} <color=#34FF59>+{0}%</color>\n", healIncrease, StatsText("HealBoost"));
    if (hasMpRecoverIncrease)
        text += Engine::Format("{1} <color=#20D4FF>+{0}%</color>\n", mpRecoverIncrease, StatsText("MpRecoveryBoost"));
    if (potionBrewing) text += Engine::Format("{1} <color=#45FF6D>+{0}%</color>\n", potionCdReduction, StatsText("PotionCdRed"));
    return text;
}

// Amounts are read even when their flag is off; the flags are tested only when the node is applied
// or described.
void from_json(const Engine::Json& json, GlyphStatIncreaseEffect& effect) {
    effect.ReadGlyphFields(json);
    ReadMember(json, "hasStatIncrease", effect.hasStatIncrease);
    ReadMember(json, "statToBoost", effect.statToBoost);
    ReadMember(json, "hasCooldownReduction", effect.hasCooldownReduction);
    ReadMember(json, "cooldownReduction", effect.cooldownReduction);
    ReadMember(json, "hasStaminaIncrease", effect.hasStaminaIncrease);
    ReadMember(json, "staminaIncrease", effect.staminaIncrease);
    ReadMember(json, "staminaRechargeRateIncrease", effect.staminaRechargeRateIncrease);
    ReadMember(json, "hasHealIncrease", effect.hasHealIncrease);
    ReadMember(json, "healIncrease", effect.healIncrease);
    ReadMember(json, "hasMpRecoverIncrease", effect.hasMpRecoverIncrease);
    ReadMember(json, "mpRecoverIncrease", effect.mpRecoverIncrease);
    ReadMember(json, "potionBrewing", effect.potionBrewing);
    ReadMember(json, "potionCdReduction", effect.potionCdReduction);
}

}  // namespace Duskreach::Glyphs::Effects
