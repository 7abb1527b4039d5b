/*
 * Checks which gear set tiers are active for a list of equipped pieces. Each test passes its tiers
 * to Build, feeds pieces to UpdateGearSetCount, and reads the result from activeSets, Active() and
 * Count(). The tables work without a world or a manager, so plain values are enough.
 */
#include "gear/gear_set_tables.h"

#include "gear/gear_set_so.h"

#include <gtest/gtest.h>

namespace Duskreach::Gear {
namespace {

constexpr GearSetType S = GearSetType::ArcanumCalamity;

// Describes a tier by the two values that vary here. Make() adds the set and leaves the other
// fields at their defaults.
struct Tier {
    Rarity rarity;
    int pieces;
};

GearSetSO Make(GearSetType set, Tier t) {
    GearSetSO tier;
    tier.gearSetType = set;
    tier.rarity = t.rarity;
    tier.requiredPieces = t.pieces;
    return tier;
}

// The set rule: per (set, piece count) the rarest tier whose count reaches it, with rarer
// pieces counting for every rarity below their own.
TEST(GearSetTablesTest, TheRarestQualifyingTierOfEachPieceCountSwitchesOn) {
    struct Case {
        const char* name;
        std::vector<Tier> tiers;
        std::vector<Rarity> pieces;
        std::vector<Tier> active;
    };
    // In the second case the Epic piece also counts as Rare, giving Rare 2 and Epic 1, so only the
    // Rare tier is reached. In the third, Epic has 2 and Rare has 4; both tiers stay on because
    // their piece counts differ.
    const Case cases[] = {
        {"two Epic pieces", {{Rarity::Rare, 2}, {Rarity::Epic, 2}}, {Rarity::Epic, Rarity::Epic}, {{Rarity::Epic, 2}}},
        {"Epic and Rare", {{Rarity::Rare, 2}, {Rarity::Epic, 2}}, {Rarity::Epic, Rarity::Rare}, {{Rarity::Rare, 2}}},
        {"two Epic and two Rare",
         {{Rarity::Epic, 2}, {Rarity::Rare, 4}},
         {Rarity::Epic, Rarity::Epic, Rarity::Rare, Rarity::Rare},
         {{Rarity::Epic, 2}, {Rarity::Rare, 4}}},
        {"one piece short", {{Rarity::Common, 4}}, {Rarity::Supreme, Rarity::Supreme, Rarity::Supreme}, {}},
        {"no tiers of the rarity", {{Rarity::Legendary, 2}}, {Rarity::Epic, Rarity::Epic}, {}},
    };
    for (const Case& c : cases) {
        std::vector<GearSetSO> tiers;
        for (Tier t : c.tiers) tiers.push_back(Make(S, t));
        GearSetTables tables;
        tables.Build(tiers);
        std::vector<EquippedSetPiece> equipped;
        for (Rarity r : c.pieces) equipped.push_back({S, r});
        tables.UpdateGearSetCount(equipped);
        // The size is checked first, because the loop below looks only for expected tiers and
        // would miss an extra one.
        ASSERT_EQ(tables.activeSets.size(), c.active.size()) << c.name;
        for (Tier t : c.active) {
            const GearSetSO* active = tables.Active(S, t.pieces);
            ASSERT_NE(active, nullptr) << c.name;
            EXPECT_EQ(active->rarity, t.rarity) << c.name;
        }
    }
}

TEST(GearSetTablesTest, SetNoneNeverSwitchesOnAndCountsStartAgainAtEveryUpdate) {
    std::vector<GearSetSO> tiers{Make(GearSetType::None, {Rarity::Common, 2}), Make(S, {Rarity::Common, 2})};
    GearSetTables tables;
    tables.Build(tiers);
    const std::vector<EquippedSetPiece> none{{GearSetType::None, Rarity::Rare}, {GearSetType::None, Rarity::Rare}};
    tables.UpdateGearSetCount(none);
    EXPECT_TRUE(tables.activeSets.empty());
    // Pieces without a set are still counted, and Rare ones count as Uncommon too. Only the
    // switching on leaves them out, even with a matching tier.
    EXPECT_EQ(tables.Count(GearSetType::None, Rarity::Uncommon), 2);

    const std::vector<EquippedSetPiece> set{{S, Rarity::Rare}, {S, Rarity::Rare}};
    tables.ResetGearSetCount();
    tables.UpdateGearSetCount(set);
    ASSERT_EQ(tables.activeSets.size(), 1u);
    tables.ResetGearSetCount();
    // One piece is below the tier's two, so the set that was active before must go off again.
    tables.UpdateGearSetCount(std::vector<EquippedSetPiece>{{S, Rarity::Rare}});
    EXPECT_TRUE(tables.activeSets.empty());
    EXPECT_EQ(tables.Count(S, Rarity::Common), 1);
    EXPECT_EQ(tables.Count(GearSetType::None, Rarity::Common), 0) << "reset keeps the keys at 0";
}

TEST(GearSetTablesTest, ALaterTierOfTheSameSetRarityAndCountReplacesTheEarlier) {
    std::vector<GearSetSO> tiers{Make(S, {Rarity::Rare, 2}), Make(S, {Rarity::Rare, 2})};
    // The tiers are otherwise equal, so the grade tells which of them was kept.
    tiers[1].gearSetGrade = "later";
    GearSetTables tables;
    tables.Build(tiers);
    tables.UpdateGearSetCount(std::vector<EquippedSetPiece>{{S, Rarity::Rare}, {S, Rarity::Rare}});
    ASSERT_NE(tables.Active(S, 2), nullptr);
    EXPECT_EQ(tables.Active(S, 2)->gearSetGrade, "later");
}

}  // namespace
}  // namespace Duskreach::Gear
