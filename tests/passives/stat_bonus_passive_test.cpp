// Stat-boost passives on a player: what each grade does to the stat sheet and what the passive's
// component keeps and shows.
#include "passives/stat_bonus_passive.h"

#include "../player/player_rig.h"
#include "passives/cooldown_reduction_passive.h"
#include "passives/stat_passive_component.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace Duskreach::Passives {
namespace {

using Combat::Stats;

// Builds one grade with a single boost. The additive flag is what the tests vary: false lets a
// later grade replace the earlier one, true sums them.
std::shared_ptr<StatBonusPassive> Grade(const std::string& name, int grade, Stats stat, float value, bool additive) {
    auto passive = std::make_shared<StatBonusPassive>();
    passive->passiveName = name;
    passive->passiveGrade = grade;
    passive->passiveID = name + "-" + std::to_string(grade);
    passive->statsBoost = {{stat, value}};
    passive->additive = additive;
    return passive;
}

// A player can carry several of these components, one per passive name, so the name picks the
// right one. Gives null when there is none.
StatPassiveComponent* ComponentOf(Testing::PlayerRig& rig, const std::string& name) {
    for (StatPassiveComponent* c : rig.object->GetComponentsInChildren<StatPassiveComponent>())
        if (c->StatName() == name) return c;
    return nullptr;
}

TEST(StatBonusPassiveTest, ALaterGradeReplacesANonAdditiveBoost) {
    Testing::PlayerRig rig;
    // Collects the first boost of each announcement, to show what the sheet is sent and in which
    // order.
    std::vector<float> sent;
    Engine::Connection listening = rig.character->characterEvents->OnStatBoostAcquired.Subscribe(
        [&](const std::vector<Combat::StatBoost>& boosts) { sent.push_back(boosts.at(0).boostValue); });
    auto grade2 = Grade("Might", 2, Stats::ATK, 8.f, false);
    Grade("Might", 1, Stats::ATK, 5.f, false)->ExecutePassiveAbility(*rig.object);
    grade2->ExecutePassiveAbility(*rig.object);
    EXPECT_EQ(sent, (std::vector<float>{5.f, 8.f})) << "each grade sets the boost; the sheet keeps the last";
    StatPassiveComponent* component = ComponentOf(rig, "Might");
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(rig.object->GetComponentsInChildren<StatPassiveComponent>().size(), 1u) << "one component per passive name";
    // Grade 2 replaces grade 1, so the component holds 8 and not 5 + 8 = 13.
    EXPECT_FLOAT_EQ(component->StatValue(Stats::ATK), 8.f);
    EXPECT_NE(component->GetDescription().find("<color=#FFB51F>+8%</color>"), std::string::npos) << component->GetDescription();
}

TEST(StatBonusPassiveTest, AdditiveGradesSumOnTheSheetAndInTheComponent) {
    Testing::PlayerRig rig;
    // The player has HP before the boosts, so the test compares the gain and not the total.
    const float before = rig.character->entityStats->StatValue(Stats::HP);
    Grade("Vigor", 1, Stats::HP, 10.f, true)->ExecutePassiveAbility(*rig.object);
    Grade("Vigor", 2, Stats::HP, 15.f, true)->ExecutePassiveAbility(*rig.object);
    EXPECT_FLOAT_EQ(rig.character->entityStats->StatValue(Stats::HP) - before, 25.f);
    ASSERT_NE(ComponentOf(rig, "Vigor"), nullptr);
    EXPECT_FLOAT_EQ(ComponentOf(rig, "Vigor")->StatValue(Stats::HP), 25.f);
}

TEST(StatBonusPassiveTest, StaminaGradesAddUpAndShowOnlyTheStaminaLines) {
    Testing::PlayerRig rig;
    auto passive = Grade("Endurance", 1, Stats::HP, 0.f, false);
    // Grade puts in an HP entry; clearing it leaves a passive that gives stamina alone.
    passive->statsBoost.clear();
    passive->stamina = true;
    passive->staminaCapacity = 10.f;
    passive->staminaRechargeRate = 2.f;
    passive->ExecutePassiveAbility(*rig.object);
    // Run twice on purpose. Stamina adds up although additive is false: 10 + 10 = 20 capacity and
    // 2 + 2 = 4 recharge per second.
    passive->ExecutePassiveAbility(*rig.object);
    StatPassiveComponent* component = ComponentOf(rig, "Endurance");
    ASSERT_NE(component, nullptr);
    EXPECT_FLOAT_EQ(component->staminaCapacity(), 20.f);
    EXPECT_FLOAT_EQ(component->staminaRechargeRate(), 4.f);
    // The text shows the component's running sums, not the 10 and 2 of a single grade.
    const std::string text = component->GetDescription();
    EXPECT_NE(text.find("+20</color>"), std::string::npos) << text;
    EXPECT_NE(text.find("+4/s</color>"), std::string::npos) << text;
}

TEST(StatBonusPassiveTest, DescriptionsAndAUserWithoutACharacter) {
    StatBonusPassive passive;
    passive.description = "Only this";
    // With this flag the description is returned bare; without it, a section listing the boosts is
    // part of the text.
    passive.displayDescriptionOnly = true;
    EXPECT_EQ(passive.GetDescription(), "Only this");
    passive.displayDescriptionOnly = false;
    passive.statsBoost = {{Stats::ATK, 5.f}};
    EXPECT_NE(passive.GetDescription().find("-----Buffs"), std::string::npos);
    // The asset prints its boost with one decimal, unlike the component's text, which shows a
    // whole value such as +8%.
    EXPECT_NE(passive.GetDescription().find("5.0%"), std::string::npos) << passive.GetDescription();

    // A world without a player: the object has no Character, so the passive must log the problem
    // and leave the object as it was, with no child added for a component.
    Engine::World world;
    Engine::Object& stone = world.CreateObject("Stone");
    Testing::LogCapture log;
    passive.ExecutePassiveAbility(stone);
    EXPECT_TRUE(log.Contains("No Character component found on Stone"));
    EXPECT_TRUE(stone.children().empty());
}

TEST(StatBonusPassiveTest, ABlankIdGetsAGuidAndAGivenOneStays) {
    StatBonusPassive passive;
    // Two spaces and not an empty string, so an id made of whitespace has to count as blank too.
    passive.passiveID = "  ";
    passive.EnsurePassiveId();
    // A GUID in text form has 32 hex digits and 4 hyphens, 36 characters.
    EXPECT_EQ(passive.passiveID.size(), 36u);
    const std::string id = passive.passiveID;
    // A second call must keep the id. Saved runs refer to passives by id, so a new one would cut
    // them off from their asset.
    passive.EnsurePassiveId();
    EXPECT_EQ(passive.passiveID, id);
}

TEST(CooldownReductionPassiveTest, AddsToThePermanentReductions) {
    Testing::PlayerRig rig;
    CooldownReductionPassive passive;
    passive.cooldownReductionPercent = 10.f;
    passive.skillCostReductionPercent = 5.f;
    passive.ExecutePassiveAbility(*rig.object);
    // Each run adds to the reduction already there, and percentages become fractions: 2 * 10%
    // gives 0.2 and 2 * 5% gives 0.1. The tolerance allows for rounding in the float sums.
    passive.ExecutePassiveAbility(*rig.object);
    EXPECT_NEAR(rig.character->entityStats->GetCdReduction(), 0.2f, 1e-5f);
    EXPECT_NEAR(rig.character->entityStats->GetSkillCostReduction(), 0.1f, 1e-5f);
    // The asset describes a single run of itself, so it says 10% and 5% even after being applied
    // twice.
    EXPECT_EQ(passive.GetDescription(), "Increase Cooldown Reduction by 10%\nIncrease Skill Cost Reduction by 5%\n");
}

}  // namespace
}  // namespace Duskreach::Passives
