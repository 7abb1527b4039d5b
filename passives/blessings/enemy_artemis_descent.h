#pragma once
// The enemy copy of ArtemisDescent: when its enemy's ability raises the event, it marks the
// player's position on the ground, circles its own arrows and shoots them at the mark. The mark
// follows the player for targetAcquireTime and then stays; arrows still on the way land there.
#include "combat/damage_parameters.h"
#include "engine/core/math.h"
#include "passives/blessings/artemis_descent_component.h"
#include "passives/enemy_blessing_copy.h"
#include "passives/summon_piece.h"

#include <vector>

namespace Duskreach::Passives {

class EnemyArtemisDescent : public EnemyBlessingCopy {
public:
    static constexpr float kStrikeRadius = 1.5f;
    struct Tuning {
        float offsetFromCenter = 0.6f;
        float rotationSpeed = 160.f;
        float descendingTime = 0.3f;
        float descendingY = -1.f;
        float shootTimer = 0.6f;
        float targetAcquireTime = 1.f;
        float arrowSpeed = 7.f;
        float arrowAcceleration = 25.f;
    };
    Tuning tuning;
    int strikes() const { return strikes_; }
    Engine::Vec3 targetPosition() const { return targetPosition_; }

protected:
    const char* CopyName() const override { return "EnemyArtemisDescent"; }
    void Arm(const Engine::Json& json) override;
    void Disarm() override;
    void CopyTick(float dt) override;
    void Bound(Combat::EnemyEntity& enemy) override;
    void OnDestroy() override;

private:
    void OnEnemyPassiveActivatedHandler(const Combat::DamageParameters& arrowParam, int arrowNum);
    void Circle(float dt);
    void Fly(ArtemisArrow& arrow, float dt);

    std::vector<ArtemisArrow> arrows_;
    Engine::ObjectHandle indicator_;
    Combat::DamageParameters arrowParam_;
    Engine::Vec3 targetPosition_{};
    Engine::Vec3 centre_{};
    float radius_ = 0.f;
    float baseAngle_ = 0.f;
    float elapsed_ = 0.f;
    float shotTimer_ = 0.f;
    int arrowNum_ = 0;
    int nextShot_ = -1;
    int strikes_ = 0;
    bool aiming_ = false;
    bool circling_ = false;
    bool descending_ = false;
    bool fixed_ = false;
};

}  // namespace Duskreach::Passives
