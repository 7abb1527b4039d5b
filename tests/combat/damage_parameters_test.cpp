/*
 * Walks the pointers-to-member in kDamageNumbers to check that Inject adds field by field and
 * Downgrade undoes it exactly.
 */
#include "combat/damage_parameters.h"

#include <gtest/gtest.h>

#include <iterator>

namespace Duskreach::Combat {
namespace {

TEST(DamageParametersTest, InjectAddsEveryNumberOfTheRecordAndDowngradeTakesEachBack) {
    ASSERT_EQ(std::size(kDamageNumbers), 11u);
    DamageParameters skill;
    DamageParameters upgrade;
    float value = 1.f;
    for (DamageNumber number : kDamageNumbers) {
        skill.*number = 100.f;
        // Each field gets its own value, 1 to 11, so a skipped or swapped field shows up as a
        // wrong sum between 101 and 111.
        upgrade.*number = value++;
    }
    skill.Inject(upgrade);
    value = 1.f;
    for (DamageNumber number : kDamageNumbers) EXPECT_FLOAT_EQ(skill.*number, 100.f + value++);
    skill.Downgrade(upgrade);
    for (DamageNumber number : kDamageNumbers) EXPECT_FLOAT_EQ(skill.*number, 100.f);
}

}  // namespace
}  // namespace Duskreach::Combat
