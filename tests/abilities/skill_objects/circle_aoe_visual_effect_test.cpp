/*
 * Plays an area skill frame by frame and checks when its hitbox opens and closes and when the
 * whole object switches off. Area builds the object from a template with a trigger collider, a
 * damage source and the effect. InitializeDamageSkill then passes in the caster's stats, the
 * skill's timings and the facing, and from there the stepped world drives the phases.
 */
#include "abilities/skill_objects/circle_aoe_visual_effect.h"

#include "combat/damage_skill_data.h"
#include "combat/damage_source.h"
#include "engine/core/world.h"
#include "engine/physics/shape_colliders.h"
#include "support/fighting_entity.h"

#include <gtest/gtest.h>

namespace Duskreach::Abilities::SkillObjects {
namespace {

class CircleAoeVisualEffectTest : public ::testing::Test {
protected:
    CircleAoeVisualEffect& Area() {
        Engine::ObjectTemplate recipe{"Area", [](Engine::Object& root) {
                                          // The collider and the damage source come first, so both
                                          // are on the object when the effect is added.
                                          root.AddComponent<Engine::PolygonCollider>(Engine::PolygonColliderDef{.isTrigger = true});
                                          root.AddComponent<Combat::DamageSource>();
                                          root.AddComponent<CircleAoeVisualEffect>();
                                      }};
        return *world.Instantiate(recipe, nullptr, false).GetComponent<CircleAoeVisualEffect>();
    }
    Engine::World world;
    Combat::EntityStatsProgressionSO table = Testing::MakeLevelTable({{Combat::Stats::XP_LVLUP, {100}}});
    Testing::FightingEntity caster = Testing::MakeFightingEntity(world, {.table = &table, .player = true});
};

TEST_F(CircleAoeVisualEffectTest, TheHitboxOpensAfterTheDelayForTheCollisionTimeAndTheAreaGoesAfterItsLinger) {
    DamageSkillData skill;
    skill.damageParameters.baseDamage = 9.f;
    skill.isAoe = true;
    skill.initialDelay = 0.2f;
    skill.collisionDuration = 0.1f;
    skill.afterCollisionTimer = 0.3f;
    CircleAoeVisualEffect& area = Area();
    // The phases follow one another: closed until 0.2 s, open until 0.3 s, then visible but
    // harmless until 0.6 s. A facing of (0, 1) is a turn of 90 degrees.
    area.InitializeDamageSkill(caster.stats, skill, {0.f, 1.f, 0.f});
    EXPECT_TRUE(area.object().activeSelf());
    EXPECT_FLOAT_EQ(area.object().rotationZ(), 90.f);
    EXPECT_FLOAT_EQ(area.object().GetComponent<Combat::DamageSource>()->damageParameters().baseDamage, 9.f);
    world.StepFrames(9, 0.02f);
    // Nine frames are 0.18 s, one frame short of the delay.
    EXPECT_FALSE(area.colliderOpen());
    world.StepFrames(1, 0.02f);  // 0.2 s
    EXPECT_TRUE(area.colliderOpen());
    // Five frames make up the 0.1 s of collision time. The object stays active because the linger
    // of 0.3 s, or 15 frames, starts only now.
    world.StepFrames(5, 0.02f);
    EXPECT_FALSE(area.colliderOpen());
    EXPECT_TRUE(area.object().activeSelf());
    world.StepFrames(15, 0.02f);
    EXPECT_FALSE(area.object().activeSelf());
}

TEST_F(CircleAoeVisualEffectTest, WithoutADelayItOpensOnTheNextFrameAndAZeroFacingKeepsTheRotation) {
    DamageSkillData skill;
    skill.collisionDuration = 0.5f;
    CircleAoeVisualEffect& area = Area();
    area.object().SetRotationZ(30.f);
    // A zero vector has no angle, so the 30 degrees set above must survive instead of being reset
    // to 0.
    area.InitializeDamageSkill(caster.stats, skill, {});
    EXPECT_FLOAT_EQ(area.object().rotationZ(), 30.f);
    // The call itself does not open the hitbox, even without a delay; that takes a world step.
    EXPECT_FALSE(area.colliderOpen());
    world.Step(0.02f);
    EXPECT_TRUE(area.colliderOpen());
}

}  // namespace
}  // namespace Duskreach::Abilities::SkillObjects
