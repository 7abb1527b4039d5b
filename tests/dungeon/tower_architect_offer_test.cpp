// What the reward master offers: the first offer of a new run, the kind filter, the once-per-offer
// kinds, the grades held by the player, the rarity of Rozuvov and soul binder rewards, and an
// offer that cannot fill.
#include "dungeon/tower_architect.h"

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "foundation/shared/current_character.h"
#include "foundation/shared/game_static_events.h"
#include "support/log_capture.h"
#include "support/projectile_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace Duskreach::Dungeon {
namespace {

using Foundation::GameStaticEvents;
using Gear::Rarity;

// A passive with a name, a grade and a flag that marks it as a stat boost. Ids look like
// "Might_3", so the grades of one passive differ in id but share a name.
struct Grade : Player::IPassiveDefinition {
    std::string id, name;
    int grade = 1;
    bool statBoost = false;
    Grade(std::string n, int g, bool s = false) : id(n + "_" + std::to_string(g)), name(std::move(n)), grade(g), statBoost(s) {}
    const std::string& PassiveId() const override { return id; }
    const std::string& PassiveName() const override { return name; }
    int PassiveGrade() const override { return grade; }
    bool FillsStatBoostSlot() const override { return statBoost; }
};

// The run's passive list as the offers ask it: the grade held per name, room in both kinds.
struct HeldPassives : Engine::Component, Player::IPassiveOffers {
    // Keyed by passive name, while taken holds full ids with the grade in them.
    std::map<std::string, int> grades;
    std::set<std::string> taken;
    bool CanAquirePassive(const Player::IPassiveDefinition& p) const override { return !taken.contains(p.PassiveId()); }
    int CheckPassiveGrade(const Player::IPassiveDefinition& p) const override {
        const auto it = grades.find(p.PassiveName());
        // A name that is not listed counts as grade 0, so the next grade to offer for it is 1.
        return it == grades.end() ? 0 : it->second;
    }
    // These four always say yes, so limits on slots and total grades never shape an offer here and
    // only the held grades matter.
    bool CheckExecutablePassiveCount() const override { return true; }
    bool CheckStatBoostPassiveCount() const override { return true; }
    bool CheckTotalPassiveAbilityGrades() const override { return true; }
    bool CheckTotalStaBoostGrades() const override { return true; }
};

// Kept outside the fixture so that the finder in SetUp can read it without a capture. The world
// owns the object, and this is only a pointer to it.
Engine::Object* gPlayer = nullptr;

// The callable is run once, before the function returns, to set the fields its type needs. The
// lambdas below can therefore capture loop variables by reference.
RewardRef Reward(std::string id, RewardType type, auto&& fill) {
    auto r = std::make_shared<ArchitectRewardSO>();
    r->rewardID = std::move(id);
    r->rewardType = type;
    fill(*r);
    return r;
}

class TowerArchitectOfferTest : public ::testing::Test {
protected:
    void SetUp() override {
        TowerArchitect::InitializeOnLoad();
        // The seed is fixed, so a failing draw can be repeated. The tests still loop over many
        // offers, to cover more than one outcome.
        Engine::Random::InitState(5);
        world = std::make_unique<Engine::World>();
        // The player is found only in the run scene.
        world->scenes().Register("MainGameScene", nullptr);
        world->scenes().Load("MainGameScene");
        gPlayer = &world->CreateObject("Player");
        held = &gPlayer->AddComponent<HeldPassives>();
        Foundation::runCharacterFinder = [] { return Foundation::CurrentCharacter{nullptr, gPlayer}; };
        Engine::Object& node = world->CreateObject("TowerArchitect");
        // Designer data of its own, not the data folder's.
        architect = &node.AddComponent<TowerArchitect>();
        architect->itemRewards.clear();
        architect->rozuvovTiers.clear();
        architect->soulBinderRewards.clear();
        architect->passiveAbilityRewards.clear();
        architect->statBoostRewards.clear();
        architect->rewardsNumber = 3;
        // Replaces the rarity lookup with a small table that serves item ids and soul binder ids
        // alike. An id outside it gives no rarity.
        architect->itemRarity = [](const std::string& id) -> std::optional<Rarity> {
            static const std::map<std::string, Rarity> items{{"Ore", Rarity::Common},   {"Wood", Rarity::Common},
                                                              {"Gem", Rarity::Epic},     {"BinderRare", Rarity::Rare},
                                                              {"BinderEpic", Rarity::Epic}};
            const auto it = items.find(id);
            return it == items.end() ? std::nullopt : std::optional(it->second);
        };
        // Four blessings with all eight grades each, so an offer of three has one name to spare as
        // long as none is used up.
        for (const char* name : {"Spirit", "Swords", "Rift", "Field"})
            for (int g = 1; g <= 8; ++g) architect->AddPassiveAbility(std::make_shared<Grade>(name, g));
        // The only stat boost there is. With one grade of it on offer at a time, a second boost
        // cannot be found for the same offer, which the last test relies on.
        for (int g = 1; g <= 8; ++g) architect->AddPassiveAbility(std::make_shared<Grade>("Might", g, true));
        // Gem is the only item that is not Common, so seeing it gives away a draw of another
        // rarity.
        for (const char* id : {"Ore", "Wood", "Gem"})
            architect->itemRewards.push_back(Reward(std::string("Item_") + id, RewardType::InventoryItem, [&](ArchitectRewardSO& r) { r.itemId = id; }));
        // One Rozuvov reward per rarity, so a test can tell from the tier which rarity was used.
        for (Rarity r : {Rarity::Common, Rarity::Rare, Rarity::Epic})
            architect->rozuvovTiers.push_back(Reward("Roz" + std::to_string(static_cast<int>(r)), RewardType::Rozuvov, [&](ArchitectRewardSO& x) {
                x.rozuvovTier = r;
                x.minRozuvovAmount = 10;
                x.maxRozuvovAmount = 20;
            }));
        // Neither binder is Common, so none of them matches a Common master.
        for (const char* id : {"BinderRare", "BinderEpic"})
            architect->soulBinderRewards.push_back(Reward(id, RewardType::Soulbinder, [&](ArchitectRewardSO& r) { r.souldbinderId = id; }));
        architect->skillPointReward = Reward("SkillPoint", RewardType::SkillPoint, [](ArchitectRewardSO&) {});
    }
    void TearDown() override {
        // The finder goes first because it hands out the player, which the world then destroys.
        // gPlayer is cleared last, so no pointer to the destroyed player is left for the next
        // test.
        Foundation::runCharacterFinder = nullptr;
        world.reset();
        gPlayer = nullptr;
        TowerArchitect::InitializeOnLoad();
    }
    // A tier for the rarity whose kinds carry these weights; its items are all Common.
    void Tier(Rarity rarity, std::vector<RewardTypeWeight> kinds) {
        architect->architectRarity = rarity;
        // Replaces the whole list, so this is the only tier that exists until the next call. A
        // test that wants other item rarities changes rewardTiers[0] afterwards.
        architect->rewardTiers = {RewardTier{.tierRarity = rarity, .rewardChances = {{Rarity::Common, 1.f}}, .rewardTypeWeights = std::move(kinds)}};
    }
    // The second argument asks for the first offer of a run, which gives blessings and does not
    // draw kinds from a tier.
    std::vector<RewardRef> Offer(int number, bool first = false) { return architect->SelectRewards(number, first); }

