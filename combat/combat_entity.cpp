/*
 * Runs an attack chain from Tick: while the button is held and nothing is in progress, TriggerStep
 * advances the counter, picks a target, sends out the step's damage and enters ActionStart. Melee
 * damage leaves at once through the hitbox event, while ranged data waits in projectileData_,
 * skillAction_ and conditionParameters_ until PerformRangedAttack takes a shot from the pool. The
 * hub handlers for skills write those same members, so the last writer decides what the next shot
 * carries. An animation event, a motion, a dodge, crowd control or a fallback timer ends the
 * action, and a chain left alone too long starts over.
 */
#include "combat/combat_entity.h"

#include "combat/hitbox_arming.h"

#include "combat/fireable.h"
#include "combat/impact_effect_so.h"
#include "combat/combat_events.h"
#include "foundation/shared/damage_result.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/motion_events.h"
#include "combat/reaction_effect.h"
#include "combat/enemy_entity.h"
#include "engine/physics/collider.h"
#include "engine/text/format.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/shared/utils.h"
#include "combat/player_entity.h"
#include "combat/character_events.h"

#include <algorithm>

namespace Duskreach::Combat {

using Engine::Vec2;
using Engine::Vec3;
using Foundation::GameStaticEvents;
using Player::SkillAction;

// ---- set-up ----------------------------------------------------------------------------------

void CombatEntity::OnCreate() {
    // Each of these may be absent, and every use checks its handle first, so the component also
    // runs on an object without a PlayerEntity.
    character_ = object().GetComponent<PlayerEntity>();
    entityStats_ = object().GetComponent<EntityStats>();
    combatEvents_ = object().GetComponent<CombatEvents>();
    motionEvents_ = object().GetComponent<MotionEvents>();
    // Lets a shooter that targets this object find GetRangedTarget through its stats. An entity
    // already registered there is kept.
    if (EntityStats* stats = entityStats_.get(); stats && !stats->RangedEntity)
        stats->RangedEntity = Engine::Handle<CombatEntity>(this);
    targetsInRange_.reserve(kTargetBuffer);
    enemiesInRange_.reserve(kTargetBuffer);
}

void CombatEntity::OnStart() { currentFacing = {0.f, -1.f}; }

void CombatEntity::InitializeCombatEntity(const std::vector<const ComboDataSO*>& combos, float comboResetTimer,
                                          float autoRange, float actionCompleteTimer) {
    // The clones take the later upgrades and bonuses, which keeps them off the shared assets. If
    // two entries have the same comboIndex the last one wins, and a repeated call replaces
    // matching steps but leaves the others in place.
    for (const ComboDataSO* step : combos)
        if (step) comboData_.insert_or_assign(step->comboIndex, step->Clone());
    comboResetTimer_ = comboResetTimer;
    autoRange_ = autoRange;
    actionCompleteTimer_ = actionCompleteTimer;
    Engine::Routines::Start(*this, Preload(this));
}

Engine::Routine CombatEntity::Preload(Engine::Handle<CombatEntity> self) {
    co_await Engine::NextFrame();
    // The entity can be destroyed during the wait, so the handle is tested again before its
    // members are read.
    if (!self) co_return;
    for (const auto& [index, step] : self->comboData_) step.PreloadPoolableObjects();
}

std::vector<ComboDataSO> CombatEntity::GetCombos() const {
    std::vector<ComboDataSO> out;
    for (const auto& [index, step] : comboData_) out.push_back(step);
    return out;
}

void CombatEntity::UpdateDamageParameters(float damageBonus) {
    // Bonuses add up on the entity's own steps: +5 followed by -5 is back at the start, so a bonus
    // is taken off by passing its negative.
    for (auto& [index, step] : comboData_) step.damageParameters.instanceDamageBonus += damageBonus;
}

void CombatEntity::OnEnable() { Subscribe(); }

void CombatEntity::Subscribe() {
    // Uses the handles OnCreate filled. A hub that is absent at this moment is passed over, and
    // its events are not heard until a later enable finds it.
    if (MotionEvents* motion = motionEvents_.get()) {
        Keep(motion->OnVelocityMotion.Subscribe(this, &CombatEntity::HandleMotionActionComplete));
        Keep(motion->OnDodge.Subscribe(this, &CombatEntity::HandleDodge));
    }
    if (CombatEvents* hub = combatEvents_.get()) {
        Keep(hub->OnPerformSkill.Subscribe(this, &CombatEntity::HandlePerformSkill));
        Keep(hub->OnAddSoundEffect.Subscribe(this, &CombatEntity::HandleAddSoundEffect));
        Keep(hub->OnAddElementEffect.Subscribe(this, &CombatEntity::HandleAddElementEffect));
        Keep(hub->OnAddProjectileData.Subscribe(this, &CombatEntity::HandleAddProjectileData));
        Keep(hub->OnSetConditionParameters.Subscribe(this, &CombatEntity::HandleSetConditions));
    }
    if (PlayerEntity* c = character_.get())
        if (Player::CharacterEvents* events = c->characterEvents.get()) {
            Keep(events->OnElementInfused.Subscribe(this, &CombatEntity::HandleElementInfused));
            Keep(events->OnCrowdControlApplied.Subscribe(this, &CombatEntity::HandleCrowdControl));
            Keep(events->OnBasicAttackUpgraded.Subscribe(this, &CombatEntity::HandleUpgraded));
            Keep(events->OnBasicAttackDowngraded.Subscribe(this, &CombatEntity::HandleDowngraded));
        }
    Keep(GameStaticEvents::OnEnemyDamaged.Subscribe(this, &CombatEntity::HandleEnemyDamaged));
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &CombatEntity::HandleGameEvent));
}


