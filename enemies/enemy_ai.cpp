/*
 * Decides what an enemy does: draws moves by weight, drives a state machine and turns combat
 * events into forced states, new weights and shots. A spawn event loads the kind's numbers and
 * first phase, draws an ability, enters the spawn state and starts a tick per frame, while a
 * second routine re-weighs moves that depend on distance or allies. Effects leave projectile,
 * element, condition parameters and sound in fields that the shot and the attack sound read, until
 * the action-performed event clears them. Once isDead is set, new conditions, stagger and flight
 * are refused until the next spawn resets it.
 */
#include "enemies/enemy_ai.h"

#include "abilities/ability_player.h"
#include "abilities/utils.h"
#include "combat/combat_events.h"
#include "combat/condition_damage_handler.h"
#include "combat/element.h"
#include "combat/enemy_details_so.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/motion_events.h"
#include "combat/reaction.h"
#include "enemies/enemy.h"
#include "enemies/enemy_path_finding.h"
#include "enemies/enemy_phase.h"
#include "enemies/states/ai_state_factory.h"
#include "enemies/states/enemy_base_state.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/settings_type.h"
#include "foundation/audio/sound_effect_manager.h"
#include "foundation/shared/w_random_selector.h"

#include "combat/fireable.h"
#include "combat/projectile_data.h"
#include "enemies/animate_enemy.h"
#include "enemies/effects/add_targeting_effect.h"
#include "engine/core/world.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/settings/setting_queries.h"
#include "combat/scene_player.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Duskreach::Enemies {

using Abilities::MoveUtilityType;
using Combat::ConditionType;
using Engine::Vec3;
using U = Abilities::Utils;

EnemyAI::EnemyAI() : states_(std::make_unique<States::AIStateFactory>(*this)) {}
// Defaulted here, where AIStateFactory is a complete type, because the unique_ptr needs that to
// delete it.
EnemyAI::~EnemyAI() = default;

// Null without an Enemy and between spawns, when the Enemy has no details, so callers test the
// result.
const EnemyDetailsSO* EnemyAI::kind() const {
    const Enemy* e = enemy.get();
    return e ? e->EnemyDetails.get() : nullptr;
}

void EnemyAI::OnCreate() { enemy = object().GetComponent<Enemy>(); }

void EnemyAI::OnEnable() {
    // The lookup is repeated here and at the spawn in case OnCreate found no Enemy.
    if (!enemy) enemy = object().GetComponent<Enemy>();
    Combat::CombatEvents* hub = object().GetComponent<Combat::CombatEvents>();
    if (hub) {
        Keep(hub->OnEnemySpawned.Subscribe(this, &EnemyAI::CombatEvents_OnEnemySpawned));
        // Death arrives through this event and not through the damage handler, which returns early
        // at zero health.
        Keep(hub->OnDestroy.Subscribe([this](Combat::CombatEvents*, bool, int) { EnterDeathState(false); }));
        Keep(hub->OnTakeDamage.Subscribe(this, &EnemyAI::CombatEvents_OnTakeDamage));
        Keep(hub->OnConditionApplied.Subscribe(this, &EnemyAI::CombatEvents_OnConditionApplied));
        Keep(hub->OnEnemyCdReduction.Subscribe([this](float reduction, float duration) {
            // A new reduction replaces the running one. The old timer has to stop first, or its
            // expiry would set the new percentage back to zero too early.
            cdReduction_.Kill();
            cdReductionPercent = reduction;
            RecomputeActionCooldown();
            cdReduction_ = Engine::Routines::Start(*this, CdReductionRoutine(this, duration));
        }));
        Keep(hub->OnCrowdControlImmunity.Subscribe(this, &EnemyAI::SetCrowdControlImmunity));
        Keep(hub->OnEnemyActionPerformed.Subscribe(this, &EnemyAI::CombatEvents_OnEnemyActionPerformed));
        Keep(hub->OnConditionsCleansed.Subscribe(this, &EnemyAI::CombatEvents_OnConditionsCleansed));
        Keep(hub->OnReactantApplied.Subscribe([this](const Combat::Element* reactant) {
            UpdatePhaseMoveSetWeights(MoveUtilityType::ReactantOnSelf, reactant, nullptr, 0.f);
        }));
        Keep(hub->OnReactionTriggered.Subscribe([this](const Combat::Reaction* reaction) {
            UpdatePhaseMoveSetWeights(MoveUtilityType::ReactionOnSelf, nullptr, reaction, 0.f);
        }));
        // Only the point is kept here. Clearing fireDirectionSet makes PerformRangedAttack work
        // out the direction at the moment of the shot, from wherever the fire point is then.
        Keep(hub->OnAbilityTargetAquired.Subscribe([this](Vec3 position, bool adjust) {
            targetPosition = position;
            fireDirectionSet = false;
            adjustFireDir = adjust;
        }));
        // Unlike an acquired target, this fixes the direction at once, and the flag keeps the shot
        // from aiming again. The adjustment uses the adjustFireDir left by an earlier event, so
        // that event has to come first.
        Keep(hub->OnEnemyTargetingEffect.Subscribe([this](AddTargetingEffect* effect) {
            if (!effect) return;
            fireDirection = effect->targetPosition - GetFirePoint();
            AdjustFireDirection();
            fireDirectionSet = true;
        }));
        Keep(hub->OnAddProjectileData.Subscribe([this](const Abilities::ProjectileData* data, bool adjust) {
            projectileData = data;
            adjustFireDir = adjust;
        }));
        Keep(hub->OnAddSoundEffect.Subscribe([this](const Foundation::SoundEffectSO* sound) { soundEffect = sound; }));
        // The element is kept for the projectile and also passed back to the hub, so listeners
        // there learn the element of the damage.
        Keep(hub->OnAddElementEffect.Subscribe([this, hub](const Combat::Element* e) {
            element = e;
            hub->InvokeSetDamageElementEvent(e);
        }));
        Keep(hub->OnSetConditionParameters.Subscribe(
            [this](std::shared_ptr<const Combat::ConditionParameters> p) { conditionParameters = std::move(p); }));
    }
    Keep(Foundation::GameStaticEvents::OnGameEvent.Subscribe(this, &EnemyAI::OnGameEventHandler));
    Keep(Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(this, &EnemyAI::OnEnemyDamagedHandler));
}

