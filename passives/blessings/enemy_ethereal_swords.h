#pragma once
// The enemy copy of EtherealSwords: when its enemy's ability raises the sword event, it shows the
// given number of orbs over the enemy and fires that many of the given projectile at the player,
// one every swordSpawnCd seconds, then hides.
#include "passives/enemy_blessing_copy.h"
#include "passives/summon_piece.h"

#include <vector>

namespace Duskreach::Abilities {
class ProjectileData;
}

namespace Duskreach::Passives {

class EnemyEtherealSwords : public EnemyBlessingCopy {
public:
    struct Tuning {
        float radius = 0.6f;
        float swordSpawnCd = 0.35f;
    };
    Tuning tuning;
    int left() const { return left_; }
    int fired() const { return fired_; }
    bool active() const { return active_; }

protected:
    const char* CopyName() const override { return "EnemyEtherealSwords"; }
    void Arm(const Engine::Json& json) override;
    void Disarm() override;
    void CopyTick(float dt) override;
    void Bound(Combat::EnemyEntity& enemy) override;
    void OnDestroy() override;

private:
    void OnEnemyPassiveActivatedHandler(const Abilities::ProjectileData* swordData, int stacks);
    void FireSword();
    void StacksVisualUpdate(int stacks);

    std::vector<Engine::ObjectHandle> orbs_;
    const Abilities::ProjectileData* swordData_ = nullptr;
    float elapsed_ = 0.f;
    float turn_ = 0.f;
    int left_ = 0;
    int fired_ = 0;
    bool active_ = false;
};

}  // namespace Duskreach::Passives
