// Spawning a skill's damaging object and a skill's damage zone from the pools: size, mirroring,
// growth, the element's impact visual, and the zone's lifetime upgrade.
#include "abilities/effects/add_skill_damageable_effect.h"

#include "abilities/ability_data.h"
#include "abilities/effects/add_damage_zone_skill_effect.h"
#include "abilities/effects/damage_zone_template.h"
#include "abilities/projectiles/projectile_prefabs.h"
#include "abilities/skill_objects/circle_aoe_visual_effect.h"
#include "combat/damage_zone.h"
#include "combat/impact_effect_so.h"
#include "combat/utils.h"
#include "engine/assets/assets.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/shared/utils.h"
#include "support/fighting_entity.h"

#include <gtest/gtest.h>

namespace Duskreach::Abilities::AbilityEffects {
namespace {

// Sets up one pool for area objects and one for damage zones. The tests start a step and then look
// under the pool manager for the instance that became active.
class SkillObjectTest : public ::testing::Test {
public:
    static constexpr const char* kAreaKey = "Areas/Test";
    static constexpr const char* kZoneKey = "DamageZones/Test";
    Engine::World world;
    Combat::EntityStatsProgressionSO table = Testing::MakeLevelTable({{Combat::Stats::HP, {100}}, {Combat::Stats::ATK, {10}}});
    Testing::FightingEntity player;
    Foundation::PoolManager* pools = nullptr;

