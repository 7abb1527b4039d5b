/*
 * Turns motion, combat and character events into animator flags, facing and playback speed. The
 * handlers that change the body's state clear the old flags before they set the new one, since the
 * flags do not reset themselves. The facing outlives such a clear in currentFaceDirection and is
 * set again from there. After death the movement, attack, skill, facing and crowd control handlers
 * step aside until the rewind has played the death clip backwards and returned to idle. The shared
 * controller at the end declares the parameters and the states they lead to.
 */
#include "player/animate_character.h"

#include "combat/character_events.h"
#include "combat/combat_events.h"
#include "combat/health.h"
#include "combat/motion_events.h"
#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/condition_type.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"
#include "player/character.h"
#include "player/player_controller.h"

#include <array>

namespace Duskreach::Player {

using Foundation::FaceDirection;
using Foundation::Settings;

namespace {

// ClearStates runs over this table, so a body-state flag left out of it would stay on beside the
// next one. The attack counter is an integer and is reset separately.
constexpr std::array<int, 10> kStateParameters = {Settings::isIdle, Settings::isMoving, Settings::isDead,  Settings::isStunned,
                                                  Settings::isKnockedback, Settings::skillA, Settings::skillB, Settings::skillC,
                                                  Settings::skillD, Settings::dodge};
// In FaceDirection order.
constexpr std::array<int, 8> kFacingParameters = {Settings::faceN,  Settings::faceE,  Settings::faceS,  Settings::faceW,
                                                  Settings::faceNE, Settings::faceNW, Settings::faceSE, Settings::faceSW};

// Zero means the skill has no flag; callers then set nothing after clearing the states.
int SkillParameter(SkillAction skill) {
    switch (skill) {
        case SkillAction::A: return Settings::skillA;
        case SkillAction::B: return Settings::skillB;
        case SkillAction::C: return Settings::skillC;
        case SkillAction::D: return Settings::skillD;
        case SkillAction::Dodge: return Settings::dodge;
        default: return 0;
    }
}

}  // namespace

void AnimateCharacter::OnCreate() { character_ = object().GetComponent<Character>(); }

// Without a character nothing is subscribed, and a missing hub leaves out just its own handlers.
void AnimateCharacter::OnEnable() {
    Character* c = character_.get();
    if (!c) return;
    if (Combat::MotionEvents* motion = c->motionEvents.get()) {
        Keep(motion->OnIdle.Subscribe(this, &AnimateCharacter::HandleIdle));
        Keep(motion->OnVelocityMotion.Subscribe(this, &AnimateCharacter::HandleVelocityMotion));
    }
    if (Combat::CombatEvents* hub = c->combatEvents.get()) {
        Keep(hub->OnDestroy.Subscribe(this, &AnimateCharacter::HandleDestroy));
        Keep(hub->OnAutoAttack.Subscribe(this, &AnimateCharacter::HandleAutoAttack));
        Keep(hub->OnPerformSkill.Subscribe(this, &AnimateCharacter::HandlePerformSkill));
    }
    if (CharacterEvents* events = c->characterEvents.get()) {
        Keep(events->OnCrowdControlApplied.Subscribe(this, &AnimateCharacter::HandleCrowdControl));
        Keep(events->OnChangeFaceDirection.Subscribe(this, &AnimateCharacter::HandleChangeFaceDirection));
        Keep(events->OnDeathRewind.Subscribe(this, &AnimateCharacter::HandleDeathRewind));
    }
}

void AnimateCharacter::OnStart() { SetCharacterAnimationSpeed(true); }

// Goes through the character at each call and gives null when either is gone, so callers test the
// result.
Engine::Animator* AnimateCharacter::animator() const {
    Character* c = character_.get();
    return c ? c->animator.get() : nullptr;
}

// The diagonals are not unit vectors: NE is (1, 1, 0), about 1.41 long, so a caller that needs a
// pure direction must normalise it. South is the default case.
Engine::Vec3 AnimateCharacter::CurrentFacingDirection() const {
    switch (currentFaceDirection) {
        case FaceDirection::N: return {0.f, 1.f, 0.f};
        case FaceDirection::E: return {1.f, 0.f, 0.f};
        case FaceDirection::W: return {-1.f, 0.f, 0.f};
        case FaceDirection::NE: return {1.f, 1.f, 0.f};
        case FaceDirection::NW: return {-1.f, 1.f, 0.f};
        case FaceDirection::SE: return {1.f, -1.f, 0.f};
        case FaceDirection::SW: return {-1.f, -1.f, 0.f};
        default: return {0.f, -1.f, 0.f};
    }
}

// Leaves facing and playback speed alone; callers set those themselves.
void AnimateCharacter::ClearStates() {
    Engine::Animator* a = animator();
    if (!a) return;
    for (int id : kStateParameters) a->SetBool(id, false);
    a->SetInteger(Settings::counter, 0);
}

// Clears the flags but not currentFaceDirection, which is how a handler can clear and then restore
// the same facing.
void AnimateCharacter::ClearFacing() {
    if (Engine::Animator* a = animator())
        for (int id : kFacingParameters) a->SetBool(id, false);
}

// Turns one flag on and none off, so ClearFacing has to come first or two facings would be on
// together. The facing is remembered even without an animator, since CurrentFacingDirection reads
// it.
void AnimateCharacter::SetFacing(FaceDirection face) {
    currentFaceDirection = face;
    const auto index = static_cast<std::size_t>(face);
    if (Engine::Animator* a = animator(); a && index < kFacingParameters.size()) a->SetBool(kFacingParameters[index], true);
}

void AnimateCharacter::FaceVector(Engine::Vec3 direction) {
    SetFacing(Foundation::Utils::GetFaceEightDirection(Foundation::Utils::GetAngleFromVector(direction)));
}

// In dynamic mode the speed argument is overwritten: moving at 6 with a base of 4 plays at 1.5.
// Without a controller, or with a base that is not above 0, the rate is 1, which also avoids
// dividing by zero.
void AnimateCharacter::SetCharacterAnimationSpeed(bool dynamicSpeed, float speed) {
    Engine::Animator* a = animator();
    if (!a) return;
    if (dynamicSpeed) {
        speed = 1.f;
        if (Character* c = character_.get())
            if (PlayerController* controller = c->playerController.get(); controller && controller->GetBaseMoveSpeed() > 0.f)
                speed = controller->GetMoveSpeed() / controller->GetBaseMoveSpeed();
    }
    a->SetSpeed(speed);
}

// Keeps the current facing and playback speed, unlike HandlePerformSkill, which sets both.
void AnimateCharacter::PlaySkillAnimation(SkillAction skill) {
    if (isDead) return;
    ClearStates();
    if (int id = SkillParameter(skill); id != 0)
        if (Engine::Animator* a = animator()) a->SetBool(id, true);
}

void AnimateCharacter::RebindSkillAnimation() {
    // Playing the hash that layer 0 reports, from time 0, restarts whichever state is current.
    if (Engine::Animator* a = animator()) a->Play(a->GetCurrentAnimatorStateInfo(0).fullPathHash, 0, 0.f);
    ClearFacing();
    SetFacing(currentFaceDirection);
}

// Puts the dynamic speed back, because an attack or a skill leaves a fixed one behind. It is also
// the last step of RewindDeath, which must lower isDead beforehand.
void AnimateCharacter::HandleIdle() {
    if (isDead) return;
    ClearFacing();
    ClearStates();
    SetCharacterAnimationSpeed(true);
    SetFacing(currentFaceDirection);
    if (Engine::Animator* a = animator()) a->SetBool(Settings::isIdle, true);
}

// The playback rate comes from the controller's move speed, not from the event's second argument.
void AnimateCharacter::HandleVelocityMotion(Engine::Vec2 direction, float) {
    if (isDead) return;
    ClearStates();
    ClearFacing();
    SetCharacterAnimationSpeed(true);
    FaceVector(direction);
    if (Engine::Animator* a = animator()) a->SetBool(Settings::isMoving, true);
}

void AnimateCharacter::HandleAutoAttack(int counter, Engine::Vec3 direction, float attackSpeed, bool) {
    if (isDead) return;
    ClearStates();
    ClearFacing();
    FaceVector(direction);
    SetCharacterAnimationSpeed(false, attackSpeed);
    // Set after ClearStates, which puts the counter back to 0.
    if (Engine::Animator* a = animator()) a->SetInteger(Settings::counter, counter);
}

// Plays at a fixed rate of 1, so move speed does not stretch a skill. A skill without a flag still
// turns the body and clears the old state.
void AnimateCharacter::HandlePerformSkill(SkillAction skill, Engine::Vec3 direction, int) {
    if (isDead) return;
    ClearStates();
    ClearFacing();
    SetCharacterAnimationSpeed(false, 1.f);
    FaceVector(direction);
    if (int id = SkillParameter(skill); id != 0)
        if (Engine::Animator* a = animator()) a->SetBool(id, true);
}

// Touches the facing alone, so the body can turn without leaving its present state. A usable
// direction wins over the given face; a vector shorter than about 0.00001 has no dependable angle,
// and the face is used instead.
void AnimateCharacter::HandleChangeFaceDirection(FaceDirection face, Engine::Vec2 direction) {
    if (isDead) return;
    ClearFacing();
    if (direction.x * direction.x + direction.y * direction.y >= 1e-10f)
        FaceVector(direction);
    else
        SetFacing(face);
}

void AnimateCharacter::HandleCrowdControl(Combat::ConditionType type, float duration, bool started) {
    if (isDead) return;
    Engine::Animator* a = animator();
    switch (type) {
        case Combat::ConditionType::Freeze:
            // One call serves both ends of a freeze: at the start the fixed speed 0 holds the
            // pose, at the end the dynamic speed sets it going again. The state flags stay as they
            // were.
            SetCharacterAnimationSpeed(!started, 0.f);
            break;
        case Combat::ConditionType::Stun:
        case Combat::ConditionType::Knockback: {
            const int held = type == Combat::ConditionType::Stun ? Settings::isStunned : Settings::isKnockedback;
            ClearStates();
            // Both hold clips are 1 second long, so a hold of 0.5 s plays at speed 2 and one of 2
            // s at 0.5. A duration of 0 plays at 1.
            if (started) {
                // The clip plays once over exactly the hold.
                SetCharacterAnimationSpeed(false, duration > 0.f ? 1.f / duration : 1.f);
                if (a) a->SetBool(held, true);
            } else {
                SetCharacterAnimationSpeed(true);
                // isDead is raised by the destroy event, so health is asked as well: a hold that
                // ends on a player without hit points must not put the body back into idle.
                Character* c = character_.get();
                const bool dead = c && c->health && c->health->IsDead();
                if (a && !dead) a->SetBool(Settings::isIdle, true);
            }
            break;
        }
        default: break;
    }
}

// isDead goes up first, so later motion events cannot replace the death state. Speed 1 matters
// after a freeze, which leaves it at 0 and would stop the death clip from playing.
void AnimateCharacter::HandleDestroy(Combat::CombatEvents*, bool, int) {
    isDead = true;
    ClearStates();
    SetCharacterAnimationSpeed(false, 1.f);
    if (Engine::Animator* a = animator()) a->SetBool(Settings::isDead, true);
    deathRoutine_.Kill();
    deathRoutine_ = Engine::Routines::Start(*this, CaptureDeathState(this));
}

Engine::Routine AnimateCharacter::CaptureDeathState(Engine::Handle<AnimateCharacter> self) {
    // The flag was set in this same call. A frame later the animator has had a chance to enter the
    // death state, whose hash and length the rewind needs.
    co_await Engine::NextFrame();
    if (!self) co_return;
    if (Engine::Animator* a = self->animator()) self->deathState = a->GetCurrentAnimatorStateInfo(0);
}

// Capture and rewind share one routine handle, so a rewind stops a capture that is still waiting,
// and a new death stops a rewind.
void AnimateCharacter::HandleDeathRewind() {
    deathRoutine_.Kill();
    deathRoutine_ = Engine::Routines::Start(*this, RewindDeath(this));
}

Engine::Routine AnimateCharacter::RewindDeath(Engine::Handle<AnimateCharacter> self) {
    float t = 1.f;
    while (self) {
        const float length = self->deathState.length > 0.f ? self->deathState.length : 1.f;
        t -= Engine::Routines::DeltaTime() / length;
        // Held at 0 when the step overshoots, so the last pose shown is the clip's first.
        if (Engine::Animator* a = self->animator()) a->Play(self->deathState.fullPathHash, 0, t > 0.f ? t : 0.f);
        co_await Engine::NextFrame();
        if (!self) co_return;
        if (t <= 0.f) {
            // Must come before HandleIdle, which returns at once while isDead is set.
            self->isDead = false;
            self->HandleIdle();
            co_return;
        }
    }
}

// Built on the first call and shared from then on. It is const, so one user cannot change it for
// the others.
std::shared_ptr<const Engine::AnimatorController> CharacterAnimatorController() {
    static const std::shared_ptr<const Engine::AnimatorController> controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        c->name = "Character";
        // The transitions below refer to these by name, so a renamed parameter has to change in
        // both places.
        for (const char* name : {"isIdle", "isMoving", "isDead", "isStunned", "isKnockedback", "skillA", "skillB", "skillC",
                                 "skillD", "dodge", "faceN", "faceE", "faceS", "faceW", "faceNE", "faceNW", "faceSE", "faceSW"})
            c->parameters.push_back({.name = name, .type = Engine::ParameterType::Bool});
        c->parameters.push_back({.name = "counter", .type = Engine::ParameterType::Int});
        auto clip = [](const char* name, float length, bool loop) {
            return std::make_shared<const Engine::AnimationClip>(Engine::AnimationClip{.name = name, .length = length, .loop = loop});
        };
        c->states = {{.name = "Idle", .clip = clip("idle", 1.f, true)},       {.name = "Move", .clip = clip("move", 0.6f, true)},
                     {.name = "Stunned", .clip = clip("stunned", 1.f, false)}, {.name = "Knockback", .clip = clip("knockback", 1.f, false)},
                     {.name = "Skill", .clip = clip("skill", 0.5f, false)},    {.name = "Dodge", .clip = clip("dodge", 0.4f, false)},
                     {.name = "Death", .clip = clip("death", 1.f, false)}};
        using Engine::ConditionMode;
        // Starts from the any-state, so a flag can interrupt whatever is playing without a
        // transition for each pair of states.
        auto when = [](const char* to, const char* parameter) {
            return Engine::AnimatorTransition{.from = Engine::AnimatorController::kAnyState, .to = to,
                                              .conditions = {{.parameter = parameter, .mode = ConditionMode::If}}};
        };
        // The four skill flags lead to one shared state, while dodge has its own.
        c->transitions = {when("Death", "isDead"),       when("Stunned", "isStunned"), when("Knockback", "isKnockedback"),
                          when("Dodge", "dodge"),        when("Skill", "skillA"),      when("Skill", "skillB"),
                          when("Skill", "skillC"),       when("Skill", "skillD"),      when("Move", "isMoving"),
                          when("Idle", "isIdle")};
        c->defaultState = "Idle";
        return c;
    }();
    return controller;
}

}  // namespace Duskreach::Player
