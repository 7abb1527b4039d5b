/*
 * Works out evenly spaced points around the boss and asks the installed raiser for a totem at
 * each. StartEffect takes the points from RingPoints, may shift them within the current room,
 * counts the successes and gives the boss that count. The raiser is shared by all effects of this
 * kind and has to be set before a move starts, or no totem is raised.
 */
#include "enemies/effects/spawn_totem_effect.h"

#include "abilities/ability_data.h"
#include "enemies/boss_ai.h"
#include "enemies/enemy.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "foundation/shared/run_controller.h"

#include <cmath>
#include <numbers>

namespace Duskreach::Enemies::Effects {
namespace {

// The local static is built on first use, so SetRaiser works even if it is called during static
// start-up.
SpawnTotemEffect::Raiser& CurrentRaiser() {
    static SpawnTotemEffect::Raiser raiser;
    return raiser;
}

}  // namespace

void SpawnTotemEffect::SetRaiser(Raiser raiser) { CurrentRaiser() = std::move(raiser); }

// With 4 totems at distance 2 the offsets are about (2, 0), (0, 2), (-2, 0) and (0, -2). A count
// of 0 or less gives an empty ring and never reaches the division. The centre's z is dropped.
std::vector<Engine::Vec3> SpawnTotemEffect::RingPoints(Engine::Vec3 centre) const {
    std::vector<Engine::Vec3> points;
    for (int i = 0; i < totemNumber; ++i) {
        const float degrees = static_cast<float>(i) * 360.f / static_cast<float>(totemNumber);
        const float rad = degrees * std::numbers::pi_v<float> / 180.f;
        points.push_back({centre.x + spawnDistance * std::cos(rad), centre.y + spawnDistance * std::sin(rad), 0.f});
    }
    return points;
}

void SpawnTotemEffect::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                                   Abilities::AbilityEffects::EffectFinished finished) {
    Engine::Object* user = data ? data->GetUser() : nullptr;
    BossAI* boss = user ? user->GetComponent<BossAI>() : nullptr;
    const Enemy* unit = user ? user->GetComponent<Enemy>() : nullptr;
    // A user that fails this test raises nothing and keeps its totem count as it was, but the move
    // still completes.
    if (!boss || !unit || unit->IsDead()) {
        Engine::Log::Error("SpawnTotemEffect: StartEffect: User is not an Enemy");
    } else {
        int raised = 0;
        for (Engine::Vec3 point : RingPoints(user->position())) {
            if (shouldSpawnOnPreferredTile)
                if (const Foundation::RunController* run = Foundation::RunController::Current(); run && run->GetCurrentRoom())
                    point = run->SuitablePositionInCurrentRoom(point, 1.f);
            if (CurrentRaiser() && CurrentRaiser()(*boss, point, *this)) ++raised;
        }
        if (!CurrentRaiser() && totemNumber > 0) Engine::Log::Warning("SpawnTotemEffect: no totem rig in this scene");
        // Set even when nothing was raised, so a count from an earlier cast does not linger.
        boss->SetTotemCount(raised);
    }
    if (finished) finished();
}

void SpawnTotemEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "totemPrefab", totemPrefab);
    ReadMember(data, "totemStats", totemStats);
    ReadMember(data, "spriteMaterial", spriteMaterial);
    ReadMember(data, "connectorMaterial", connectorMaterial);
    ReadMember(data, "impactEffect", impactEffect);
    ReadMember(data, "chargeSoundEffect", chargeSoundEffect);
    ReadMember(data, "shouldSpawnOnPreferredTile", shouldSpawnOnPreferredTile);
    ReadMember(data, "totemNumber", totemNumber);
    ReadMember(data, "spawnDistance", spawnDistance);
    ReadMember(data, "totemLifetime", totemLifetime);
}

}  // namespace Duskreach::Enemies::Effects
