/*
 * Looks up colours and chances in a rarity table with two Rare rows that disagree: both values
 * come from the earlier row, and a rarity without a row yields white and a chance of zero.
 */
#include "foundation/shared/item_rarity_so.h"

#include <gtest/gtest.h>

namespace Duskreach::Items {
namespace {

TEST(ItemRaritySOTest, TheFirstRowOfARarityWinsAndAMissingOneIsWhite) {
    ItemRaritySO table;
    table.rarityColors = {{Gear::Rarity::Rare, {0.f, 0.f, 1.f, 1.f}, 12.f}, {Gear::Rarity::Rare, {1.f, 0.f, 0.f, 1.f}, 40.f}};
    EXPECT_EQ(table.GetColorForRarity(Gear::Rarity::Rare), (Engine::Color{0.f, 0.f, 1.f, 1.f}));
    EXPECT_FLOAT_EQ(table.GetRarityChance(Gear::Rarity::Rare), 12.f);
    EXPECT_EQ(table.GetColorForRarity(Gear::Rarity::Epic), Engine::Color::White());
    EXPECT_FLOAT_EQ(table.GetRarityChance(Gear::Rarity::Epic), 0.f);
}

}  // namespace
}  // namespace Duskreach::Items
