/*
 * Checks what the gear tooltip shows for a piece: its affix rows and the progress of the first two
 * tiers of its set. The fixture equips three Rare pieces of one set with tiers at 2, 4 and 6, so
 * the first tier is reached and the second is one piece short. One test selects the piece through
 * the game event, the other calls the tooltip directly.
 */
#include "gear/gear_tooltip.h"

#include "engine/canvas/text.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "gear/gear_bonus_selectable_ui.h"
#include "gear/gear_test_kit.h"
#include "gear/gearing_manager.h"

#include <gtest/gtest.h>

namespace Duskreach::Gear {
namespace {

using Foundation::GameStaticEvents;

class GearTooltipTest : public ::testing::Test {
protected:
    GearTooltipTest() {
        GearingManager::inventories = fake;
        manager.gearInventoryClasses = {{"Gear_Weapon", 2}, {"Gear_Armor", 1}, {"Artifact_Ring", 7}};
        std::vector<GearSetSO> tiers;
        // The tooltip has only two requirement rows, so the third tier gives it one more than it
        // can show.
        for (int pieces : {2, 4, 6}) {
            GearSetSO tier;
            tier.gearSetType = GearSetType::AzureSet;
            tier.rarity = Rarity::Rare;
            tier.requiredPieces = pieces;
            tiers.push_back(tier);
        }
        manager.SetGearSets(tiers);
        int itemClass = 0;
        for (const char* id : {"Blade", "Mail", "Band"}) {
            // The classes come out as 1 for Blade, 2 for Mail and 7 for Band.
            const int cls = ++itemClass == 3 ? 7 : itemClass;
            fake->database[id] = Testing::Definition(id, Rarity::Rare, GearSetType::AzureSet, cls);
            manager.AcquireGear(id, fake->FindGear(id));
            // Slot and class must agree with gearInventoryClasses. By class, Blade lands in the
            // armor slot and Mail in the weapon slot, whatever their names suggest.
            fake->equipped.push_back({cls == 1 ? "Gear_Armor" : cls == 2 ? "Gear_Weapon" : "Artifact_Ring", id, fake->FindGear(id)});
        }
        // Called directly, so the pieces count as equipped without waiting for start-up frames.
        manager.RefreshEquippedGears();
        Engine::Object& o = world.CreateObject("Tooltip");
        tooltip = &o.AddComponent<GearTooltip>();
        // Four rows, since a piece holds at most four affixes.
        for (std::size_t i = 0; i < 4; ++i) {
            Engine::Object& row = world.CreateObject("Affix", &o);
            auto& affix = row.AddComponent<GearBonusSelectableUI>();
            affix.bonusStat = &row.AddComponent<Engine::Text>();
            tooltip->gearBonuses[i] = &affix;
        }
        for (std::size_t i = 0; i < 2; ++i) tooltip->piecesRequirement[i] = &world.CreateObject("Req", &o).AddComponent<Engine::Text>();
    }
    ~GearTooltipTest() override { GearingManager::inventories.reset(); }
    std::string AffixText(std::size_t i) const { return tooltip->gearBonuses[i]->bonusStat->text(); }

    std::shared_ptr<Testing::FakeInventories> fake = std::make_shared<Testing::FakeInventories>();
    Engine::World world;
    GearingManager& manager = GearingManager::Instance();
    GearTooltip* tooltip = nullptr;
};

TEST_F(GearTooltipTest, AffixRowsFollowThePieceAndSoulBoundOnesAreGold) {
    GearInstance& blade = *manager.Find("Blade");
    // The last argument marks an affix as soul-bound: HP is free and DEF is bound, so one row of
    // each colour is expected.
    blade.gearBonuses = {GearBonusInstance(Combat::Stats::HP, false, false, 5.f, {1.f}, 0, false),
                         GearBonusInstance(Combat::Stats::DEF, false, false, 3.f, {1.f}, 1, true)};
    GameStaticEvents::InvokeGearInstanceSelectedEvent(&blade, 0);
    EXPECT_EQ(tooltip->shownId(), "Blade");
    EXPECT_NE(AffixText(0).find("<color=#FFFFFF>"), std::string::npos);
    EXPECT_NE(AffixText(1).find("<color=#FFE92B>"), std::string::npos);
    EXPECT_TRUE(AffixText(2).empty());
    EXPECT_TRUE(AffixText(3).empty());
    // An unused row must give up its affix as well as its text.
    EXPECT_FALSE(tooltip->gearBonuses[3]->holdsAffix());
}

TEST_F(GearTooltipTest, TheFirstTwoTiersShowTheirCountLitWhenReached) {
    tooltip->DisplayGearInstanceDetails(manager.Find("Mail"));
    // These references stay good for the whole test, because the tooltip rewrites the same text
    // objects.
    const Engine::Text& two = *tooltip->piecesRequirement[0];
    const Engine::Text& four = *tooltip->piecesRequirement[1];
    // Three pieces are equipped, but the count shown stops at what the tier needs.
    EXPECT_NE(two.text().find(": 2/2"), std::string::npos) << two.text();
    EXPECT_EQ(two.color(), tooltip->activeColor);
    EXPECT_NE(four.text().find(": 3/4"), std::string::npos) << four.text();
    EXPECT_EQ(four.color(), tooltip->inactiveColor);

    // Takes off Band, which leaves two Rare pieces of the set: the first tier stays full and the
    // second drops to 2 of 4.
    fake->equipped.pop_back();
    manager.RefreshEquippedGears();
    tooltip->DisplayGearInstanceDetails(manager.Find("Band"));  // not equipped now: counts of its own rarity
    EXPECT_NE(two.text().find(": 2/2"), std::string::npos) << two.text();
    EXPECT_NE(four.text().find(": 2/4"), std::string::npos) << four.text();
}

}  // namespace
}  // namespace Duskreach::Gear
