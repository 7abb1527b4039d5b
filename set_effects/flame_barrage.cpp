/*
 * Answers critical hits with a homing fireball whose damage is fixed when it is launched. The
 * component turns the asset's percentages into fractions, then listens to enemy damage. Its
 * handler computes the amount from the player's stats and the enemy's HP and hands a finished
 * result to a flight routine, which delivers it on arrival and then applies the burn. The
 * component or the enemy may vanish during the flight, so the routine holds both by handle.
 */
#include "set_effects/flame_barrage.h"

#include "combat/combat_entity.h"
#include "combat/condition_damage_handler.h"
#include "combat/element.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "player/character.h"
#include "set_effects/set_effect_hit.h"

#include <cmath>

namespace Duskreach::SetEffects {

void GearSetFlameBarrage::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearFlameBarrageComponent>(user, "FlameBarrageGearSet");
    if (!component) return;
    component->InitializeComponent(*this);
    Announce(component, component, Card(kIdentifier, Passives::PassiveType::Constant));
}

std::string GearSetFlameBarrage::GetDescription() const {
    const std::string text = Foundation::Utils::LocalizeString(descriptionKey, "Table_GearSets");
    // An empty text is returned as it is, without being formatted.
    return text.empty() ? std::string() : Engine::Format(text, damageMultiplier, critDamageBonus, percentOfHp);
}

std::shared_ptr<const Gear::GearSetAbility> GearSetFlameBarrage::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetFlameBarrage>();
    asset->ReadCommon(data);
    ReadMember(data, "damageMultiplier", asset->damageMultiplier);
    ReadMember(data, "critDamageBonus", asset->critDamageBonus);
    ReadMember(data, "burnDuration", asset->burnDuration);
    ReadMember(data, "percentOfHp", asset->percentOfHp);
    return asset;
}

void GearFlameBarrageComponent::InitializeComponent(const GearSetFlameBarrage& asset) {
    if (!Foundation::Utils::InRunScene()) return;
    character_ = Foundation::Utils::Character();
    // Percentages become fractions here: 40 is stored as 0.4 and 1 as 0.01. GetDescription
    // multiplies by 100 to show the original numbers.
    damageMultiplier_ = asset.damageMultiplier / 100.f;
    critDamageBonus_ = asset.critDamageBonus / 100.f;
    percentOfHp_ = asset.percentOfHp / 100.f;
    burnDuration_ = asset.burnDuration;
    Keep(Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(this, &GearFlameBarrageComponent::OnEnemyDamaged));
}

void GearFlameBarrageComponent::OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                                               Player::PassiveCategory, Player::SkillAction) {
    // Refusing burn damage also stops a chain, since the fireball itself is dealt as Burn.
    if (!result.isCritical || result.damageType == Combat::DamageType::Burn) return;
    Combat::EnemyEntity* enemy = EnemyOf(result.target.get());
    Combat::EntityStats* player = playerStats();
    if (!Alive(enemy) || !player) return;
    const Combat::ConditionDamageHandler* own = player->conditionDamageHandler.get();
    const double burnBonus = own ? own->GetConditionDmgBonus(Combat::ConditionType::Burn) : 0.f;
    // With ATK 100 and a multiplier of 0.4 the base is 40; a condition bonus of 0.1 and a damage
    // bonus of 0.2 make it 52.8. A burn bonus of 0.5 with SKILL_DAMAGE 0.2 multiplies by 1.6,
    // giving 84.48. Without a burn bonus the last factor is 1, and SKILL_DAMAGE has no effect.
    double base = player->GetCurrentStat(Combat::Stats::ATK) * static_cast<double>(damageMultiplier_) *
                  (1.0 + player->GetCurrentStat(Combat::Stats::CONDITION_DMG_BONUS)) * (1.0 + player->GetCurrentStat(Combat::Stats::DMG_BONUS)) *
                  (1.0 + burnBonus * (1.0 + player->GetCurrentStat(Combat::Stats::SKILL_DAMAGE)));
    // The fireball rolls its own critical chance, apart from the hit that launched it. StatValue
    // is used in percent points here, so the stored fraction is scaled back: CRIT_DMG 50 plus 0.5
    // * 100 gives a factor of 2.
    if (Engine::Random::Range(0.f, 100.f) <= player->StatValue(Combat::Stats::CRIT))
        base *= 1.0 + (player->StatValue(Combat::Stats::CRIT_DMG) + critDamageBonus_ * 100.0) * 0.01;
    // The HP share is added after the critical factor and is not multiplied by it. At 300 HP and
    // 0.01 it adds 3, so a base of 84.48 ends as 87.
    const int hpPart = RoundHalfEven(static_cast<double>(percentOfHp_) * (enemy->health ? enemy->health->GetCurrentHp() : 0));
    const int total = RoundHalfEven(base + hpPart);
    const Combat::DamageResult fireball(result.caster, result.target, total, Combat::DamageType::Burn, false, false, false);
    Engine::Routines::Start(*this, BarrageMotion(this, enemy, fireball));
}