void EnemyAI::OnDisable() {
    // Only a dead brain is wiped. One disabled alive keeps its state and moves, and the next spawn
    // replaces them; the three routines stop in both cases.
    if (isDead) ResetEnemyAI();
    cdReduction_.Kill();
    distanceCheck_.Kill();
    stateTick_.Kill();
}

void EnemyAI::ResetEnemyAI() {
    Phases.clear();
    SelectedAbility.reset();
    phaseSwitchAbility.reset();
    // ExitState runs after the phases and the chosen abilities are dropped, so a state must not
    // count on them while leaving. The pointer is cleared afterwards, which keeps a later
    // ForceState from leaving the same state twice.
    if (currentState) currentState->ExitState();
    currentState = nullptr;
    currentMoveSet.clear();
    currentMoveSetWeights.clear();
    moveSetCooldowns.clear();
    currentCondition = ConditionType::None;
    hasFled = crowdControlImmunity = inCombat = actionPerformed = fireDirectionSet = false;
    projectileData = nullptr;
    element = nullptr;
    conditionParameters.reset();
}

// ---- Start of a life ----

void EnemyAI::CombatEvents_OnEnemySpawned(const EnemyDetailsSO* details) {
    if (!details) return;
    if (!enemy) enemy = object().GetComponent<Enemy>();
    // This has to precede SelectAbility, which returns at once while isDead is still set from the
    // last life and draws from the weights built here.
    InitializeEnemyAI(*details);
    SelectAbility();
    // A pooled body may come back with a state of its last life still current.
    if (currentState) currentState->ExitState();
    // Cleared because the old state has already been left; ForceState would otherwise call its
    // ExitState a second time.
    currentState = nullptr;
    states_->MakeFightStates();
    ForceState(states_->Spawn());
    // The old tick is stopped before a new one starts, since two running together would advance
    // states and cooldowns twice per frame.
    stateTick_.Kill();
    stateTick_ = Engine::Routines::Start(*this, StateTickRoutine(this));
}

