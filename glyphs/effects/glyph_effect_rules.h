#pragma once
// What the listening glyph effects share: the effect object under the anchor, the whole-number
// chance, amounts from percentages, buffs and conditions with their missing-asset logs, the
// delayed hit that spares the dead, and the announcement of a glyph hit.
#include "combat/buff_parameters.h"
#include "combat/condition_parameters.h"
#include "combat/damage_parameters.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/flow/routine.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/reaction_type.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Duskreach::Enemies {
class Enemy;
}
namespace Duskreach::Combat {
class EntityStats;
class Health;
}  // namespace Duskreach::Combat
namespace Duskreach::Player {
class Character;
}

namespace Duskreach::Glyphs::Effects {

// The delay between a trigger and a glyph's delayed hit, in seconds of game time.
inline constexpr float kDelayedHitSeconds = 0.2f;

// The enemy an entity is, none for any other entity; the scene set-up connects it, since the
// enemies sit above the glyphs.
struct GlyphEnemyLookup {
    static inline std::function<Engine::Handle<Enemies::Enemy>(Combat::EntityStats&)> enemyOf;
};

// The character carrying the anchor, else the scene's current character.
Player::Character* CurrentCharacter(Engine::Object& anchor);

// The effect object: a child of the anchor at local zero carrying the component.
template <class C>
C& CreateEffectObject(Engine::Object& anchor, std::string_view objectName) {
    Engine::Object& child = anchor.world().CreateObject(std::string(objectName), &anchor);
    child.SetLocalPosition({});
    return child.AddComponent<C>();
}

// A whole draw 0..99; lands when the chance is not below it.
bool GlyphChance(float chancePercent);
// percent of amount, to the nearest whole number, ties to even.
int PercentOf(float percent, float amount);

Combat::Health* HealthOf(const Combat::EntityStats* stats);
bool IsAlive(const Combat::EntityStats* stats);
Engine::Handle<Enemies::Enemy> EnemyOf(Combat::EntityStats* stats);

// Missing: logs missingText followed by the object name and skips.
void ApplyBuffs(const std::optional<Combat::BuffParameters>& buffs, Player::Character& character, std::string_view missingText,
                std::string_view objectName);
void HealPercentOfMax(Player::Character& character, float percent);
void GainManaPercentOfMax(Player::Character& character, float percent);

// The copy of a hit with a new amount and no contact.
Combat::DamageResult CopyHit(const Combat::DamageResult& hit, int amount);
// Damage of a designer bundle from the caster to the target.
Combat::DamageResult HitFrom(const Combat::DamageParameters& parameters, Combat::EntityStats* caster, Combat::EntityStats* target);

// After the delay, when the target still lives: the hit lands and, when announce is set and the
// target is an enemy, is announced with the action None and the given category.
Engine::Routine DelayedHit(Combat::DamageResult hit, bool announce, Player::PassiveCategory category);
// At once, when the target lives.
void LandHit(const Combat::DamageResult& hit, bool announce, Player::PassiveCategory category);

// A cooldown: sets the flag, waits, clears it; the flag lives on the component that owns it.
template <class C>
Engine::Routine CooldownRoutine(Engine::Handle<C> self, float seconds) {
    if (C* c = self.get()) c->_onCooldown = true;
    co_await Engine::WaitSeconds(seconds);
    if (C* c = self.get()) c->_onCooldown = false;
}

// The text of a designer key in the glyph table.
std::string GlyphText(std::string_view key);
std::string StatsText(std::string_view key);
std::string CooldownLine(float seconds);

}  // namespace Duskreach::Glyphs::Effects
