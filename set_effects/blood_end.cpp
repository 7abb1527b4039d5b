/*
 * Finishes off weakened enemies after the last hit of a combo and heals the player for it.
 * OnEnemyDamaged compares the enemy's remaining health with the threshold for its tier and starts
 * ExecuteEnemy, which plays the look, waits briefly and checks again that the enemy lives. Execute
 * then deals the killing damage and, if it was applied, updates the counters and heals. The
 * counters are saved with the set and shown in its description.
 */
#include "set_effects/blood_end.h"

#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/heal_type.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "enemies/enemy.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "player/character.h"
#include "set_effects/set_effect_hit.h"

namespace Duskreach::SetEffects {

void GearSetBloodEnd::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearBloodEndComponent>(user, "BloodEndGearSet");
    if (!component) return;
    component->InitializeComponent(*this);
    // Registered only: it keeps counters but takes no slot in the passive row.
    Foundation::GameStaticEvents::InvokeGearSetActivatedEvent(component);
}

std::string GearSetBloodEnd::GetDescription() const {
    return "\n" + Engine::Format(Foundation::Utils::LocalizeString(descriptionKey, "Table_GearSets"), enemyHpThreshold, bossHpThreshold,
                                 hpPercentRegen);
}

std::shared_ptr<const Gear::GearSetAbility> GearSetBloodEnd::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetBloodEnd>();
    asset->ReadCommon(data);
    ReadMember(data, "enemyHpThreshold", asset->enemyHpThreshold);
    ReadMember(data, "bossHpThreshold", asset->bossHpThreshold);
    ReadMember(data, "hpPercentRegen", asset->hpPercentRegen);
    return asset;
}

void GearBloodEndComponent::InitializeComponent(const GearSetBloodEnd& asset) {
    if (!Foundation::Utils::InRunScene()) return;
    character_ = Foundation::Utils::Character();
    // Stored as fractions for the comparison with the enemy's health share: 20 becomes 0.2 and 5
    // becomes 0.05.
    enemyThreshold_ = asset.enemyHpThreshold / 100.f;
    bossThreshold_ = asset.bossHpThreshold / 100.f;
    hpPercentRegen_ = asset.hpPercentRegen / 100.f;
    Keep(Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(this, &GearBloodEndComponent::OnEnemyDamaged));
}

float GearBloodEndComponent::ThresholdFor(Enemies::EnemyTier tier) const {
    // Tier0 is the boss tier; the other tiers share the ordinary threshold.
    return tier == Enemies::EnemyTier::Tier0 ? bossThreshold_ : enemyThreshold_;
}

void GearBloodEndComponent::OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                                           Player::PassiveCategory, Player::SkillAction action) {
    if (action != Player::SkillAction::LastComboAttack) return;
    Combat::EnemyEntity* enemy = EnemyOf(result.target.get());
    // If the combo hit itself killed the enemy, there is nothing left to execute.
    if (!Alive(enemy)) return;
    const Enemies::Enemy* e = enemy->AsEnemy().get();
    // An entity that yields no Enemy is treated as Tier5, which gives it the ordinary threshold.
    const float threshold = ThresholdFor(e ? e->GetEnemyTier() : Enemies::EnemyTier::Tier5);
    // The limit itself does not count: with a threshold of 0.2, an enemy at 0.25 is spared and one
    // at 0.15 is executed.
    if (enemy->health->GetHealthPercent() >= threshold) return;
    // The damage type of the combo hit is passed on, so the execution deals the same type.
    Engine::Routines::Start(*this, ExecuteEnemy(this, enemy, result.damageType));
}

// Both parties are held by handle, since either may be destroyed during the wait.
Engine::Routine GearBloodEndComponent::ExecuteEnemy(Engine::Handle<GearBloodEndComponent> self, Engine::Handle<Combat::EnemyEntity> enemy,
                                                    Combat::DamageType type) {
    if (enemy) self->look.Play(enemy->object().position());
    co_await Engine::WaitSeconds(GearSetBloodEnd::kDelay);
    // An enemy that died meanwhile is not hit again and heals nothing.
    if (!self || !Alive(enemy.get())) co_return;
    self->Execute(*enemy, type);
}

void GearBloodEndComponent::Execute(Combat::EnemyEntity& enemy, Combat::DamageType type) {
    Combat::EntityStats* player = playerStats();
    // Health is read now, not when the combo hit landed, so damage or healing in between is
    // included: 35 HP left makes a hit of 135.
    const Combat::DamageResult result(player, enemy.entityStats.get(), enemy.health->GetCurrentHp() + GearSetBloodEnd::kOverkill, type, false,
                                      false, false);
    // A strike that is not applied neither counts nor heals.
    if (!ApplyStrike(enemy, result, Player::PassiveCategory::None)) return;
    // Counted before the health check, so the execution is recorded even if there is no character
    // to heal.
    ++enemiesExecuted_;
    Player::Character* c = character();
    if (!c || !c->health) return;
    // A share of the maximum, not of the missing health: 5 percent of 300 is 15.
    const int heal = RoundHalfEven(static_cast<double>(hpPercentRegen_) * c->health->GetMaxHP());
    c->health->Heal(static_cast<float>(heal), Combat::HealType::None);
    // Adds the amount requested, whatever part of it the player's health could take in.
    totalHeals_ += heal;
}

std::string GearBloodEndComponent::GetDescription() {
    // Thresholds and heal share are turned back into percent, followed by the running counters.
    return Engine::Format(Foundation::Utils::LocalizeString("GS_BloodEnd_02", "Table_GearSets"), enemyThreshold_ * 100.f, bossThreshold_ * 100.f,
                          hpPercentRegen_ * 100.f, enemiesExecuted_, totalHeals_);
}

}  // namespace Duskreach::SetEffects
