/*
 * Drives one character through set-up, damage, death, revival and a save and load round trip
 * inside a simulated world. The fixture builds the class details in memory, instantiates the
 * template, initialises the character and steps one frame, so a test begins after the character's
 * first frame. Time moves on only through StepFrames, which lets the tests say on which frame a
 * restored value must appear. Game events arrive through a static event and are collected by name
 * in a list.
 */
#include "player/character.h"

#include "combat/combat_events.h"
#include "combat/damage_result.h"
#include "combat/entity_stats.h"
#include "combat/entity_stats_progression_so.h"
#include "combat/experience.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "engine/core/world.h"
#include "foundation/game_static_events.h"
#include "foundation/settings.h"
#include "player/character_details_so.h"
#include "player/character_skill_manager.h"
#include "player/character_template.h"
#include "player/player_controller.h"

#include <gtest/gtest.h>

#include <memory>

namespace Duskreach::Player {
namespace {

using Foundation::GameStaticEvents;
using Foundation::Settings;

class CharacterTest : public ::testing::Test {
protected:
    CharacterTest() {
        auto table = std::make_shared<Combat::EntityStatsProgressionSO>();
        // The tests expect the first value of each list as the maximum of a fresh character: 100
        // hit points and 50 mana.
        table->progressionStats.push_back({Combat::Stats::HP, {100.f, 120.f}});
        table->progressionStats.push_back({Combat::Stats::MP, {50.f, 60.f}});
        details.characterID = "Warrior";
        details.statProgression = table;
        character = world.Instantiate(CharacterTemplate()).GetComponent<Character>();
        character->InitializeCharacter(details);
        world.StepFrames(1, 1.f / 60.f);
        // Subscribed after the first frame, so whatever set-up raised is not in the list and a
        // test starts with it empty.
        listening += GameStaticEvents::OnGameEvent.Subscribe([this](std::string_view n) { events.emplace_back(n); });
    }
    // The event source is static and the handler writes into this fixture, so the subscription
    // must end before the fixture does.
    ~CharacterTest() override { listening.Clear(); }

    Engine::World world;
    CharacterDetailsSO details;
    Character* character = nullptr;
    std::vector<std::string> events;
    Engine::Connections listening;
};

TEST_F(CharacterTest, IsSetUpFromItsClassAndDiesWhenItsHitPointsRunOut) {
    EXPECT_EQ(character->object().tag(), Settings::playerTag);
    EXPECT_EQ(character->health->GetMaxHP(), 100);
    EXPECT_EQ(character->mana->GetMaxMp(), 50);
    int deaths = 0;
    Engine::Connections listening;
    listening += character->combatEvents->OnDestroy.Subscribe([&](Combat::CombatEvents*, bool isPlayer, int points) {
        ++deaths;
        EXPECT_TRUE(isPlayer);
        EXPECT_EQ(points, 0);
    });
    // Two hits of 60 against 100 hit points: the first leaves the character alive, the second
    // takes more than is left and must raise OnDestroy exactly once.
    Combat::DamageResult hit(nullptr, character->entityStats.get(), 60, Combat::DamageType::Physical, false, false, false);
    character->health->TakeDamage(hit);
    EXPECT_EQ(deaths, 0);
    character->health->TakeDamage(hit);
    EXPECT_EQ(deaths, 1);

    // Input is switched off by hand, so the last check proves that the revive turned it on and not
    // that it was never off.
    character->playerController->SetEnableCharacter(false);
    GameStaticEvents::InvokeGameEvent(Settings::characterRevive);
    EXPECT_EQ(character->health->GetCurrentHp(), 50) << "a revive heals half";
    EXPECT_TRUE(character->playerController->inputEnabled());
}

TEST_F(CharacterTest, ARunStateComesBackOverTheNextFramesAndIsWrittenBackWhole) {
    CharacterRunData saved;
    saved.characterExp = 150;
    // A save with 0 hit points is the edge case here: it must come back as 1, and 1 is also what
    // the next save holds.
    saved.hp = 0;
    saved.mp = 20;
    saved.availableSkillUpgrades = 4;
    saved.passiveGrades["SoulFire"] = 3;
    saved.skillUpgradeLevels[SkillAction::B] = 2;
    character->LoadCharacterRunData(saved);
    // The load call itself raises nothing; the event, the experience and the skill upgrades are
    // checked one frame later, and hit points and mana after two frames more.
    EXPECT_TRUE(events.empty());
    world.StepFrames(1, 1.f / 60.f);
    EXPECT_EQ(events, std::vector<std::string>{std::string(Settings::characterRunData)});
    EXPECT_EQ(character->experience->GetExpPoint(), 150);
    EXPECT_EQ(character->skillManager->availableSkillUpgrades(), 4);
    EXPECT_EQ(character->health->GetCurrentHp(), 100) << "hit points come later";
    world.StepFrames(2, 1.f / 60.f);
    EXPECT_EQ(character->health->GetCurrentHp(), 1) << "never restored dead";
    EXPECT_EQ(character->mana->GetCurrentMp(), 20);

    const CharacterRunData again = character->SaveCharacterRunData();
    EXPECT_EQ(again.passiveGrades.Get("SoulFire"), 3);
    EXPECT_EQ(again.skillUpgradeLevels.Get(SkillAction::B), 2);
    // The map key must be written as the name of the slot, B, and not as its number.
    EXPECT_EQ(Engine::ToJsonText(again).find("\"skillUpgradeLevels\":{\"B\":2}") != std::string::npos, true);
    EXPECT_EQ(again.hp, 1);
}

}  // namespace
}  // namespace Duskreach::Player
