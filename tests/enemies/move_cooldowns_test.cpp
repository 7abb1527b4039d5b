#include "enemies/move_cooldowns.h"

#include <gtest/gtest.h>

namespace Duskreach::Enemies {
namespace {

TEST(MoveCooldownsTest, CooldownsCountDownOnTheirOwnAndEndAtZero) {
    // Stand-ins for two moves' abilities: only the addresses are used.
    const auto* slash = reinterpret_cast<const Abilities::Ability*>(0x10);
    const auto* leap = reinterpret_cast<const Abilities::Ability*>(0x20);
    MoveCooldowns cooldowns;
    cooldowns[slash] = 1.f;
    cooldowns[leap] = 0.5f;
    cooldowns.Tick(0.25f);
    EXPECT_TRUE(cooldowns.contains(slash));
    EXPECT_TRUE(cooldowns.contains(leap));
    cooldowns.Tick(0.25f);  // the leap reaches exactly zero
    EXPECT_TRUE(cooldowns.contains(slash));
    EXPECT_FALSE(cooldowns.contains(leap));
    EXPECT_EQ(cooldowns.size(), 1u);
    // Starting a move again restarts its count, not a second entry.
    cooldowns[slash] = 2.f;
    EXPECT_EQ(cooldowns.size(), 1u);
    cooldowns.Tick(1.9f);
    EXPECT_TRUE(cooldowns.contains(slash));
    cooldowns.Tick(0.2f);
    EXPECT_TRUE(cooldowns.empty());
}

}  // namespace
}  // namespace Duskreach::Enemies
