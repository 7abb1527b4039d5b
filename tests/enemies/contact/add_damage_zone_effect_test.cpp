// Zones laid by an enemy step: where a ring walk puts them, when the step reports completion,
// and how quickly the zones of one step appear.
#include "enemies/contact/add_damage_zone_effect.h"

#include "abilities/ability_data.h"
#include "abilities/effects/damage_zone_template.h"
#include "combat/contact_damage_dealer.h"
#include "combat/damage_zone.h"
#include "engine/assets/assets.h"
#include "foundation/pools/pool_manager.h"
#include "enemies/enemy_fixture.h"
#include "support/log_capture.h"

namespace Duskreach::Enemies::Contact {
namespace {

using Engine::Vec3;

// Each step is 2 long and turns 120 degrees from the last. From (5, -1) the walk goes to (7, -1),
// then by (2 cos 120, 2 sin 120) = (-1, 1.732) to (6, 0.732), and the third step closes the
// triangle at (5, -1).
TEST(AddDamageZoneEffectTest, ARingWalkOfThreeStepsGoesRoundATriangleBackToTheCentre) {
    const Vec3 c{5.f, -1.f, 0.f};
    const std::vector<Vec3> walk = AddDamageZoneEffect::RingWalk(c, 3, 2.f);
    ASSERT_EQ(walk.size(), 4u);
    const Vec3 expected[] = {c + Vec3{2.f, 0.f, 0.f}, c + Vec3{1.f, 1.7320508f, 0.f}, c};
    for (int i = 0; i < 3; ++i) {
        // Three steps give four points, the extra one being entry 0, where the walk starts. The
        // comparison therefore begins at entry 1, with a tolerance for rounding in the
        // trigonometry.
        EXPECT_NEAR(walk[static_cast<std::size_t>(i) + 1].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(walk[static_cast<std::size_t>(i) + 1].y, expected[i].y, 1e-4f) << i;
    }
}

// Builds a real pool of zones and an enemy with its brain switched off, so that the active zones
// counted come from the step under test.
class DamageZoneStepTest : public Testing::EnemyFixture {
public:
    // The asset's address, the pool row and the step's prefabKey all use this one key. If they
    // differed, the step would ask for a prefab the pool does not hold.
    static constexpr const char* kKey = "DamageZones/Test";
    Foundation::PoolManager* pools = nullptr;
    Enemy* enemy = nullptr;
    AddDamageZoneEffect step;

    DamageZoneStepTest() {
        Foundation::PoolManager::InitializeOnLoad();
        // The template type is registered before the asset that names it, and the asset before the
        // pool that preloads it.
        Abilities::AbilityEffects::DamageZoneTemplate::Register();
        Engine::Asset asset;
        asset.type = Abilities::AbilityEffects::DamageZoneTemplate::kAssetType;
        asset.address = kKey;
        asset.data = Engine::Json{{"radius", 0.5}};
        Engine::Assets::Register(asset);
        pools = &world.CreateObject("Pools").AddComponent<Foundation::PoolManager>();
        Foundation::PoolManager::Pool row;
        row.poolAddress = kKey;
        // Four is enough for the largest step here, which has three zones up at once.
        row.poolSize = 4;
        row.componentType = "DamageZone";
        row.preloadPrefab = true;
        pools->poolArray = {row};
        // A frame runs once the row is in place and before a test can ask for a zone, which gives
        // the pool its chance to preload.
        Frames(1);
        enemy = &Spawn({}, {});
        Brain(*enemy).SetEnabled(false);
        step.prefabKey = kKey;
        // Five seconds outlasts the few frames most tests run, so zones add up and the counts do
        // not fall midway.
        step.duration = 5.f;
        step.damageParameters = {.baseDamage = 5.f, .multiplier = 1.f};
    }
    // This body runs before the base fixture is torn down, so the pool and asset statics are reset
    // while the world still exists.
    ~DamageZoneStepTest() override {
        Foundation::PoolManager::InitializeOnLoad();
        Engine::Assets::Reset();
    }
    int ActiveZones() const {
        int n = 0;
        // Pooled zones stay under the pool's object when they are not in use, so the search takes
        // in inactive ones and the next line counts only those in play.
        for (const Combat::DamageZone* z : pools->object().GetComponentsInChildren<Combat::DamageZone>(true))
            if (z->object().activeInHierarchy()) ++n;
        return n;
    }
    std::shared_ptr<Abilities::AbilityData> Data() { return std::make_shared<Abilities::AbilityData>(&enemy->object(), Vec3{3.f, 0.f, 0.f}); }
};

TEST_F(DamageZoneStepTest, OneZoneReportsCompletionOnceWhetherItWaitsOrNot) {
    for (bool wait : {true, false}) {
        step.waitForEffectEnd = wait;
        int calls = 0;
        step.StartEffect(Data(), [&] { ++calls; });
        Frames(3);
        EXPECT_EQ(calls, 1) << "wait " << wait;
    }
    // The zone from the first pass is still alive when the second is laid, hence two. Completion
    // came within three frames in both passes, long before the five second lifetime ended.
    EXPECT_EQ(ActiveZones(), 2);
}

TEST_F(DamageZoneStepTest, WithoutADelayTheZonesOfAStepComeOnConsecutiveFrames) {
    step.multiZone = true;
    step.numberOfZones = 3;
    step.areaRadius = 1.f;
    step.zoneSpawnDelay = 0.f;
    int calls = 0;
    step.StartEffect(Data(), [&] { ++calls; });
    // The first count is taken before any frame runs, so the first zone has to appear within
    // StartEffect itself. Each of the next two frames adds one, and the last frame shows that no
    // fourth follows.
    std::vector<int> counts{ActiveZones()};
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        counts.push_back(ActiveZones());
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 3}));
    EXPECT_EQ(calls, 1) << "completion after the last zone";
}

