#pragma once
// The enemy copy of TwilightRift: when its enemy's ability raises the rift event, a wave leaves
// the enemy's fire point toward the player and glides waveDistance, striking the player once.
#include "combat/damage_parameters.h"
#include "passives/enemy_blessing_copy.h"
#include "passives/twilight_waves.h"

namespace Duskreach::Passives {

class EnemyTwilightRift : public EnemyBlessingCopy {
public:
    struct Tuning {
        float waveSpeed = 7.f;
        float waveDistance = 6.f;
        float size = 1.f;
    };
    Tuning tuning;
    int launched() const { return launched_; }
    int moving() const { return waves_.moving(); }

protected:
    const char* CopyName() const override { return "EnemyTwilightRift"; }
    void Arm(const Engine::Json& json) override;
    void Disarm() override;
    void CopyTick(float dt) override { waves_.Tick(dt); }
    void Bound(Combat::EnemyEntity& enemy) override;
    void OnDestroy() override { waves_.Drop(); }

private:
    void OnEnemyTwilightRiftActivated(const Combat::DamageParameters& waveParam);

    TwilightWaves waves_;
    int launched_ = 0;
};

}  // namespace Duskreach::Passives