void EnemyAI::InitializeEnemyAI(const EnemyDetailsSO& d) {
    Engine::Object* player = Combat::ScenePlayer::Find(object().world());
    Player = player;
    // Without an Enemy the brain works as level 1, here and wherever moves are weighed or drawn.
    const int level = enemy ? enemy->Level : 1;
    spacingBehaviour = d.spacingBehaviour;
    StationaryBehaviour = d.stationaryBehaviour;
    baseActionCooldown = d.actionCooldown;
    actionCooldownFactor = 1.f;
    cdReductionPercent = 0.f;
    cdReduction_.Kill();
    RecomputeActionCooldown();
    maxChaseTime = d.maxChaseTime;
    // Aggro grows only above the kind's starting level. With range 6, scaler 0.5 and start 10,
    // level 14 gives 6 + 0.5 x 4 = 8, while level 8 stays at 6 because the difference is held at
    // zero.
    AggroRange = d.aggroRange + d.aggroRangeScaler * static_cast<float>(std::max(0, level - d.aggroStartScalingLevel));
    // The chase range is never below the aggro range, so a target close enough to be noticed is
    // not already too far to chase.
    ChaseRange = std::max(d.chaseRange, AggroRange);
    combatRange = d.combatRange;
    IdleTime = d.idleTime;
    RoamSamplingTime = d.roamSamplingTime;
    RoamDistance = d.roamDistance;
    CanFlee = d.canFlee;
    FleeDistance = d.fleeDistance;
    CriticalHealth = d.criticalHealth;
    CanRecover = d.canRecover;
    CanStagger = d.canStagger;
    recoverThreshold = d.recoverThreshold;
    recoverTickInterval = d.recoverTickInterval;
    healthRecoverPerTick = d.healthRecoverPerTick;
    Phases = enemy ? enemy->EnemyPhases : std::vector<std::shared_ptr<const EnemyPhase>>{};
    currentPhaseIndex = 0;
    // Copied into the kept list: a body's later lives reuse its room.
    if (Phases.empty() || !Phases[0])
        currentMoveSet.clear();
    else
        currentMoveSet.assign(Phases[0]->moveSet.begin(), Phases[0]->moveSet.end());
    // Must follow the filling of currentMoveSet, as the weights point into its moves.
    PhaseMoveSetWeights(currentMoveSet);
    distanceCheck_.Kill();
    distanceCheck_ = Engine::Routines::Start(*this, DistanceCheckRoutine(this));
    firePoint = enemy ? enemy->FirePoint : Engine::Handle<Engine::Object>{};
    // Opens the brain for the new life: abilities can be drawn and conditions, stagger and flight
    // accepted again.
    isDead = false;
    hasFled = false;
    currentCondition = ConditionType::None;
    inCombat = actionPerformed = false;
}

Engine::Routine EnemyAI::StateTickRoutine(Engine::Handle<EnemyAI> self) {
    for (;;) {
        // Tested on every round, because the brain may be destroyed while the routine sleeps
        // between frames.
        if (!self) co_return;
        self->StateTick(Engine::Routines::DeltaTime());
        co_await Engine::NextFrame();
    }
}

Engine::Routine EnemyAI::DistanceCheckRoutine(Engine::Handle<EnemyAI> self) {
    for (;;) {
        // Waits before the first check, so for one interval after the spawn these moves keep the
        // weight of an unmet condition.
        co_await Engine::WaitSeconds(kDistanceCheckInterval);
        if (!self) co_return;
        self->UpdatePhaseMoveSetWeights(MoveUtilityType::AlliesInRange, nullptr, nullptr, 0.f);
        self->UpdatePhaseMoveSetWeights(MoveUtilityType::PlayerDistance, nullptr, nullptr, 0.f);
    }
}

Engine::Routine EnemyAI::CdReductionRoutine(Engine::Handle<EnemyAI> self, float duration) {
    // When the time is up the whole reduction goes at once and the cooldown is computed again from
    // the base. A newer reduction kills this routine first, so it ends only its own.
    co_await Engine::WaitSeconds(duration);
    if (!self) co_return;
    self->cdReductionPercent = 0.f;
    self->RecomputeActionCooldown();
}

void EnemyAI::StateTick(float deltaTime) {
    // Counts up to the action cooldown and then stops growing; CanEnterCombat compares the two.
    // The last step may overshoot by part of a frame.
    if (currentCombatIdleTime < ActionCooldown) currentCombatIdleTime += deltaTime;
    if (currentState) currentState->UpdateState();
    TickMoveCooldowns(deltaTime);
}

void EnemyAI::TickMoveCooldowns(float deltaTime) { moveSetCooldowns.Tick(deltaTime); }

// ---- Moves ----

void EnemyAI::PhaseMoveSetWeights(const std::vector<std::shared_ptr<const Move>>& moveSet) {
    currentMoveSetWeights.clear();
    moveSetCooldowns.clear();
    moveSetCooldowns.reserve(moveSet.size());
    const int level = enemy ? enemy->Level : 1;
    for (const auto& move : moveSet)
        if (move) currentMoveSetWeights.emplace_back(move.get(), CalculateMoveWeight(*move, level, false));
}

