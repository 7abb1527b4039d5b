#pragma once
// A boss raises a ring of totems around itself, evenly spaced from the positive horizontal axis,
// each linked to the boss. The totems themselves are made by the totem rig, which installs
// itself as the raiser; the boss's totem count is the number actually raised.
#include "abilities/ability_effect.h"
#include "engine/core/math.h"

#include <functional>
#include <string>
#include <vector>

namespace Duskreach::Enemies {
class BossAI;
}

namespace Duskreach::Enemies::Effects {

class SpawnTotemEffect : public Abilities::AbilityEffects::AbilityEffect {
public:
    // Makes one totem at the point for the boss; false when none could be made.
    using Raiser = std::function<bool(BossAI& boss, Engine::Vec3 point, const SpawnTotemEffect& effect)>;

    std::string totemPrefab;
    std::string totemStats;
    std::string spriteMaterial;
    std::string connectorMaterial;
    std::string impactEffect;
    std::string chargeSoundEffect;
    bool shouldSpawnOnPreferredTile = true;
    int totemNumber = 1;
    float spawnDistance = 1.f;
    float totemLifetime = 0.f;

    // The ring points around the centre, before any move onto a preferred cell.
    std::vector<Engine::Vec3> RingPoints(Engine::Vec3 centre) const;

    static void SetRaiser(Raiser raiser);

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data, Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Enemies::Effects
