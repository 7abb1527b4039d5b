/*
 * Drains the player's mana in small steps and repays it as extra damage. ManaDrain calls DrainMana
 * every tenth of a second, which adds to totalMpDrained_ and recomputes extraDamage_;
 * OnEnemyDamagedHandler reads that share for a qualifying hit and starts ManaBurstDamage, which
 * strikes the same enemy a moment later. The burst is itself reported as enemy damage under the
 * ManaEater category, which the handler ignores, so bursts do not set off further bursts. The
 * first initialisation must come before a saved total is loaded, since it sets the total to 0.
 */
#include "passives/blessings/mana_eater_component.h"

#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "combat/ranged_entity.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_hit.h"
#include "passives/blessings/mana_eater_passive.h"
#include "player/character.h"

#include <algorithm>

namespace Duskreach::Passives {

using Foundation::GameStaticEvents;

void ManaEaterComponent::InitializeManaEaterPassive(const ManaEaterPassive& passive) {
    // Once per component: a later grade keeps the subscription, the visual and the total, and
    // changes only the rates below.
    if (!initialized_) {
        character_ = Foundation::Utils::Character();
        Keep(GameStaticEvents::OnEnemyDamaged.Subscribe(this, &ManaEaterComponent::OnEnemyDamagedHandler));
        if (passive.manaBurstVfx) {
            vfx_ = *passive.manaBurstVfx;
            hasVfx_ = true;
            GameStaticEvents::InvokePreloadPoolableObjectEvent(vfx_.impactVfxPoolKey);
        }
        totalMpDrained_ = 0;
        extraDamage_ = 0.f;
        initialized_ = true;
        sb_.reserve(256);
    }
    manaDrain_ = passive.manaDrain * 0.01f;
    // Percent per 1000 MP becomes a share per MP: 5 gives 0.00005, so 1000 MP drained add 0.05.
    dmgPerKMPDrained_ = passive.damagePerKMPDrained * 0.00001f;
    minExtraDmg_ = passive.minExtraDamage * 0.01f;
    maxMpCap_ = passive.maxMpCap;
    manaDrainCoroutine_.Kill();
    manaDrainCoroutine_ = Engine::Routines::Start(*this, ManaDrain(this));
}

void ManaEaterComponent::DrainMana() {
    Player::Character* character = character_.get();
    Combat::Mana* mana = character ? character->mana.get() : nullptr;
    if (!mana) return;
    // Limited to the mana at hand, so the total grows only by what could be drained: 1 percent of
    // 1000 is 10 a step, but 4 when 4 are left.
    const int drain = std::min(mana->GetCurrentMp(), Engine::RoundToInt(static_cast<double>(manaDrain_) * mana->GetMaxMp()));
    mpDrained_ = drain;
    const int cap = Engine::RoundToInt(static_cast<double>(maxMpCap_) * mana->GetMaxMp());
    totalMpDrained_ = std::min(totalMpDrained_ + drain, cap);
    // With a minimum of 0.05, 0.00005 per MP and 20000 drained this is 1.05; kMaxExtraDamage stops
    // it at 2.
    extraDamage_ = std::min(minExtraDmg_ + dmgPerKMPDrained_ * static_cast<float>(totalMpDrained_), kMaxExtraDamage);
    mana->DrainMana(drain);
}

Engine::Routine ManaEaterComponent::ManaDrain(Engine::Handle<ManaEaterComponent> self) {
    while (self) {
        self->DrainMana();
        co_await Engine::WaitSeconds(kDrainInterval);
    }
}

void ManaEaterComponent::OnEnemyDamagedHandler(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result,
                                               Combat::ReactionType, Player::PassiveCategory category, Player::SkillAction) {
    if (category == Player::PassiveCategory::ManaEater) return;
    const Combat::EntityStats* caster = result.caster.get();
    if (!caster || !caster->object().CompareTag(Foundation::Settings::playerTag)) return;
    // Damage of these four types starts no burst.
    switch (result.damageType) {
        case Combat::DamageType::Poison:
        case Combat::DamageType::Bleed:
        case Combat::DamageType::Decay:
        case Combat::DamageType::Burn: return;
        default: break;
    }
    Combat::EnemyEntity* enemy = StruckEnemy(result);
    Player::Character* character = character_.get();
    if (!enemy || !character) return;
    const float passiveDamage = character->entityStats ? character->entityStats->GetCurrentStat(Combat::Stats::PASSIVE_DAMAGE) : 0.f;
    // A hit of 400 with extraDamage_ at 0.5 and PASSIVE_DAMAGE at 0.2 gives 400 * 0.5 * 1.2 = 240.
    const int extra = Engine::RoundToInt(static_cast<double>(extraDamage_) * result.damageAmount * (1.0 + passiveDamage));
    Combat::DamageResult burst(character->entityStats, enemy->entityStats, extra, result.damageType, false, false, false);
    Engine::Routines::Start(*this, ManaBurstDamage(this, enemy, burst));
}

// The burst is taken by value because the handler's local is gone before the delay ends; the
// handles show whether component and enemy outlived it.
Engine::Routine ManaEaterComponent::ManaBurstDamage(Engine::Handle<ManaEaterComponent> self, Engine::Handle<Combat::EnemyEntity> enemy,
                                                    Combat::DamageResult burst) {
    co_await Engine::WaitSeconds(kBurstDelay);
    if (!self || !enemy) co_return;
    Combat::Health* health = enemy->health.get();
    if (!health || health->IsDead()) co_return;
    health->TakeDamage(burst);
    // TakeDamage may have removed the enemy, so the handle is asked again before it is used.
    if (!enemy) co_return;
    GameStaticEvents::InvokeEnemyDamagedEvent(enemy->AsEnemy(), burst, Combat::ReactionType::None, Player::PassiveCategory::ManaEater,
                                              Player::SkillAction::None);
    if (!self || !enemy || burst.damageAmount < kVfxThreshold) co_return;
    // Counts bursts of 1000 or more whether or not a visual was given.
    ++self->bigBursts_;
    if (self->hasVfx_) {
        const auto* ranged = enemy->object().GetComponent<Combat::IRangedEntity>();
        self->vfx_.PlayImpactVfx(ranged ? ranged->GetRangedTarget() : enemy->object().position());
    }
}

std::string ManaEaterComponent::GetDescription() {
    sb_.clear();
    Player::Character* character = character_.get();
    const int maxMp = character && character->mana ? character->mana->GetMaxMp() : 0;
    // The drain is a share per 0.1 s, so it is multiplied by 10 steps and by 100 percent: 0.01
    // reads as 10 percent a second.
    const std::string text = Engine::Format(Foundation::Utils::LocalizeString("Descr_ManaEater_02", "Table_Blessings"),
                                            manaDrain_ * 1000.f,
                                            (minExtraDmg_ + dmgPerKMPDrained_ * static_cast<float>(totalMpDrained_)) * 100.f);
    sb_ += Engine::Format("{0}\n{1}: {2}\n", text, Foundation::Utils::LocalizeString("Descr_ManaEater_03", "Table_Blessings"),
                          Engine::RoundToInt(static_cast<double>(maxMpCap_) * maxMp));
    sb_ += RunStatisticsLine(Player::PassiveCategory::ManaEater);
    return sb_;
}

}  // namespace Duskreach::Passives