    std::unique_ptr<Engine::World> world;
    HeldPassives* held = nullptr;
    TowerArchitect* architect = nullptr;
};

TEST_F(TowerArchitectOfferTest, TheFirstOfferOfARunIsDifferentFirstGradeBlessingsAndIsAnnounced) {
    // The event passes plain pointers. They are compared while offer still holds the rewards, so
    // they point to live objects.
    std::vector<const ArchitectRewardSO*> announced;
    auto listening = GameStaticEvents::OnRewardsSelected.Subscribe([&](const auto& rewards) { announced = rewards; });
    for (int round = 0; round < 20; ++round) {
        const std::vector<RewardRef> offer = Offer(3, true);
        ASSERT_EQ(offer.size(), 3u);
        // Collected by name and not by id, so two grades of the same blessing would count as a
        // repeat.
        std::set<std::string> names;
        for (const RewardRef& r : offer) {
            EXPECT_EQ(r->rewardType, RewardType::PassiveAbility);
            EXPECT_EQ(r->passiveAbility->PassiveGrade(), 1);
            names.insert(r->passiveAbility->PassiveName());
        }
        EXPECT_EQ(names.size(), 3u) << "three different blessings";
        ASSERT_EQ(announced.size(), 3u);
        EXPECT_EQ(announced[0], offer[0].get()) << "announced in the order chosen";
    }
}

TEST_F(TowerArchitectOfferTest, HeldGradesAreOfferedOnlyAsTheirNextGradeAndNeverPastEight) {
    // Spirit 3 leads to grade 4, and Swords has nothing after 8. That leaves just three blessings
    // for three places: Spirit 4, Rift 1 and Field 1.
    held->grades = {{"Spirit", 3}, {"Swords", 8}};
    std::set<std::string> seen;
    for (int round = 0; round < 60; ++round)
        for (const RewardRef& r : Offer(3, true)) {
            const auto& p = *r->passiveAbility;
            seen.insert(p.PassiveName() + std::to_string(p.PassiveGrade()));
            EXPECT_EQ(p.PassiveGrade(), p.PassiveName() == "Spirit" ? 4 : 1) << p.PassiveName();
            EXPECT_NE(p.PassiveName(), "Swords") << "grade 8 is the last";
        }
    // The checks in the loop would also pass if Spirit never came up, so its appearance is checked
    // separately.
    EXPECT_TRUE(seen.contains("Spirit4"));
}

TEST_F(TowerArchitectOfferTest, KindsByTheTierAndTheFilterWithOnceOnlyKindsNeverTwice) {
    struct Case {
        const char* name;
        Rarity rarity;
        std::vector<RewardTypeWeight> kinds;
        int number;
    };
    // The weights favour what must not happen. A soul binder would win 50 draws in 51 if the
    // Common master did not filter it out, and in the second case the once-only kinds outweigh
    // items 30 to 1. In the third, three places and two kinds force at least one kind to repeat.
    const Case cases[] = {
        {"a common master offers no soul binder", Rarity::Common, {{RewardType::Soulbinder, 50}, {RewardType::InventoryItem, 1}}, 3},
        {"once-only kinds come once each", Rarity::Rare,
         {{RewardType::SkillPoint, 10}, {RewardType::Soulbinder, 10}, {RewardType::Rozuvov, 10}, {RewardType::InventoryItem, 1}}, 3},
        {"blessings and boosts may repeat as kinds", Rarity::Common, {{RewardType::PassiveAbility, 5}, {RewardType::StatBoost, 5}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tier(c.rarity, c.kinds);
        for (int round = 0; round < 30; ++round) {
            const std::vector<RewardRef> offer = Offer(c.number);
            EXPECT_EQ(offer.size(), static_cast<std::size_t>(c.number));
            // Compared by address, so the same reward object chosen twice shows up as a smaller
            // set.
            std::set<const ArchitectRewardSO*> distinct;
            std::map<RewardType, int> kinds;
            for (const RewardRef& r : offer) {
                distinct.insert(r.get());
                ++kinds[r->rewardType];
                if (r->rewardType == RewardType::Rozuvov) {
                    EXPECT_EQ(r->rozuvovTier, c.rarity) << "of the master's rarity";
                }
                if (r->rewardType == RewardType::Soulbinder) {
                    // An id without a rarity compares unequal to any rarity, so a binder missing
                    // from the table fails here too.
                    EXPECT_EQ(architect->itemRarity(r->souldbinderId), c.rarity);
                }
            }
            EXPECT_EQ(distinct.size(), offer.size()) << "no reward twice";
            // Indexing adds a zero for a kind that was not drawn, so a missing kind passes as 0.
            for (RewardType once : {RewardType::SkillPoint, RewardType::Soulbinder, RewardType::Rozuvov}) EXPECT_LE(kinds[once], 1);
            if (c.rarity == Rarity::Common) {
                EXPECT_EQ(kinds[RewardType::Soulbinder], 0);
            }
        }
    }
}

// The draws reuse their selectors: an offer must not keep the kinds or rarities of the one
// before it. A kind listed twice keeps its last weight.
TEST_F(TowerArchitectOfferTest, EachOfferDrawsFromItsOwnTierOnly) {
    Tier(Rarity::Rare, {{RewardType::Soulbinder, 10}, {RewardType::Rozuvov, 10}, {RewardType::InventoryItem, 10}});
    // Item draws are set to Epic only, so that a leftover rarity would later bring up Gem.
    architect->rewardTiers[0].rewardChances = {{Rarity::Epic, 1.f}};
    // These offers are thrown away. They only fill the selectors with kinds and a rarity that the
    // next tiers do not have.
    for (int round = 0; round < 5; ++round) Offer(3);
    // The item kind is listed with weight 10 and then 0. Only the 0 counts, so each reward below
    // has to be a blessing; an item would mean the first weight was kept, a binder or Rozuvov that
    // the earlier tier was.
    Tier(Rarity::Common, {{RewardType::InventoryItem, 10}, {RewardType::PassiveAbility, 1}, {RewardType::InventoryItem, 0}});
    for (int round = 0; round < 20; ++round) {
        const std::vector<RewardRef> offer = Offer(2);
        ASSERT_EQ(offer.size(), 2u);
        for (const RewardRef& r : offer) EXPECT_EQ(r->rewardType, RewardType::PassiveAbility) << r->rewardID;
    }
    // Items alone: only the Common ones, though the last tier drew Epic.
    Tier(Rarity::Common, {{RewardType::InventoryItem, 1}});
    for (int round = 0; round < 20; ++round)
        for (const RewardRef& r : Offer(1)) EXPECT_NE(r->itemId, "Gem");
}

// Kinds that can come only once cannot fill a long offer, and the items run out: the offer is
// shorter, never endless and never empty.
TEST_F(TowerArchitectOfferTest, AnOfferThatCannotFillEndsShorterAndAnEmptyOneGetsASkillPoint) {
    Tier(Rarity::Rare, {{RewardType::Soulbinder, 10}, {RewardType::Rozuvov, 10}});
    // With items in the list the places left over could be filled from them, so they are removed
    // to make the offer run short.
    architect->itemRewards.clear();
    Testing::LogCapture log;
    // Five are asked for, but each of the two kinds can come only once, so the offer ends at two
    // with a warning.
    std::vector<RewardRef> offer = Offer(5);
    EXPECT_EQ(offer.size(), 2u) << "one soul binder, one Rozuvov";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "could fill only"));

    // No tier for the rarity at all: logged, and still something to take.
    architect->architectRarity = Rarity::Supreme;
    offer = Offer(3);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Reward Tier not found"));
    ASSERT_EQ(offer.size(), 1u);
    EXPECT_EQ(offer[0]->rewardType, RewardType::SkillPoint);

    // No blessing left to give: a stat boost, then an item takes the place.
    held->grades = {{"Spirit", 8}, {"Swords", 8}, {"Rift", 8}, {"Field", 8}};
    // The only item now, since the list was cleared above. It has to be there for the second place
    // to be filled.
    architect->itemRewards.push_back(Reward("Item_Ore", RewardType::InventoryItem, [](ArchitectRewardSO& r) { r.itemId = "Ore"; }));
    // The rarity is still Supreme and has no tier, so both places are filled without one. Might
    // grade 1 takes the first, and as it cannot be offered twice, the Ore takes the second.
    offer = Offer(2, true);
    ASSERT_EQ(offer.size(), 2u);
    EXPECT_EQ(offer[0]->rewardType, RewardType::StatBoost);
    EXPECT_EQ(offer[1]->rewardType, RewardType::InventoryItem) << "the one boost grade-1 is in the offer already";
}

}  // namespace
}  // namespace Duskreach::Dungeon
