/*
 * Runs one erosion on one target. InitializeReactionEffect stores the target's components and the
 * numbers, subscribes to the target's destroy event and starts the Erode routine, which waits an
 * interval, calls ErodeTick and repeats until the duration is used up or a tick says stop.
 * Meanwhile Tick keeps the object on the target's aim point. Target and caster are held by handles
 * that are looked up again at each use, since either may be gone between ticks. Switching the
 * object off ends everything, because it drops the subscription and kills the routine.
 */
#include "combat/erode_visual_effect.h"

#include "combat/action_chain_manager.h"
#include "combat/combat_events.h"
#include "foundation/shared/damage_result.h"
#include "combat/element_handler.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/ranged_entity.h"
#include "combat/reaction_effect.h"
#include "engine/text/format.h"
#include "combat/enemy_entity.h"
#include "engine/physics/collider.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"

namespace Duskreach::Combat {

using Foundation::Settings;

int ErodeVisualEffect::TickDamage(float damagePercentage, int maxHealth, bool boss) {
    const int damage = Engine::RoundToInt(damagePercentage * static_cast<float>(maxHealth));
    // The division drops the remainder: a share of 0.125 of 100 hit points is 12.5, rounded to 12,
    // and a boss loses 3. A full tick below 4 costs a boss nothing.
    return boss ? damage / 4 : damage;
}

void ErodeVisualEffect::InitializeReactionEffect(EntityStats* caster, ElementHandler* target,
                                                 const ReactionEffect* reactionEffect, ReactionType reactionType,
                                                 float damagePercentage, float duration, float tickInterval,
                                                 float infectionRange, const Foundation::SoundEffectSO* soundEffect) {
    if (!target) return;
    OnDisable();  // a recycled erosion lets go of its last target
    Engine::Object& entity = target->object();
    target_ = entity.GetComponent<Health>();
    combatEvents_ = entity.GetComponent<CombatEvents>();
    enemy_ = entity.GetComponent<EnemyEntity>();
    targetEntityStats_ = entity.GetComponent<EntityStats>();
    targetHandler_ = target;
    caster_ = caster;
    // Kept as a plain pointer, so the effect must outlive the erosions it starts.
    reactionEffect_ = reactionEffect;
    reactionType_ = reactionType;
    damagePercentage_ = damagePercentage;
    duration_ = duration;
    tickInterval_ = tickInterval;
    infectionRange_ = infectionRange;
    killingBlow_ = false;
    object().SetLocalScale(entity.localScale());
    object().SetActive(true);
    // If activating the object has already run OnEnable, the subscription exists and this call
    // does nothing. If the object was active before, this call is what subscribes to the new
    // target.
    OnEnable();
    // A recycled object may still have its old routine, and two routines would both tick on the
    // new target.
    routine_.Kill();
    routine_ = Engine::Routines::Start(*this, Erode(this), {.killOnDisable = true});
    ReactionEffect::PlaySoundOnLoop(*this, soundEffect, object().position());
}

void ErodeVisualEffect::OnEnable() {
    CombatEvents* hub = combatEvents_.get();
    // An existing subscription is kept, so repeated calls never subscribe twice. OnDisable has to
    // reset it before another target's events can be taken.
    if (!hub || targetDestroyed_) return;
    targetDestroyed_ = hub->OnDestroy.Subscribe(this, &ErodeVisualEffect::HandleTargetDestroyed);
}

void ErodeVisualEffect::OnDisable() {
    targetDestroyed_.Reset();
}

void ErodeVisualEffect::Tick() {
    const Health* t = target_.get();
    if (!t || t->IsDead()) return;
    const EntityStats* stats = targetEntityStats_.get();
    // Without a ranged entity to give an aim point, the object stays where it was placed.
    if (const IRangedEntity* ranged = stats ? stats->RangedEntity.get() : nullptr) object().SetPosition(ranged->GetRangedTarget());
}

void ErodeVisualEffect::Hide() { object().SetActive(false); }

void ErodeVisualEffect::HandleTargetDestroyed(CombatEvents* /*sender*/, bool /*isPlayer*/, int /*points*/) { Hide(); }

Engine::Routine ErodeVisualEffect::Erode(Engine::Handle<ErodeVisualEffect> self) {
    float elapsed = 0.f;
    while (self && elapsed < self->duration_) {
        co_await Engine::WaitSeconds(self->tickInterval_);
        if (!self) co_return;
        elapsed += self->tickInterval_;
        if (!self->ErodeTick()) co_return;
    }
    if (self) self->Hide();
}

bool ErodeVisualEffect::ErodeTick() {
    Health* target = target_.get();
    if (!target || target->IsDead()) {
        Hide();
        return false;
    }
    const bool boss = target->object().CompareTag(Settings::bossTag);
    const int damage = TickDamage(damagePercentage_, target->GetMaxHP(), boss);
    const DamageResult result(caster_.get(), targetEntityStats_.get(), damage, DamageType::Reaction, false, false, false);
    // Worked out before the hit, while the hit points are still those the tick will meet.
    const bool lethal = target->GetCurrentHp() < damage;
    killingBlow_ = lethal;
    // The death notification during the hit hides this object; a lethal tick still spreads.
    target->TakeDamage(result);
    if (lethal) ApplyEffectInRange();

    EntityStats* caster = caster_.get();
    // Chains, the damage event and points are credited just for erosions cast by the player. A
    // caster that is gone by now earns nothing, but the damage still lands.
    if (caster && caster->object().CompareTag(Settings::playerTag)) {
        if (ActionChainManager* chains = ActionChainManager::Instance()) chains->ActionChained(1);
        Foundation::GameStaticEvents::InvokeEnemyDamagedEvent(AsEnemy(enemy_.get()), result, reactionType_,
                                                              Player::PassiveCategory::None, Player::SkillAction::None);
        ReactionEffect::ReportPoints(result.damageAmount);
    }
    // False when the hit led to Hide, which makes the routine stop instead of waiting for another
    // interval.
    return isActiveAndEnabled();
}

void ErodeVisualEffect::ApplyEffectInRange() {
    if (!reactionEffect_) return;
    auto& physics = object().world().GetService<Engine::Physics>();
    for (Engine::Collider* collider : physics.OverlapCircleAll(object().position().xy(), infectionRange_, layerMask)) {
        Engine::Object& o = collider->object();
        const Health* health = o.GetComponent<Health>();
        // The dead check also passes over the entity this tick has just killed, which lies within
        // its own range.
        if (!health || health->IsDead() || o.CompareTag(Settings::playerTag)) continue;
        if (ElementHandler* handler = o.GetComponent<ElementHandler>())
            reactionEffect_->ActivateReactionEffect(caster_.get(), handler, reactionType_);
    }
}

}  // namespace Duskreach::Combat
