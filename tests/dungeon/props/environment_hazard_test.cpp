/*
 * Tests environment hazards, from their damage and heal formulas to hazards spawned in a running
 * world. The fixture puts the run on floor 25 and offers two ready assets, a pit and a keg; Hazard
 * spawns one, Body places a fighting entity near it and Seconds moves time on. A hazard must
 * materialise before it acts, so tests wait about 1.2 seconds first. After that a pit or vase acts
 * on touch and a keg when it is broken, and the tests read hit points, hit counts and active
 * flags.
 */
#include "dungeon/props/environment_hazard.h"

#include "dungeon/props/environment_hazard_spawner.h"
#include "dungeon/props/hazard_template.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/game_static_events.h"
#include "support/code_assets.h"
#include "support/fighting_entity.h"
#include "support/projectile_kit.h"

#include <gtest/gtest.h>

#include <set>

namespace Duskreach::Dungeon {
namespace {

using Combat::Stats;

// Reports whatever floor the test sets, so the scaling can be tried at a chosen depth.
struct FloorRun : Testing::RunControllerDouble {
    int floor = 1;
    int GetCurrentFloor() const override { return floor; }
};

TEST(EnvironmentHazardRolls, TrueDamageAndHealsGrowEveryTenFloors) {
    struct Case {
        int floor, lo, hi;
    };
    // The factor is 1 + floor / 10 in whole numbers: floor 9 gives 1, floor 10 gives 2 and floor
    // 25 gives 3, which turns 10 to 20 into 30 to 60.
    for (const Case& c : {Case{1, 10, 20}, Case{9, 10, 20}, Case{10, 20, 40}, Case{25, 30, 60}}) {
        const auto [lo, hi] = EnvironmentHazard::TrueDamageRange(10, 20, c.floor);
        EXPECT_EQ(lo, c.lo) << "floor " << c.floor;
        EXPECT_EQ(hi, c.hi) << "floor " << c.floor << ": drawn below this";
    }
    // The share v is added to the floor factor before multiplying by the base: on floor 10, 20 x
    // (2 - 0.1) = 38, where taking a tenth off the finished 40 would give 36.
    struct Heal {
        int base, floor;
        float v;
        int amount;
    };
    // The last two round half to even: 4.5 -> 4, 5.5 -> 6.
    for (const Heal& h : {Heal{20, 5, -0.1f, 18}, Heal{20, 5, 0.1f, 22}, Heal{20, 5, 0.f, 20}, Heal{20, 10, -0.1f, 38},
                          Heal{20, 10, 0.1f, 42}, Heal{4, 1, 0.125f, 4}, Heal{4, 1, 0.375f, 6}})
        EXPECT_EQ(EnvironmentHazard::HealAmount(h.base, h.v, h.floor), h.amount) << "floor " << h.floor << " v " << h.v;
}

class EnvironmentHazardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sheet that Keg names as its stats, with ten hit points at level one.
        Testing::RegisterCodeAsset("EntityStatsProgressionSO", "Stats/Hazards/Test",
                                   {{"progressionStats", {{{"stat", "HP"}, {"levels", {10.f}}}, {{"stat", "ATK"}, {"levels", {10.f}}}}}});
        // Floor 25 makes the factor 3 in the tests below.
        run.floor = 25;
    }
    // Adding a half before the cast rounds to the nearest frame, so a product a hair under a whole
    // number does not lose one: 0.05 s is 3 frames.
    void Seconds(float s) { world.StepFrames(static_cast<int>(s * 60.f + 0.5f), 1.f / 60.f); }