    // Templates and assets are registered and the pool rows filled in before the first Step, so
    // the pools have what they need when the world starts running.
    SkillObjectTest() {
        Foundation::PoolManager::InitializeOnLoad();
        Projectiles::ProjectilePrefabs::Register();
        DamageZoneTemplate::Register();
        Register("CircleAoeTemplate", kAreaKey);
        Register(DamageZoneTemplate::kAssetType, kZoneKey);
        pools = &world.CreateObject("Pools").AddComponent<Foundation::PoolManager>();
        pools->poolArray = {Row(kAreaKey, "CircleAoeVisualEffect"), Row(kZoneKey, "DamageZone")};
        player = Testing::MakeFightingEntity(world, {.table = &table, .hitPoints = 1000, .player = true});
        world.Step(0.02f);
    }
    // The body runs before the members are destroyed, so the world still exists while the pools
    // and assets are reset.
    ~SkillObjectTest() override {
        Foundation::PoolManager::InitializeOnLoad();
        Engine::Assets::Reset();
    }
    static void Register(const char* type, const char* key) {
        Engine::Asset asset;
        asset.type = type;
        asset.address = key;
        asset.data = Engine::Json::object();
        Engine::Assets::Register(asset);
    }
    static Foundation::PoolManager::Pool Row(const char* key, const char* component) {
        Foundation::PoolManager::Pool row;
        row.poolAddress = key;
        row.poolSize = 2;
        row.componentType = component;
        row.preloadPrefab = true;
        return row;
    }
    // Range and width are given different values where a test has to tell which of the two sets
    // the size.
    std::shared_ptr<AbilityData> Data(float range, float width) {
        auto data = std::make_shared<AbilityData>(player.object);
        data->abilityRange = range;
        data->abilityWidth = width;
        return data;
    }
    template <class T>
    T* Active() const {
        for (T* t : pools->object().GetComponentsInChildren<T>(true))
            if (t->object().activeInHierarchy()) return t;
        return nullptr;
    }
    // Runs whole steps of 0.02 s until s is covered, so 0.03 gives two steps. Rounding in the
    // running sum can add one more, so the tests leave some slack around their times.
    void Seconds(float s) {
        for (float t = 0.f; t < s; t += 0.02f) world.Step(0.02f);
    }
};

TEST_F(SkillObjectTest, ACounterClockwiseSweepIsMirroredAtTheSameSize) {
    for (bool mirrored : {false, true}) {
        AddSkillDamageableEffect step;
        step.skillData.damageSkillKey = kAreaKey;
        step.skillData.damageParameters = {.baseDamage = 10.f, .multiplier = 1.f};
        // The size comes from the width of 2, not the range of 4. Mirroring flips the sign of x
        // alone, giving (-2, 2).
        step.isWidth = true;
        step.counterClockwise = mirrored;
        int calls = 0;
        step.StartEffect(Data(4.f, 2.f), [&] { ++calls; });
        EXPECT_EQ(calls, 1);
        auto* area = Active<SkillObjects::CircleAoeVisualEffect>();
        ASSERT_NE(area, nullptr);
        EXPECT_FLOAT_EQ(area->object().localScale().x, mirrored ? -2.f : 2.f);
        EXPECT_FLOAT_EQ(area->object().localScale().y, 2.f);
        // Hides this round's area so that Active finds the new one in the next round.
        area->object().SetActive(false);
    }
}

TEST_F(SkillObjectTest, AnExpandingSweepGrowsFromItsStartRange) {
    AddSkillDamageableEffect step;
    step.skillData.damageSkillKey = kAreaKey;
    step.skillData.startRange = {0.5f, 0.5f, 0.5f};
    step.doesExpand = true;
    step.expandDuration = 0.4f;
    step.ease = Engine::Ease::Linear;
    // With isWidth left unset, the growth ends at the range of 3, not the width of 1. No
    // completion callback is given here.
    step.StartEffect(Data(3.f, 1.f), nullptr);
    auto* area = Active<SkillObjects::CircleAoeVisualEffect>();
    ASSERT_NE(area, nullptr);
    // Read before any world step: the start size is applied during StartEffect, so the area does
    // not show at full size first.
    EXPECT_FLOAT_EQ(area->object().localScale().x, 0.5f);
    // Longer than the 0.4 s growth, so the final size has been reached.
    Seconds(0.6f);
    EXPECT_NEAR(area->object().localScale().x, 3.f, 1e-3f);
}

TEST_F(SkillObjectTest, TheElementPicksTheImpactVisualOfTheHits) {
    auto terra = std::make_shared<ImpactEffectSO>();
    AddSkillDamageableEffect step;
    step.skillData.damageSkillKey = kAreaKey;
    step.terraImpactEffect = terra;
    auto data = Data(1.f, 1.f);
    data->abilityElement = Combat::Utils::GetElement(Combat::ElementType::Terra);
    step.StartEffect(data, nullptr);
    // The runtime data is used again by later activations, which may have another element, so the
    // visual chosen for this one must not stay in it.
    EXPECT_EQ(step.runtimeSkillData().impactEffect, nullptr) << "the pick goes on a copy";
    DamageSkillData upgrade;
    upgrade.damageParameters.baseDamage = 7.f;
    step.UpgradeEffect(upgrade);
    EXPECT_FLOAT_EQ(step.runtimeSkillData().damageParameters.baseDamage, 7.f);
    // The description follows the runtime data, so it shows the upgraded numbers.
    EXPECT_EQ(step.GetDescription(), step.runtimeSkillData().damageParameters.GetDescription());
}

TEST_F(SkillObjectTest, ACollisionDurationUpgradeGivesAnEndlessZoneALifetime) {
    AddDamageZoneSkillEffect zone;
    zone.damageZoneSkillData.damageSkillKey = kZoneKey;
    zone.damageZoneSkillData.contactCooldown = 0.5f;
    zone.damageZoneSkillData.expandRange = true;
    zone.damageZoneSkillData.startRange = {0.2f, 0.2f, 0.2f};
    zone.damageZoneSkillData.endRange = {2.f, 2.f, 2.f};
    zone.damageZoneSkillData.expandDuration = 0.2f;
    // Brings the runtime copy in line with the fields set above. The upgrade and the description
    // work on that copy.
    zone.ResetRuntimeCopy();
    // No collision duration has been set, so the zone is described as lasting until cancelled. The
    // text is looked up in the same table instead of being written out here.
    EXPECT_NE(zone.GetDescription().find(Foundation::Utils::LocalizeString("UntilCanceled", "Table_Stats")), std::string::npos);
    DamageSkillData longer;
    longer.collisionDuration = 1.f;
    // A zero in an upgrade leaves the existing value alone, so the cooldown is still 0.5 below.
    longer.contactCooldown = 0.f;
    zone.UpgradeEffect(longer);
    EXPECT_FLOAT_EQ(zone.GetZoneDuration(), 1.f);
    EXPECT_NE(zone.GetDescription().find("1</color> seconds"), std::string::npos) << zone.GetDescription();
    EXPECT_FLOAT_EQ(zone.runtimeSkillData().contactCooldown, 0.5f);

    zone.StartEffect(Data(1.f, 1.f), nullptr);
    auto* spawned = Active<Combat::DamageZone>();
    ASSERT_NE(spawned, nullptr);
    EXPECT_FLOAT_EQ(spawned->object().localScale().x, 0.2f) << "it grows from the start range";
    // Past the 0.2 s growth but well within the 1 s lifetime. The further second brings the zone
    // to about 1.4 s, when the lifetime is over.
    Seconds(0.4f);
    EXPECT_NEAR(spawned->object().localScale().x, 2.f, 1e-3f);
    Seconds(1.f);
    // Null here means that no zone is active; instances waiting in the pool do not count.
    EXPECT_EQ(Active<Combat::DamageZone>(), nullptr) << "gone once its upgraded lifetime is over";
}

}  // namespace
}  // namespace Duskreach::Abilities::AbilityEffects
