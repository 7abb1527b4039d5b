/*
 * Tests the soul binder window, which for a price extracts an affix from a gear piece into a
 * binder or imbues a binder's affix into a piece. The fixture plays the rest of the game: balance
 * answers the payment check and shrinks on spend events, while last and lastType keep the newest
 * request message. A test makes a piece and a binder, selects them through static events in
 * Choose(), and usually raises the request before confirming with Extract() or Soulbind(). The
 * payment hook, the bonus list and the item cache are reset in TearDown().
 */
#include "items/soul_binder_ui.h"

#include "engine/canvas/widget_builders.h"
#include "engine/core/world.h"
#include "engine/text/localization.h"
#include "foundation/resources/resource_lookups.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "gear/gear_instance.h"
#include "gear/gearing_manager.h"
#include "items/equipable_gear.h"
#include "items/gear_link.h"
#include "items/inventories_manager.h"
#include "items/items.h"
#include "items/soul_binder.h"
#include "items/soul_binder_layout.h"
#include "items/town_payments.h"

#include <gtest/gtest.h>

namespace Duskreach::Items {
namespace {

using Combat::Stats;
using Foundation::GameStaticEvents;
using Gear::GearBonusInstance;
using Meta::RequestType;

// Expected texts come from the string table by key, so rewording an entry there doesn't break the
// tests.
std::string Ui(std::string_view key) { return Engine::Localization::GetString("UI_Strings", key); }

// Marking an affix as bound bars it from being extracted or replaced; each upgrade step is worth
// 1.
GearBonusInstance Affix(Stats stat, float value, int upgrades = 0, bool bound = false) {
    return GearBonusInstance(stat, false, false, value, {1.f}, upgrades, bound);
}

class SoulBinderWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = std::exchange(Items::LookupCache, {});
        auto sword = std::make_shared<EquipableGear>();
        sword->ItemID = "Sword";
        sword->itemName = "Sword";
        sword->itemClass = ItemClasses::Weapon;
        // Entry i holds 100 × (i + 1), so shown level n takes 100 × (n - 1) experience, the amount
        // Piece() hands over.
        for (int i = 0; i < 99; ++i) sword->gearLevels.push_back(100.f * static_cast<float>(i + 1));
        Items::LookupCache["Sword"] = sword;
        auto binder = std::make_shared<SoulBinder>();
        binder->ItemID = "Binder";
        binder->itemName = "Binder";
        binder->itemClass = ItemClasses::SoulBinder;
        // The expected results rest on these three numbers: levels 19 and 20 lie on either side of
        // the limit, and the balance falls by 30 or 40.
        binder->bindableLevel = 20;
        binder->extractCost = 30;
        binder->soulBindCost = 40;
        Items::LookupCache["Binder"] = binder;
        // HP is left out on purpose of this list, since the extraction test expects its HP affix
        // to give way to another stat.
        Gear::GearingManager::Instance().allGearBonuses = {
            {.stat = Stats::CRIT, .baseValue = 1.f, .maxValue = 2.f, .valueIncrements = {1.f}},
            {.stat = Stats::MAG, .baseValue = 1.f, .maxValue = 2.f, .valueIncrements = {1.f}}};
        // The check and the payment are separate: this hook only answers, and the balance falls
        // only when a spend event is raised.
        TownPayments::canAfford = [this](int amount) { return amount <= balance; };
        spent_ = GameStaticEvents::OnRozuvovSpent.Subscribe([this](int amount) { balance -= amount; });
        messages_ = GameStaticEvents::OnRequestMessage.Subscribe([this](RequestType type, const std::string& text) {
            lastType = type;
            last = text;
        });
        InstallGearLink();
        Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, "Canvas");
        window = &BuildSoulBinder(canvas.object(), [] {});
    }
    void TearDown() override {
        // The hook captures this fixture, so it has to go before the fixture does.
        TownPayments::canAfford = nullptr;
        Gear::GearingManager::Instance().allGearBonuses.clear();
        Items::LookupCache = std::move(saved_);
    }
    // A piece at a shown level with these affixes; its primary stat is ATK, its secondary DEF.
    Gear::GearInstance& Piece(int shownLevel, std::vector<GearBonusInstance> affixes) {
        auto sword = Items::TryGetGear("Sword")->Clone();
        // All pieces come from one Sword definition; a fresh instance id keeps those of a single
        // test apart.
        sword->AssignNewInstanceId();
        EXPECT_TRUE(InventoriesManager::Instance().BagInventory().AddItem(*sword, 1));
        Gear::GearInstance& piece = *OwnGearPiece(*sword);
        // Shown level 20 gets 100 × 19 = 1900, exactly the entry at index 18.
        piece.GainGearExperience(100.f * static_cast<float>(shownLevel - 1));
        // Set after the experience is gained, so that whatever levelling may do to the affixes is
        // overwritten.
        piece.gearBonuses = std::move(affixes);
        piece.Primary.stat = Stats::ATK;
        piece.Secondary.stat = Stats::DEF;
        return piece;
    }
    std::shared_ptr<SoulBinder> Binder(std::optional<GearBonusInstance> held) {
        // The cast isn't checked; it holds because SetUp() stores a SoulBinder under this id.
        auto binder = std::static_pointer_cast<SoulBinder>(Items::TryGetItem("Binder")->Copy());
        binder->AssignNewInstanceId();
        EXPECT_TRUE(InventoriesManager::Instance().MainInventory().AddItem(*binder, 1));
        // The held affix is registered with the manager under the instance id, so the id has to be
        // assigned first.
        if (held) InventoriesManager::Instance().AddSoulbinder(binder->InstanceID, *held);
        return binder;
    }
    // Opens the window and chooses the piece, the binder and, from 0 up, an affix row.
    void Choose(Gear::GearInstance& piece, const std::string& binderId, int row = -1) {
        // The window was built before this piece and binder were made, so each choice begins with
        // a fresh opening.
        window->object().SetActive(false);
        window->object().SetActive(true);
        GameStaticEvents::InvokeGearInstanceSelectedEvent(&piece, -1);
        // The handle is taken from the window's own list, matched by instance id, and not from the
        // pointer that the test holds.
        for (const auto& b : window->soulBinders())
            if (b->InstanceID == binderId) GameStaticEvents::InvokeSoulbinderSelectedEvent(Engine::Handle<SoulBinder>(b.get()));
        if (row >= 0) GameStaticEvents::InvokeGearBonusSelectedEvent(row);
    }
    // The 20 repeats the binder's bindableLevel from SetUp(), so the two must change together.
    std::string LevelMessage(int shown) { return Ui("GearLv") + ": " + std::to_string(shown) + "\n" + Ui("Required") + ": 20"; }

    Engine::World world;
    SoulBinderUI* window = nullptr;
    int balance = 1000;
    RequestType lastType = RequestType::GenericMessage;
    std::string last;
    Engine::Connection spent_, messages_;
    std::unordered_map<std::string, Items::Definition> saved_;
};

