// Skill points and what they buy: levels, modification steps, the upgrade draw, and the slot
// tables in the run record.
#include "player/character_skill_manager.h"

#include "engine/core/random.h"
#include "foundation/shared/item_rarity_so.h"
#include "player/skill_modification_so.h"
#include "player/skill_upgrade_so.h"
#include "player_rig.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace Duskreach::Player {
namespace {

using Gear::Rarity;

// Makes a card with fixed ranges, so that tests can put bounds on drawn values. Tests that build a
// SkillUpgrade by hand pass their own value and use only the card's type and switches.
std::shared_ptr<SkillUpgradeSO> Card(SkillUpgradeType type, Rarity rarity = Rarity::Rare) {
    auto card = std::make_shared<SkillUpgradeSO>();
    card->type = type;
    card->rarity = rarity;
    card->upgradeName = "card";
    card->baseDamageIncrementMin = 2;
    card->baseDamageIncrementMax = 6;
    // Equal ends leave nothing to chance: a drawn cooldown card is worth 20.
    card->cdReductionMin = card->cdReductionMax = 20.f;
    card->mpCostReductionMin = 5.f;
    card->mpCostReductionMax = 10.f;
    card->critChanceIncrementMin = 1.f;
    card->critChanceIncrementMax = 3.f;
    return card;
}

// The id doubles as the name, and it is the id that a run record stores for a bought modification.
std::shared_ptr<SkillModificationSO> Mod(ModificationPhase phase, const std::string& id) {
    auto m = std::make_shared<SkillModificationSO>();
    m->phase = phase;
    m->modificationID = id;
    m->name = id;
    return m;
}

// A player with skills in slots A and C that share their cards, modifications and effect; slot B
// has no skill. The tables stand before the rig, so they are destroyed after it. The book keeps a
// pointer to the rarities member, so an UpgradeRig must stay where it was built.
struct UpgradeRig {
    std::shared_ptr<Testing::CountingEffect> effect = std::make_shared<Testing::CountingEffect>();
    std::shared_ptr<CharacterSkillSO> skillA = std::make_shared<CharacterSkillSO>();
    std::shared_ptr<CharacterSkillSO> skillC = std::make_shared<CharacterSkillSO>();
    Items::ItemRaritySO rarities;
    std::shared_ptr<SkillUpgradeMalusSO> malus = std::make_shared<SkillUpgradeMalusSO>();
    std::unique_ptr<Testing::PlayerRig> rig;

