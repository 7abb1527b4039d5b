#include "combat/mana.h"

#include "support/fighting_entity.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace Duskreach::Combat {
namespace {

TEST(ManaTest, SpendingIsRefusedAtZeroAndGainsAreBoosted) {
    Engine::World world;
    EntityStatsProgressionSO table = Testing::MakeLevelTable({});
    Testing::FightingEntity p = Testing::MakeFightingEntity(world, {.table = &table, .player = true});
    std::vector<std::tuple<int, int, float, bool>> changes;
    p.characterEvents->OnManaChanged.Subscribe(&changes, 0, [&](int mp, int change, float f, bool show) { changes.emplace_back(mp, change, f, show); });
    p.mana->SetMpPoints(100);
    p.mana->SetCurrentMp(50);
    EXPECT_TRUE(p.mana->ConsumeMana(50));
    EXPECT_EQ(changes.back(), std::make_tuple(0, -50, 0.f, true));
    EXPECT_FALSE(p.mana->ConsumeMana(0)) << "nothing is paid at 0 mana, even a cost of 0";
    p.mana->AddMpRecoverBoost(0.5f);
    p.mana->GainMana(5);
    EXPECT_EQ(p.mana->GetCurrentMp(), 8) << "rnd(7.5)";
    p.mana->DrainMana(20);
    EXPECT_EQ(p.mana->GetCurrentMp(), 0);
    EXPECT_EQ(changes.back(), std::make_tuple(0, -20, 0.f, false));
}

}  // namespace
}  // namespace Duskreach::Combat
