/*
 * Reacts to two streams of events: changes of the player's HP and damage dealt to enemies. Each HP
 * change recomputes the attack bonus from scratch and swaps it for the one granted before, and
 * also decides whether the HUD slot and the low-health effect show. Damage events matter only
 * after the bloodburst upgrade has arrived, when a qualifying hit uses up the bleed stacks and
 * starts a routine that deals the burst over time. Outside a run neither the passive nor the
 * subscriptions are set.
 */
#include "passives/class_passives/forged_in_battle.h"

#include "combat/combat_events.h"
#include "combat/condition_damage_handler.h"
#include "combat/damage_calculator.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/ranged_entity.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_hit.h"
#include "passives/enemy_copies.h"
#include "passives/passive_ability.h"
#include "passives/passive_announcer.h"
#include "player/character.h"

namespace Duskreach::Passives {

using Foundation::GameStaticEvents;

void ForgedInBattle::InitializePassive(const PassiveAbility& passive, float atkPerHpPercentLoss) {
    if (!Foundation::Utils::InRunScene()) return;
    passiveAbility_ = &passive;
    // Turns percent into a fraction: 0.5 is stored as 0.005 for each whole percent of HP missing.
    // The passive is held by pointer and must outlive this component.
    atkPerHpPercentLoss_ = atkPerHpPercentLoss * 0.01f;
}

void ForgedInBattle::InitializePassiveComponent() {
    character_ = Foundation::Utils::Character();
    // Comes before the run check so that the effect is hidden outside a run as well.
    if (Engine::Object* vfx = vfxPrefab.get()) vfx->SetActive(false);
    if (!Foundation::Utils::InRunScene() || listening_) return;
    Player::Character* character = character_.get();
    if (!character) return;
    listening_ = true;
    if (Combat::CombatEvents* hub = character->combatEvents.get()) Keep(hub->OnHpChanged.Subscribe(this, &ForgedInBattle::OnHpChanged));
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &ForgedInBattle::OnGameEvent));
    Keep(GameStaticEvents::OnEnemyDamaged.Subscribe(this, &ForgedInBattle::OnEnemyDamaged));
}

void ForgedInBattle::OnHpChanged(float hpFraction, int currentHp) {
    // Until InitializePassive has run inside a run scene there is no passive to announce and no
    // rate to apply.
    if (!passiveAbility_) return;
    if (hpFraction >= 1.f) {
        // The slot shows only while HP is missing: at full HP it goes and stays gone.
        if (passiveSlotted_) {
            passiveSlotted_ = false;
            WithdrawPassive(passiveAbility_->passiveName);
        }
        if (Engine::Object* vfx = vfxPrefab.get()) vfx->SetActive(false);
        // A fraction of 1 gives zero points lost, so this takes back the last bonus and resets the
        // number in the slot.
        RefreshAtk(1.f, currentHp);
        return;
    }
    if (!passiveSlotted_) {
        passiveSlotted_ = true;
        AnnouncePassive(this, passiveAbility_, false);
    }
    // The comparison is strict: with the default of 0.5 the effect is still off at exactly half
    // HP.
    if (Engine::Object* vfx = vfxPrefab.get()) vfx->SetActive(hpFraction < hpPercentForVfx);
    RefreshAtk(hpFraction, currentHp);
}

void ForgedInBattle::RefreshAtk(float hpFraction, int currentHp) {
    Player::Character* character = character_.get();
    if (!character) return;
    Combat::CombatEvents* hub = character->combatEvents.get();
    const Combat::EntityStats* stats = character->entityStats.get();
    if (!hub || !stats) return;
    // The stat event adds amounts, so the earlier grant is cancelled first; otherwise the bonuses
    // would pile up with every HP change. previousAtkBoost_ must therefore always hold exactly
    // what was last granted.
    hub->InvokePermanentStatAddedEvent(Combat::Stats::ATK, -previousAtkBoost_);
    // Whole percent points missing, from the integers where they are known: a fraction such as
    // 0.7 would floor 30 % down to 29.
    int lost = 0;
    const Combat::Health* health = character->health.get();
    if (health && health->GetMaxHP() > 0 && hpFraction < 1.f) {
        const long long max = health->GetMaxHP();
        // With a maximum of 300 and 199 HP left, 101 * 100 / 300 gives 33. The wide type keeps the
        // multiplication from overflowing, and the clamp stops HP above the maximum from counting
        // as negative loss.
        lost = static_cast<int>((std::max<long long>(0, max - currentHp) * 100) / max);
    } else if (hpFraction < 1.f) {
        // Without a usable maximum the fraction is all there is to work from.
        lost = static_cast<int>((1.0 - static_cast<double>(hpFraction)) * 100.0 + 1e-6);
    }
    currentHpLost_ = static_cast<float>(lost);
    // For example 30 points at 0.005 with a base ATK of 200 grant 30 ATK.
    const float boost = currentHpLost_ * atkPerHpPercentLoss_ * stats->GetBaseStat(Combat::Stats::ATK);
    hub->InvokePermanentStatAddedEvent(Combat::Stats::ATK, boost);
    previousAtkBoost_ = boost;
}