// Tells whether a move's condition is met. What value carries depends on the type: a health
// percentage for the HP types, a stack count for the conditions on the player, and nothing for the
// rest, which look up their own facts.
bool EnemyAI::UtilityHolds(const Move& move, MoveUtilityType type, const Combat::Element* e, const Combat::Reaction* reaction,
                           float value) {
    auto stacks = [&](ConditionType condition) {
        const Combat::ConditionDamageHandler* dot = enemy ? enemy->conditionDamageHandler.get() : nullptr;
        // Without a handler the count is 0, so a move that asks for 0 stacks still holds.
        return dot ? dot->GetConditionStacks(condition) : 0;
    };
    switch (type) {
        case MoveUtilityType::ReactantOnSelf:
            return e && std::find(move.reactantOnSelf.begin(), move.reactantOnSelf.end(), e->elementType) != move.reactantOnSelf.end();
        case MoveUtilityType::ReactionOnSelf:
            return reaction &&
                   std::find(move.reactionOnSelf.begin(), move.reactionOnSelf.end(), reaction->reactionType) != move.reactionOnSelf.end();
        case MoveUtilityType::PlayerDistance: {
            // The sign picks the direction: 5 holds while the player is farther away than 5, and
            // -5 holds while the player is within 5.
            const float d = move.distanceToTarget;
            return d > 0.f ? !PlayerInRange(d) : PlayerInRange(-d);
        }
        case MoveUtilityType::HPSelf: return move.hpSelfPercent < value;
        case MoveUtilityType::HPPlayer: return move.hpPlayerPercent < value;
        case MoveUtilityType::AlliesInRange: {
            const auto alive = Enemy::AliveEnemies();
            int n = 0;
            if (move.checkGlobalAlliesInRange)
                n = static_cast<int>(alive.size());
            else
                for (Enemy* other : alive)
                    if (other != enemy.get() && IsInRange(&other->object(), move.range)) ++n;
            return move.AlliesHold(n);
        }
        case MoveUtilityType::LowHpAlly: {
            const Enemy* lowest = nullptr;
            // Starting at full health with a strict comparison means that unhurt allies are never
            // picked, and one without Health counts as unhurt. With shares of 0.6 and 0.3 and a
            // limit of 40 percent the lowest is 0.3, below 0.4, so the condition holds.
            float share = 1.f;
            for (Enemy* other : Enemy::AliveEnemies()) {
                if (!move.checkGlobalLowHpAlly && !IsInRange(&other->object(), move.range)) continue;
                const Combat::Health* h = other->health.get();
                const float s = h ? h->GetHealthPercent() : 1.f;
                if (s < share) {
                    share = s;
                    lowest = other;
                }
            }
            return lowest && share < move.lowestHpAllyPercent / 100.f;
        }
        case MoveUtilityType::PoisonOnSelf: return stacks(ConditionType::Poison) >= move.selfPoisonStacks;
        case MoveUtilityType::BleedOnSelf: return stacks(ConditionType::Bleed) >= move.selfBleedStacks;
        case MoveUtilityType::DecayOnSelf: return stacks(ConditionType::Decay) >= move.selfDecayStacks;
        case MoveUtilityType::PoisonOnPlayer: return value >= static_cast<float>(move.playerPoisonStacks);
        case MoveUtilityType::BleedOnPlayer: return value >= static_cast<float>(move.playerBleedStacks);
        case MoveUtilityType::DecayOnPlayer: return value >= static_cast<float>(move.playerDecayStacks);
        default: return false;
    }
}

// Recomputes only the moves waiting on this type, from the plain move and level each time, so
// repeated events do not pile up and a condition that no longer holds loses its effect.
void EnemyAI::UpdatePhaseMoveSetWeights(MoveUtilityType type, const Combat::Element* e, const Combat::Reaction* reaction,
                                        float value) {
    if (type == MoveUtilityType::None) return;
    const int level = enemy ? enemy->Level : 1;
    for (auto& [move, weight] : currentMoveSetWeights)
        if (move->moveUtilityType == type) weight = CalculateMoveWeight(*move, level, UtilityHolds(*move, type, e, reaction, value));
}

void EnemyAI::SelectAbility() {
    if (isDead) return;
    const int level = enemy ? enemy->Level : 1;
    // Only a set of several moves goes through the level window, the cooldowns and the weighted
    // draw. A set of one gives its ability every time, whatever its level window or cooldown.
    if (currentMoveSet.size() > 1) {
        Foundation::WRandomSelector<const Move*>& selector = moveSelector_;
        selector.Clear();
        for (const auto& [move, weight] : currentMoveSetWeights) {
            if (!move->InLevelWindow(level) || !move->DrawnInNormalChoice()) continue;
            // Cooldowns are keyed by ability, so two moves that share one are both left out while
            // it cools down.
            if (move->ability && moveSetCooldowns.contains(move->ability.get())) continue;
            selector.AddItem(move, weight);
        }
        // Nothing to draw (every move cooling down or out of its window): the last choice stands.
        if (selector.Count() > 0)
            if (const Move* picked = selector.GetRandomItem()) SelectedAbility = picked->ability;
    } else if (currentMoveSet.size() == 1 && currentMoveSet[0]) {
        SelectedAbility = currentMoveSet[0]->ability;
    }
    if (const Ability* a = SelectedAbility.get()) {
        // An ability can switch spacing on but not off, and changes the combat range only with a
        // value above zero. Both changes last until RevertBehaviourChanges, while the line of
        // sight demand is overwritten with every choice.
        if (a->spacingBahaviour) spacingBehaviour = true;
        if (a->modifiedCombatRange > 0.f) combatRange = a->modifiedCombatRange;
        requireLineOfSight = a->requireLineOfSight;
    }
}

