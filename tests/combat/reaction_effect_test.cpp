#include "combat/reaction_effect.h"

#include "support/fighting_entity.h"

#include <gtest/gtest.h>

namespace Duskreach::Combat {
namespace {

TEST(ReactionEffectTest, FieldElementChanceAddsTwiceTheCastersPowerOverTheTargetsDefences) {
    Engine::World world;
    EntityStatsProgressionSO casterTable = Testing::MakeLevelTable({{Stats::MAG, {60}}, {Stats::ATK, {40}}});
    EntityStatsProgressionSO targetTable = Testing::MakeLevelTable({{Stats::DEF, {50}}, {Stats::RES, {50}}});
    EntityStatsProgressionSO bareTable = Testing::MakeLevelTable({});
    auto caster = Testing::MakeFightingEntity(world, {.table = &casterTable});
    auto target = Testing::MakeFightingEntity(world, {.table = &targetTable});
    auto bare = Testing::MakeFightingEntity(world, {.table = &bareTable});
    EXPECT_FLOAT_EQ(ReactionEffect::FieldElementChance(0.3f, *caster.stats, *target.stats), 0.32f);
    // Without defences the sum counts as 1 rather than dividing by zero.
    EXPECT_FLOAT_EQ(ReactionEffect::FieldElementChance(0.3f, *caster.stats, *bare.stats), 0.3f + 2.f);
}

}  // namespace
}  // namespace Duskreach::Combat