    explicit UpgradeRig(std::vector<std::shared_ptr<const SkillUpgradeSO>> cards) {
        skillA->skillAction = SkillAction::A;
        skillA->baseAbility = Testing::MakeAbility(10.f, 2.f, effect);
        skillA->skillUpgrades = cards;
        // One choice in each of the five phases, so a modification offer holds a single entry and
        // its first entry is known beforehand.
        skillA->modificationChoices = {1, 1, 1, 1, 1};
        for (int p = 0; p < 5; ++p) skillA->skillModifications.push_back(Mod(static_cast<ModificationPhase>(p), "mod-" + std::to_string(p)));
        skillC->skillAction = SkillAction::C;
        skillC->baseAbility = Testing::MakeAbility(10.f, 2.f, effect);
        skillC->skillUpgrades = cards;
        skillC->modificationChoices = skillA->modificationChoices;
        skillC->skillModifications = skillA->skillModifications;
        for (Rarity r : {Rarity::Common, Rarity::Rare, Rarity::Epic}) {
            // Equal weights for the three rarities. The malus table has two kinds for each, so a
            // base damage card or a critical chance card still finds a malus of another kind.
            rarities.rarityColors.push_back({r, {}, 10.f});
            malus->malusSet.push_back({SkillUpgradeType::BaseDamage, r, "Weaker", "", 1.f, 3.f});
            malus->malusSet.push_back({SkillUpgradeType::CriticalChance, r, "Duller", "", 0.5f, 1.5f});
        }
        rig = std::make_unique<Testing::PlayerRig>(std::vector<std::shared_ptr<const CharacterSkillSO>>{skillA, skillC});
        // The tables are set once the book exists and before any points come, since gaining a
        // point already rolls the offers.
        book().itemRarities = &rarities;
        book().malusTable = malus;
    }
    CharacterSkillManager& book() { return rig->book(); }
    // Spends one point on the slot through the offer screen's answer, taking the first card.
    void Spend(SkillAction slot) {
        // Exactly one of the two offers applies to the slot's level. Taking entry 0 with at()
        // throws on an empty offer, so a point must have been gained before; each call then raises
        // the level by one.
        if (book().IsSkillModifiable(slot))
            book().CharacterEvents_OnSkillModificationSelected(slot, book().SelectedModifications(slot).at(0), 0);
        else
            book().CharacterEvents_OnSkillUpgradeSelected(slot, book().SelectedUpgrades(slot).at(0), 0);
    }
};

// Four cards but three kinds: base damage comes as Rare and as Epic, so a draw of three has to
// pass over a kind it already holds.
std::vector<std::shared_ptr<const SkillUpgradeSO>> ThreeKinds() {
    return {Card(SkillUpgradeType::BaseDamage), Card(SkillUpgradeType::CriticalChance), Card(SkillUpgradeType::MpCost),
            Card(SkillUpgradeType::BaseDamage, Rarity::Epic)};
}

TEST(CharacterSkillUpgradesTest, EveryFourthLevelBuysAModificationUntilTheFifth) {
    UpgradeRig r(ThreeKinds());
    // Both screens write to one list, true for modifications and false for upgrades, which keeps
    // the order in which they were shown.
    std::vector<bool> modificationShown;
    Engine::Connection a = r.rig->events().OnShowSkillModifications.Subscribe(
        [&](SkillAction, const std::vector<const SkillModificationSO*>&) { modificationShown.push_back(true); });
    Engine::Connection b = r.rig->events().OnShowSkillUpgrades.Subscribe(
        [&](SkillAction, const std::vector<SkillUpgrade>&) { modificationShown.push_back(false); });
    int gained = 0;
    Engine::Connection c = r.rig->events().OnSkillPointGained.Subscribe([&](int n) { gained += n; });

    for (int i = 0; i < 3; ++i) r.book().GainSkillUpgrade();
    EXPECT_EQ(gained, 3);
    // A slot starts at level 1, so three points bring it to level 4, the first one whose next
    // point buys a modification.
    for (int i = 0; i < 3; ++i) r.Spend(SkillAction::A);
    ASSERT_EQ(r.book().GetSkillUpgradeLevel(SkillAction::A), 4);
    EXPECT_FALSE(r.book().IsSkillModifiable(SkillAction::A)) << "level 4 without a point";
    r.book().GainSkillUpgrade(1);
    EXPECT_TRUE(r.book().IsSkillModifiable(SkillAction::A));
    ASSERT_EQ(r.book().SelectedModifications(SkillAction::A).size(), 1u) << "the offer was rolled when the point came";
    r.book().UpgradeSkill(SkillAction::A);
    r.Spend(SkillAction::A);
    EXPECT_EQ(r.book().GetSkillUpgradeLevel(SkillAction::A), 5);
    EXPECT_EQ(r.book().GetModificationPhase(SkillAction::A), ModificationPhase::FirstPhase);
    r.book().GainSkillUpgrade(1);
    r.book().UpgradeSkill(SkillAction::A);
    // Only the two UpgradeSkill calls open a screen. Spend answers the offer directly and leaves
    // no entry here.
    EXPECT_EQ(modificationShown, (std::vector<bool>{true, false}));

    // On to level 20 and its modification, the fifth.
    r.book().GainSkillUpgrade(40);
    while (r.book().GetSkillUpgradeLevel(SkillAction::A) < 21) r.Spend(SkillAction::A);
    // Modifications are bought at levels 4, 8, 12, 16 and 20, and each raises the level as an
    // upgrade does, so all five are in place at level 21.
    EXPECT_EQ(r.book().GetModificationPhase(SkillAction::A), ModificationPhase::FullyModified);
    EXPECT_EQ(r.book().SkillModifications().at(SkillAction::A).size(), 5u);
    while (r.book().GetSkillUpgradeLevel(SkillAction::A) < 24) r.Spend(SkillAction::A);
    EXPECT_FALSE(r.book().IsSkillModifiable(SkillAction::A)) << "level 24 after the fifth buys an upgrade";
    EXPECT_EQ(r.book().SelectedUpgrades(SkillAction::A).size(), 3u);
}

TEST(CharacterSkillUpgradesTest, SlotCNeedsAPointLikeEveryOtherSlot) {
    UpgradeRig r(ThreeKinds());
    ASSERT_EQ(r.book().GetAvailableSkillUpgrades(), 0);
    EXPECT_FALSE(r.book().CanUpgradeSkill(SkillAction::C));
    // A card made by hand: its kind, a value of 3, and no malus. Without a point the answer has to
    // be ignored, even though the card belongs to the slot.
    SkillUpgrade card{r.skillC->skillUpgrades[0].get(), 3.f, nullptr, 0.f};
    r.book().CharacterEvents_OnSkillUpgradeSelected(SkillAction::C, card, 0);
    EXPECT_EQ(r.book().GetAvailableSkillUpgrades(), 0) << "never below zero";
    EXPECT_EQ(r.book().GetSkillUpgradeLevel(SkillAction::C), 1);
    // Going from level 1 to 30 takes 29 points, so one is left over at the end. The last refusal
    // therefore comes from the level limit and not from an empty purse.
    r.book().GainSkillUpgrade(30);
    EXPECT_TRUE(r.book().CanUpgradeSkill(SkillAction::C));
    while (r.book().GetSkillUpgradeLevel(SkillAction::C) < 29) r.Spend(SkillAction::C);
    EXPECT_TRUE(r.book().CanUpgradeSkill(SkillAction::C));
    r.Spend(SkillAction::C);
    EXPECT_FALSE(r.book().CanUpgradeSkill(SkillAction::C)) << "level 30";
}

TEST(CharacterSkillUpgradesTest, ASeededDrawGivesThreeKindsAndAShortListGivesWhatItHas) {
    for (std::uint32_t seed : {1u, 7u, 42u, 1234u}) {
        // Seeded before the rig is built, so that any draw made during the setup repeats as well.
        Engine::Random::InitState(seed);
        UpgradeRig r(ThreeKinds());
        const std::vector<SkillUpgrade> offer = r.book().GetSkillUpgrades(SkillAction::A);
        ASSERT_EQ(offer.size(), 3u) << seed;
        std::set<SkillUpgradeType> types;
        for (const SkillUpgrade& card : offer) {
            types.insert(card.upgradeSO->type);
            ASSERT_NE(card.malus, nullptr) << "every card carries a drawn malus";
            // A card must not worsen the very thing it improves.
            EXPECT_NE(card.malus->malusType, card.upgradeSO->type);
            // Base damage moves in whole numbers, for the malus as for the upgrade; other kinds
            // may have fractions.
            if (card.malus->malusType == SkillUpgradeType::BaseDamage) { EXPECT_EQ(card.malusValue, std::round(card.malusValue)); }
            if (card.upgradeSO->type == SkillUpgradeType::BaseDamage) {
                EXPECT_EQ(card.upgradeValue, std::round(card.upgradeValue));
                // The upper end of the range is left out: 2 to 6 gives whole values from 2 to 5.
                EXPECT_LT(card.upgradeValue, 6.f);
            }
        }
        EXPECT_EQ(types.size(), 3u) << seed;
    }
    // Two kinds with weight, one whose rarity has no chance at all: two cards, and no hang.
    auto noChance = Card(SkillUpgradeType::Cooldown, Rarity::Common);
    // Both sources of weight are set to zero, the card's own chance here and the table's entry for
    // Common below, which is at index 0 because it was pushed first.
    noChance->chances[Rarity::Common] = 0.f;
    UpgradeRig shortList({Card(SkillUpgradeType::BaseDamage), Card(SkillUpgradeType::CriticalChance), noChance});
    shortList.rarities.rarityColors[0].rarityChance = 0.f;
    // The draw would take three kinds but only two carry weight, so it has to stop short instead
    // of trying again for a third.
    const std::vector<SkillUpgrade> offer = shortList.book().GetSkillUpgrades(SkillAction::A);
    EXPECT_EQ(offer.size(), 2u);
    for (const SkillUpgrade& card : offer) EXPECT_NE(card.upgradeSO->type, SkillUpgradeType::Cooldown);
}

// The draws reuse their selector and the offer's list: a second slot's offer holds only its own
// cards, however many the first offer had.
TEST(CharacterSkillUpgradesTest, AKeptOfferDrawnForAnotherSlotHoldsOnlyThatSlotsCards) {
    UpgradeRig r(ThreeKinds());
    // Slot C gets two new card objects after the rig is built, while slot A keeps the shared four.
    r.skillC->skillUpgrades = {Card(SkillUpgradeType::BaseDamage), Card(SkillUpgradeType::CriticalChance)};
    std::vector<SkillUpgrade> kept;
    // Draws are random, so ten rounds give a leftover from the previous draw several chances to
    // appear.
    for (int round = 0; round < 10; ++round) {
        r.book().DrawSkillUpgrades(SkillAction::A, kept);
        ASSERT_EQ(kept.size(), 3u);
        r.book().DrawSkillUpgrades(SkillAction::C, kept);
        ASSERT_EQ(kept.size(), 2u);
        // Cards are compared by address. Slot A has cards of the same kinds, so comparing kinds
        // would not reveal one that came from the wrong slot.
        for (const SkillUpgrade& card : kept)
            EXPECT_TRUE(std::any_of(r.skillC->skillUpgrades.begin(), r.skillC->skillUpgrades.end(),
                                    [&](const auto& own) { return own.get() == card.upgradeSO; }));
    }
}

TEST(CharacterSkillUpgradesTest, CooldownAndCostUpgradesAndTheirFloors) {
    UpgradeRig r(ThreeKinds());
    auto cooldown = Card(SkillUpgradeType::Cooldown);
    // One point for each of the three selections below; a selection without a point would change
    // nothing.
    r.book().GainSkillUpgrade(3);
    r.book().CharacterEvents_OnSkillUpgradeSelected(SkillAction::A, SkillUpgrade{cooldown.get(), 20.f, nullptr, 0.f}, 0);
    // The base cooldown is 2 s, and 20% less makes 1.6 s. Another 90% off would bring it below 0.5
    // s, where the floor holds it.
    EXPECT_NEAR(r.book().GetCurrentAbilityCd(SkillAction::A), 1.6f, 1e-5f);
    r.book().CharacterEvents_OnSkillUpgradeSelected(SkillAction::A, SkillUpgrade{cooldown.get(), 90.f, nullptr, 0.f}, 0);
    EXPECT_NEAR(r.book().GetCurrentAbilityCd(SkillAction::A), 0.5f, 1e-5f) << "never below half a second";
    // A malus on the cooldown lengthens it; one without the switch is shown but not applied.
    auto withMalus = Card(SkillUpgradeType::CriticalChance);
    withMalus->hasMalusEffect = false;
    SkillUpgradeMalus longer{SkillUpgradeType::Cooldown, Rarity::Rare, "Slower", "", 200.f, 200.f};
    r.book().CharacterEvents_OnSkillUpgradeSelected(SkillAction::A, SkillUpgrade{withMalus.get(), 1.f, &longer, 200.f}, 0);
    EXPECT_NEAR(r.book().GetCurrentAbilityCd(SkillAction::A), 0.5f, 1e-5f);
    // Only the malus is held back by the switch; the card's own gain of 1 still counts.
    EXPECT_FLOAT_EQ(r.book().SkillUpgrades().at(SkillAction::A).skillDamageParameters.instanceCritChanceBonus, 1.f);
}

TEST(CharacterSkillUpgradesTest, TheRunRecordBringsLevelsPhasesUpgradesAndModificationsBack) {
    UpgradeRig live(ThreeKinds());
    // Six points: the cooldown card takes the slot to level 2, two upgrades to level 4 and the
    // modification to level 5. Four are spent, which leaves the 2 expected in the record.
    live.book().GainSkillUpgrade(6);
    auto cooldown = Card(SkillUpgradeType::Cooldown);
    live.book().CharacterEvents_OnSkillUpgradeSelected(SkillAction::A, SkillUpgrade{cooldown.get(), 20.f, nullptr, 0.f}, 0);
    for (int i = 0; i < 3; ++i) live.Spend(SkillAction::A);  // the third is the level-4 modification
    ASSERT_EQ(live.book().GetModificationPhase(SkillAction::A), ModificationPhase::FirstPhase);
    const CharacterRunData record = live.rig->character->SaveCharacterRunData();
    EXPECT_EQ(record.availableSkillUpgrades, 2);
    EXPECT_EQ(record.skillModifications.Get(SkillAction::A), (std::vector<std::string>{"mod-0"}));
    EXPECT_EQ(record.skillUpgradeLevels.Get(SkillAction::A), 5);

    // The second rig has modification objects of its own, so the saved id mod-0 has to be matched
    // to them. The cooldown card is not on the slot's list, so its effect can only return through
    // the saved upgrade values.
    UpgradeRig restored(ThreeKinds());
    restored.rig->character->LoadCharacterRunData(record);
    restored.rig->Frames(2);
    EXPECT_EQ(restored.book().GetSkillUpgradeLevel(SkillAction::A), 5);
    EXPECT_EQ(restored.book().GetModificationPhase(SkillAction::A), ModificationPhase::FirstPhase);
    EXPECT_EQ(restored.book().GetAvailableSkillUpgrades(), 2);
    ASSERT_EQ(restored.book().SkillModifications().count(SkillAction::A), 1u);
    EXPECT_EQ(restored.book().SkillModifications().at(SkillAction::A).size(), 1u);
    // Comparing as JSON covers every value the record would write for the slot; the cooldown below
    // shows that the restored values also take effect.
    EXPECT_EQ(Engine::Json(restored.book().SkillUpgrades().at(SkillAction::A)), Engine::Json(live.book().SkillUpgrades().at(SkillAction::A)));
    EXPECT_NEAR(restored.book().GetCurrentAbilityCd(SkillAction::A), live.book().GetCurrentAbilityCd(SkillAction::A), 1e-5f);
}

// A record kept between saves is filled in place to what a fresh one holds, byte for byte, as
// the upgrades change, a slot is added, or the kept JSON has another layout.
TEST(CharacterSkillUpgradesTest, AKeptRunRecordIsRefilledToAFreshOnesText) {
    UpgradeRig live(ThreeKinds());
    live.book().GainSkillUpgrade(6);
    auto cooldown = Card(SkillUpgradeType::Cooldown);
    auto crit = Card(SkillUpgradeType::CriticalChance);
    CharacterRunData kept;
    // Fills the kept record in place, then compares it with a new one both as a value and as text,
    // since equal values could still be written differently. The step names the failing case.
    const auto same = [&](const char* step) {
        live.rig->character->SaveCharacterRunDataInto(kept);
        const CharacterRunData fresh = live.rig->character->SaveCharacterRunData();
        EXPECT_EQ(kept, fresh) << step;
        EXPECT_EQ(Engine::ToJsonText(Engine::Json(kept)), Engine::ToJsonText(Engine::Json(fresh))) << step;
    };
    same("no upgrade yet");
    live.book().CharacterEvents_OnSkillUpgradeSelected(SkillAction::A, SkillUpgrade{cooldown.get(), 20.f, nullptr, 0.f}, 0);
    same("a first slot");
    // 1e30 and, further down, -0.5 give the text a very large number and a negative fraction to
    // write alike in both records.
    live.book().CharacterEvents_OnSkillUpgradeSelected(SkillAction::A, SkillUpgrade{crit.get(), 1e30f, nullptr, 0.f}, 0);
    same("the slot's values change");
    live.book().CharacterEvents_OnSkillUpgradeSelected(SkillAction::B, SkillUpgrade{crit.get(), -0.5f, nullptr, 0.f}, 0);
    same("a second slot");
    // The strange key has to vanish altogether: new values merely merged into the old object would
    // leave it in the text.
    kept.skillUpgrades[SkillAction::A] = Engine::Json{{"hand", "edited"}};
    same("a kept upgrade of another layout");
    // Here the slot's entry is missing although the character has upgrades for it, so the refill
    // must add it again and not just update what it finds.
    kept.skillUpgrades.erase(SkillAction::A);
    same("a kept table short of a slot");
}

// A hand-edited record with 2^31-1 points used to overflow the count at the next level-up.
TEST(CharacterSkillUpgradesTest, RestoredSkillPointsAreCutToWhatTheSlotsCanTake) {
    // The largest int, a negative count and one point over the limit: the last shows that the cut
    // begins right above kMostSkillUpgrades.
    for (int saved : {std::numeric_limits<int>::max(), -5, CharacterSkillManager::kMostSkillUpgrades + 1}) {
        UpgradeRig restored(ThreeKinds());
        CharacterRunData record;
        record.availableSkillUpgrades = saved;
        // In place before the load, so that it catches the warning written while the record is
        // read.
        Testing::LogCapture log;
        restored.rig->character->LoadCharacterRunData(record);
        restored.rig->Frames(2);
        const int expected = saved < 0 ? 0 : CharacterSkillManager::kMostSkillUpgrades;
        EXPECT_EQ(restored.book().GetAvailableSkillUpgrades(), expected) << saved;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "skill points")) << saved;
        // The limit applies to what is loaded, not to what is earned later: one more point takes
        // the count to one above it. From the largest int, this same step would overflow.
        restored.book().GainSkillUpgrade();
        EXPECT_EQ(restored.book().GetAvailableSkillUpgrades(), expected + 1) << saved;
    }
}

}  // namespace
}  // namespace Duskreach::Player
