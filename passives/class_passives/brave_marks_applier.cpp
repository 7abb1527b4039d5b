/*
 * Marks enemies with some skills and spends the marks with another. OnEnemyDamaged asks the
 * enemy's CombatEvents for a mark on A, B and the last combo attack; on C it takes the count from
 * the enemy's BraveMarksHandler, removes the marks and starts DealBraveMarkDamageRoutine. That
 * routine deals one hit per mark, each built by HandleDetonationParameters and followed by
 * HandleModificationEvents for refund and life steal. Upgrades arrive as global events and add to
 * fields that the next hit reads, even within a running detonation.
 */
#include "passives/class_passives/brave_marks_applier.h"

#include "combat/character_events.h"
#include "combat/combat_events.h"
#include "combat/damage_calculator.h"
#include "combat/damage_skill_data.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/ranged_entity.h"
#include "engine/core/random.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_hit.h"
#include "passives/enemy_copies.h"
#include "passives/class_passives/brave_marks_handler.h"
#include "player/character.h"

namespace Duskreach::Passives {

using Foundation::GameStaticEvents;

void from_json(const Engine::Json& json, BraveMarksUpgrades& u) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(json, "critChanceBoost", u.critChanceBoost);
    ReadMember(json, "critDamageBoost", u.critDamageBoost);
    ReadMember(json, "baseDamageBoost", u.baseDamageBoost);
    ReadMember(json, "additionalDamageBonusPerMark", u.additionalDamageBonusPerMark);
    ReadMember(json, "lifeStealPercentage", u.lifeStealPercentage);
    ReadMember(json, "cooldownRefund", u.cooldownRefund);
}

void BraveMarksApplier::InitializePassiveComponent() {
    character_ = object().GetComponentInParent<Player::Character>();
    // Set-up can run again to refresh the character, but the three subscriptions must be made
    // once, or each event would be handled twice.
    if (listening_) return;
    listening_ = true;
    Keep(GameStaticEvents::OnEnemyDamaged.Subscribe(this, &BraveMarksApplier::OnEnemyDamaged));
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &BraveMarksApplier::OnGameEvent));
    Keep(GameStaticEvents::OnDamageUpgradeEvent.Subscribe(this, &BraveMarksApplier::OnDamageUpgradeEvent));
}

void BraveMarksApplier::InitializePassiveAbility(const Combat::DamageParameters& damageParameters, float markDuration,
                                                 float damageTickPeriod, float damageBonusPerMark,
                                                 std::shared_ptr<const Abilities::ImpactEffectSO> detonationVfx) {
    // A repeated call replaces what OnDamageUpgradeEvent injected into these parameters. Boosts
    // from OnGameEvent sit in fields of their own and survive.
    detonationParameters_ = damageParameters.Clone();
    markDuration_ = markDuration;
    damageTickPeriod_ = damageTickPeriod;
    damageBonusPerMark_ = damageBonusPerMark;
    detonationVfx_ = std::move(detonationVfx);
    if (detonationVfx_) GameStaticEvents::InvokePreloadPoolableObjectEvent(detonationVfx_->impactVfxPoolKey);
}

void BraveMarksApplier::OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                                       Player::PassiveCategory, Player::SkillAction action) {
    const Combat::EntityStats* caster = result.caster.get();
    // The damage event is global, so hits without a caster, or from one not tagged as the player,
    // are dropped here.
    if (!caster || !caster->object().CompareTag(Foundation::Settings::playerTag)) return;
    Combat::EnemyEntity* enemy = StruckEnemy(result);
    if (!enemy || EnemyDead(*enemy)) return;
    using Player::SkillAction;
    if (action == SkillAction::A || action == SkillAction::B || action == SkillAction::LastComboAttack)
        if (Combat::CombatEvents* hub = HubOf(*enemy))
            hub->InvokeConditionAppliedEvent(Combat::ConditionType::BraveMark, markDuration_, 1.f, {}, nullptr);
    // C itself adds no mark. On an enemy with none it does nothing more, and a second C hit right
    // after the first finds the marks already spent.
    if (action != SkillAction::C) return;
    BraveMarksHandler* marks = EnemyCopy<BraveMarksHandler>(enemy->object());
    if (!marks || marks->GetMarksApplied() <= 0) return;
    // The count must be read before RemoveMarks and handed to the routine, since the handler no
    // longer has it afterwards.
    const int count = marks->GetMarksApplied();
    // Cleared first: the detonation's own hits must find the enemy unmarked.
    marks->RemoveMarks();
    Engine::Routines::Start(*this, DealBraveMarkDamageRoutine(this, enemy, count, damageTickPeriod_));
}

