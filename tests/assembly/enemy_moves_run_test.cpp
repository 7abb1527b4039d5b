/*
 * Runs shipped enemy moves one at a time in a full game, with an enemy cut down to the single move
 * under test. Each row of the table at the end becomes one test: it loads the run scene, stands
 * the player in the entrance, replaces the phases of the loaded kind with one that holds just that
 * move, and creates the enemy beside the player. The world is then stepped while the player's hit
 * points and the enemy's reports are watched. The game is closed before the captured log is
 * checked, so errors raised while closing count too.
 */
#include "abilities/move.h"
#include "combat/combat_events.h"
#include "combat/health.h"
#include "dungeon/dungeon_builder.h"
#include "dungeon/room.h"
#include "dungeon/room_node_type.h"
#include "enemies/effects/enemy_effect_kinds.h"
#include "enemies/enemy.h"
#include "enemies/enemy_creation.h"
#include "enemies/enemy_phase.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "assembly/game_manager.h"
#include "player/character.h"
#include "support/log_capture.h"
#include "support/shipped_game.h"
#include "fight_room.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace Duskreach::Foundation {
namespace {

// One shipped enemy move, used on its own by its kind in the run scene.
struct MoveCase {
    const char* kind;
    const char* move;
    bool hurts;        // the player loses hit points to it
    bool killsItself;  // the enemy dies of its own move
};

// GoogleTest prints a parameter through this operator; without it a failing case would show up as
// raw bytes instead of the enemy and its move.
std::ostream& operator<<(std::ostream& out, const MoveCase& c) { return out << c.kind << " " << c.move; }

class EnemyMovesRunTest : public ::testing::TestWithParam<MoveCase> {};

// The enemy, given only this move, uses it beside the player again and again: each use reports
// its end (so the brain never hangs in combat), the hurting ones hurt, and nothing logs an error.
TEST_P(EnemyMovesRunTest, AnEnemyWithOnlyThisMoveUsesItAgainAndAgain) {
    const MoveCase c = GetParam();
    Engine::Random::InitState(11);
    // Declared outside the inner block and before the game, so it covers loading, the fight and
    // the closing.
    Testing::LogCapture log(Engine::LogLevel::Error);
    Testing::ShippedGame game;
    {
        Engine::World& world = game.world();
        ASSERT_TRUE(game.EnterTitle());
        game.LoadRun("Warrior");
        world.StepFrames(90, Testing::ShippedGame::kFrame);
        ASSERT_NE(GameManager::Instance(), nullptr);
        Player::Character* character = GameManager::Instance()->GetCharacter();
        ASSERT_NE(character, nullptr);
        // The entrance: no room fight of its own to get in the way.
        Dungeon::Room* entrance = nullptr;
        // The loop does not stop at a match, so with several entrances the last one visited would
        // be used.
        for (const auto& [id, room] : Dungeon::DungeonBuilder::Instance()->dungeonBuilderRoomDictionary)
            if (room->roomNodeType->isEntrance) entrance = room;
        ASSERT_NE(entrance, nullptr);
        Testing::StandInRoom(*character, *entrance);
        world.StepFrames(10, Testing::ShippedGame::kFrame);

        std::optional<Enemies::EnemyKind> kind = Enemies::LoadEnemyKind(std::string("Enemies/") + c.kind);
        ASSERT_TRUE(kind);
        std::shared_ptr<const Abilities::Move> only;
        // All phases are searched, not just the first, because the move may belong to a later one.
        // A move without an ability is passed over before its name is read.
        for (const auto& phase : kind->phases)
            for (const auto& move : phase->moveSet)
                if (move->ability && move->ability->abilityName == c.move) only = move;
        ASSERT_NE(only, nullptr) << "the kind has the move";
        // The phase is copied and the copy is edited, which leaves the loaded phase object as it
        // was. Taking the front is valid here: the move found above proves that there is at least
        // one phase.
        auto phase = std::make_shared<Enemies::EnemyPhase>(*kind->phases.front());
        phase->moveSet = {only};
        phase->hasPhaseBurst = phase->hasSwitchPhase = false;
        kind->phases = {phase};

        const Engine::Vec3 at = character->object().position();
        // The blows draw alike whatever the floor drew before (its figures, their sounds).
        Engine::Random::InitState(11);
        Enemies::Enemy* enemy = Enemies::CreateEnemy(*kind, at + Engine::Vec3{1.5f, 0.f, 0.f}, 900);
        ASSERT_NE(enemy, nullptr);
        // Held as a handle because the enemy's object may be destroyed when it dies; the loop
        // below reads an empty handle as a death.
        Engine::Handle<Combat::Health> health = enemy->object().GetComponent<Combat::Health>();
        int performed = 0;
        auto counting = enemy->combatEvents->OnEnemyActionPerformed.Subscribe([&] { ++performed; });
        const int full = character->health->GetCurrentHp();
        bool hurt = false, died = false;
        int worstBlow = 0;
        // Runs for at most 1200 steps. It stops early at the enemy's death, or after two reported
        // uses once a hurting move has hurt. A hurting move that has been used twice but has
        // missed both times therefore goes on until it hits or the steps run out.
        for (int i = 0; i < 60 * 20 && !(performed >= 2 && (hurt || !c.hurts)) && !died; ++i) {
            world.Step(Testing::ShippedGame::kFrame);
            if (character->health->GetCurrentHp() < full) {
                hurt = true;
                worstBlow = std::max(worstBlow, full - character->health->GetCurrentHp());
                // Refilling after each step makes worstBlow the largest loss within one step, not
                // a running total. With 100 hit points, a drop to 80 records 20 and the next step
                // starts from 100 again.
                character->health->SetCurrentHp(full);
            }
            died = !health || health->IsDead();
        }
        // Checked in both directions: a move listed as harmless must not have cost the player any
        // hit points either.
        EXPECT_EQ(hurt, c.hurts);
        // A fair blow: a fresh warrior takes a few of them, not one.
        EXPECT_LE(worstBlow, full / 4) << "of " << full;
        // The loop ends at the enemy's death, so a move that kills its user is not asked for a
        // second use.
        if (c.killsItself) {
            EXPECT_TRUE(died) << "collapsed";
        } else {
            EXPECT_FALSE(died);
            EXPECT_GE(performed, 2) << "used, ended and used again";
        }
    }
    // By now the block has ended, and with it the subscription and the handle that refer to
    // objects of this world.
    game.Close();
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "")) << (log.entries().empty() ? "" : log.entries().front().message);
}

