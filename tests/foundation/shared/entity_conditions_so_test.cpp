/*
 * Checks what a condition row read from JSON holds when its fields are left out.
 */
#include "foundation/shared/entity_conditions_so.h"

#include "foundation/shared/condition_type.h"
#include "foundation/shared/stats.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

TEST(EntityConditionsSOTest, ARowWithoutItsTypeOrStatNamesNoConditionUnderHp) {
    EntityConditionsSO table;
    // The first row is empty and the second gives its type as 0, which is Freeze. A missing type
    // must therefore be told apart from zero, or an empty row would turn into Freeze.
    ASSERT_TRUE(Engine::FromJsonText(R"({"conditions": [{}, {"conditionType": 0, "conditionStat": 3}]})", table));
    ASSERT_EQ(table.conditions.size(), 2u);
    EXPECT_EQ(table.conditions[0].conditionType, Combat::ConditionType::None) << "not Freeze";
    EXPECT_EQ(table.conditions[0].conditionStat, Combat::Stats::HP);
    EXPECT_EQ(table.conditions[1].conditionType, Combat::ConditionType::Freeze);
    EXPECT_EQ(static_cast<int>(table.conditions[1].conditionStat), 3);
}

}  // namespace
}  // namespace Duskreach::Foundation