TEST_F(SoulBinderWindowTest, RefusalsNameTheirReasonAndChangeNothing) {
    const GearBonusInstance crit = Affix(Stats::CRIT, 5.f);
    struct Case {
        const char* why;
        int level;
        std::vector<GearBonusInstance> affixes;
        // Empty for a binder that is to receive an affix, filled for one that gives its affix
        // away.
        std::optional<GearBonusInstance> held;
        // Index of the chosen affix, or -1 when none is chosen.
        int row;
        bool extract;
        std::string message;
    };
    // Each case is meant to break a single rule, so that its message is the only one due. Apart
    // from the two at level 19, the cases sit exactly at the limit of 20, which shows that the
    // limit itself is high enough.
    const Case cases[] = {
        {"below the binder's level, extracting", 19, {crit}, std::nullopt, 0, true, LevelMessage(19)},
        {"below the binder's level, imbuing", 19, {crit}, Affix(Stats::MAG, 3.f, 0, true), -1, false, LevelMessage(19)},
        {"a soul-bound affix", 20, {Affix(Stats::CRIT, 5.f, 0, true)}, std::nullopt, 0, true, Ui("CannotExtractBinded")},
        {"no affix chosen to extract", 20, {crit}, std::nullopt, -1, true, Ui("SelectTrait")},
        {"four affixes and no row chosen", 20, {crit, Affix(Stats::HP, 1.f), Affix(Stats::RES, 1.f), Affix(Stats::MP, 1.f)},
         Affix(Stats::MAG, 3.f, 0, true), -1, false, Ui("SelectTrait")},
        {"replacing a soul-bound row", 20, {crit, Affix(Stats::HP, 1.f, 0, true), Affix(Stats::RES, 1.f), Affix(Stats::MP, 1.f)},
         Affix(Stats::MAG, 3.f, 0, true), 1, false, Ui("CannotImbueBinded")},
        {"the primary stat", 20, {crit}, Affix(Stats::ATK, 3.f, 0, true), -1, false,
         "<color=#F1BD43>Sword</color> " + Ui("HasAlreadyAffix") + "\n<color=#E72F3E>" + Foundation::GetStatText(Stats::ATK, false) + "</color>"},
        {"the secondary stat", 20, {crit}, Affix(Stats::DEF, 3.f, 0, true), -1, false,
         "<color=#F1BD43>Sword</color> " + Ui("HasAlreadyAffix") + "\n<color=#E72F3E>" + Foundation::GetStatText(Stats::DEF, false) + "</color>"},
        {"an affix the piece has, not as its replacement", 20, {crit}, Affix(Stats::CRIT, 3.f, 0, true), -1, false,
         "<color=#F1BD43>Sword</color> " + Ui("HasAlreadyAffix") + "\n<color=#E72F3E>" + Foundation::GetStatText(Stats::CRIT, false) + "</color>"},
    };
    for (const Case& c : cases) {
        Gear::GearInstance& piece = Piece(c.level, c.affixes);
        auto binder = Binder(c.held);
        Choose(piece, binder->InstanceID, c.row);
        // Cleared so that a message left from the previous case or from choosing can't pass as the
        // answer.
        last.clear();
        if (c.extract) {
            // The confirm follows even a refused request, because the refusal has to hold there
            // too: nothing may be paid or changed.
            window->RaiseExtractRequest();
            window->Extract();
        } else {
            window->RaiseSoulbindRequest();
            window->Soulbind();
        }
        EXPECT_EQ(last, c.message) << c.why;
        EXPECT_EQ(balance, 1000) << c.why;
        EXPECT_EQ(piece.gearBonuses.size(), c.affixes.size()) << c.why;
        // FindInstance() gives a negative number for an id that isn't there, so zero or more means
        // that the binder wasn't used up.
        EXPECT_TRUE(InventoriesManager::Instance().MainInventory().FindInstance(binder->InstanceID) >= 0) << c.why;
    }
}

