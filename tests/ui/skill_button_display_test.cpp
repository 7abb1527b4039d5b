/*
 * Checks the cooldown label as plain text: it is rounded to one decimal, so 9.96 becomes 10.0, and
 * whole or zero times keep their .0.
 */
#include "ui/skill_button_display.h"

#include <gtest/gtest.h>

#include <string>

namespace Duskreach::UI {
namespace {

TEST(SkillButtonDisplayTest, TheCooldownTextHasOneDecimalAtEveryLength) {
    struct Row {
        float seconds;
        const char* shown;
    };
    for (const Row& row : {Row{12.34f, "12.3"}, Row{0.5f, "0.5"}, Row{9.96f, "10.0"}, Row{120.f, "120.0"}, Row{0.f, "0.0"}})
        EXPECT_EQ(SkillButtonDisplay::CooldownLabel(row.seconds), row.shown) << row.seconds;
}

}  // namespace
}  // namespace Duskreach::UI
