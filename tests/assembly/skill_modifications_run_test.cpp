/*
 * Plays one test body for each row of a table: it starts a run with the row's class, moves the
 * character into a fight room, selects the modification in the skill book and casts that slot
 * beside an enemy. The order matters: the modification goes in before the cast, and the character
 * is given time to fall idle and its mana is filled just before the key press. The cast is then
 * read back from the book's cooldown and phase over the following frames. An error log capture is
 * opened before the game is built and read after it closes, so loading and shutdown count as well
 * as the cast.
 */
#include "combat/combat_entity.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "dungeon/dungeon_builder.h"
#include "dungeon/room.h"
#include "enemies/enemy.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "assembly/game_manager.h"
#include "player/character.h"
#include "player/character_skill_manager.h"
#include "player/player_controller.h"
#include "player/skill_modification_so.h"
#include "support/log_capture.h"
#include "support/shipped_game.h"
#include "fight_room.h"

#include <gtest/gtest.h>

#include <string>

namespace Duskreach::Foundation {
namespace {

using Player::SkillAction;

// One shipped modification, chosen in a run and then cast beside an enemy.
struct ModCase {
    const char* className;
    SkillAction slot;
    const char* modification;
    // Compared for equality with what was seen, so a false row also fails if its skill ever leaves
    // the base phase.
    bool recast;  // the skill offers a second cast after the first
};

// GoogleTest prints the parameter of a failing case through this operator. It has to stay in the
// namespace of ModCase to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const ModCase& c) { return out << c.modification; }

class SkillModificationsRunTest : public ::testing::TestWithParam<ModCase> {};

// The chosen modification takes its place in the skill book, and the skill still casts with it,
// in a fighting room, without an error.
TEST_P(SkillModificationsRunTest, ChosenInARunTheSkillStillCasts) {
    const ModCase c = GetParam();
    // Seeded before the game is built, so what draws from this generator while the run is set up
    // starts from the same state in every case.
    Engine::Random::InitState(4);
    Testing::LogCapture log(Engine::LogLevel::Error);
    Testing::ShippedGame game;
    {
        // The inner block keeps the world reference, the character and the loaded modification
        // from being used after the game is closed below.
        Engine::World& world = game.world();
        ASSERT_TRUE(game.EnterTitle());
        game.LoadRun(c.className);
        world.StepFrames(90, Testing::ShippedGame::kFrame);
        ASSERT_NE(GameManager::Instance(), nullptr);
        Player::Character* character = GameManager::Instance()->GetCharacter();
        ASSERT_NE(character, nullptr);
        Dungeon::Room* fight = Testing::FirstFightRoom();
        ASSERT_NE(fight, nullptr);
        Testing::StandInRoom(*character, *fight);
        // These frames pass in the room before the list of living enemies is read; the test needs
        // at least one by then.
        world.StepFrames(240, Testing::ShippedGame::kFrame);

        auto modification = Player::LoadSkillModification(c.modification);
        ASSERT_NE(modification, nullptr);
        Player::CharacterSkillManager& book = *character->skillManager;
        book.SetAvailableSkillUpgrades(1);
        // The book's handler is called directly with a raw pointer. The local variable holds the
        // asset until the block ends, which covers the whole cast.
        book.CharacterEvents_OnSkillModificationSelected(c.slot, modification.get(), 0);
        world.Step(Testing::ShippedGame::kFrame);

        Enemies::Enemy* enemy = nullptr;
        // Keeps the last enemy of the list; which one does not matter, and an empty list leaves
        // null for the check below.
        for (Enemies::Enemy* e : Enemies::Enemy::AliveEnemies()) enemy = e;
        ASSERT_NE(enemy, nullptr);
        const Engine::Vec3 at = enemy->object().position();
        character->object().SetPosition({at.x + 0.8f, at.y, 0.f});
        // Waits for a running action to end, for at most 300 frames, so that a character stuck in
        // one cannot hang the test.
        for (int i = 0; i < 300 && character->combatEntity->InAction(); ++i) world.Step(Testing::ShippedGame::kFrame);
        // Filled after the wait and right before the press, so a lack of mana cannot be why a
        // skill fails to cast.
        character->mana->SetCurrentMp(character->mana->GetMaxMp());
        Player::PlayerController& controller = *character->playerController;
        using Press = void (Player::PlayerController::*)();
        // The slot's enum value is the index into this table, so the entries must stay in the
        // order of SkillAction.
        const Press press[] = {&Player::PlayerController::InputActionA, &Player::PlayerController::InputActionB,
                               &Player::PlayerController::InputActionC, &Player::PlayerController::InputActionD};
        (controller.*press[static_cast<int>(c.slot)])();
        world.Step(Testing::ShippedGame::kFrame);
        controller.ReleasedAction();
        bool cast = false, recastOffered = false;
        for (int i = 0; i < 180; ++i) {
            world.Step(Testing::ShippedGame::kFrame);
            // Both flags latch: a cooldown or a later phase may be over before the 180 frames are,
            // and a reading at the end alone would miss it. Either sign counts as a cast.
            cast = cast || book.IsSkillOnCooldown(c.slot) || book.GetSkillPhase(c.slot) != Player::SkillPhaseIndex::Base;
            recastOffered = recastOffered || book.GetSkillPhase(c.slot) != Player::SkillPhaseIndex::Base;
        }
        EXPECT_TRUE(cast);
        EXPECT_EQ(recastOffered, c.recast);
        EXPECT_FALSE(character->health->IsDead());
    }
    game.Close();
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "")) << (log.entries().empty() ? "" : log.entries().front().message);
}

