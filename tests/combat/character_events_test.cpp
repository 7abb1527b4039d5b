/*
 * Checks the player's event hub from the listeners' side: lambdas subscribe to its events, an
 * Invoke call raises one, and the test compares what the lambdas recorded with what was passed in.
 * The fixture builds a fresh world and hub for each test, and the subscriptions sit in a
 * connection list local to the test.
 */
#include "combat/character_events.h"

#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <vector>

namespace Duskreach::Player {
namespace {

class CharacterEventsTest : public ::testing::Test {
protected:
    Engine::World world;
    CharacterEvents& hub = world.CreateObject("Player").AddComponent<CharacterEvents>();
};

TEST_F(CharacterEventsTest, TheRaisersWithOtherNamesRaiseTheirEventsAndNoListenerIsNoError) {
    // Both calls come before the first Subscribe, so they show that raising an event nobody hears
    // simply returns.
    hub.InvokeLevelUpEvent();
    hub.InvokeDodgeSkillUpgradedEvent("Dodge", nullptr, {});
    std::vector<std::string> heard;
    Engine::Connections listening;
    listening += hub.OnExperienceGained.Subscribe([&](int xp) { heard.push_back("xp " + std::to_string(xp)); });
    listening += hub.OnToggleableAbilityCost.Subscribe([&](const std::string& type, float cost, SkillAction) {
        // The cast keeps the text short: std::to_string on the float 3 would give "3.000000".
        heard.push_back(type + " " + std::to_string(static_cast<int>(cost)));
    });
    listening += hub.OnEtherealSwordRefunded.Subscribe([&] { heard.push_back("sword"); });
    hub.InvokeExperienceGainEvent(40);
    hub.InvokeToggleableAbilityActivatedEvent("Mana", 3.f, SkillAction::B);
    hub.InvokeEtherealSwordRefundEvent();
    EXPECT_EQ(heard, (std::vector<std::string>{"xp 40", "Mana 3", "sword"}));
}

TEST_F(CharacterEventsTest, EachListenerOfAChosenUpgradeGetsItsOwnCopyOfTheCard) {
    std::vector<float> seen;
    Engine::Connections listening;
    listening += hub.OnSkillUpgradeSelected.Subscribe([&](SkillAction, SkillUpgrade card, std::uint8_t index) {
        seen.push_back(card.upgradeValue);
        // Overwrites this listener's own parameter. If the card were shared, the second listener
        // would record -1 instead of 7.5.
        card.upgradeValue = -1.f;
        EXPECT_EQ(index, 2);
    });
    listening += hub.OnSkillUpgradeSelected.Subscribe([&](SkillAction, SkillUpgrade card, std::uint8_t) { seen.push_back(card.upgradeValue); });
    SkillUpgrade offered;
    offered.upgradeValue = 7.5f;
    hub.InvokeSkillUpgradeSelectedEvent(SkillAction::C, offered, 2);
    EXPECT_EQ(seen, (std::vector<float>{7.5f, 7.5f}));
    EXPECT_EQ(offered.upgradeValue, 7.5f);
}

}  // namespace
}  // namespace Duskreach::Player
