/*
 * Checks the boomerang step from activation to throw, along with its upgrades and its reading from
 * JSON. The fixture fills in a step by hand and supplies pools, a player and an enemy; tests start
 * the step, advance the world past the delay and look for active boomerangs under the pool object.
 * Designer values in skillData stay fixed, while upgrades gather in a separate run-time copy that
 * a scene load resets.
 */
#include "abilities/effects/add_boomerang_effect.h"

#include "abilities/ability_data.h"
#include "abilities/ability_factory.h"
#include "abilities/projectiles/boomerang_projectile.h"
#include "combat/condition_parameters.h"
#include "engine/core/scenes.h"
#include "support/element_kit.h"
#include "support/fighting_entity.h"
#include "support/projectile_kit.h"

#include <gtest/gtest.h>

namespace Duskreach::Abilities::AbilityEffects {
namespace {

using Engine::Vec3;
using Projectiles::BoomerangProjectile;
constexpr float kFrame = 0.02f;

class AddBoomerangEffectTest : public ::testing::Test {
protected:
    // Sets the designer values after the step has been constructed. The tests expect the run-time
    // copy to start from them, so it cannot be a snapshot taken at construction.
    AddBoomerangEffectTest() {
        effect->skillData.damageSkillKey = Testing::ProjectileKit::kBoomerangKey;
        effect->skillData.damageParameters.baseDamage = 20.f;
        effect->skillData.motionSpeed = 8.f;
        effect->skillData.collisionDuration = 0.2f;
        effect->skillData.afterCollisionTimer = 3.f;
        effect->skillData.contactCooldown = 0.5f;
        effect->skillData.initialDelay = 0.3f;
        effect->upgradeable = "Boomerang";
    }
    std::shared_ptr<AbilityData> Activation(Engine::Object* user) {
        auto data = std::make_shared<AbilityData>(user, Vec3{4.f, 0.f, 0.f});
        data->abilityWidth = 3.f;
        return data;
    }
    // Asks for inactive children too and then filters by each object's own active flag, so pooled
    // boomerangs that are not in flight are left out.
    std::vector<BoomerangProjectile*> Thrown() const {
        std::vector<BoomerangProjectile*> out;
        for (auto* b : kit.pools->object().GetComponentsInChildren<BoomerangProjectile>(true))
            if (b->object().activeSelf()) out.push_back(b);
        return out;
    }

