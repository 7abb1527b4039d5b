#pragma once
// Drives an enemy's look from its hubs: the facing in six or eight sectors, idle, moving, the
// animation of each action, stun and death, as the animation parameters the kinds' state
// machines read (kept here and handed to the body's animator when it has one), and a generated
// look read at a glance: a mark on the side the enemy faces and a glow at its feet in the colour
// of the action under way (attacks, casts, charges and lunges, jumps). It also keeps the facing
// the brain aims ranged shots by.
#include "combat/enemy_action.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "foundation/shared/condition_type.h"
#include "foundation/shared/face_direction.h"

#include <array>
#include <cstddef>

namespace Duskreach::Engine {
class Animator;
class SpriteRenderer;
}
namespace Duskreach::Combat {
class EntityStats;
}

namespace Duskreach::Enemies {

class Enemy;
class EnemyAI;
class EnemyDetailsSO;

class AnimateEnemy : public Engine::Component {
public:
    using FaceDirection = Foundation::FaceDirection;

    FaceDirection currentFaceDirection = FaceDirection::S;

    // The facing of currentFaceDirection.
    Engine::Vec3 CurrentFacingDirection() const;
    static Engine::Vec3 FacingVector(FaceDirection face, bool eightDirections);
    // The sector toward target from from.
    static FaceDirection DetermineFaceDirection(Engine::Vec3 target, Engine::Vec3 from, bool eightDirections);
    // The parameter an action sets; 0 for none.
    static int ActionParameter(EnemyAction action);

    bool GetBool(int parameter) const;
    float playbackSpeed() const { return playbackSpeed_; }
    bool isDead() const { return isDead_; }
    // The sector the look shows now (the last one set, by an align, a motion or an action).
    FaceDirection shownFacing() const { return shownFacing_; }
    // The glow colour of an action; none (alpha 0) for an action without one.
    static Engine::Color ActionColor(EnemyAction action);

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    bool EightDirections() const;
    // The body's animator when it plays a controller, looked up once for a batch of sets.
    Engine::Animator* PlayingAnimator() const;
    void SetBool(int parameter, bool value);
    void SetAt(std::size_t index, bool value, Engine::Animator* animator);
    void ClearDirections();
    void ClearStates();
    void SetFacingParameter(FaceDirection face);
    void ShowAction(EnemyAction action);
    void RefreshMark();
    float MovingSpeed() const;
    void SetPlaybackSpeed(float speed);

    void HandleSpawned(const EnemyDetailsSO* details);
    void HandleAlign(Engine::Vec3 target);
    void HandleIdle();
    void HandleMotion(Engine::Vec3 movePosition, Engine::Vec3 currentPosition, float speed);
    void HandleAction(EnemyAction action, Engine::Vec3 targetPos, bool allineateToTarget);
    void HandleActionEnded(EnemyAction action);
    void HandleConditionApplied(Combat::ConditionType type, float, float, Engine::Vec3, Combat::EntityStats*);
    void HandleConditionRemoved(Combat::ConditionType type);
    void HandleDeathAnimation();

    Engine::Handle<Enemy> enemy_;
    Engine::Handle<EnemyAI> brain_;
    Engine::Handle<Engine::Object> mark_;
    Engine::Handle<Engine::SpriteRenderer> glow_;
    // Looked up when the body comes into play: a motion event sets a dozen parameters, and a
    // component search for each was most of a crowd's frame.
    Engine::Handle<Engine::Animator> animator_;
    // The parameters this look sets, by their place in the fixed list of them: a motion event
    // sets two dozen, and a tree look-up for each was a tenth of a crowd's frame.
    std::array<bool, 28> parameters_{};
    bool markShown_ = false;  // the mark sits where shownFacing_ puts it
    float playbackSpeed_ = 1.f;
    bool isDead_ = false;
    FaceDirection shownFacing_ = FaceDirection::S;
};

}  // namespace Duskreach::Enemies