// Puts back the kind's own spacing and range after an ability changed them. Without details the
// current values stay.
void EnemyAI::RevertBehaviourChanges() {
    if (isDead) return;
    if (const EnemyDetailsSO* d = kind()) {
        spacingBehaviour = d->spacingBehaviour;
        combatRange = d->combatRange;
    }
    adjustFireDir = false;
}

void EnemyAI::StartMoveCooldown(const Ability* ability) {
    // An ability with no cooldown time gets no entry and can be drawn again at once; starting a
    // running cooldown again resets it to the full time.
    if (ability && ability->cooldownTime > 0.f) moveSetCooldowns[ability] = ability->cooldownTime;
}

// ---- Geometry ----

bool EnemyAI::CanEnterCombat() {
    const bool ready = currentCombatIdleTime >= ActionCooldown;
    if (!requireLineOfSight) return ready;
    // The cast is made only once the cooldown is over, so waiting enemies cost no physics query.
    return ready && IsTargetInLineOfSight(combatRange);
}

bool EnemyAI::IsTargetInLineOfSight(float range) {
    const Abilities::IAbilityPlayer* player = Abilities::FindAbilityPlayer();
    if (!player) return false;
    const Vec3 from = object().position();
    const Vec3 to = player->RangedTargetPoint();
    Engine::Vec2 direction{to.x - from.x, to.y - from.y};
    auto& physics = object().world().GetService<Engine::Physics>();
    // A circle of radius 0.5 travels toward the target, and the first collider it meets decides:
    // the player or its ground hitbox means a clear view, anything else blocks it. Meeting nothing
    // within range also counts as no view.
    const Engine::RaycastHit hit = physics.CircleCast({from.x, from.y}, 0.5f, direction, range, lineOfSightLayerMask);
    if (!hit) return false;
    const Engine::Object& o = hit.collider->object();
    return o.CompareTag(Foundation::Settings::playerTag) || o.CompareTag(Foundation::Settings::groundHitbox);
}

bool EnemyAI::IsInRange(const Engine::Object* target, float range) const {
    if (!target) return false;
    // Squares are compared to avoid a root; a target exactly at the range counts as inside.
    return U::SquaredDistance(target->position(), object().position()) <= range * range;
}

void EnemyAI::AlignToTarget() {
    if (!Player || !enemy || !enemy->motionEvents) return;
    enemy->motionEvents->InvokeAlignToTargetEvent(Player->position());
}

Vec3 EnemyAI::GetChaseOffsetPosition() const {
    if (!Player) return object().position();
    const Vec3 p = Player->position();
    // The angle points from the player to this enemy, so the chosen point lies on the enemy's
    // side, up to 60 degrees either way. Enemies coming from one direction thus spread out instead
    // of heading for the same spot.
    const float a = U::GetAngleFromVector(object().position() - p);
    const float spread = Engine::Random::Range(a - 60.f, a + 60.f);
    // Half the combat range, at most 2: a range of 3 gives 1.5, a range of 6 gives 2.
    const float r = std::min(combatRange * 0.5f, 2.f);
    const Vec3 d = U::GetDirectionVectorFromAngle(spread);
    return {p.x + r * d.x, p.y + r * d.y, p.z};
}