    // A living body that touches with a solid collider, as the player's and the enemies' do.
    Testing::FightingEntity Body(const char* name, Engine::Vec3 at, bool player = false) {
        Testing::FightingEntity e = Testing::MakeFightingEntity(world, {.table = &table, .hitPoints = 1000, .playerTag = player, .name = name});
        // Without gravity the body stays where the test puts it.
        e.object->AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.gravityScale = 0.f});
        e.object->AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.25f});
        e.object->SetPosition(at);
        e.health->SetMaxHealth(1000);
        return e;
    }
    void Hits(Testing::FightingEntity& e) {
        // Indexing creates the counter at zero. Entries of a std::map do not move when others are
        // added, so the handler may keep this pointer.
        int* n = &hits[e.object];
        listening += e.events->OnTakeDamage.Subscribe([n](float, int, const Combat::DamageResult&) { ++*n; });
    }
    EnvironmentHazard& Hazard(const EnvironmentHazardSO& so) {
        // The hazard is a child of its spawner, so tests reach the spawner through the hazard's
        // parent. The search includes inactive children.
        EnvironmentHazardSpawner& spawner = CreateHazardSpawner(world.CreateObject("Room"), {0.f, 0.f, 0.f}, so);
        return *spawner.object().GetComponentInChildren<EnvironmentHazard>(true);
    }
    // A breakable keg that hits everything in its radius once.
    static EnvironmentHazardSO Keg() {
        EnvironmentHazardSO so = SpikePit();
        so.hazardType = EnvironmentHazardType::ExplosiveKeg;
        so.requiresDestruction = true;
        // A keg needs hit points to be broken, and they come from this sheet.
        so.hazardStats = "Stats/Hazards/Test";
        so.areaEffectRange = 2.f;
        so.effectType = HazardEffectType::SingleEffect;
        return so;
    }
    static EnvironmentHazardSO SpikePit() {
        EnvironmentHazardSO so;
        so.hazardType = EnvironmentHazardType::SpikePit;
        so.hazardLook = {{"shape", "box"}, {"size", {1.f, 1.f}}};
        so.dealsDamage = true;
        so.isTrueDamage = true;
        so.minTrueDamage = 10;
        so.maxTrueDamage = 20;
        // With no delay the pit goes inactive as soon as it has acted.
        so.disableDelay = 0.f;
        return so;
    }

    Engine::World world;
    FloorRun run;
    Combat::EntityStatsProgressionSO table = Testing::MakeLevelTable({{Stats::HP, {1000}}, {Stats::DEF, {0}}});
    std::map<Engine::Object*, int> hits;
    // Declared after hits so that it is destroyed first, because its handlers point into that map.
    Engine::Connections listening;
};

TEST_F(EnvironmentHazardTest, ATrueDamagePitActsOnceAfterItHasMaterialised) {
    EnvironmentHazard& pit = Hazard(SpikePit());
    // Starts out of reach, then is moved onto the pit once its hits are being counted.
    Testing::FightingEntity early = Body("Early", {5.f, 0.f, 0.f});
    Hits(early);
    early.object->SetPosition({0.f, 0.f, 0.f});
    Seconds(0.3f);
    EXPECT_EQ(hits[early.object], 0) << "touched before it has materialised";
    EXPECT_FALSE(pit.isColliding());
    // Taken away again before the pit is ready, so that no contact is under way when it
    // materialises.
    early.object->SetPosition({5.f, 0.f, 0.f});
    Seconds(1.f);
    ASSERT_TRUE(pit.isMaterialize());
    // A body without a damageable entity (a rolling stone) passes over it and sets nothing off.
    Engine::Object& stone = world.CreateObject("Stone");
    stone.SetPosition({0.f, 0.f, 0.f});
    stone.AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.gravityScale = 0.f});
    stone.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.2f});
    Seconds(0.1f);
    EXPECT_FALSE(pit.isColliding());
    // Moved off so that the player is the next body to touch the pit.
    stone.SetPosition({8.f, 0.f, 0.f});

    Testing::FightingEntity player = Body("Player", {0.f, 0.f, 0.f}, true);
    Seconds(0.1f);
    // The range of 10 to 20 becomes 30 to 60 on floor 25, and the upper end is never drawn, so at
    // most 59 is lost.
    const int lost = 1000 - player.health->GetCurrentHp();
    EXPECT_GE(lost, 30) << "floor 25 triples the range";
    EXPECT_LE(lost, 59);
    EXPECT_TRUE(pit.isColliding());
    EXPECT_FALSE(pit.object().activeInHierarchy()) << "switched off after acting, spawner too";
    early.object->SetPosition({0.f, 0.f, 0.f});
    Seconds(0.2f);
    EXPECT_EQ(hits[early.object], 0) << "a second touch does nothing";
}