// Class, slot and path must agree within a row: the slot picks both where the modification goes
// and which key is pressed.
INSTANTIATE_TEST_SUITE_P(
    Shipped, SkillModificationsRunTest,
    ::testing::Values(ModCase{"Warrior", SkillAction::A, "Skills/Warrior/A/Mod2_Breadth", false},
                      ModCase{"Warrior", SkillAction::B, "Skills/Warrior/B/Mod1_Breadth", true},
                      ModCase{"Warrior", SkillAction::C, "Skills/Warrior/C/Mod3_Breadth", false},
                      ModCase{"Warrior", SkillAction::D, "Skills/Warrior/D/Mod1_Breadth", false},
                      ModCase{"Warrior", SkillAction::D, "Skills/Warrior/D/Mod2_Breadth", false},
                      ModCase{"Juggernaut", SkillAction::B, "Skills/Juggernaut/B/Mod2_Breadth", false},
                      ModCase{"Juggernaut", SkillAction::C, "Skills/Juggernaut/C/Mod1_Breadth", false},
                      ModCase{"Juggernaut", SkillAction::D, "Skills/Juggernaut/D/Mod3_Breadth", false},
                      ModCase{"Mage", SkillAction::A, "Skills/Mage/A/Mod2_Breadth", false},
                      ModCase{"Mage", SkillAction::B, "Skills/Mage/B/Mod1_Breadth", false},
                      ModCase{"Mage", SkillAction::C, "Skills/Mage/C/Mod3_Breadth", true},
                      ModCase{"Paladin", SkillAction::D, "Skills/Paladin/D/Mod1_Breadth", false},
                      ModCase{"Berserker", SkillAction::C, "Skills/Berserker/C/Mod2_Breadth", false},
                      ModCase{"Berserker", SkillAction::C, "Skills/Berserker/C/Mod3_Breadth", false},
                      ModCase{"Ranger", SkillAction::A, "Skills/Ranger/A/Mod1_Breadth", false},
                      ModCase{"Ranger", SkillAction::A, "Skills/Ranger/A/Mod3_Breadth", false},
                      ModCase{"Ranger", SkillAction::B, "Skills/Ranger/B/Mod2_Breadth", false},
                      ModCase{"Ranger", SkillAction::D, "Skills/Ranger/D/Mod2_Breadth", false}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, and they must be
        // unique. "Skills/Warrior/A/Mod2_Breadth" becomes "Skills_Warrior_A_Mod2_Breadth"; a path
        // listed twice would clash.
        std::string name = info.param.modification;
        for (char& ch : name)
            if (ch == '/') ch = '_';
        return name;
    });

}  // namespace
}  // namespace Duskreach::Foundation