TEST_F(DamageZoneStepTest, AZoneCentredOnTheTargetCarriesTheStepsDamageAndGoesAfterItsLifetime) {
    step.spawnOnPreferredPositions = false;
    step.centerOnTarget = true;
    step.duration = 0.5f;
    step.effectScale = 2.f;
    // The step is started without a completion callback, so it has to cope with an empty one.
    step.StartEffect(Data(), nullptr);
    Frames(1);
    std::vector<Combat::DamageZone*> zones = pools->object().GetComponentsInChildren<Combat::DamageZone>(true);
    Combat::DamageZone* zone = nullptr;
    // Picks the zone in play from among the idle pooled ones. The step lays a single zone, so it
    // does not matter that the last match wins.
    for (Combat::DamageZone* z : zones)
        if (z->object().activeInHierarchy()) zone = z;
    ASSERT_NE(zone, nullptr);
    // Data() aims at x = 3, and the zone has to be centred there.
    EXPECT_NEAR(zone->object().position().x, 3.f, 1e-4f);
    EXPECT_FLOAT_EQ(zone->object().localScale().x, 2.f);
    EXPECT_EQ(zone->dealer()->damageDealer(), enemy->object().GetComponent<Combat::EntityStats>());
    EXPECT_FLOAT_EQ(zone->dealer()->contactDamageParameters().baseDamage, 5.f);
    // Slightly longer than the 0.5 second lifetime set above, after which the zone must no longer
    // be active.
    Seconds(0.6f);
    EXPECT_EQ(ActiveZones(), 0);
}

TEST_F(DamageZoneStepTest, WithoutStatsTheStepLogsAndCompletes) {
    Testing::LogCapture log;
    Engine::Object& bare = world.CreateObject("Bare");
    int calls = 0;
    step.StartEffect(std::make_shared<Abilities::AbilityData>(&bare), [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "User does not have EntityStats component."));
    // Completion alone would not show that the step stopped early, so the test also checks that no
    // zone was taken from the pool.
    EXPECT_EQ(ActiveZones(), 0);
}

}  // namespace
}  // namespace Duskreach::Enemies::Contact
