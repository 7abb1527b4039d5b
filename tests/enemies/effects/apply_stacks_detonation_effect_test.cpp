/*
 * Checks that the damage bonus grows linearly with the stack count and that working it out leaves
 * the effect's own settings as they were.
 */
#include "enemies/effects/apply_stacks_detonation_effect.h"

#include <gtest/gtest.h>

namespace Duskreach::Testing {
namespace {

using Enemies::Effects::ApplyStacksDetonationEffect;

TEST(StacksDetonationTest, EachStackAddsItsBonusToTheAssetsOwnOnACopy) {
    ApplyStacksDetonationEffect detonation;
    detonation.damageParameters.instanceDamageBonus = 20.f;
    detonation.damageBonusPerStack = 10.f;
    // 20 of its own plus 5 stacks of 10 gives 70.
    EXPECT_FLOAT_EQ(detonation.DetonationParameters(5).instanceDamageBonus, 70.f);
    EXPECT_FLOAT_EQ(detonation.DetonationParameters(0).instanceDamageBonus, 20.f);
    EXPECT_FLOAT_EQ(detonation.damageParameters.instanceDamageBonus, 20.f);
}

}  // namespace
}  // namespace Duskreach::Testing
