/*
 * Starts a reaction pulse for a caster and checks that it ends with its duration, and that a bad
 * tick interval stops it with an error. Pulse() builds an inactive object, and
 * InitializeReactionEffect is what switches it on.
 */
#include "combat/reaction_aoe.h"

#include "combat/damage_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "support/fighting_entity.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <limits>

namespace Duskreach::Combat {
namespace {

class ReactionAoETest : public ::testing::Test {
protected:
    ReactionAoE& Pulse() {
        Engine::Object& o = world.CreateObject("Pulse", nullptr, false);
        o.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 1.f, .isTrigger = true});
        // The pulse passes its reaction on to this DamageSource, so it must sit on the same
        // object.
        o.AddComponent<DamageSource>();
        return o.AddComponent<ReactionAoE>();
    }
    void Seconds(float s) { world.StepFrames(static_cast<int>(s * 50.f + 0.5f), 0.02f); }

    Engine::World world;
    EntityStatsProgressionSO table = Testing::MakeLevelTable({});
    Testing::FightingEntity caster = Testing::MakeFightingEntity(world, {.table = &table, .name = "Caster"});
};

TEST_F(ReactionAoETest, APulseLastsItsDurationAndGoes) {
    ReactionAoE& pulse = Pulse();
    pulse.InitializeReactionEffect(caster.stats, ReactionType::Gale, 2.f, 1.f, 0.25f, {}, {}, 1.f, nullptr);
    EXPECT_TRUE(pulse.object().activeSelf());
    EXPECT_EQ(pulse.object().GetComponent<DamageSource>()->reactionType(), ReactionType::Gale);
    Seconds(1.2f);
    EXPECT_FALSE(pulse.object().activeSelf());
}

TEST_F(ReactionAoETest, ATickIntervalThatIsNoPositiveTimeIsRefusedWithALoggedError) {
    // NaN fails every ordered comparison and infinity is above zero, so a plain test for tick <= 0
    // would let both through.
    for (float tick : {0.f, -1.f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // A fresh capture for each value, so an error logged for an earlier one can't satisfy the
        // check.
        Testing::LogCapture log(Engine::LogLevel::Error);
        ReactionAoE& pulse = Pulse();
        pulse.InitializeReactionEffect(caster.stats, ReactionType::Gale, 2.f, 1.f, tick, {}, {}, 1.f, nullptr);
        Seconds(0.1f);
        EXPECT_FALSE(pulse.object().activeSelf()) << tick;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "tick interval")) << tick;
    }
}

}  // namespace
}  // namespace Duskreach::Combat