// ---- the chain -------------------------------------------------------------------------------

bool CombatEntity::UnableToAct() const {
    if (InAction()) return true;
    const PlayerEntity* c = character_.get();
    // Without a character only the action state can block; the input and death checks both go
    // through PlayerEntity.
    if (!c) return false;
    if (c->InputDisabled()) return true;
    const Health* health = c->health.get();
    return health && health->IsDead();
}

void CombatEntity::Tick() {
    // Leaving here also freezes comboTimer_, so the reset window measures idle time between steps
    // and a long swing does not use it up.
    if (UnableToAct()) return;
    // The reset runs before the trigger: a press in the frame the chain expires starts step 1.
    if (counter_ > 0) {
        comboTimer_ += Engine::Time::deltaTime();
        if (comboTimer_ >= comboResetTimer_) {
            counter_ = 0;
            actionState_ = ActionState::ActionComplete;
        }
    }
    const PlayerEntity* c = character_.get();
    // A button that stays down starts the next step as soon as the last action ends. A waiting
    // skill holds the chain back so that it can go first.
    if (attackButtonDown_ && actionState_ != ActionState::ActionStart && !(c && c->SkillWaiting())) TriggerStep();
}

void CombatEntity::TriggerStep() {
    const PlayerEntity* c = character_.get();
    if (c && c->characterEvents) c->characterEvents->InvokeAttackInitiatedEvent();
    const int steps = static_cast<int>(comboData_.size());
    // Wraps within 1 to steps: with three steps, 0 gives 1, 2 gives 3, and 3 gives 3 % 3 + 1 = 1.
    // The lookup below therefore expects indices that run from 1 without gaps; a number with no
    // step ends the call after the counter has already moved.
    counter_ = steps > 0 ? counter_ % steps + 1 : counter_ + 1;
    auto it = comboData_.find(counter_);
    if (it == comboData_.end()) return;
    const ComboDataSO& step = it->second;

    // With the mouse the step goes where the pointer is, and takes only a target on that side.
    const std::optional<Vec2> pointer = c ? c->PointerAim() : std::nullopt;
    // Direction falls back in order: pointer, then movement control, then the current facing. A
    // target found below overrides all three.
    const std::optional<Vec2> aim = pointer ? pointer : c ? c->ControlDirection() : std::nullopt;
    skillDirection_ = aim ? Vec3(*aim) : Vec3(currentFacing);
    // A ranged step can widen the search but not narrow it: with autoRange_ 3, a projectileRange
    // of 8 searches 8 and one of 2 still searches 3.
    const float range = step.rangedCombo && step.projectileRange > autoRange_ ? step.projectileRange : autoRange_;
    if (Health* target = pointer ? FindClosestTargetToward(range, *pointer) : FindClosestTarget(range)) {
        skillDirection_ = target->object().position() - object().position();
        target_ = target->object();
    } else {
        // PerformRangedAttack aims again at whatever target_ holds, so a leftover from the
        // previous step would pull this shot away from the chosen direction.
        target_.Reset();
    }
    AttackMotion(step.attackMotionImpulse, skillDirection_.xy());
    ProcessStep(step);
    // Has to come after AttackMotion, whose velocity event this entity also answers with
    // ActionComplete. In the other order the step would be marked finished at once and Tick could
    // start another on the next frame.
    StartAction();
    const EntityStats* stats = entityStats_.get();
    const float attackSpeed = stats ? stats->GetCurrentStat(Stats::ATK_SPEED) : 1.f;
    // Snapped only after the lunge and hitboxes are dealt with. A ranged shot later measures its
    // 45 degree cone from this cardinal direction, and the next step falls back to it when there
    // is no other aim.
    currentFacing = Foundation::Utils::SnapVectorToCardinal(skillDirection_.xy());
    if (CombatEvents* hub = combatEvents_.get()) hub->InvokeAutoAttackEvent(counter_, skillDirection_, attackSpeed, step.rangedCombo);
}

