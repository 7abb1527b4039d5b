#pragma once
// ArtemisDescent on the player: the ring circles while ready; a dodge with an enemy in range sinks
// it for descendingTime, then the arrows fly 0.1 s apart at the enemy in range with the most hit
// points. The cooldown counts from the last launch; its end brings the ring back.
#include "combat/condition_parameters.h"
#include "combat/damage_parameters.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "foundation/shared/skill_action.h"
#include "passives/i_passive_displayable.h"
#include "passives/summon_piece.h"

#include <optional>
#include <vector>

namespace Duskreach::Combat {
class EnemyEntity;
}
namespace Duskreach::Player {
class Character;
}

namespace Duskreach::Passives {

class ArtemisDescentPassive;

// One arrow of a ring; the player's and the enemies' rings share it.
struct ArtemisArrow {
    enum class State { Idle, Flying, Spent };
    Engine::ObjectHandle piece;
    Combat::DamageParameters param;
    std::optional<Combat::ConditionParameters> conditions;
    State state = State::Idle;
    float speed = 0.f;
};

class ArtemisDescentComponent : public Engine::Component, public IPassiveDisplayable {
public:
    static constexpr float kShotInterval = 0.1f;
    // Template fields.
    Engine::Vec3 rotationPoint{0.f, 1.6f, 0.f};  // above the player
    float offsetFromCenter = 0.8f;
    float rotationSpeed = 140.f;
    float descendingTime = 0.35f;
    float descendingY = -1.2f;
    float arrowSpeed = 9.f;
    float arrowAcceleration = 30.f;

    void InitializeArtemisDescentPassive(const ArtemisDescentPassive& passive);

    void InitializePassiveComponent() override {}
    float GetPassiveDisplayable() const override { return currentCdTimer_; }
    float GetPassiveDisplayablePercent() const override { return cooldown_ > 0.f ? currentCdTimer_ / cooldown_ : 0.f; }
    std::string GetDescription() override;

    bool onCooldown() const { return onCooldown_; }
    bool descending() const { return descending_; }
    int arrowsHeld() const { return static_cast<int>(arrows_.size()); }
    int arrowsLaunched() const { return launched_; }

private:
    // A new floor starts the blessing as it stands when first taken, so a continued run plays
    // the floor as the unbroken one.
    void ResetForNewFloor();

protected:
    void Tick() override;
    void OnDestroy() override;

private:
    void Events_OnPerformSkill(Player::SkillAction action, Engine::Vec3, int);
    void AddArrows(int count, const ArtemisDescentPassive& passive);
    void PlaceRing(float dt);
    void SelectAndShoot();
    void FlyArrows(float dt);
    void StartCooldown();

    Engine::Handle<Player::Character> character_;
    std::vector<ArtemisArrow> arrows_;
    std::vector<Engine::Handle<Combat::EnemyEntity>> enemiesInRange_;
    Engine::Handle<Combat::EnemyEntity> target_;
    Engine::Vec3 centre_{};
    Engine::Vec3 descendingPoint_{};
    float radius_ = 0.f;
    float baseAngle_ = 0.f;
    float descendTimer_ = 0.f;
    float shotTimer_ = 0.f;
    int nextShot_ = -1;
    int launched_ = 0;
    float cooldown_ = 0.f;
    float currentCdTimer_ = 0.f;
    float rangeSqr_ = 0.f;
    bool listening_ = false;
    bool circling_ = false;
    bool descending_ = false;
    bool onCooldown_ = false;
    std::string sb_;
};

}  // namespace Duskreach::Passives
