#pragma once
// The enemy copy of ElementalSpirit: a spirit circling its enemy that idles, speeds up to prepare
// and shoots a laser of a random element at the player, no longer than its range; what stands
// within radius of the laser's end is struck. It cycles by itself while its enemy lives.
#include "combat/damage_parameters.h"
#include "combat/element_type.h"
#include "passives/enemy_blessing_copy.h"
#include "passives/laser_shots.h"
#include "passives/summon_piece.h"

#include <vector>

namespace Duskreach::Passives {

class EnemyElementalSpirit : public EnemyBlessingCopy {
public:
    struct Tuning {
        std::vector<Combat::ElementType> elements{Combat::ElementType::Ignis, Combat::ElementType::Aqua, Combat::ElementType::Venti};
        Combat::DamageParameters elementLaserParam{.damageType = Combat::DamageType::Magical, .baseDamage = 6, .multiplier = 0.6f};
        float idleStateDuration = 1.6f;
        float prepStateDuration = 0.8f;
        float cooldown = 2.5f;
        float range = 7.f;
        float radius = 0.8f;
    };
    enum class Phase { Idle, Prep, Cooldown };

    Tuning tuning;
    Phase phase() const { return phase_; }
    int shots() const { return shots_; }
    Engine::Vec3 lastEnd() const { return lastEnd_; }
    // The laser's end: the target, or the point at range toward it.
    static Engine::Vec3 LaserEnd(Engine::Vec3 from, Engine::Vec3 target, float range);

protected:
    const char* CopyName() const override { return "EnemyElementalSpirit"; }
    void Arm(const Engine::Json& json) override;
    void Disarm() override;
    void CopyTick(float dt) override;
    void OnDestroy() override;

private:
    void Shoot();

    Engine::ObjectHandle spirit_;
    LaserShots lasers_;
    Phase phase_ = Phase::Idle;
    float timer_ = 0.f;
    float orbit_ = 0.f;
    int shots_ = 0;
    Engine::Vec3 lastEnd_{};
};

}  // namespace Duskreach::Passives