// Reads the lists left by SearchTargets, so a search has to come first. bound starts at range and
// shrinks to each accepted distance, which makes one comparison serve as both the range check and
// the nearest check. A collider can touch the search circle while its object's position lies
// outside; such a candidate is dropped here.
Health* CombatEntity::Closest(float range, bool enemies, const Vec2* toward) const {
    Health* best = nullptr;
    float bound = range;
    const Vec3 here = object().position();
    const Vec2 way = toward ? toward->Normalized() : Vec2{};
    auto consider = [&](Health* h) {
        if (!h || h->IsDead()) return;
        const Vec3 offset = h->object().position() - here;
        // The dot product of unit vectors is the cosine of the angle between them: a target 45
        // degrees off gives about 0.71 and passes 0.5, one at 90 degrees gives 0 and is skipped.
        if (toward && Vec2::Dot(offset.xy().Normalized(), way) < kPointerCone) return;
        const float d = offset.Magnitude();
        // A later candidate at an equal distance wins.
        if (d <= bound) {
            bound = d;
            best = h;
        }
    };
    if (enemies) {
        for (const Engine::Handle<EnemyEntity>& handle : enemiesInRange_)
            if (EnemyEntity* e = handle.get())
                consider(e->health ? e->health.get() : e->object().GetComponent<Health>());
    } else {
        for (const Engine::Handle<Health>& h : targetsInRange_) consider(h.get());
    }
    return best;
}

void CombatEntity::SearchTargets(float range) {
    targetsInRange_.clear();
    enemiesInRange_.clear();
    auto& physics = object().world().GetService<Engine::Physics>();
    const int n = physics.OverlapCircle(object().position().xy(), range, targetColliders_, autoTargetsLayers);
    for (int i = 0; i < n; ++i) {
        Engine::Object& o = targetColliders_[static_cast<std::size_t>(i)]->object();
        Health* health = o.GetComponent<Health>();
        // The default layer mask lets everything through, the entity's own body included, so it
        // has to be excluded by address.
        if (!health || health->IsDead() || &o == &object()) continue;
        if (EnemyEntity* enemy = o.GetComponent<EnemyEntity>()) {
            // An object with several colliders turns up once for each, and the find keeps it to
            // one entry. Enemies go into their own list so that callers can prefer them to other
            // damageables.
            if (std::find(enemiesInRange_.begin(), enemiesInRange_.end(), enemy) == enemiesInRange_.end())
                enemiesInRange_.push_back(enemy);
        } else if (std::find(targetsInRange_.begin(), targetsInRange_.end(), health) == targetsInRange_.end()) {
            targetsInRange_.push_back(health);
        }
    }
}

Health* CombatEntity::FindClosestTarget(float range) {
    SearchTargets(range);
    // Kind comes before distance: an enemy 2.9 away beats another damageable at 0.5, because the
    // second pass runs only when the first finds nothing.
    if (Health* enemy = Closest(range, true, nullptr)) return enemy;
    return Closest(range, false, nullptr);
}

Health* CombatEntity::FindClosestTargetToward(float range, Vec2 direction) {
    SearchTargets(range);
    // When the cone holds no enemy, the fallback is another damageable in the same cone, not an
    // enemy elsewhere. An empty cone gives null.
    if (Health* enemy = Closest(range, true, &direction)) return enemy;
    return Closest(range, false, &direction);
}