Combat::DamageParameters BraveMarksApplier::HandleDetonationParameters(int k) const {
    // Each hit starts from a fresh clone, so neither the stat bonus nor the mark bonus carries
    // over to the next.
    Combat::DamageParameters p = detonationParameters_.Clone();
    const Player::Character* character = character_.get();
    if (const Combat::EntityStats* stats = character ? character->entityStats.get() : nullptr)
        p.multiplier += stats->GetCurrentStat(Combat::Stats::SKILL_DAMAGE);
    p.baseDamage += baseDamageBoost_;
    // The bonus grows with the hit's place in the series: with 5 per mark and 2 from upgrades,
    // hits 1, 2 and 3 get 7, 14 and 21.
    p.instanceDamageBonus += (damageBonusPerMark_ + additionalDamageBonusPerMark_) * static_cast<float>(k);
    p.instanceCritChanceBonus += critBoostChance_;
    p.instanceCritDamageBonus += critBoostDamage_;
    return p;
}

Engine::Routine BraveMarksApplier::DealBraveMarkDamageRoutine(Engine::Handle<BraveMarksApplier> self, Engine::Handle<Combat::EnemyEntity> enemy,
                                                              int marks, float damageTickPeriod) {
    // Looked up once, but it belongs to the enemy's object, so it is used only after a check that
    // the enemy still exists.
    const Combat::IRangedEntity* ranged = enemy ? enemy->object().GetComponent<Combat::IRangedEntity>() : nullptr;
    int k = 0;
    // Checked again after each wait: if the enemy dies or either side is gone, the remaining marks
    // are lost without a hit.
    while (marks > 0 && self && enemy && !EnemyDead(*enemy)) {
        ++k;
        Player::Character* character = self->character_.get();
        Combat::EntityStats* stats = character ? character->entityStats.get() : nullptr;
        const Combat::DamageResult result =
            Combat::DamageCalculator::CalculateDamage(self->HandleDetonationParameters(k), stats, enemy->entityStats.get());
        if (Combat::Health* health = enemy->health.get()) health->TakeDamage(result);
        // SkillAction::None keeps the hit from adding marks or starting another detonation when
        // OnEnemyDamaged receives it.
        GameStaticEvents::InvokeEnemyDamagedEvent(enemy->AsEnemy(), result, Combat::ReactionType::None, Player::PassiveCategory::None,
                                                  Player::SkillAction::None);
        // The damage and the listeners called above may have destroyed either object, so both
        // handles are tested before further use.
        if (!self || !enemy) co_return;
        if (self->detonationVfx_) {
            // Aims at the enemy's ranged target point where it has one, else at its position; the
            // random shift keeps the effects of a series from lying on one spot.
            Engine::Vec3 at = ranged ? ranged->GetRangedTarget() : enemy->object().position();
            at.x += Engine::Random::Range(-0.5f, 0.5f);
            at.y += Engine::Random::Range(-1.f, 1.f);
            self->detonationVfx_->PlayImpactVfx(at);
        }
        --marks;
        // Runs for each hit, not once per detonation: three marks with a refund of 1 give back 3
        // in all.
        self->HandleModificationEvents(result);
        // The wait follows the hit, so with three marks and a period of 0.2 the hits fall at about
        // 0, 0.2 and 0.4 s from the routine's start.
        co_await Engine::WaitSeconds(damageTickPeriod);
    }
}

