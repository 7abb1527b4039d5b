/*
 * Exercises the record of a damaging skill as it is upgraded, cloned and read from data. The
 * upgrade methods change the instance they are called on and return it, so calls chain, while
 * Clone gives a separate record to upgrade without touching the asset. A clone still points at the
 * asset's conditions and impact effect until one of its own calls replaces them. The last two
 * tests read a shipped asset and inline JSON.
 */
#include "combat/damage_skill_data.h"

#include "combat/condition_parameters.h"
#include "combat/impact_effect_so.h"
#include "engine/assets/assets.h"
#include "foundation/shared/game_static_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Duskreach::Abilities {
namespace {

TEST(DamageSkillDataTest, AContactCooldownNeverGoesBelowATenthOfASecond) {
    struct Case {
        float start, upgrade, expected;
    };
    // The upgrade is subtracted and the result held at 0.1 or above: 1 - 0.25 stays 0.75, while
    // 0.3 - 0.5 would be -0.2 and becomes 0.1. The last case shows that the floor also lifts a
    // start of 0.05 when the upgrade is zero.
    for (const Case& c : {Case{0.3f, 0.5f, 0.1f}, Case{1.f, 0.25f, 0.75f}, Case{0.2f, 0.1f, 0.1f}, Case{0.05f, 0.f, 0.1f}}) {
        DamageSkillData data;
        data.contactCooldown = c.start;
        EXPECT_FLOAT_EQ(data.UpgradeContactCooldown(c.upgrade).contactCooldown, c.expected) << c.start << " - " << c.upgrade;
    }
}

TEST(DamageSkillDataTest, UpgradesAddUpAndChainOnTheSameInstance) {
    DamageSkillData data;
    data.damageParameters.baseDamage = 20.f;
    data.damageParameters.multiplier = 1.f;
    DamageSkillData upgrade;
    upgrade.damageParameters.baseDamage = 5.f;
    upgrade.damageParameters.multiplier = 0.1f;
    upgrade.initialDelay = 0.2f;
    upgrade.collisionDuration = 0.3f;
    upgrade.ease = Engine::Ease::OutQuart;
    upgrade.motionSpeed = 2.f;
    upgrade.motionEase = Engine::Ease::InQuad;

    // The same upgrade is applied twice, so base damage goes 20, 25, 30 and the multiplier 1, 1.1,
    // 1.2.
    DamageSkillData& same = data.UpgradeSkill(&upgrade).UpgradeSkill(&upgrade);
    EXPECT_EQ(&same, &data);
    EXPECT_FLOAT_EQ(data.damageParameters.baseDamage, 30.f) << "+10";
    EXPECT_FLOAT_EQ(data.damageParameters.multiplier, 1.2f) << "+0.2";
    // Timing and motion have their own calls. The delay reads 0.2 after two UpgradeSkill calls and
    // one UpgradeCollisionData, so the damage upgrades do not compound it. Eases cannot be summed
    // and are taken over from the upgrade.
    data.UpgradeCollisionData(&upgrade).UpgradeMotionData(&upgrade).AddSkillDamageStat(15.f);
    EXPECT_FLOAT_EQ(data.initialDelay, 0.2f);
    EXPECT_FLOAT_EQ(data.collisionDuration, 0.3f);
    EXPECT_EQ(data.ease, Engine::Ease::OutQuart);
    EXPECT_FLOAT_EQ(data.motionSpeed, 2.f);
    EXPECT_EQ(data.motionEase, Engine::Ease::InQuad);
    EXPECT_FLOAT_EQ(data.damageParameters.instanceDamageBonus, 15.f);
}

TEST(DamageSkillDataTest, UpgradingWithNothingChangesNothing) {
    DamageSkillData data;
    data.damageParameters.baseDamage = 7.f;
    data.initialDelay = 0.4f;
    data.motionSpeed = 3.f;
    // Null is accepted at each link of the chain and still returns the same instance, so a caller
    // may pass on a missing upgrade without a check.
    EXPECT_EQ(&data.UpgradeSkill(nullptr).UpgradeCollisionData(nullptr).UpgradeMotionData(nullptr), &data);
    data.AddCondition(nullptr).SwapImpactEffect(nullptr);
    EXPECT_FLOAT_EQ(data.damageParameters.baseDamage, 7.f);
    EXPECT_FLOAT_EQ(data.initialDelay, 0.4f);
    EXPECT_FLOAT_EQ(data.motionSpeed, 3.f);
    EXPECT_EQ(data.conditionParameters, nullptr);
    EXPECT_EQ(data.impactEffect, nullptr);
}

TEST(DamageSkillDataTest, AClonesDamageIsItsOwnWhileItsConditionsAndImpactAreSharedUntilReplaced) {
    // The records below hold the addresses of these two effects, so they are declared first and
    // outlive them.
    ImpactEffectSO impact, other;
    other.impactVfxPoolKey = "Impacts/Other";
    DamageSkillData asset;
    asset.damageParameters.baseDamage = 10.f;
    asset.conditionParameters = std::make_shared<Combat::ConditionParameters>();
    asset.impactEffect = &impact;

    DamageSkillData clone = asset.Clone();
    DamageSkillData upgrade;
    upgrade.damageParameters.baseDamage = 5.f;
    clone.UpgradeSkill(&upgrade);
    EXPECT_FLOAT_EQ(clone.damageParameters.baseDamage, 15.f);
    EXPECT_FLOAT_EQ(asset.damageParameters.baseDamage, 10.f) << "the designer asset is left as it is";
    // Both comparisons are by address: the clone refers to the asset's own objects, so editing a
    // condition through the clone would change the asset too. Replacing the pointer is what
    // separates them.
    EXPECT_EQ(clone.conditionParameters, asset.conditionParameters);
    EXPECT_EQ(clone.impactEffect, asset.impactEffect);

    std::vector<std::string> preloads;
    // Declared after the vector that its lambda writes to, so it is destroyed first.
    Engine::Connection listening =
        Foundation::GameStaticEvents::OnPreloadPoolableObject.Subscribe([&](const std::string& key) { preloads.push_back(key); });
    // Swapping the impact effect also announces the new effect's pool key for preloading, exactly
    // once.
    clone.SwapImpactEffect(&other).AddCondition(std::make_shared<Combat::ConditionParameters>()).AddElement(Combat::ElementType::Venti);
    EXPECT_EQ(clone.impactEffect, &other);
    EXPECT_EQ(preloads, (std::vector<std::string>{"Impacts/Other"}));
    EXPECT_NE(clone.conditionParameters, asset.conditionParameters);
    EXPECT_EQ(asset.impactEffect, &impact);
    EXPECT_EQ(asset.elementType, Combat::ElementType::None);
    EXPECT_EQ(clone.elementType, Combat::ElementType::Venti);
}

TEST(DamageSkillDataTest, TheShippedExplosionRecordReads) {
    auto data = Engine::Assets::Load("DamageSkills/Ranger/VolleyExplosion").As<DamageSkillData>();
    // An assertion that stops the test, since the lines below dereference the record.
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasExplosionEffect);
    EXPECT_EQ(data->damageSkillKey, "Explosions/Arcane");
    EXPECT_EQ(data->ease, Engine::Ease::OutQuad);
    EXPECT_FLOAT_EQ(data->startRange.x, 0.4f);
    ASSERT_NE(data->impactEffect, nullptr);
    EXPECT_EQ(data->impactEffect->impactVfxPoolKey, "Impacts/Arcane");
    EXPECT_FLOAT_EQ(data->contactCooldown, 1.f);
}

TEST(DamageSkillDataTest, TheConditionsOfTheHitsAreRead) {
    DamageSkillData data;
    Engine::Json::parse(R"({"conditionParameters": {"canStun": true, "stunDuration": 1.5, "stunChance": 40}})").get_to(data);
    ASSERT_NE(data.conditionParameters, nullptr);
    EXPECT_TRUE(data.conditionParameters->canStun);
    EXPECT_FLOAT_EQ(data.conditionParameters->stunDuration, 1.5f);
    EXPECT_FLOAT_EQ(data.conditionParameters->stunChance, 40.f);

    DamageSkillData none;
    // An explicit null in the data leaves the pointer null instead of creating default conditions.
    Engine::Json::parse(R"({"conditionParameters": null})").get_to(none);
    EXPECT_EQ(none.conditionParameters, nullptr);
}

}  // namespace
}  // namespace Duskreach::Abilities