Vec3 CombatEntity::FindClosestPosition(float range) {
    if (Health* target = FindClosestTarget(range)) return target->object().position();
    const PlayerEntity* c = character_.get();
    // With no target the answer is a point ahead: facing (0, -1) with range 4 gives a spot 4 units
    // below the entity.
    const Vec2 last = c ? c->ControlDirection().value_or(currentFacing) : currentFacing;
    return object().position() + Vec3(last * range);
}

void CombatEntity::AttackMotion(float impulse, Vec2 direction) {
    // Normalizing leaves the strength of the lunge to impulse alone; otherwise a target 3 units
    // away would draw a push three times as strong as one at 1.
    const Vec2 n = direction.Normalized();
    const PlayerEntity* c = character_.get();
    const float speed = c ? c->ControlMoveSpeed() : 0.f;
    // A tiny velocity turns the character without moving it.
    if (MotionEvents* motion = motionEvents_.get()) motion->InvokeVelocityMotionEvent(n * 0.001f, speed);
    if (impulse != 0.f)
        if (Engine::Rigidbody* body = object().GetComponent<Engine::Rigidbody>()) body->AddForce(n * impulse, Engine::ForceMode::Impulse);
}

void CombatEntity::ProcessStep(const ComboDataSO& step) {
    // The attack stat is added to a copy at the moment of the step. Added to the stored step it
    // would stack with every swing.
    DamageParameters damage = step.damageParameters.Clone();
    if (const EntityStats* stats = entityStats_.get()) damage.multiplier += stats->GetCurrentStat(Stats::BASE_ATK_DMG);
    if (step.rangedCombo) {
        if (step.projectile) {
            // Each step has its own slot, refilled from the asset on every use, so a projectile
            // swapped in by an upgrade takes effect here. Map entries keep their address when
            // others are added, which lets projectileData_ point at one.
            Abilities::ProjectileData& own = stepProjectiles_[step.comboIndex];
            own = *step.projectile;
            own.SetDamageParameters(damage);
            own.SetImpactEffect(step.impactEffect);
            // A step range of zero or less leaves the projectile's own range in force.
            if (step.projectileRange > 0.f) own.SetRange(step.projectileRange);
            // The refill above overwrote the flag, so it is set again for each step.
            if (piercing_) own.SetPiercing(true);
            projectileData_ = &own;
        } else {
            // Null makes PerformRangedAttack leave without firing instead of repeating the
            // previous step's projectile.
            projectileData_ = nullptr;
        }
        skillAction_ = step.actionType;
        conditionParameters_ = step.conditionParameters;
    } else if (CombatEvents* hub = combatEvents_.get()) {
        // The hitboxes take the whole step at once; the entity keeps the step's conditions itself.
        conditionParameters_ = step.conditionParameters;
        hub->InvokeArmHitboxEvent({.dealer = entityStats_.get(), .parameters = std::move(damage), .aoe = true,
                                   .skillAction = step.actionType, .element = element_, .impactEffect = step.impactEffect.get(),
                                   .conditions = step.conditionParameters});
    }
    ReactionEffect::PlayFlatSound(step.startComboSfx);
}

void CombatEntity::StartAction() {
    comboTimer_ = 0.f;
    actionState_ = ActionState::ActionStart;
    // The old timer must stop before the new one starts. With 1.25 seconds, a step begun 1 second
    // after the last would otherwise be ended by the earlier timer after only 0.25.
    actionResetCoroutine_.Kill();
    actionResetCoroutine_ = Engine::Routines::Start(*this, ResetActionAfter(this, actionCompleteTimer_));
}

Engine::Routine CombatEntity::ResetActionAfter(Engine::Handle<CombatEntity> self, float seconds) {
    co_await Engine::WaitSeconds(seconds);
    // Fallback for an action that nothing else ended; without it the entity would stay busy and
    // Tick would not attack again.
    if (self) self->ActionComplete();
}

// ---- animation events and shots ----------------------------------------------------------

void CombatEntity::AnimEvent_ActionComplete() {
    // Restarts the reset window, so the next step has the full comboResetTimer_ counted from the
    // end of this one.
    comboTimer_ = 0.f;
    actionState_ = ActionState::ActionComplete;
    if (CombatEvents* hub = combatEvents_.get()) hub->InvokeResetDamageEffectsEvent();
}

