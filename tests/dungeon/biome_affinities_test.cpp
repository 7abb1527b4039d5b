/*
 * Checks the loading of how strongly each biome favours each reaction, once from the designer's
 * data and once from a small JSON text with unknown names. The result is a table of biomes, each
 * with a row keyed by reaction.
 */
#include "dungeon/biome_affinities.h"

#include "dungeon/biome_manager.h"
#include "engine/core/world.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace Duskreach::Combat {
namespace {

TEST(BiomeAffinitiesTest, TheDesignerTableHoldsEveryReactionInEveryBiome) {
    Engine::World world;
    auto& biomes = world.CreateObject("Biomes").AddComponent<Dungeon::BiomeManager>();
    ASSERT_TRUE(LoadBiomeAffinities(biomes));
    EXPECT_EQ(biomes.biomeAffinitiesDictionary.size(), static_cast<std::size_t>(Dungeon::kBiomeCount));
    for (const auto& [biome, row] : biomes.biomeAffinitiesDictionary) EXPECT_EQ(row.size(), 12u) << Dungeon::BiomeName(biome);
    // An entry missing from the data would read as zero here, so a positive value shows that it
    // was really loaded.
    EXPECT_GT(biomes.biomeAffinitiesDictionary[Dungeon::Biome::Desert][ReactionType::Sandstorm], 0.f);
    Dungeon::BiomeManager::InitializeOnLoad();
}

TEST(BiomeAffinitiesTest, UnknownNamesAreSkippedAndMissingReactionsReadAsZero) {
    Testing::LogCapture logs;
    const auto table = ReadBiomeAffinities(Engine::Json::parse(R"({"Caves": {"Landslide": 30, "Bogus": 5}, "Moon": {}})"));
    ASSERT_EQ(table.size(), 1u);
    const auto& caves = table.at(Dungeon::Biome::Caves);
    EXPECT_FLOAT_EQ(caves.at(ReactionType::Landslide), 30.f);
    // Erode is absent from the JSON and at() creates no entry, so the zero must have been stored.
    EXPECT_FLOAT_EQ(caves.at(ReactionType::Erode), 0.f);
    EXPECT_TRUE(logs.Contains("unknown reaction Bogus"));
    EXPECT_TRUE(logs.Contains("unknown biome Moon"));
}

}  // namespace
}  // namespace Duskreach::Combat