TEST_F(EnvironmentHazardTest, AnOverTimeEffectHitsAtEachTickAndOutlivesTheFloorChange) {
    EnvironmentHazardSO so = SpikePit();
    so.hazardType = EnvironmentHazardType::FlamePit;
    so.instanceType = HazardEffectInstanceType::Overtime;
    // Three seconds with a tick of one second gives hits at 0, 1 and 2; there is none at 3.
    so.overtimeEffectDuration = 3.f;
    so.overtimeTick = 1.f;
    so.disableDelay = 0.5f;
    EnvironmentHazard& pit = Hazard(so);
    EnvironmentHazard& other = Hazard(SpikePit());
    // Ten units away, the second pit is out of the player's reach and can only be switched off by
    // the floor change.
    other.object().parent()->SetLocalPosition({10.f, 0.f, 0.f});
    Seconds(1.2f);
    Testing::FightingEntity player = Body("Player", {0.f, 0.f, 0.f}, true);
    Hits(player);
    Seconds(0.1f);
    EXPECT_EQ(hits[player.object], 1) << "at once";
    // Only 0.1 s has passed since the player arrived, less than the disable delay of 0.5, so it is
    // this event that switches the pit off.
    Foundation::GameStaticEvents::InvokeAdvanceFloorEvent(26, Biome::Castle);
    EXPECT_FALSE(pit.object().activeInHierarchy());
    EXPECT_FALSE(other.object().activeInHierarchy()) << "every hazard switches off with its spawner";
    EXPECT_FALSE(other.object().parent()->activeSelf());
    Seconds(3.f);
    EXPECT_EQ(hits[player.object], 3) << "at 0, 1 and 2 s, though the hazard is gone";
}

TEST_F(EnvironmentHazardTest, ABrokenKegActsOnItsRadiusAndIgnoresTouches) {
    const EnvironmentHazardSO so = Keg();
    EnvironmentHazard& keg = Hazard(so);
    Seconds(1.2f);
    // The ten hit points of the registered sheet.
    EXPECT_EQ(keg.healthComponent->GetCurrentHp(), 10);
    // The blast reaches 2 units: the body at 1 is inside it and the one at 4 is not. The third
    // overlaps the keg itself, to show that contact alone does nothing.
    Testing::FightingEntity near = Body("Near", {1.f, 0.f, 0.f});
    Testing::FightingEntity far = Body("Far", {4.f, 0.f, 0.f});
    Testing::FightingEntity toucher = Body("Toucher", {-0.2f, 0.f, 0.f});
    // A wall in the blast has no entity and is left alone.
    world.CreateObject("Wall").AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = {0.5f, 0.5f}, .offset = {0.f, 1.f}});
    Seconds(0.2f);
    EXPECT_EQ(toucher.health->GetCurrentHp(), 1000) << "a breakable hazard does not react to contact";
    // Four and then six add up to the keg's ten hit points, so it must survive the first hit and
    // break on the second.
    keg.healthComponent->TakeDamage(Combat::DamageResult({}, keg.statsComponent, 4, Combat::DamageType::Physical, false, false, false));
    EXPECT_FALSE(keg.isDestroyed());
    keg.healthComponent->TakeDamage(Combat::DamageResult({}, keg.statsComponent, 6, Combat::DamageType::Physical, false, false, false));
    EXPECT_TRUE(keg.isDestroyed());
    EXPECT_LT(near.health->GetCurrentHp(), 1000) << "its radius, though the asset says one target";
    EXPECT_LT(toucher.health->GetCurrentHp(), 1000);
    EXPECT_EQ(far.health->GetCurrentHp(), 1000);
}