void CombatEntity::AnimEvent_SetIdle() {
    // Drops the chain at once instead of waiting for the reset timer; the next press begins with
    // step 1.
    counter_ = 0;
    actionState_ = ActionState::None;
    if (MotionEvents* motion = motionEvents_.get()) motion->InvokeIdleEvent();
}

void CombatEntity::AnimEvent_PlayComboAttackSfx() {
    const PlayerEntity* c = character_.get();
    if (c && c->health && c->health->IsDead()) return;
    // counter_ still names the step in progress. A number without a step plays nothing.
    if (auto it = comboData_.find(counter_); it != comboData_.end())
        ReactionEffect::PlayFlatSound(it->second.comboAttackSfx);
}

void CombatEntity::AnimEvent_PlaySoundEffect() { ReactionEffect::PlayFlatSound(soundEffect_); }

void CombatEntity::AimAt(Vec3 point) {
    skillDirection_ = point - GetFirePoint();
    const Vec2 f = currentFacing.Normalized();
    const Vec2 s = skillDirection_.xy().Normalized();
    // Both vectors are unit length, so this compares cosines: a target 30 degrees off the facing
    // gives 0.87 and keeps its direction, one at 60 gives 0.5 and the shot flies along the facing.
    if (Vec2::Dot(f, s) < kAimCone) skillDirection_ = Vec3(f);
}

void CombatEntity::PerformRangedAttack() {
    // Aims again at the moment of release, since the target may have moved since the step began.
    // If it is gone, the direction chosen earlier stands.
    if (Engine::Object* target = target_.get()) {
        const EntityStats* stats = target->GetComponent<EntityStats>();
        const IRangedEntity* ranged = stats ? stats->RangedEntity.get() : nullptr;
        AimAt(ranged ? ranged->GetRangedTarget() : target->position());
    }
    Foundation::PoolManager* pools = Foundation::PoolManager::Instance();
    // Without projectile data, a pool manager or a key no shot leaves, and the action timer keeps
    // running to end the action.
    if (!projectileData_ || !pools) return;
    const std::string key = projectileData_->GetKey();
    if (key.empty()) return;
    Engine::Component* shot = pools->GetFromPool(key, GetFirePoint(), Foundation::Utils::GetAngleFromVector(skillDirection_));
    Abilities::IFireable* fireable = shot ? shot->object().GetComponent<Abilities::IFireable>() : nullptr;
    if (!fireable) return;
    const Vec2 direction = skillDirection_.xy().Normalized();
    fireable->InitialiseProjectile(projectileData_, &object(), target_.get(), Vec3(direction), conditionParameters_, skillAction_,
                                   Player::PassiveCategory::None, element_);
    // Comes after InitialiseProjectile so that the shot has its data, target and direction before
    // it is switched on.
    shot->object().SetActive(true);
    // The action now ends by an animation event, a move, a dodge or crowd control.
    actionResetCoroutine_.Kill();
    // Spent with the shot: the next one carries None until a step or a skill sets an action again.
    skillAction_ = SkillAction::None;
}

Vec3 CombatEntity::GetFirePoint() const {
    const Engine::Object* node = firePoint.get();
    return node ? node->position() : object().position();
}

Vec3 CombatEntity::GetRangedTarget() const {
    // Other shooters aim at this point when their target's stats name this entity.
    const Engine::Object* node = rangeHitTarget.get();
    return node ? node->position() : object().position();
}

Engine::Object* CombatEntity::GetTransform() const {
    Engine::Object* node = rangeHitTarget.get();
    return node ? node : &object();
}

// ---- handlers --------------------------------------------------------------------------------

void CombatEntity::HandlePerformSkill(SkillAction skill, Vec3 direction, int /*index*/) {
    // A skill takes over the action state but leaves counter_ alone, so one cast after step 2 can
    // still be followed by step 3 if the reset window has not run out.
    skillDirection_ = direction;
    skillAction_ = skill;
    StartAction();
}

void CombatEntity::SetInfusedElement(const Element* element) {
    element_ = element;
    // Shots read element_ when they are fired, while the hitboxes are told by this event; both
    // must change together or melee and ranged hits would differ in element.
    if (CombatEvents* hub = combatEvents_.get()) hub->InvokeSetDamageElementEvent(element);
}

