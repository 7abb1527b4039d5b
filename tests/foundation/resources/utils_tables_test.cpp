/*
 * Checks the lookup helpers that rest on fixed rules or on the shared GameResources tables: which
 * stats are percentages, colours for rarities and reactions, text picked by sign, and condition
 * icons. The rarity test swaps in its own set and puts the shipped one back, because the last test
 * reads whatever set is loaded.
 */
#include "foundation/shared/utils.h"

#include "engine/assets/assets.h"
#include "foundation/resources/game_resources.h"
#include "foundation/resources/resource_lookups.h"

#include <gtest/gtest.h>

#include <limits>

namespace Duskreach::Foundation {
namespace {

TEST(UtilsTablesTest, PercentageStatsAreTheTwentyTwo) {
    int count = 0;
    // Counts over a run of raw values from -1 to 36. The total catches a stat added or dropped,
    // and the samples below catch two that trade places.
    for (int s = -1; s <= 36; ++s) count += Utils::StatPercentage(static_cast<Combat::Stats>(s)) ? 1 : 0;
    EXPECT_EQ(count, 22);
    for (int flat : {0, 3, 10, 16, 28, 32, 35})
        EXPECT_FALSE(Utils::StatPercentage(static_cast<Combat::Stats>(flat))) << flat;
    for (int pct : {4, 9, 17, 27, 29, 31, 33, 34}) EXPECT_TRUE(Utils::StatPercentage(static_cast<Combat::Stats>(pct))) << pct;
}

TEST(UtilsTablesTest, RarityColoursAndTheirHexText) {
    Engine::Asset set;
    set.type = "GameResources";
    set.address = "GameResources";
    set.data = Engine::Json{{"itemRarities",
                             {{"rarityColors",
                               {{{"rarity", 2}, {"color", {0.5, 1.2, -0.1, 1.0}}}, {{"rarity", 2}, {"color", "#000000"}}}}}}};
    Engine::Assets::Register(set);
    GameResources::InitializeOnLoad();
    // Red 0.5 * 255 = 127.5 rounds to 128, hex 80; green 1.2 is clamped to FF and blue -0.1 to 00.
    // The second row for the same rarity would have given 000000.
    EXPECT_EQ(Foundation::HexFromRarity(Gear::Rarity::Rare), "80FF00") << "clamped, rounded, the first row";
    // No row has this rarity, so white is the fallback.
    EXPECT_EQ(Foundation::GetRarityColor(Gear::Rarity::Epic), Engine::Color::White());
    EXPECT_EQ(Foundation::HexFromRarity(Gear::Rarity::Epic), "FFFFFF");
    Engine::Assets::Reset();
    GameResources::InitializeOnLoad();
}

TEST(UtilsTablesTest, HexFromValueTellsZeroFromTheSign) {
    EXPECT_EQ(Utils::HexFromValue(0.f, "n", "p", "m"), "n");
    EXPECT_EQ(Utils::HexFromValue(-0.f, "n", "p", "m"), "n");
    // Zero has a small tolerance: the smallest denormal counts as zero, while 1e-30 is already
    // positive.
    EXPECT_EQ(Utils::HexFromValue(std::numeric_limits<float>::denorm_min(), "n", "p", "m"), "n");
    EXPECT_EQ(Utils::HexFromValue(1e-30f, "n", "p", "m"), "p");
    EXPECT_EQ(Utils::HexFromValue(-0.5f, "n", "p", "m"), "m");
}

TEST(UtilsTablesTest, ReactionColoursAndConditionIconsComeFromTheSharedSet) {
    EXPECT_EQ(Foundation::GetReactionColor(static_cast<Combat::ReactionType>(12)), Engine::Color::White()) << "None has none";
    const Engine::Color quench = Foundation::GetReactionColor(static_cast<Combat::ReactionType>(0));
    EXPECT_FLOAT_EQ(quench.r, 0.55f);
    EXPECT_FLOAT_EQ(quench.b, 1.f);
    const auto& icons = Foundation::GetEntityConditionsDictionary();
    EXPECT_TRUE(icons.contains({static_cast<Combat::ConditionType>(1), static_cast<Combat::Stats>(12)}))
        << "stun under STATE_CONDITION";
    EXPECT_EQ(&icons, &Foundation::GetEntityConditionsDictionary()) << "the table itself, not a copy";
}

}  // namespace
}  // namespace Duskreach::Foundation