TEST_F(SoulBinderWindowTest, ExtractingIntoAFilledBinderIsRefused) {
    Gear::GearInstance& piece = Piece(20, {Affix(Stats::CRIT, 5.f)});
    // Level 20 and an unbound affix would allow the extraction; the affix already in the binder is
    // what stands in the way.
    auto binder = Binder(Affix(Stats::MAG, 3.f, 0, true));
    Choose(piece, binder->InstanceID, 0);
    // The imbue view is open for a filled binder; a bound extraction window still reaches the confirm.
    window->Extract();
    EXPECT_EQ(last, Ui("CannotExtractToSb"));
    EXPECT_EQ(piece.gearBonuses[0].stat, Stats::CRIT);
}

TEST_F(SoulBinderWindowTest, AnExtractedAffixIsASoulBoundCopyAndThePieceKeepsItsUpgrades) {
    Gear::GearInstance& piece = Piece(25, {Affix(Stats::HP, 7.f, 3)});
    auto binder = Binder(std::nullopt);
    Choose(piece, binder->InstanceID, 0);
    ASSERT_TRUE(window->extractionShown());
    window->RaiseExtractRequest();
    EXPECT_EQ(lastType, RequestType::ExtractBonus);
    window->Extract();
    EXPECT_EQ(last, Ui("ExtractionSuccessful"));
    // 1000 less the extraction cost of 30.
    EXPECT_EQ(balance, 970);
    std::optional<GearBonusInstance> held;
    // The return value and the filled optional are both checked before held is read below.
    ASSERT_TRUE(InventoriesManager::Instance().SearchSoulbindedAffix(binder->InstanceID, held) && held);
    EXPECT_EQ(held->stat, Stats::HP);
    EXPECT_FLOAT_EQ(held->currentValue, 7.f);
    EXPECT_TRUE(held->soulBinded);
    // The count stays at 1 because the extracted affix is replaced in its row, not removed. The
    // newcomer takes over the three upgrades.
    ASSERT_EQ(piece.gearBonuses.size(), 1u);
    EXPECT_NE(piece.gearBonuses[0].stat, Stats::HP);
    EXPECT_EQ(piece.gearBonuses[0].upgradeTimes, 3);
    // The selection goes along with the view, so the next operation needs its piece and binder
    // chosen anew.
    EXPECT_FALSE(window->extractionShown());
    EXPECT_FALSE(window->selectedGear());
    EXPECT_FALSE(window->selectedSoulbinder());
}