void CombatEntity::HandleElementInfused(const Element* element, float duration) {
    // Stops the earlier countdown first. A 5 second infusion renewed at 3 seconds would otherwise
    // be cleared at 5 instead of 8.
    elementInfuseCoroutine_.Kill();
    elementInfuseCoroutine_ = Engine::Routines::Start(*this, Infuse(this, element, duration));
}

Engine::Routine CombatEntity::Infuse(Engine::Handle<CombatEntity> self, const Element* element, float duration) {
    self->SetInfusedElement(element);
    // Without a duration the infusion lasts until a basic attack lands.
    if (duration <= 0.f) co_return;
    co_await Engine::WaitSeconds(duration);
    if (self) self->SetInfusedElement(nullptr);
}

void CombatEntity::HandleCrowdControl(ConditionType, float, bool active) {
    // Only the start of crowd control matters; its end changes nothing here. The start breaks the
    // chain and releases the action, so the next attack is step 1.
    if (!active) return;
    counter_ = 0;
    actionState_ = ActionState::ActionComplete;
}

void CombatEntity::HandleUpgraded(const std::vector<const ComboDataSO*>& steps) {
    for (const ComboDataSO* u : steps) {
        if (!u) continue;
        u->PreloadPoolableObjects();
        auto it = comboData_.find(u->comboIndex);
        // An upgrade for a step this entity does not have is skipped, not added.
        if (it == comboData_.end()) continue;
        it->second.Upgrade(*u);
        // Projectile and conditions are replaced or added only when the upgrade brings them;
        // otherwise the step keeps its own. A shot already prepared is unaffected until
        // ProcessStep runs again.
        if (u->projectile) it->second.ChangeProjectile(u->projectile);
        if (u->conditionParameters) it->second.AddConditions(u->conditionParameters);
    }
}

void CombatEntity::HandleDowngraded(const std::vector<const ComboDataSO*>& steps) {
    for (const ComboDataSO* d : steps)
        if (d)
            if (auto it = comboData_.find(d->comboIndex); it != comboData_.end()) it->second.Downgrade(*d);
}

void CombatEntity::HandleEnemyDamaged(Engine::Handle<Enemies::Enemy>, const DamageResult& result, ReactionType,
                                      Player::PassiveCategory passive, SkillAction action) {
    const EntityStats* stats = entityStats_.get();
    CombatEvents* hub = combatEvents_.get();
    if (!stats || !hub) return;
    const PlayerEntity* c = character_.get();
    const Health* health = c ? c->health.get() : object().GetComponent<Health>();
    const float share = health ? health->GetHealthPercent() : 0.f;
    const auto amount = static_cast<float>(result.damageAmount);
    // The kind of action picks the stat, and other actions raise no life steal event. A LIFESTEAL
    // of 0.1 on a hit of 80 sends 8.
    switch (action) {
        case SkillAction::A:
        case SkillAction::B:
        case SkillAction::C: {
            const float vamp = stats->GetCurrentStat(Stats::SPELL_VAMP);
            if (vamp > 0.f) hub->InvokeLifeStealEvent(Engine::RoundToInt(vamp * amount), share, passive);
            break;
        }
        case SkillAction::NormalAttack:
        case SkillAction::LastComboAttack: {
            const float steal = stats->GetCurrentStat(Stats::LIFESTEAL);
            if (steal > 0.f) hub->InvokeLifeStealEvent(Engine::RoundToInt(steal * amount), share, passive);
            // Runs whether or not life was stolen. The delay leaves the element in place for a
            // moment, so that a shot fired just after the hit can still carry it.
            Engine::Routines::Start(*this, ResetInfusionAfter(this));
            break;
        }
        default: break;
    }
}

Engine::Routine CombatEntity::ResetInfusionAfter(Engine::Handle<CombatEntity> self) {
    co_await Engine::WaitSeconds(kInfusionResetDelay);
    if (!self) co_return;
    if (const PlayerEntity* c = self->character_.get(); c && c->characterEvents)
        c->characterEvents->InvokeResetElementInfusionEvent();
    self->element_ = nullptr;
}

void CombatEntity::HandleGameEvent(std::string_view name) {
    if (name != kPiercingProjectiles) return;
    // The flag covers steps prepared later, and the loop covers the copies that exist now,
    // including one projectileData_ may point at for a shot not yet fired.
    piercing_ = true;
    for (auto& [index, own] : stepProjectiles_) own.SetPiercing(true);
}

}  // namespace Duskreach::Combat
