/*
 * Holds the small rules that glyph effects share, so that chances, percentages, missing parts and
 * hits are treated alike. Heals and mana gains go through PercentOf, and hits go through LandHit,
 * either at once or after the pause in DelayedHit. Most helpers accept a missing part and quietly
 * do nothing, which lets callers chain them without checks of their own.
 */
#include "glyphs/effects/glyph_effect_rules.h"

#include "combat/damage_calculator.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "engine/core/chance.h"
#include "engine/core/log.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "player/character.h"

namespace Duskreach::Glyphs::Effects {

using Foundation::Utils;

// A character on the root of the anchor's hierarchy wins over the shared one. The result can still
// be null, so callers test it.
Player::Character* CurrentCharacter(Engine::Object& anchor) {
    if (Player::Character* carrier = anchor.root().GetComponent<Player::Character>()) return carrier;
    return Utils::Character();
}

bool GlyphChance(float chancePercent) { return Engine::RollWholePercent(chancePercent); }

// The product is taken in double before rounding. For example, 12.5 percent of 340 is 42.5, a tie,
// which goes to the even 42.
int PercentOf(float percent, float amount) { return Engine::RoundToInt(static_cast<double>(percent) * amount / 100.0); }

Combat::Health* HealthOf(const Combat::EntityStats* stats) {
    return stats ? stats->object().GetComponent<Combat::Health>() : nullptr;
}

// An entity without health, or whose object is inactive in the hierarchy, counts as not alive. A
// true result therefore also proves that HealthOf is not null, which LandHit relies on.
bool IsAlive(const Combat::EntityStats* stats) {
    const Combat::Health* health = HealthOf(stats);
    return health && !health->IsDead() && stats->object().activeInHierarchy();
}

Engine::Handle<Enemies::Enemy> EnemyOf(Combat::EntityStats* stats) {
    // The lookup is a std::function that may not be connected yet, and calling an empty one would
    // throw; an unconnected lookup reads as "not an enemy".
    if (!stats || !GlyphEnemyLookup::enemyOf) return {};
    return GlyphEnemyLookup::enemyOf(*stats);
}

void ApplyBuffs(const std::optional<Combat::BuffParameters>& buffs, Player::Character& character, std::string_view missingText,
                std::string_view objectName) {
    if (!buffs) {
        Engine::Log::Error("{}{}", missingText, objectName);
        return;
    }
    buffs->ActivateEffects(&character);
}

void HealPercentOfMax(Player::Character& character, float percent) {
    if (Combat::Health* health = character.health.get())
        health->Heal(static_cast<float>(PercentOf(percent, static_cast<float>(health->GetMaxHP()))), Combat::HealType::HealFromAbility);
}

void GainManaPercentOfMax(Player::Character& character, float percent) {
    if (Combat::Mana* mana = character.mana.get()) mana->GainMana(PercentOf(percent, static_cast<float>(mana->GetMaxMp())));
}

// Keeps the caster, target, damage type, ranged flag and critical flag of the source hit; the
// amount is taken as given and not calculated again.
Combat::DamageResult CopyHit(const Combat::DamageResult& hit, int amount) {
    return Combat::DamageResult(hit.caster, hit.target, amount, hit.damageType, hit.ranged, hit.isCritical, false);
}

Combat::DamageResult HitFrom(const Combat::DamageParameters& parameters, Combat::EntityStats* caster, Combat::EntityStats* target) {
    return Combat::DamageCalculator::CalculateDamage(parameters, caster, target);
}

void LandHit(const Combat::DamageResult& hit, bool announce, Player::PassiveCategory category) {
    Combat::EntityStats* target = hit.target.get();
    if (!IsAlive(target)) return;
    // Damage comes before the announcement, so listeners see the health after the hit. Life is not
    // tested again in between, so a killing hit is announced too.
    HealthOf(target)->TakeDamage(hit);
    if (!announce) return;
    if (Engine::Handle<Enemies::Enemy> enemy = EnemyOf(target))
        Foundation::GameStaticEvents::InvokeEnemyDamagedEvent(enemy, hit, Combat::ReactionType::None, category,
                                                              Player::SkillAction::None);
}

// The hit is taken by value because the coroutine outlives the call: a reference to the caller's
// temporary would dangle after the wait. LandHit tests the target afterwards, so one that died
// during the pause takes nothing.
Engine::Routine DelayedHit(Combat::DamageResult hit, bool announce, Player::PassiveCategory category) {
    co_await Engine::WaitSeconds(kDelayedHitSeconds);
    LandHit(hit, announce, category);
}

std::string GlyphText(std::string_view key) { return Utils::LocalizeString(key, "Table_Glyphs"); }
std::string StatsText(std::string_view key) { return Utils::LocalizeString(key, "Table_Stats"); }

std::string CooldownLine(float seconds) {
    return Engine::Format("{1}: <color=#FF2DCA>{0:N1}s</color>", seconds, StatsText("Cooldown"));
}

}  // namespace Duskreach::Glyphs::Effects