Vec3 EnemyAI::FindPositionFurthestFromTarget(int numberOfRays, float angleSpread, float range) {
    const Vec3 p = object().position();
    // Without rays or a player the enemy's own position is the answer, which also keeps the step
    // below from dividing by zero.
    if (numberOfRays <= 0 || !Player) return p;
    const float a = U::GetAngleFromVector(p - Player->position());
    const float step = angleSpread / static_cast<float>(numberOfRays);
    // Centres the fan on the line away from the player. Five rays over 100 degrees are 20 apart
    // and k runs from -2 to 2, so -40 to 40 degrees; four rays are 25 apart and k runs from -1 to
    // 2, so -25 to 50.
    int k = (numberOfRays - 1) / -2;
    auto& physics = object().world().GetService<Engine::Physics>();
    Vec3 best = p;
    float bestDistance = -1.f;
    for (int i = 0; i < numberOfRays; ++i, ++k) {
        const Vec3 d = U::GetDirectionVectorFromAngle(a + step * static_cast<float>(k));
        const Engine::RaycastHit hit = physics.Raycast({p.x, p.y}, {d.x, d.y}, range, raycastFilterLayer);
        // A blocked ray ends one unit short of the obstacle, to leave the body room; a free one
        // ends at the full range.
        const Vec3 candidate = hit ? Vec3{hit.point.x - d.x, hit.point.y - d.y, 0.f} : Vec3{p.x + d.x * range, p.y + d.y * range, p.z};
        const float distance = U::SquaredDistance(candidate, p);
        // Between equal distances the later ray wins.
        if (distance >= bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

// Looks for a spot near t that the fire point can reach. Rays fan out from t toward the fire
// point, and of their ends the one nearest to the fire point with a free path is returned; if none
// is free, t itself comes back.
Vec3 EnemyAI::FindPositionInLineOfSight(Vec3 t, int numberOfRays, float angleSpread, float range) {
    if (numberOfRays <= 0) return t;
    const Vec3 f = GetFirePoint();
    const float a = U::GetAngleFromVector(f - t);
    const float step = angleSpread / static_cast<float>(numberOfRays);
    int k = (numberOfRays - 1) / -2;
    auto& physics = object().world().GetService<Engine::Physics>();
    Vec3 best = t;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < numberOfRays; ++i, ++k) {
        const Vec3 d = U::GetDirectionVectorFromAngle(a + step * static_cast<float>(k));
        const Engine::RaycastHit hit = physics.Raycast({t.x, t.y}, {d.x, d.y}, range, raycastFilterLayer);
        const Vec3 candidate = hit ? Vec3{hit.point.x, hit.point.y, 0.f} : Vec3{t.x + d.x * range, t.y + d.y * range, t.z};
        const Engine::Vec2 toCandidate{candidate.x - f.x, candidate.y - f.y};
        const float distance = toCandidate.Magnitude();
        // A thin circle and not a ray tests the path, so a gap too narrow for a radius of 0.25 is
        // refused.
        if (physics.CircleCast({f.x, f.y}, 0.25f, toCandidate, distance, raycastFilterLayer)) continue;
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

// ---- Forced entries ----

void EnemyAI::ForceState(States::EnemyBaseState& state) {
    // The old state is left before the new one becomes current, and the new one is current before
    // it is entered, so a change made inside EnterState leaves the right state. Only the address
    // is kept: the state must outlive its turn.
    if (currentState) currentState->ExitState();
    currentState = &state;
    state.EnterState();
}

void EnemyAI::EnterDeathState(bool selfDestruct) {
    // A second death report is ignored while the death state runs, so it is not entered twice.
    if (isDead && currentState == states_->Find("Death")) return;
    isDead = true;
    // The distance checks end, but the state tick goes on, because the death state still needs its
    // updates.
    distanceCheck_.Kill();
    ForceState(states_->Death(selfDestruct));
}

bool EnemyAI::CanApplyCondition(ConditionType type) {
    if (isDead) return false;
    // Freeze is answered before both immunity checks, so neither crowd control immunity nor the
    // kind's own list stops it; only death does.
    if (type == ConditionType::Freeze) return true;
    if (crowdControlImmunity) return false;
    if (enemy) {
        auto it = enemy->ConditionImmunities.find(type);
        // An entry that is missing or false means no immunity.
        if (it != enemy->ConditionImmunities.end() && it->second) return false;
    }
    return true;
}

bool EnemyAI::HasCondition(ConditionType type) {
    // Asked for None, it answers whether a condition of the brain is in force at all. A named type
    // is also looked up in the damage handler, which keeps conditions that force no state.
    if (type == ConditionType::None) return currentCondition != ConditionType::None;
    if (type == currentCondition) return true;
    const Combat::ConditionDamageHandler* dot = enemy ? enemy->conditionDamageHandler.get() : nullptr;
    return dot && dot->HasCondition(type);
}

void EnemyAI::FreezeUnit(float duration) {
    if (!CanApplyCondition(ConditionType::Freeze)) return;
    ForceState(states_->Freeze(duration));
    // Written after ForceState, here and in the other entries, so that nothing the old state does
    // on leaving can overwrite the new condition.
    currentCondition = ConditionType::Freeze;
}

void EnemyAI::StunUnit(float duration) {
    if (!CanApplyCondition(ConditionType::Stun) || currentCondition == ConditionType::Freeze) return;
    ForceState(states_->Stun(duration));
    currentCondition = ConditionType::Stun;
}

void EnemyAI::GetKnockedBack(float duration, float force, Vec3 source, bool ignoreImmunity) {
    // The flag skips the immunity check only; a dead or frozen enemy is still not pushed.
    if (!ignoreImmunity && !CanApplyCondition(ConditionType::Knockback)) return;
    if (isDead || currentCondition == ConditionType::Freeze) return;
    ForceState(states_->KnockedBack(duration, force, {source.x, source.y}));
    currentCondition = ConditionType::Knockback;
}

void EnemyAI::ImmobilizeUnit(float duration) {
    if (!CanApplyCondition(ConditionType::Root)) return;
    // A root does not break a stronger hold: it is dropped, not queued, when the enemy is frozen,
    // stunned or being knocked back.
    if (currentCondition == ConditionType::Freeze || currentCondition == ConditionType::Stun ||
        currentCondition == ConditionType::Knockback)
        return;
    ForceState(states_->Immobilize(duration));
    currentCondition = ConditionType::Root;
}

void EnemyAI::EnterFearState(float duration) {
    if (!CanApplyCondition(ConditionType::Fear)) return;
    if (currentCondition == ConditionType::Freeze || currentCondition == ConditionType::Knockback ||
        currentCondition == ConditionType::Root)
        return;
    ForceState(states_->Fear(duration, FleeDistance));
    currentCondition = ConditionType::Fear;
}

void EnemyAI::EnterStaggerState(float damage, bool isCritical, bool ranged) {
    if (!CanStagger || isDead) return;
    if (currentCondition == ConditionType::Freeze || currentCondition == ConditionType::Stun ||
        currentCondition == ConditionType::Knockback)
        return;
    const Combat::Health* h = enemy ? enemy->health.get() : nullptr;
    const float maxHp = h ? static_cast<float>(h->GetMaxHP()) : 0.f;
    // Guards the division below when there is no Health or its maximum is zero.
    if (maxHp <= 0.f) return;
    // Before the caps, a critical melee hit of 50 on 500 health has force 1.5 and share 0.1, so
    // duration and push are both 0.15. The same hit from range has force 0.4995 and gives about
    // 0.05.
    const float force = (isCritical ? 1.5f : 1.f) * (ranged ? 0.333f : 1.f);
    const float share = damage / maxHp;
    const float duration = std::min(force * share, kMaxStaggerDuration);
    if (duration <= 0.f) return;
    const float push = force * std::min(share, kMaxStaggerDistance);
    if (push <= 0.f) return;
    ForceState(states_->Stagger(duration, push));
    currentCondition = ConditionType::Stagger;
}

void EnemyAI::EnterFleeState(float fleeRange) {
    // An enemy flees once per life: hasFled is set here and cleared by the next spawn, so further
    // hits at low health do not send it off again.
    if (isDead || !CanFlee || hasFled) return;
    if (currentCondition == ConditionType::Freeze || currentCondition == ConditionType::Knockback) return;
    hasFled = true;
    ForceState(states_->Flee(fleeRange));
}

// ---- Hub and game-wide events ----

void EnemyAI::CombatEvents_OnConditionApplied(ConditionType type, float duration, float value, Vec3 source,
                                              Combat::EntityStats*) {
    switch (type) {
        case ConditionType::Freeze: FreezeUnit(duration); break;
        case ConditionType::Stun: StunUnit(duration); break;
        case ConditionType::Knockback: GetKnockedBack(duration, value, source, false); break;
        case ConditionType::Slow:
        // Both speed changes go to the movement as a value and a duration; they force no state and
        // leave currentCondition alone.
        case ConditionType::MoveSpeedUp:
            if (enemy && enemy->motionEvents) enemy->motionEvents->InvokeMoveSpeedChangedEvent(value, duration);
            break;
        case ConditionType::Fear: EnterFearState(duration); break;
        case ConditionType::Root: ImmobilizeUnit(duration); break;
        default: break;
    }
}

void EnemyAI::CombatEvents_OnConditionsCleansed(bool all, ConditionType type) {
    // Only a root is ended here, by returning to combat idle. Cleansing any other type leaves the
    // state as it is.
    if ((all || type == ConditionType::Root) && currentCondition == ConditionType::Root) ForceState(states_->CombatIdle());
}

void EnemyAI::CombatEvents_OnTakeDamage(float healthPercent, int currentHealth, const Combat::DamageResult&) {
    if (currentHealth <= 0) return;
    if (healthPercent <= CriticalHealth) EnterFleeState(FleeDistance);
    // Health arrives as a share and moves are written in percent, so 0.35 is passed on as 35.
    UpdatePhaseMoveSetWeights(MoveUtilityType::HPSelf, nullptr, nullptr, healthPercent * 100.f);
}

void EnemyAI::OnEnemyDamagedHandler(Engine::Handle<Enemy> damaged, const Combat::DamageResult& result, Combat::ReactionType,
                                    Player::PassiveCategory, Player::SkillAction action) {
    // The event is game-wide, so every enabled brain hears each hit and keeps only its own. The
    // second test covers a brain without an Enemy, where two nulls would compare equal.
    if (damaged.get() != enemy.get() || !enemy) return;
    // Damage without a player action behind it, such as ticking or contact damage, does not
    // stagger.
    if (action == Player::SkillAction::None || isDead || result.contactDamage) return;
    if (result.damageAmount > 0 && !inCombat)
        EnterStaggerState(static_cast<float>(result.damageAmount), result.isCritical, result.ranged);
}

void EnemyAI::OnGameEventHandler(std::string_view message) {
    // A dying enemy stays dying: the player's fall and revive are no business of its body.
    if (isDead || !currentState) return;
    if (message == Foundation::Settings::characterDeath)
        ForceState(states_->PlayerDefeated());
    else if (message == Foundation::Settings::characterRevive)
        ForceState(states_->Idle());
}

void EnemyAI::CombatEvents_OnEnemyActionPerformed() {
    // Records the end of the action and drops what its effects had left, so the next action cannot
    // fire or sound with old data. A dead enemy gets no idle event, which would disturb its death.
    actionPerformed = true;
    projectileData = nullptr;
    element = nullptr;
    conditionParameters.reset();
    soundEffect = nullptr;
    if (enemy && enemy->combatEvents) enemy->combatEvents->InvokeResetDamageEffectsEvent();
    if (!isDead && enemy && enemy->motionEvents) enemy->motionEvents->InvokeIdleEvent();
}

void EnemyAI::AnimEvent_ActionPerformed() {
    if (!enemy || !enemy->combatEvents) return;
    // The hub brings this back to CombatEvents_OnEnemyActionPerformed, which clears the sound too;
    // AnimEvent_PlayAttackSE therefore has to come earlier in an action.
    enemy->combatEvents->InvokeEnemyActionPerformedEvent();
    enemy->combatEvents->InvokeResetDamageEffectsEvent();
}

void EnemyAI::AnimEvent_PlayAttackSE() {
    if (soundEffect && Foundation::IsOn(Foundation::SettingsType::PlayEnemyAttacksSfx))
        if (auto* sounds = Foundation::SoundEffectManager::Instance()) sounds->PlaySoundEffect(soundEffect, object().position());
}

// ---- Ranged actions ----

Vec3 EnemyAI::GetFirePoint() const { return firePoint ? firePoint->position() : object().position(); }

Vec3 EnemyAI::GetRangedTarget() const { return rangedTarget ? rangedTarget->position() : object().position(); }

void EnemyAI::AdjustFireDirection() {
    if (!adjustFireDir) return;
    const AnimateEnemy* animate = object().GetComponent<AnimateEnemy>();
    if (!animate) return;  // without a facing the shot keeps its own direction
    const Vec3 facing = animate->CurrentFacingDirection();
    const auto unit = [](Vec3 v) {
        const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        // A vector of almost no length becomes zero instead of being divided by it.
        return length > 0.00001f ? v * (1.f / length) : Vec3{};
    };
    const Vec3 d = unit(facing), f = unit(fireDirection);
    const EnemyDetailsSO* details = kind();
    // A shot may leave only within the sector the figure faces.
    const float limit = details && details->eightDirections ? 0.70710677f : 0.49999997f;
    // The limits are the cosines of 45 and 60 degrees. A shot 50 degrees off the facing has cosine
    // 0.643: with eight directions it is below 0.707 and turned to the facing, otherwise it is
    // above 0.5 and kept.
    if (d.x * f.x + d.y * f.y + d.z * f.z < limit) fireDirection = facing;
}

void EnemyAI::PerformRangedAttack() {
    if (!projectileData) return;
    // A direction fixed by a targeting effect is used as it is; otherwise the shot aims from the
    // fire point to the last acquired target.
    if (!fireDirectionSet) {
        fireDirection = targetPosition - GetFirePoint();
        AdjustFireDirection();
    }
    Foundation::PoolManager* pools = Foundation::PoolManager::Instance();
    Engine::Component* shot = pools ? pools->GetFromPool(projectileData->GetKey(), GetFirePoint()) : nullptr;
    Abilities::IFireable* fireable = shot ? shot->object().GetComponent<Abilities::IFireable>() : nullptr;
    if (fireable) {
        const float length = std::sqrt(fireDirection.x * fireDirection.x + fireDirection.y * fireDirection.y);
        // The direction is flattened to the plane and brought to length 1, so distance to the
        // target does not change what the projectile receives.
        const Vec3 direction = length > 0.00001f ? Vec3{fireDirection.x / length, fireDirection.y / length, 0.f} : Vec3{};
        fireable->InitialiseProjectile(projectileData, &object(), Combat::ScenePlayer::Find(object().world()),
                                       direction, conditionParameters, Player::SkillAction::None, Player::PassiveCategory::None,
                                       element);
        // Activated only after it is initialised, so the projectile already has its data and
        // direction when it is enabled.
        shot->object().SetActive(true);
    }
    // The fixed direction serves one shot; the next aims again unless another targeting effect
    // sets it.
    fireDirectionSet = false;
}

}  // namespace Duskreach::Enemies