TEST_F(SoulBinderWindowTest, ImbuingAppendsBelowFourReplacesTheChosenRowAtFourAndUsesTheBinderUp) {
    const struct {
        const char* why;
        std::vector<GearBonusInstance> affixes;
        int row;
        std::size_t count;
        // Index where the binder's affix must end up. With three affixes it is appended at 3
        // although row 0 was chosen; with four, the chosen row is overwritten, even where that row
        // already has the same stat.
        int target;
    } cases[] = {
        {"three affixes take a fourth, whatever row was chosen", {Affix(Stats::HP, 1.f), Affix(Stats::RES, 1.f), Affix(Stats::MP, 1.f)}, 0, 4, 3},
        {"four affixes lose the chosen one",
         {Affix(Stats::HP, 1.f), Affix(Stats::RES, 1.f), Affix(Stats::MP, 1.f), Affix(Stats::CRIT, 1.f)}, 2, 4, 2},
        {"an affix the piece has is taken as its replacement",
         {Affix(Stats::HP, 1.f), Affix(Stats::MAG, 1.f), Affix(Stats::MP, 1.f), Affix(Stats::CRIT, 1.f)}, 1, 4, 1},
    };
    for (const auto& c : cases) {
        Gear::GearInstance& piece = Piece(30, c.affixes);
        auto binder = Binder(Affix(Stats::MAG, 9.f, 2, true));
        Choose(piece, binder->InstanceID, c.row);
        ASSERT_TRUE(window->soulbindShown()) << c.why;
        // The balance carries over from case to case, starting at 1000, then 960, then 920, so
        // each case compares with its own start.
        const int before = balance;
        window->RaiseSoulbindRequest();
        EXPECT_EQ(lastType, RequestType::ImbueBonus) << c.why;
        EXPECT_NE(last.find("+?"), std::string::npos) << "a common binder hides the value";
        window->Soulbind();
        EXPECT_EQ(last, Ui("AffixImbued")) << c.why;
        EXPECT_EQ(balance, before - 40) << c.why;
        ASSERT_EQ(piece.gearBonuses.size(), c.count) << c.why;
        const GearBonusInstance& got = piece.gearBonuses[static_cast<std::size_t>(c.target)];
        EXPECT_EQ(got.stat, Stats::MAG) << c.why;
        EXPECT_TRUE(got.soulBinded) << c.why;
        // Using the binder up has two parts: the manager forgets the held affix, and the item
        // itself leaves the inventory.
        std::optional<GearBonusInstance> held;
        EXPECT_FALSE(InventoriesManager::Instance().SearchSoulbindedAffix(binder->InstanceID, held)) << c.why;
        EXPECT_LT(InventoriesManager::Instance().MainInventory().FindInstance(binder->InstanceID), 0) << c.why;
    }
}

TEST_F(SoulBinderWindowTest, ABinderAloneOpensNoViewAfterAnOperation) {
    Gear::GearInstance& piece = Piece(20, {Affix(Stats::HP, 1.f)});
    auto empty = Binder(std::nullopt);
    Choose(piece, empty->InstanceID, 0);
    window->Extract();
    // The extraction has dropped the selected piece, so this event names a binder with no piece
    // beside it, and neither view may open.
    for (const auto& b : window->soulBinders())
        if (b->InstanceID == empty->InstanceID) GameStaticEvents::InvokeSoulbinderSelectedEvent(Engine::Handle<SoulBinder>(b.get()));
    EXPECT_FALSE(window->extractionShown());
    EXPECT_FALSE(window->soulbindShown());
}

}  // namespace
}  // namespace Duskreach::Items
