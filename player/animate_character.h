#pragma once
// Drives the player's animator from its motion, combat and character events and keeps the
// current facing, which the basic attack and some skill effects read. It decides nothing about
// the game: every handler only sets animator parameters and playback speed.
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"
#include "foundation/shared/face_direction.h"
#include "foundation/shared/skill_action.h"

#include <memory>

namespace Duskreach::Engine {
class Animator;
}
namespace Duskreach::Combat {
class CombatEvents;
enum class ConditionType;
}  // namespace Duskreach::Combat

namespace Duskreach::Player {

class Character;

class AnimateCharacter : public Engine::Component {
public:
    Foundation::FaceDirection currentFaceDirection = Foundation::FaceDirection::S;
    bool isDead = false;
    Engine::AnimatorStateInfo deathState{};

    Engine::Vec3 CurrentFacingDirection() const;
    void PlaySkillAnimation(SkillAction skill);
    // Restarts the current state after a controller swap, with the facing set again.
    void RebindSkillAnimation();
    // Move speed over base move speed when dynamic, else the given speed.
    void SetCharacterAnimationSpeed(bool dynamicSpeed, float speed = 1.f);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

private:
    Engine::Animator* animator() const;
    void ClearStates();
    void ClearFacing();
    void SetFacing(Foundation::FaceDirection face);
    void FaceVector(Engine::Vec3 direction);

    void HandleIdle();
    void HandleVelocityMotion(Engine::Vec2 direction, float speed);
    void HandleAutoAttack(int counter, Engine::Vec3 direction, float attackSpeed, bool ranged);
    void HandlePerformSkill(SkillAction skill, Engine::Vec3 direction, int index);
    void HandleChangeFaceDirection(Foundation::FaceDirection face, Engine::Vec2 direction);
    void HandleCrowdControl(Combat::ConditionType type, float duration, bool started);
    void HandleDestroy(Combat::CombatEvents* hub, bool isPlayer, int points);
    void HandleDeathRewind();

    static Engine::Routine CaptureDeathState(Engine::Handle<AnimateCharacter> self);
    static Engine::Routine RewindDeath(Engine::Handle<AnimateCharacter> self);

    Engine::Handle<Character> character_;
    Engine::RoutineHandle deathRoutine_;
};

// The parameters every class controller drives, with a state per body state and skill; the
// generated look reads them back.
std::shared_ptr<const Engine::AnimatorController> CharacterAnimatorController();

}  // namespace Duskreach::Player
