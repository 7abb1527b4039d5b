#pragma once
// The run scene's answer to the enemies' summoning moves: the spawner's weighted kinds for the
// floor, its asset loading, its living enemies and its counted spawns, and the current room's
// preferred-path points.
#include "enemies/effects/enemy_summoner.h"
#include "engine/core/component.h"

namespace Duskreach::Foundation {

class EnemySummonerSource : public Engine::Component, public Enemies::Effects::EnemySummoner {
public:
    std::vector<std::string> DrawKinds(const std::vector<std::string>& kinds, int count) override;
    Engine::Routine LoadKinds(std::vector<std::string> kinds) override;
    int AliveEnemies() const override;
    Engine::Vec3 SuitablePosition(Engine::Vec3 centre, float range) const override;
    void Summon(const std::string& kind, Engine::Vec3 position) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }
};

}  // namespace Duskreach::Foundation
