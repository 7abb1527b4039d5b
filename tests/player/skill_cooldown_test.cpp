#include "player/skill_cooldown.h"

#include <gtest/gtest.h>

namespace Duskreach::Player {
namespace {

// Each step of the rule, with the edges that matter: the half-second floor on what a cast waits
// (but not on the shown figure), and a global factor that never reaches 0.
TEST(SkillCooldownTest, EachStepShortensAsTheRuleSays) {
    struct Case {
        const char* what;
        float got;
        float want;
    };
    const Case cases[] = {
        {"upgraded by 30 %", SkillCooldown::Upgraded(10.f, 0.3f), 7.f},
        {"upgraded below the floor", SkillCooldown::Upgraded(1.f, 0.9f), 0.5f},
        {"upgraded past 100 %", SkillCooldown::Upgraded(4.f, 1.5f), 0.5f},
        {"started with slot and global", SkillCooldown::Started(10.f, 0.5f, 0.5f), 2.5f},
        {"started below the floor", SkillCooldown::Started(0.4f, 0.f, 1.f), 0.5f},
        {"started with a slot penalty", SkillCooldown::Started(2.f, -0.5f, 1.f), 3.f},
        {"shown keeps no floor", SkillCooldown::Shown(0.2f, 0.f, 1.f), 0.2f},
        {"shown with slot and global", SkillCooldown::Shown(10.f, 0.5f, 0.5f), 2.5f},
        {"global factor of 25 %", SkillCooldown::GlobalFactor(0.25f), 0.75f},
        {"global factor past 100 %", SkillCooldown::GlobalFactor(1.5f), SkillCooldown::kMinimumGlobalFactor},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.got, c.want) << c.what;
}

TEST(SkillCooldownTest, AWaitEndsWhenRunDownToZero) {
    float left = 1.f;
    EXPECT_FALSE(SkillCooldown::RunDown(left, 0.75f));
    EXPECT_FLOAT_EQ(left, 0.25f);
    EXPECT_TRUE(SkillCooldown::RunDown(left, 0.25f)) << "exactly 0 is over";
}

}  // namespace
}  // namespace Duskreach::Player
