/*
 * Moves a summoned blade by tween and deals its damage on trigger contact. SummonJudgementSword
 * stores the damage, the mark table and the visual that OnTriggerEnter reads at each contact, so
 * the player's stats and the marks count as they stand at the hit, not at the summon. Completing
 * the tween deactivates the sword.
 */
#include "abilities/projectiles/judgement_sword.h"

#include "abilities/ability_player.h"
#include "combat/damage_calculator.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/impact_effect_so.h"
#include "combat/player_entity.h"
#include "combat/ranged_entity.h"
#include "engine/core/object.h"
#include "engine/flow/tweens.h"
#include "engine/physics/collider.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/reaction_type.h"

namespace Duskreach::Abilities::Projectiles {

void JudgementSword::SummonJudgementSword(const Combat::DamageParameters& param, Engine::Vec3 endPoint, float speed,
                                          const MarkedEnemies* markedEnemies, float extraDmgPerMark,
                                          const ImpactEffectSO* impactEffect) {
    // The player is looked up when the handle is empty or dead, and kept across reuses of the
    // sword.
    if (!character_)
        if (IAbilityPlayer* player = FindAbilityPlayer())
            character_ = player->AbilityPlayerObject().GetComponent<Combat::PlayerEntity>();
    impactEffect_ = impactEffect;
    param_ = param.Clone();
    markedEnemies_ = markedEnemies;
    extraDmgPerMark_ = extraDmgPerMark;
    swordMotionTween_.Kill();
    const float distance = (endPoint - object().position()).Magnitude();
    // A sword 6 units from its end point at speed 12 flies for 0.5 seconds.
    const float duration = speed > 0.f ? distance / speed : 0.f;
    Engine::ObjectHandle self(object());
    swordMotionTween_ = Engine::Tweens::Move(object(), endPoint, duration, {.ease = Engine::Ease::InOutQuad, .owner = self});
    // The callback holds a handle rather than the object, so it does nothing if the sword is gone
    // by then.
    swordMotionTween_.OnComplete([self] {
        if (Engine::Object* sword = self.get()) sword->SetActive(false);
    });
}

void JudgementSword::OnTriggerEnter(Engine::Collider& other) {
    Combat::EnemyEntity* enemy = other.object().GetComponent<Combat::EnemyEntity>();
    if (!enemy) return;
    Combat::EntityStats* enemyStats = enemy->entityStats.get();
    // The visual comes before the health check, so a dead enemy still shows the impact but takes
    // no damage.
    if (impactEffect_)
        if (Combat::IRangedEntity* ranged = enemyStats ? enemyStats->RangedEntity.get() : nullptr)
            impactEffect_->PlayImpactVfx(ranged->GetRangedTarget());
    Combat::Health* health = enemy->health.get();
    if (!health || health->IsDead()) return;
    Combat::PlayerEntity* character = character_.get();
    Combat::EntityStats* stats = character ? character->entityStats.get() : nullptr;
    // Bonuses go into a fresh clone per hit; added to param_ they would pile up from enemy to
    // enemy. A multiplier of 1 with stats of 0.2 and 0.3 becomes 1.5.
    Combat::DamageParameters p = param_.Clone();
    if (stats)
        p.multiplier += stats->GetCurrentStat(Combat::Stats::PASSIVE_DAMAGE) + stats->GetCurrentStat(Combat::Stats::SKILL_DAMAGE);
    if (markedEnemies_)
        if (auto it = markedEnemies_->find(enemy); it != markedEnemies_->end())
            p.instanceDamageBonus += extraDmgPerMark_ * static_cast<float>(it->second.first);
    const Combat::DamageResult result = Combat::DamageCalculator::CalculateDamage(p, stats, enemyStats);
    health->TakeDamage(result);
    Foundation::GameStaticEvents::InvokeEnemyDamagedEvent(enemy->AsEnemy(), result, Combat::ReactionType::None,
                                                          Player::PassiveCategory::JudgementSwords, Player::SkillAction::None);
}

// Stops the flight of a sword switched off early, so the tween does not go on moving a pooled
// object.
void JudgementSword::OnDisable() { swordMotionTween_.Kill(); }

}  // namespace Duskreach::Abilities::Projectiles