    Engine::World world;
    Testing::ProjectileKit kit{world};
    Testing::ElementKit elements;
    Combat::EntityStatsProgressionSO table =
        Testing::MakeLevelTable({{Combat::Stats::XP_LVLUP, {100}}, {Combat::Stats::SKILL_DAMAGE, {7}}});
    Testing::FightingEntity player = Testing::MakeFightingEntity(world, {.table = &table, .player = true, .name = "Player"});
    Testing::FightingEntity enemy = Testing::MakeFightingEntity(world, {.table = &table, .name = "Enemy"});
    std::shared_ptr<AddBoomerangEffect> effect = std::make_shared<AddBoomerangEffect>();
};

TEST_F(AddBoomerangEffectTest, ItReportsAtOnceAndThrowsAfterTheDelayWithTheActivationsWidthElementConditionsAndStat) {
    player.object->SetPosition({1.f, 1.f, 0.f});
    auto data = Activation(player.object);
    data->abilityElement = elements.Get(Combat::ElementType::Ignis);
    data->conditions = std::make_shared<Combat::ConditionParameters>();
    int finished = 0;
    effect->StartEffect(data, [&] { ++finished; });
    EXPECT_EQ(finished, 1) << "before the throw";
    // 10 frames make 0.2 s, short of the 0.3 s delay; the 6 frames further down bring it to 0.32
    // s.
    world.StepFrames(10, kFrame);
    EXPECT_TRUE(Thrown().empty()) << "the delay is not over";
    world.StepFrames(6, kFrame);
    ASSERT_EQ(Thrown().size(), 1u);
    BoomerangProjectile& boomerang = *Thrown()[0];
    // The activation's width of 3 becomes a scale of 1.5, half the width, on each axis.
    EXPECT_EQ(boomerang.object().localScale(), (Vec3{1.5f, 1.5f, 1.5f}));
    const DamageSkillData& thrown = boomerang.skillData();
    EXPECT_EQ(thrown.elementType, Combat::ElementType::Ignis);
    // Compares pointers: the throw shares the activation's conditions object instead of copying
    // it.
    EXPECT_EQ(thrown.conditionParameters, data->conditions);
    EXPECT_FLOAT_EQ(thrown.damageParameters.instanceDamageBonus, player.stats->StatValue(Combat::Stats::SKILL_DAMAGE));
    // Guards the line above, which would also pass if both the stat and the bonus were zero.
    EXPECT_GT(thrown.damageParameters.instanceDamageBonus, 0.f);
    EXPECT_FLOAT_EQ(effect->RuntimeSkillData().damageParameters.instanceDamageBonus, 0.f) << "the stat goes on the throw's copy";
    EXPECT_EQ(finished, 1);
}

TEST_F(AddBoomerangEffectTest, ANonPlayerUserThrowsNothingButStillReports) {
    int finished = 0;
    effect->StartEffect(Activation(enemy.object), [&] { ++finished; });
    // 0.6 s is twice the delay, so a late throw would have shown up by now.
    world.StepFrames(30, kFrame);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(Thrown().empty());
}

TEST_F(AddBoomerangEffectTest, UpgradesGoOnTheRunTimeCopyTheCooldownFloorsAtATenthAndASceneLoadStartsOver) {
    DamageSkillData upgrade;
    upgrade.damageParameters.baseDamage = 5.f;
    upgrade.motionSpeed = 2.f;
    upgrade.contactCooldown = 0.35f;
    // Damage and speed are added (20 + 5 = 25, 8 + 2 = 10), but the cooldown is subtracted: 0.5 -
    // 0.35 = 0.15. The description shows it as a rate, 1 / 0.15 = 6.7 per second.
    effect->UpgradeEffect(upgrade);
    EXPECT_FLOAT_EQ(effect->RuntimeSkillData().damageParameters.baseDamage, 25.f);
    EXPECT_FLOAT_EQ(effect->RuntimeSkillData().motionSpeed, 10.f);
    EXPECT_FLOAT_EQ(effect->RuntimeSkillData().contactCooldown, 0.15f);
    EXPECT_NE(effect->GetDescription().find("6.7/s"), std::string::npos) << effect->GetDescription();
    // A second upgrade would take the cooldown to 0.15 - 0.35 = -0.2; the floor holds it at 0.1,
    // which reads as 10 per second.
    effect->UpgradeEffect(upgrade);
    EXPECT_FLOAT_EQ(effect->RuntimeSkillData().contactCooldown, 0.1f);
    EXPECT_NE(effect->GetDescription().find("10.0/s"), std::string::npos) << effect->GetDescription();
    EXPECT_FLOAT_EQ(effect->skillData.damageParameters.baseDamage, 20.f) << "the designer values stay";
    {
        Engine::World next;  // a scene load anywhere starts the run-time copies over
        // The scene can be empty, because the load itself is what triggers the reset. The step
        // under test was never tied to this second world.
        next.scenes().Register("Next", [](Engine::World&) {});
        ASSERT_TRUE(next.scenes().Load("Next"));
    }
    EXPECT_FLOAT_EQ(effect->RuntimeSkillData().damageParameters.baseDamage, 20.f);
    EXPECT_FLOAT_EQ(effect->RuntimeSkillData().contactCooldown, 0.5f);
}

TEST_F(AddBoomerangEffectTest, TheFactoryReadsTheDesignerFields) {
    auto made = AbilityFactory::ReadAbilityEffect(Engine::Json::parse(R"({
        "type": "AddBoomerangEffect", "skillSpawnType": 1, "upgradeable": "Glaive",
        "skillData": {"damageSkillKey": "Boomerangs/Test", "motionSpeed": 9, "contactCooldown": 0.25}})"));
    // Borrows from made, which has to stay in scope while read is used.
    auto* read = dynamic_cast<AddBoomerangEffect*>(made.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->skillSpawnType, SkillSpawnType::OnTargetPoint);
    EXPECT_EQ(read->Upgradable(), "Glaive");
    EXPECT_FLOAT_EQ(read->RuntimeSkillData().motionSpeed, 9.f);
    EXPECT_FLOAT_EQ(read->RuntimeSkillData().contactCooldown, 0.25f);
}

}  // namespace
}  // namespace Duskreach::Abilities::AbilityEffects