Engine::Routine GearFlameBarrageComponent::BarrageMotion(Engine::Handle<GearFlameBarrageComponent> self, Engine::Handle<Combat::EnemyEntity> enemy,
                                                         Combat::DamageResult result) {
    Player::Character* c = self->character();
    if (!c) co_return;
    // One of the two fire points beside the player, across the last aim.
    Engine::Vec3 aim{1.f, 0.f, 0.f};
    // Without a usable skill direction the aim stays along +x; the length test also avoids
    // dividing by zero.
    if (const Combat::CombatEntity* combat = c->combatEntity.get()) {
        const Engine::Vec3 d = combat->GetSkillDirection();
        if (const float l = std::sqrt(d.x * d.x + d.y * d.y); l > 1e-5f) aim = {d.x / l, d.y / l, 0.f};
    }
    const float side = Engine::Random::Range(0.f, 1.f) < 0.5f ? 1.f : -1.f;
    const Engine::Vec3 origin = c->object().position();
    // The offset is the aim turned by a quarter circle: for aim (1, 0) the fireball starts 0.5
    // above or below the player on the y axis.
    Engine::Vec3 at{origin.x - aim.y * side * GearSetFlameBarrage::kFirePointOffset, origin.y + aim.x * side * GearSetFlameBarrage::kFirePointOffset,
                    origin.z};
    // Raised only after the early return above, so each flight that leaves the loop by break is
    // matched by the decrement below.
    ++self->inFlight_;
    for (;;) {
        // The enemy is looked up anew each frame, which makes the fireball follow it; if it is
        // gone, the flight ends where it is.
        Combat::EnemyEntity* target = enemy.get();
        if (!target) break;
        const Engine::Vec3 to = target->object().position();
        const Engine::Vec3 left{to.x - at.x, to.y - at.y, to.z - at.z};
        const float squared = left.x * left.x + left.y * left.y + left.z * left.z;
        // Arrival means within 1 unit; the squared distance is enough for this test.
        if (squared <= 1.f) break;
        co_await Engine::NextFrame();
        if (!self) co_return;
        const float distance = std::sqrt(squared);
        // The cap prevents overshooting on a long frame: 0.5 s would allow 8 units, but at
        // distance 3 the step is 3.
        const float step = std::min(distance, GearSetFlameBarrage::kSpeed * Engine::Time::deltaTime());
        at = {at.x + left.x / distance * step, at.y + left.y / distance * step, at.z + left.z / distance * step};
    }
    --self->inFlight_;
    self->look.Play(at);
    Combat::EnemyEntity* target = enemy.get();
    // The fireball arrives whatever happened; a dead enemy takes nothing from it.
    if (!Alive(target) || !ApplyStrike(*target, result, Player::PassiveCategory::None)) co_return;
    // The strike may have ended the component or killed the enemy, so both are tested again before
    // counting and burning.
    if (self) self->Count(result.damageAmount);
    if (self && Alive(target)) Combat::Element::ApplyBurn(self->playerStats(), target->health.get(), self->burnDuration_);
}

std::string GearFlameBarrageComponent::GetDescription() {
    sb_ = Engine::Format(Foundation::Utils::LocalizeString("GS_FlameBarrage_01", "Table_GearSets"), damageMultiplier_ * 100.f, critDamageBonus_ * 100.f,
                         percentOfHp_ * 100.f);
    sb_ += '\n';
    sb_ += TotalLines();
    return sb_;
}

}  // namespace Duskreach::SetEffects
