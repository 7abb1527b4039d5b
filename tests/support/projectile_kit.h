#pragma once
// The projectile parts of a run scene for tests: a pool manager with pools of the real shot,
// explosion and impact visual templates, a test projectile kind that fires from them, and a
// run controller double that answers the skill upgrades of the slots.
#include "abilities/projectiles/base_projectile.h"
#include "abilities/projectiles/impact_explosion.h"
#include "combat/damage_parameters.h"
#include "combat/impact_effect.h"
#include "combat/impact_effect_so.h"
#include "combat/projectile_data.h"
#include "engine/core/world.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/shared/run_controller.h"

#include <map>
#include <memory>
#include <vector>

namespace Duskreach::Testing {

struct ProjectileKitDef {
    int shotPool = 8;
    int impactPool = 8;
    float impactDuration = 0.5f;
    // Further pools of the scene, whose templates the test registers.
    std::vector<Foundation::PoolManager::Pool> extraPools{};
};

class ProjectileKit {
public:
    static constexpr const char* kShotKey = "Projectiles/Test";
    static constexpr const char* kImpactKey = "Impacts/Test";
    static constexpr const char* kExplosionKey = "Explosions/Test";
    static constexpr const char* kBallisticKey = "Projectiles/TestBallistic";
    static constexpr const char* kShadowKey = "Shadows/Test";
    static constexpr const char* kBoomerangKey = "Boomerangs/Test";
    static constexpr const char* kLaserKey = "Beams/Test";
    // Three straight shots at (0, 1), (1, 0) and (0, -1); a ring of three beams of radius 0.5.
    static constexpr const char* kPatternKey = "Patterns/TestShots";
    static constexpr const char* kBeamPatternKey = "Patterns/TestBeams";
    static constexpr const char* kSwordKey = "Swords/Test";

    explicit ProjectileKit(Engine::World& world, const ProjectileKitDef& def = {});
    ~ProjectileKit();
    ProjectileKit(const ProjectileKit&) = delete;
    ProjectileKit& operator=(const ProjectileKit&) = delete;

    // The shots and visuals of the pools that are switched on.
    std::vector<Abilities::Projectiles::BaseProjectile*> ActiveShots() const;
    std::vector<Abilities::ImpactEffect*> ActiveImpacts() const;
    std::vector<Abilities::Projectiles::ImpactExplosion*> ActiveExplosions() const;

    Foundation::PoolManager* pools = nullptr;
    // Keys kShotKey; speed 10, range 5, impact kImpactKey; base damage 10.
    std::shared_ptr<Abilities::ProjectileData> kind;
    std::shared_ptr<Abilities::ImpactEffectSO> impact;
};

// Answers SkillDamageUpgrade from its map while it lives; the rest of the run is not there.
class RunControllerDouble : public Foundation::RunController {
public:
    RunControllerDouble();
    ~RunControllerDouble();
    std::map<Player::SkillAction, Combat::DamageParameters> upgrades;
    int floors = 1;
    int currentFloor = 0;
    float gameTime = 0.f;

    int GetRevivesLeft() const override { return 0; }
    float GetGameTime() const override { return gameTime; }
    void SetGameTime(float) override {}
    void Revive() override {}
    void GameOver() override {}
    void EnableCharacterControls() override {}
    void StartAdvanceFloor(bool) override {}
    const Dungeon::DungeonLevelSO* GetCurrentDungeonLevel() const override { return nullptr; }
    Dungeon::Room* GetCurrentRoom() const override { return nullptr; }
    void SetCurrentRoom(Engine::Handle<Dungeon::Room>) override {}
    Engine::Vec3 SuitablePositionInCurrentRoom(Engine::Vec3 center, float) const override { return center; }
    bool InCurrentRoom(const Engine::Object&) const override { return false; }
    const Combat::DamageParameters* SkillDamageUpgrade(Player::SkillAction slot) const override;
    int GetCurrentFloor() const override { return currentFloor; }
    int GetFloors() const override { return floors; }
    bool MessageOn() const override { return false; }
    bool CanOpenMap() const override { return false; }
    void DisplayDungeonOverviewMap() override {}
    void Pause() override {}
};

}  // namespace Duskreach::Testing