void ForgedInBattle::OnGameEvent(std::string_view name) {
    if (name == bloodburst)
        bloodburstActive_ = true;
    else if (name == doubleAtk)
        atkPerHpPercentLoss_ *= 2.f;
}

void ForgedInBattle::OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                                    Player::PassiveCategory, Player::SkillAction action) {
    // The burst reports its own hits with SkillAction::None, so they stop here and cannot set off
    // another burst.
    if (action != Player::SkillAction::A || !bloodburstActive_) return;
    Combat::EnemyEntity* enemy = StruckEnemy(result);
    if (!enemy) return;
    Combat::ConditionDamageHandler* conditions = enemy->object().GetComponent<Combat::ConditionDamageHandler>();
    if (!conditions || !conditions->HasCondition(Combat::ConditionType::Bleed)) return;
    int stacks = 0;
    // The stacks are consumed before the burst starts and their number comes back in the second
    // argument, so the next skill A hit finds nothing to burst until the enemy bleeds again.
    conditions->RemoveConditionStacks(Combat::ConditionType::Bleed, stacks, false);
    if (stacks > 0) Engine::Routines::Start(*this, Bloodburst(this, enemy, stacks));
}

// Static and working through handles, because this component or the enemy may be destroyed during
// a wait. With the default delays three stacks strike about 0.2, 0.3 and 0.4 seconds after the
// triggering hit.
Engine::Routine ForgedInBattle::Bloodburst(Engine::Handle<ForgedInBattle> self, Engine::Handle<Combat::EnemyEntity> enemy, int stacks) {
    co_await Engine::WaitSeconds(self->bloodburstInitialDelay);
    for (int i = 0; i < stacks; ++i) {
        // Checked again after each wait; an enemy that died meanwhile forfeits the remaining hits.
        if (!self || !enemy || EnemyDead(*enemy)) co_return;
        Player::Character* character = self->character_.get();
        Combat::DamageResult result = Combat::DamageCalculator::CalculateDamage(
            self->bloodburstParam, character ? character->entityStats.get() : nullptr, enemy->entityStats.get());
        // Set after the calculation, so the hit is worked out with the type in bloodburstParam but
        // dealt and reported as bleed.
        result.damageType = Combat::DamageType::Bleed;
        if (Combat::Health* health = enemy->health.get()) health->TakeDamage(result);
        GameStaticEvents::InvokeEnemyDamagedEvent(enemy->AsEnemy(), result, Combat::ReactionType::None, Player::PassiveCategory::None,
                                                  Player::SkillAction::None);
        // The damage and its listeners may have destroyed either object, so both handles are
        // tested before the effect is placed.
        if (!self || !enemy) co_return;
        if (self->bloodburstVfx) {
            const Combat::IRangedEntity* ranged = enemy->object().GetComponent<Combat::IRangedEntity>();
            self->bloodburstVfx->PlayImpactVfx(ranged ? ranged->GetRangedTarget() : enemy->object().position());
        }
        co_await Engine::WaitSeconds(self->bloodburstInstanceDelay);
    }
}

std::string ForgedInBattle::GetDescription() {
    if (!passiveAbility_) return {};
    // Multiplying by 100 undoes the conversion in InitializePassive, so the text shows the
    // percent, including any doubling.
    return Engine::Format(Foundation::Utils::LocalizeString(passiveAbility_->description, "Table_Characters"), atkPerHpPercentLoss_ * 100.f);
}

}  // namespace Duskreach::Passives