void BraveMarksApplier::HandleModificationEvents(const Combat::DamageResult& result) {
    Player::Character* character = character_.get();
    if (!character) return;
    // Refund and life steal start at zero and are skipped until an upgrade raises them.
    if (cooldownToRefund_ > 0.f)
        if (const Player::CharacterEvents* events = character->characterEvents.get())
            events->InvokeCooldownsRefundedEvent(cooldownToRefund_, Player::SkillAction::None);
    if (lifeStealPercentage_ > 0.f)
        if (Combat::CombatEvents* hub = character->combatEvents.get()) {
            const Combat::Health* health = character->health.get();
            // The cast cuts off the fraction: a share of 0.1 on 257 damage heals from 25, and a
            // result below 1 sends 0.
            hub->InvokeLifeStealEvent(static_cast<int>(lifeStealPercentage_ * static_cast<float>(result.damageAmount)),
                                      health ? health->GetHealthPercent() : 0.f, Player::PassiveCategory::WarriorPassive);
        }
}

void BraveMarksApplier::OnGameEvent(std::string_view name) {
    // Each event adds its step again, so repeated upgrades stack.
    if (name == braveMarksModCrits) {
        critBoostChance_ += upgrades.critChanceBoost;
        critBoostDamage_ += upgrades.critDamageBoost;
    } else if (name == braveMarksModBaseDamage) {
        baseDamageBoost_ += upgrades.baseDamageBoost;
    } else if (name == braveMarksModBonusDamage) {
        additionalDamageBonusPerMark_ += upgrades.additionalDamageBonusPerMark;
    } else if (name == braveMarksModLifeSteal) {
        // Unlike the other boosts, this percentage is stored as a fraction, 5 becoming 0.05,
        // because it is multiplied straight into the damage.
        lifeStealPercentage_ += upgrades.lifeStealPercentage * 0.01f;
    } else if (name == braveMarksModCdRefund) {
        cooldownToRefund_ += upgrades.cooldownRefund;
    }
}

void BraveMarksApplier::OnDamageUpgradeEvent(const std::string& identifier, const Abilities::DamageSkillData* data) {
    // Upgrades for other skills come through the same event, so the identifier is matched first;
    // null data is ignored.
    if (identifier == braveMarksUpgradeEvent && data) detonationParameters_.Inject(data->damageParameters);
}

std::string BraveMarksApplier::GetDescription() {
    using Foundation::Utils;
    const Combat::DamageParameters& p = detonationParameters_;
    std::string text = Utils::LocalizeString("Modifications", "Table_SkillUpgrades") + "\n\n";
    text += Engine::Format("{1}: {0}\n", Utils::LocalizeString(Combat::ToString(p.damageType), "Table_Stats"),
                           Utils::LocalizeString("DmgType", "Table_Stats"));
    // The boost is added here because it is kept apart from the parameters until a hit is built.
    text += Engine::Format("{1}: <color=#1E87FF>{0}</color>\n", p.baseDamage + baseDamageBoost_,
                           Utils::LocalizeString("Warrior_BaseDmg", "Table_Characters"));
    text += Engine::Format("{1}: <color=#FFB51F>{0:N1}</color>\n", p.multiplier * 100.f, Utils::LocalizeString("Multiplier", "Table_Stats"));
    text += Engine::Format("{1}: <color=#1E87FF>{0:N1}</color>\n", p.damageVariance * 100.f, Utils::LocalizeString("Variance", "Table_Stats"));
    // Shared by the rows that end in a percent sign; the value must already be in percent, as
    // nothing is scaled here.
    const auto row = [&](float value, const char* key) {
        text += Engine::Format("{1}: <color=#FFB51F>{0:N1}%</color>\n", value, Utils::LocalizeString(key, "Table_Characters"));
    };
    row(damageBonusPerMark_ + additionalDamageBonusPerMark_, "Warrior_MarkDmgBn");
    row(upgrades.critChanceBoost + critBoostChance_, "Warrior_CritChance");
    row(upgrades.critDamageBoost + critBoostDamage_, "Warrior_CritDamage");
    // Turned back from the stored fraction to percent, so 0.05 shows as 5.
    row(lifeStealPercentage_ * 100.f, "Warrior_LifeSteal");
    text += Engine::Format("{1}: <color=#FFB51F>{0:N0}s</color>\n", cooldownToRefund_, Utils::LocalizeString("CDRefund", "Table_Stats"));
    return text;
}

}  // namespace Duskreach::Passives
