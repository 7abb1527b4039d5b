#include "dungeon/enemy_kind.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <limits>

namespace Duskreach::Dungeon {
namespace {

// A designer's factor times a deep floor beyond an int was converted with undefined results.
TEST(EnemyKindTest, TheSpawnWeightSaturatesInsteadOfOverflowing) {
    const struct {
        float factor;
        int floor;
        int weight;
    } cases[] = {
        {1e30f, 10, std::numeric_limits<int>::max()},
        {3e9f, 1, std::numeric_limits<int>::max()},
        {-1e30f, 10, 0},
        {std::numeric_limits<float>::quiet_NaN(), 1, 0},
        {std::numeric_limits<float>::infinity(), 1, std::numeric_limits<int>::max()},
        {0.5f, 3, 6},  // 5.5 rounds to the even neighbour
    };
    for (const auto& c : cases) {
        EnemyKind kind;
        kind.enemyTier = EnemyTier::Tier1;
        kind.scalingFactor = c.factor;
        EXPECT_EQ(kind.GetSpawnWeight(c.floor), c.weight) << c.factor << " x " << c.floor;
    }
}

// Bad fields of a kind's file are logged with the field and keep their defaults.
TEST(EnemyKindTest, BadFieldsAreLoggedAndKeepTheirDefaults) {
    Testing::LogCapture log;
    const EnemyKind kind = EnemyKind::Read(Engine::Json::parse(
        R"({"enemyID": "Bat", "scalingFactor": 1e39, "enemyTier": "high", "lowestFloorToSpawn": 1e10,
            "highestFloorToSpawn": 7, "phaseAddresses": "Phases/One", "biomeAffinities": [1, 1999999999999999999]})"));
    EXPECT_EQ(kind.enemyID, "Bat");
    EXPECT_EQ(kind.scalingFactor, 0.f);
    EXPECT_EQ(kind.enemyTier, EnemyTier::Tier5);
    EXPECT_EQ(kind.lowestFloorToSpawn, 0);
    EXPECT_EQ(kind.highestFloorToSpawn, 7);
    EXPECT_TRUE(kind.phaseAddresses.empty());
    EXPECT_EQ(kind.biomeAffinities, std::vector<Biome>{static_cast<Biome>(1)});
    for (const char* field : {"'scalingFactor'", "'enemyTier'", "'lowestFloorToSpawn'", "'phaseAddresses'", "1999999999999999999"})
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, field)) << field;
}

}  // namespace
}  // namespace Duskreach::Dungeon