// The move text has to equal the ability's name exactly, spaces included, or the search above
// finds nothing and the case fails.
INSTANTIATE_TEST_SUITE_P(
    Roster, EnemyMovesRunTest,
    ::testing::Values(MoveCase{"Thornling", "Thorn Shot", true, false}, MoveCase{"SandMage", "Sand Salvo", true, false},
                      MoveCase{"IceArcher", "Ice Volley", true, false}, MoveCase{"Acolyte", "Sear Zap", true, false},
                      MoveCase{"BogWitch", "Bog Ray", true, false}, MoveCase{"BogWitch", "Toxic Burst", true, false},
                      MoveCase{"Herald", "Radiance", true, false}, MoveCase{"Sentry", "War Hymn", false, false},
                      MoveCase{"Slime", "Gel Ward", false, false}, MoveCase{"Toad", "Swamp Mend", false, false},
                      MoveCase{"CaveTroll", "Stone Lifeline", false, false}, MoveCase{"Champion", "Whirlwind", true, false},
                      MoveCase{"FrostKnight", "Frost Charge", true, false}, MoveCase{"SwampHulk", "Wade", true, false},
                      MoveCase{"StarWisp", "Star Collapse", true, true},
                      MoveCase{"TempleWarden", "Rings of Judgement", true, false},
                      MoveCase{"Seraph", "Fade", true, false}, MoveCase{"Skeleton", "Bone Shot", true, false},
                      MoveCase{"CastleKnight", "Shield Charge", true, false},
                      MoveCase{"Goblin", "War Drum", false, false},
                      MoveCase{"CastleWarden", "Rings of Judgement", true, false},
                      MoveCase{"CastleKnight", "EtherealVolley", true, false}, MoveCase{"Thornling", "ArrowRain", true, false},
                      MoveCase{"Skeleton", "RiftWave", true, false}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores and must be unique. The kind
        // alone would repeat, as BogWitch has two rows, so the move is added and spaces are
        // replaced: "BogWitch" with "Bog Ray" becomes BogWitch_Bog_Ray.
        std::string name = std::string(info.param.kind) + "_" + info.param.move;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

}  // namespace
}  // namespace Duskreach::Foundation
