/*
 * Builds and hands out the state objects of one enemy brain and performs the change from one state
 * to the next. Each named method passes a key and a maker to GetState, which looks the key up and
 * builds the object only on a miss. Methods with values use the longer GetState, which writes them
 * into the object before returning it. The caller then hands the result to SwitchState, so new
 * values are in place before EnterState reads them.
 */
#include "enemies/states/ai_state_factory.h"

#include "enemies/enemy_ai.h"
#include "enemies/states/boss_states.h"
#include "enemies/states/crowd_control_states.h"
#include "enemies/states/ordinary_states.h"

namespace Duskreach::Enemies::States {

// Leaves this object, enters the new one and only then makes it current. ExitState runs on the
// object the call is made on, so call it through the state being left. During EnterState
// currentState still names the old state; a switch made directly inside EnterState would be
// overwritten by the last assignment here. Switching to the current state does nothing: it is
// neither left nor entered again.
void EnemyBaseState::SwitchState(EnemyBaseState& newState) {
    if (enemyUnit_.currentState == &newState) return;
    ExitState();
    newState.EnterState();
    enemyUnit_.currentState = &newState;
}

AIStateFactory::AIStateFactory(EnemyAI& unit) : enemyUnit_(unit) {}
// Defined here because the header only forward declares EnemyBaseState, and destroying the owned
// states needs the complete type.
AIStateFactory::~AIStateFactory() = default;

EnemyBaseState* AIStateFactory::Find(std::string_view stateName) const {
    // The map's transparent comparator lets the string_view be looked up without building a
    // std::string.
    auto it = states_.find(stateName);
    return it == states_.end() ? nullptr : it->second.get();
}

std::string AIStateFactory::NameOf(const EnemyBaseState* state) const {
    // Compares addresses, not types, so a state of the same class made by another factory is not
    // found.
    for (const auto& [name, s] : states_)
        if (s.get() == state) return name;
    return "none";
}

// The key alone decides which object comes back; two methods sharing a name would both get
// whichever type was made first. Entries are never removed, so the returned reference holds for
// the factory's lifetime. The maker must not return null, as the result is dereferenced unchecked.
EnemyBaseState& AIStateFactory::GetState(std::string_view stateName, const Maker& createState) {
    auto it = states_.find(stateName);
    if (it == states_.end()) it = states_.emplace(std::string(stateName), createState()).first;
    return *it->second;
}

EnemyBaseState& AIStateFactory::GetState(std::string_view stateName, const Maker& createState, bool stateBool,
                                         float stateFloat1, float stateFloat2, Engine::Vec3 stateDirection) {
    EnemyBaseState& state = GetState(stateName, createState);
    // A state that does not implement the interface is returned as it is and the values are
    // dropped.
    if (auto* param = dynamic_cast<IStateParamChange*>(&state))
        param->UpdateStateParam(stateBool, stateFloat1, stateFloat2, stateDirection);
    return state;
}

namespace {
template <class S>
AIStateFactory::Maker Make(EnemyAI& unit, AIStateFactory& factory) {
    // The maker holds references to the brain and the factory, not copies, and passes both to the
    // state it builds.
    return [&unit, &factory] { return std::make_unique<S>(unit, factory); };
}
}  // namespace

EnemyBaseState& AIStateFactory::Spawn() { return GetState("Spawn", Make<EnemySpawnState>(enemyUnit_, *this)); }
EnemyBaseState& AIStateFactory::Idle() { return GetState("Idle", Make<EnemyIdleState>(enemyUnit_, *this)); }
EnemyBaseState& AIStateFactory::Roam() { return GetState("Roam", Make<EnemyRoamState>(enemyUnit_, *this)); }
EnemyBaseState& AIStateFactory::Chase() { return GetState("Chase", Make<EnemyChaseState>(enemyUnit_, *this)); }
EnemyBaseState& AIStateFactory::CombatIdle() { return GetState("CombatIdle", Make<EnemyCombatIdleState>(enemyUnit_, *this)); }
EnemyBaseState& AIStateFactory::Combat() { return GetState("Combat", Make<EnemyCombatState>(enemyUnit_, *this)); }
EnemyBaseState& AIStateFactory::CheckLineOfSight() {
    return GetState("CheckLineOfSight", Make<EnemyCheckLineOfSightState>(enemyUnit_, *this));
}
EnemyBaseState& AIStateFactory::Recover() { return GetState("Recover", Make<EnemyRecoverState>(enemyUnit_, *this)); }
EnemyBaseState& AIStateFactory::Flee(float castRange) {
    return GetState("Flee", Make<EnemyFleeState>(enemyUnit_, *this), false, castRange, 0.f, {});
}
EnemyBaseState& AIStateFactory::Death(bool selfDestruct) {
    return GetState("Death", Make<EnemyDeathState>(enemyUnit_, *this), selfDestruct, 0.f, 0.f, {});
}
EnemyBaseState& AIStateFactory::PlayerDefeated() {
    return GetState("PlayerDefeated", Make<EnemyOnPlayerDefeatedState>(enemyUnit_, *this));
}
EnemyBaseState& AIStateFactory::KnockedBack(float duration, float force, Engine::Vec2 source) {
    // The source point travels in the direction slot: a duration of 0.3, force 5 and source (2, 1)
    // arrive as false, 0.3, 5 and (2, 1, 0).
    return GetState("KnockedBack", Make<EnemyKnockBackState>(enemyUnit_, *this), false, duration, force, {source.x, source.y, 0.f});
}
EnemyBaseState& AIStateFactory::Freeze(float duration) {
    // Fetching this while the brain is already frozen stores the new duration, but SwitchState
    // then returns early and EnterState does not run again.
    return GetState("Freeze", Make<EnemyFreezeState>(enemyUnit_, *this), false, duration, 0.f, {});
}
EnemyBaseState& AIStateFactory::Stun(float duration) {
    return GetState("Stun", Make<EnemyStunState>(enemyUnit_, *this), false, duration, 0.f, {});
}
EnemyBaseState& AIStateFactory::Immobilize(float duration) {
    return GetState("Immobilize", Make<EnemyImmobilizedState>(enemyUnit_, *this), false, duration, 0.f, {});
}
EnemyBaseState& AIStateFactory::Fear(float fearDuration, float raycastRange) {
    return GetState("Fear", Make<EnemyFearState>(enemyUnit_, *this), false, fearDuration, raycastRange, {});
}
EnemyBaseState& AIStateFactory::Stagger(float staggerDuration, float force) {
    return GetState("Stagger", Make<EnemyStaggerState>(enemyUnit_, *this), false, staggerDuration, force, {});
}

EnemyBaseState& AIStateFactory::BossSpawn() { return GetState("BossSpawn", Make<BossSpawnState>(enemyUnit_, *this)); }
EnemyBaseState& AIStateFactory::BossCombatPrep(float actionCooldown) {
    return GetState("BossCombatPrep", Make<BossPreparationState>(enemyUnit_, *this), false, actionCooldown, 0.f, {});
}
EnemyBaseState& AIStateFactory::BossChase() { return GetState("BossChase", Make<BossChaseState>(enemyUnit_, *this)); }
EnemyBaseState& AIStateFactory::BossCombat() { return GetState("BossCombat", Make<BossCombatState>(enemyUnit_, *this)); }
EnemyBaseState& AIStateFactory::BossBurstCombat() {
    return GetState("BossBurstCombat", Make<BossBurstCombatState>(enemyUnit_, *this));
}
EnemyBaseState& AIStateFactory::Cooldown(float cooldownTime) {
    return GetState("Cooldown", Make<BossCooldownState>(enemyUnit_, *this), false, cooldownTime, 0.f, {});
}
EnemyBaseState& AIStateFactory::PhaseSwitch() { return GetState("PhaseSwitch", Make<BossSwitchPhaseState>(enemyUnit_, *this)); }
EnemyBaseState& AIStateFactory::BossStaggered(float staggerDuration) {
    return GetState("BossStaggered", Make<BossStaggeredState>(enemyUnit_, *this), false, staggerDuration, 0.f, {});
}
void AIStateFactory::MakeFightStates() {
    // The returned references are dropped on purpose; the calls matter for filling the cache.
    CombatIdle();
    Combat();
    if (enemyUnit_.AsBoss()) BossCombat();
}

EnemyBaseState& AIStateFactory::ChaseOrBossCombatPrep() {
    // ActionCooldown is read at the time of the call and written into the cached preparation
    // state, replacing the value of the last fetch.
    return enemyUnit_.AsBoss() ? BossCombatPrep(enemyUnit_.ActionCooldown) : Chase();
}

}  // namespace Duskreach::Enemies::States