// A room's hazards are built hidden with its floor and configured when the room first shows.
TEST_F(EnvironmentHazardTest, AHazardBuiltHiddenActsAsOneConfiguredAtOnce) {
    const EnvironmentHazardSO so = Keg();
    // The last argument leaves the hazard unconfigured until InitializeHazard is called on the
    // spawner.
    EnvironmentHazardSpawner& spawner = CreateHazardSpawner(world.CreateObject("Room"), {0.f, 0.f, 0.f}, so, false);
    EnvironmentHazard& keg = *spawner.object().GetComponentInChildren<EnvironmentHazard>(true);
    EnvironmentHazardSpawner& pitSpawner = CreateHazardSpawner(world.CreateObject("Room"), {10.f, 0.f, 0.f}, SpikePit(), false);
    EnvironmentHazard& pit = *pitSpawner.object().GetComponentInChildren<EnvironmentHazard>(true);
    EXPECT_FALSE(keg.configured());
    // Fifty is far more than the ten hit points in the sheet, yet the keg must not break before it
    // is configured.
    keg.healthComponent->TakeDamage(Combat::DamageResult({}, keg.statsComponent, 50, Combat::DamageType::Physical, false, false, false));
    Foundation::GameStaticEvents::InvokeAdvanceFloorEvent(25, Biome::Castle);
    EXPECT_FALSE(keg.isDestroyed()) << "a hidden hazard hears nothing";
    EXPECT_TRUE(spawner.object().activeSelf());

    // Noted before the fade starts, to compare with the material afterwards.
    const std::shared_ptr<Engine::Material> resting = keg.spriteRenderer->sharedMaterial();
    // Configures the hazard from a shared copy of the asset; the time to materialise is waited out
    // after this.
    spawner.InitializeHazard(std::make_shared<const EnvironmentHazardSO>(so));
    pitSpawner.InitializeHazard(std::make_shared<const EnvironmentHazardSO>(SpikePit()));
    Seconds(1.2f);
    ASSERT_TRUE(keg.isMaterialize());
    EXPECT_EQ(keg.spriteRenderer->sharedMaterial(), resting) << "its own material back after the fade";
    EXPECT_EQ(keg.healthComponent->GetCurrentHp(), 10) << "from its stat sheet";
    Testing::FightingEntity near = Body("Near", {1.f, 0.f, 0.f});
    Seconds(0.1f);
    keg.healthComponent->TakeDamage(Combat::DamageResult({}, keg.statsComponent, 10, Combat::DamageType::Physical, false, false, false));
    EXPECT_TRUE(keg.isDestroyed());
    EXPECT_LT(near.health->GetCurrentHp(), 1000);

    // Nothing has touched the pit, so its going inactive is due to the floor change.
    Foundation::GameStaticEvents::InvokeAdvanceFloorEvent(26, Biome::Castle);
    EXPECT_FALSE(pit.object().activeInHierarchy()) << "a shown one switches off with the floor";
    EXPECT_FALSE(pitSpawner.object().activeSelf());
}

TEST_F(EnvironmentHazardTest, AHealingZoneHealsEverySecondForItsDuration) {
    EnvironmentHazardSO so;
    so.hazardType = EnvironmentHazardType::HealVase;
    so.hazardLook = {{"shape", "circle"}, {"size", {0.8f, 0.8f}}};
    so.grantsHeal = true;
    so.baseHeal = 20;
    so.effectType = HazardEffectType::ContactEffect;
    so.hazardEffectDuration = 3.f;
    so.areaEffectRange = 1.5f;
    EnvironmentHazard& vase = Hazard(so);
    Seconds(1.2f);
    Testing::FightingEntity player = Body("Player", {0.f, 0.f, 0.f}, true);
    // Starting at 500 of 1000 leaves room for all the healing without reaching the maximum.
    player.health->SetCurrentHp(500);
    // Three frames are enough for the first beat and far too few for the second.
    Seconds(0.05f);
    EXPECT_EQ(player.health->GetCurrentHp(), 560) << "at once: (1 + 25 / 10) x 20 on floor 25";
    // Well past the three seconds of the effect, so a fourth beat would show. Beats at 0, 1 and 2
    // s give 3 x 60 = 180.
    Seconds(5.f);
    EXPECT_EQ(player.health->GetCurrentHp(), 500 + 3 * 60) << "one beat a second for three seconds";
    EXPECT_FALSE(vase.object().activeInHierarchy());
}

}  // namespace
}  // namespace Duskreach::Dungeon
