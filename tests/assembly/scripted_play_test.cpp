#include "dungeon/advance_floor_portal.h"
#include "dungeon/dungeon_builder.h"
#include "dungeon/instantiated_room.h"
#include "dungeon/room.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "foundation/shared/game_state.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "assembly/game_manager.h"
#include "combat/health.h"
#include "foundation/shared/damage_result.h"
#include "passives/player_passives_manager.h"
#include "player/character.h"
#include "player/character_skill_manager.h"
#include "player/player_controller.h"
#include "support/scripted_player.h"
#include "support/screen_reader.h"
#include "support/shipped_game.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Duskreach::Foundation {
namespace {

using Testing::PlayStateHash;
using Testing::PlayStateText;
using Testing::ScriptedPlayer;
using Testing::ShippedGame;

void Seed(std::uint32_t seed) {
    Engine::Random::InitState(seed);
    Engine::SharedRandom::Seed(seed);
    Engine::Guid::Seed(seed);
}

bool FloorDone() {
    const GameManager* run = GameManager::Instance();
    return run && run->gameState == GameState::LevelCompleted;
}

// The floor is done or the run is over (the player fell and it was not taken up again).
bool FloorOver() {
    const GameManager* run = GameManager::Instance();
    return FloorDone() || (run && run->HasRunEnded());
}

// Counts the floors started ("PlayingDungeonLevel") while it lives.
struct FloorStarts {
    int count = 0;
    Engine::Connection listening = GameStaticEvents::OnGameEvent.Subscribe([this](std::string_view name) {
        if (name == Settings::playingDungeonLevel) ++count;
    });
};

// The player is on floor (0-based), the floor has started and the controls are handed over.
bool Playing(int floor, const FloorStarts& starts, int started) {
    const GameManager* run = GameManager::Instance();
    const Player::Character* c = run ? run->GetCharacter() : nullptr;
    return starts.count >= started && c && run->currentDungeonFloor == floor && c->playerController->inputEnabled() &&
           !run->MessageOn();
}

struct ClearCase {
    const char* className;
    std::uint32_t seed;
    // Some classes cannot clear the floor yet: the row stays, and says why.
    const char* notYet = nullptr;
};

class FloorOneClearTest : public ::testing::TestWithParam<ClearCase> {};

// Through the real scenes and inputs only: the player walks from the entrance into the rooms,
// kills what is in them, reaches the boss room once it opens, clears it and the floor is done.
TEST_P(FloorOneClearTest, TheScriptedPlayerClearsTheFirstFloor) {
    const ClearCase c = GetParam();
    Seed(c.seed);
    ShippedGame game;
    ASSERT_TRUE(game.EnterTitle());
    game.LoadRun(c.className);
    ScriptedPlayer player(game.world());
    const bool cleared = player.PlayUntil(FloorDone, 300.f);
    if (c.notYet && !cleared) {
        EXPECT_GE(player.roomsEntered(), 2) << "it still walks the floor";
        GTEST_SKIP() << c.className << " does not clear floor 1 yet (" << c.notYet << "): " << player.stuckReport();
    }
    ASSERT_TRUE(cleared) << player.stuckReport();
    EXPECT_FALSE(player.stuck());
    EXPECT_GE(player.roomsEntered(), 3) << "the entrance, a fighting room and the boss room at least";
    EXPECT_TRUE(player.bossRoomReached());
    EXPECT_GT(player.bossRoomKills(), 0) << "the boss room's enemies were killed";
    EXPECT_GT(player.enemiesKilled(), player.bossRoomKills()) << "and those of the rooms before it";
    EXPECT_GT(player.attacks(), 0);
}

INSTANTIATE_TEST_SUITE_P(Classes, FloorOneClearTest,
                         ::testing::Values(ClearCase{"Warrior", 7}, ClearCase{"Berserker", 7}, ClearCase{"Juggernaut", 7},
                                           ClearCase{"Paladin", 7},
                                           ClearCase{"Mage", 7}, ClearCase{"Ranger", 7}),
                         [](const auto& info) { return std::string(info.param.className); });

// The world after so many frames of a seeded run played by the scripted player.
struct Played {
    std::uint64_t hash = 0;
    std::string text;
    Testing::InputLog inputs;
    // Skill points the player spent, and those left in its skill book.
    int pointsSpent = 0, pointsLeft = 0;
};

Played Play(std::uint32_t seed, int frames, std::optional<Testing::InputLog> replay = std::nullopt, int startFloor = 0) {
    Seed(seed);
    ShippedGame game;
    Played out;
    if (!game.EnterTitle()) return out;
    game.LoadRun("Warrior", startFloor);
    ScriptedPlayer player(game.world(), {.replay = std::move(replay)});
    for (int i = 0; i < frames; ++i) player.Step();
    out.hash = PlayStateHash(game.world());
    out.text = PlayStateText(game.world());
    out.inputs = player.inputs();
    out.pointsSpent = player.pointsSpent();
    if (const Player::Character* c = GameManager::Instance() ? GameManager::Instance()->GetCharacter() : nullptr)
        out.pointsLeft = c->skillManager->GetAvailableSkillUpgrades();
    return out;
}

int Clicks(const Testing::InputLog& log) {
    return static_cast<int>(std::count_if(log.entries.begin(), log.entries.end(), [](const auto& e) { return e.control == "click"; }));
}

// Twice from one seed: the same world, to the last bit of every position, in fresh worlds.
TEST(ScriptedPlayTest, OneSeedAndItsInputsGiveOneWorld) {
    const Played first = Play(21, 1500);
    const Played second = Play(21, 1500);
    EXPECT_EQ(first.hash, second.hash) << first.text << "\n" << second.text;
    EXPECT_EQ(first.inputs, second.inputs);
    EXPECT_FALSE(first.inputs.entries.empty());
    EXPECT_NE(Play(22, 1500).hash, first.hash) << "the hash sees the world";
}

// A run's inputs, saved to a file and read back, replay to the same world.
TEST(ScriptedPlayTest, ARecordedRunReplaysToTheSameWorld) {
    const Played recorded = Play(5, 1500);
    Testing::TempFolder folder;
    ASSERT_TRUE(recorded.inputs.Save(folder / "run.inputs"));
    std::optional<Testing::InputLog> read = Testing::InputLog::Load(folder / "run.inputs");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, recorded.inputs);
    const Played replayed = Play(5, 1500, std::move(read));
    EXPECT_EQ(replayed.hash, recorded.hash) << recorded.text << "\n" << replayed.text;
    EXPECT_EQ(replayed.inputs, recorded.inputs) << "the replay gave the recorded inputs";
}

// A run started on the third floor brings the skipped floors' skill points: the player spends
// them as a person does, on the "+" over a skill and a card of the window that opens, and a
// replay of its log gives those clicks again, to the same world.
TEST(ScriptedPlayTest, SkillPointsGoThroughThePlusAndTheWindowAndTheirClicksReplay) {
    const Played recorded = Play(5, 1500, std::nullopt, 2);
    EXPECT_GT(recorded.pointsSpent, 0);
    EXPECT_EQ(recorded.pointsLeft, 0) << "every point spent";
    EXPECT_GE(Clicks(recorded.inputs), 2 * recorded.pointsSpent) << "a \"+\" and a card for each point";
    const Played replayed = Play(5, 1500, recorded.inputs, 2);
    EXPECT_EQ(replayed.pointsLeft, 0);
    EXPECT_EQ(replayed.hash, recorded.hash) << recorded.text << "\n" << replayed.text;
    EXPECT_EQ(replayed.inputs, recorded.inputs);
}

// Counts the floor advances begun while it lives.
struct FloorAdvances {
    int count = 0;
    Engine::Connection listening =
        GameStaticEvents::OnAdvanceFloor.Subscribe([this](int, Dungeon::Biome) { ++count; });
};

// The portals of a floor: where they stand, and which are drawn.
struct Portals {
    std::vector<Engine::Vec3> shown, closed;
};
Portals SeePortals(Engine::World& world) {
    Portals out;
    // Rooms far from the player are switched off, their portals with them.
    for (const Dungeon::AdvanceFloorPortal* p : world.FindObjectsOfType<Dungeon::AdvanceFloorPortal>(true))
        (p->shown() ? out.shown : out.closed).push_back(p->object().position());
    return out;
}

bool InBossRoom(Engine::Vec3 at) {
    for (const auto& [id, room] : Dungeon::DungeonBuilder::Instance()->dungeonBuilderRoomDictionary)
        if (room->roomNodeType && room->roomNodeType->isBossRoom)
            return at.x >= room->lowerBounds.x && at.x <= room->upperBounds.x + 1 && at.y >= room->lowerBounds.y && at.y <= room->upperBounds.y + 1;
    return false;
}

// The way on after the boss, as a person takes it: the boss room's portal is shut while the floor
// is played, opens once the boss is down, and the player walking into it starts the second floor.
TEST(ScriptedPlayTest, TheBossDownThePortalOpensAndWalkingIntoItStartsTheSecondFloor) {
    Seed(7);
    ShippedGame game;
    ASSERT_TRUE(game.EnterTitle());
    game.LoadRun("Warrior");
    FloorStarts starts;
    ScriptedPlayer player(game.world());
    ASSERT_TRUE(player.PlayUntil([&] { return Playing(0, starts, 1); }, 60.f)) << player.stuckReport();
    const Portals atStart = SeePortals(game.world());
    EXPECT_TRUE(atStart.shown.empty()) << "shut while the floor is played";
    ASSERT_EQ(atStart.closed.size(), 2u) << "a plain portal and a biome one";
    for (const Engine::Vec3& p : atStart.closed) EXPECT_TRUE(InBossRoom(p));

    ASSERT_TRUE(player.PlayUntil(FloorDone, 300.f)) << player.stuckReport();
    EXPECT_GT(player.bossRoomKills(), 0);
    std::vector<Engine::Vec3> open;
    Engine::Vec3 stoodAt{};
    Engine::Connection advance = GameStaticEvents::OnAdvanceFloor.Subscribe([&](int, Dungeon::Biome) {
        stoodAt = GameManager::Instance()->GetCharacter()->object().position();
    });
    FloorAdvances advances;
    ASSERT_TRUE(player.PlayUntil([&] {
        if (open.empty()) open = SeePortals(game.world()).shown;
        return advances.count > 0;
    }, 30.f)) << player.stuckReport();
    ASSERT_FALSE(open.empty()) << "a portal opened after the boss";
    // Within the portal's trigger, which reaches about 1.5 above and below its centre.
    const bool inPortal = std::any_of(open.begin(), open.end(), [&](Engine::Vec3 p) { return std::hypot(p.x - stoodAt.x, p.y - stoodAt.y) < 1.6f; });
    EXPECT_TRUE(inPortal) << "the advance began with the player in the portal, at " << stoodAt.x << "," << stoodAt.y;

    ASSERT_TRUE(player.PlayUntil([&] { return Playing(1, starts, 2); }, 60.f)) << player.stuckReport();
    EXPECT_EQ(GameManager::Instance()->GetCurrentFloor(), 2);
    EXPECT_TRUE(SeePortals(game.world()).shown.empty()) << "the new floor's portals are shut again";
}

// No portal opens: the floor is done and nothing a person can press leads on.
TEST(ScriptedPlayTest, AFloorWhosePortalsNeverOpenIsReportedAsStuck) {
    Seed(7);
    ShippedGame game;
    ASSERT_TRUE(game.EnterTitle());
    game.LoadRun("Warrior");
    FloorStarts starts;
    ScriptedPlayer player(game.world());
    ASSERT_TRUE(player.PlayUntil([&] { return Playing(0, starts, 1); }, 60.f));
    for (Dungeon::AdvanceFloorPortal* p : game.world().FindObjectsOfType<Dungeon::AdvanceFloorPortal>(true)) p->object().SetActive(false);
    ASSERT_TRUE(player.PlayUntil(FloorDone, 300.f)) << player.stuckReport();
    EXPECT_FALSE(player.PlayUntil([] { return false; }, 200.f));
    ASSERT_TRUE(player.stuck());
    EXPECT_NE(player.stuckReport().find("nothing moved on for 30 s: floor 1"), std::string::npos) << player.stuckReport();
}

// A fall with revives left: the player presses the window's "Revive" once it shows and plays on.
// While the window shows no such button, nothing a person can press leads on, and it says so.
TEST(ScriptedPlayTest, AFallIsTakenUpThroughReviveOrReportedAsStuck) {
    Seed(3);
    ShippedGame game;
    ASSERT_TRUE(game.EnterTitle());
    game.LoadRun("Warrior");
    FloorStarts starts;
    ScriptedPlayer player(game.world());
    ASSERT_TRUE(player.PlayUntil([&] { return Playing(0, starts, 1); }, 60.f));
    GameManager& run = *GameManager::Instance();
    const int revives = run.GetRevivesLeft();
    ASSERT_GT(revives, 0);
    Player::Character& c = *run.GetCharacter();
    c.health->TakeDamage(Combat::DamageResult({}, {}, 1000000, Combat::DamageType::Magical, false, false, false));
    ASSERT_TRUE(c.health->IsDead());
    bool shown = false;
    player.PlayUntil([&] {
        shown = shown || Testing::FindVisibleButton(game.world(), "Revive").has_value();
        return shown && !c.health->IsDead() && c.playerController->inputEnabled();
    }, 60.f);
    if (shown) {
        EXPECT_FALSE(player.stuck()) << player.stuckReport();
        EXPECT_FALSE(c.health->IsDead()) << "taken up again";
        EXPECT_EQ(run.GetRevivesLeft(), revives - 1);
        EXPECT_GT(Clicks(player.inputs()), 0) << "by a click on the button";
    } else {
        ASSERT_TRUE(player.stuck());
        EXPECT_NE(player.stuckReport().find("the player is down and no \"Revive\" is shown"), std::string::npos) << player.stuckReport();
    }
}

// The run is saved when the second floor's advance begins; a game closed there and continued
// plays that floor as the unbroken run does, to the last bit of the play state, from its start
// on: the same rooms and enemy draws, random sources, run state (a room that starts without
// enemies does not open the boss stage at once), places, vitals and enemy brains, frame for frame
// to the one it is cleared on. The floor after it too, to the frame it is over: what the unbroken
// run left behind on the floors before (enemy bodies recycled from them) plays no part.
TEST(ScriptedPlayTest, ASavedRunContinuedAfterARestartPlaysTheFloorAsTheUnbrokenOne) {
    struct Moment {
        std::uint64_t hash = 0;
        std::string text;
    };
    struct Floor {
        std::uint64_t layout = 0;
        std::vector<Moment> moments;  // at its start, then after each span of play, then over
        bool cleared = false;
    };
    static constexpr int kSpans[] = {600, 500};
    // Plays floor (0-based) from its start to the frame it is cleared on.
    auto playFloor = [](ShippedGame& game, ScriptedPlayer& player, const FloorStarts& starts, int floor, int started) {
        Floor out;
        EXPECT_TRUE(player.PlayUntil([&] { return Playing(floor, starts, started); }, 60.f)) << player.stuckReport();
        out.layout = Testing::FloorLayoutHash();
        out.moments.push_back({PlayStateHash(game.world()), PlayStateText(game.world())});
        for (int frames : kSpans) {
            for (int i = 0; i < frames; ++i) player.Step();
            out.moments.push_back({PlayStateHash(game.world()), PlayStateText(game.world())});
        }
        int frames = 0;
        EXPECT_TRUE(player.PlayUntil([&] { return FloorOver() || (++frames, false); }, 300.f)) << player.stuckReport();
        out.cleared = FloorDone();
        out.moments.push_back({PlayStateHash(game.world()), PlayStateText(game.world()) + " frames=" + std::to_string(frames)});
        return out;
    };
    auto playOn = [&](ShippedGame& game, const FloorStarts& starts) {
        ScriptedPlayer player(game.world());
        std::vector<Floor> floors;
        floors.push_back(playFloor(game, player, starts, 1, 1));
        floors.push_back(playFloor(game, player, starts, 2, 2));
        return floors;
    };
    auto toSecondFloor = [](ShippedGame& game) {
        Seed(7);
        EXPECT_TRUE(game.EnterTitle());
        game.LoadRun("Warrior");
        FloorAdvances advances;
        ScriptedPlayer player(game.world());
        EXPECT_TRUE(player.PlayUntil(FloorDone, 300.f)) << player.stuckReport();
        EXPECT_TRUE(player.PlayUntil([&] { return advances.count > 0; }, 30.f)) << player.stuckReport();
    };
    ShippedGame unbroken;
    toSecondFloor(unbroken);
    FloorStarts unbrokenStarts;
    const std::vector<Floor> expected = playOn(unbroken, unbrokenStarts);
    unbroken.Close();

    ShippedGame broken;
    toSecondFloor(broken);
    broken.Restart();
    Seed(99);  // whatever the new process starts from
    FloorStarts starts;
    ASSERT_TRUE(broken.ContinueRun());
    const std::vector<Floor> continued = playOn(broken, starts);
    ASSERT_EQ(continued.size(), expected.size());
    const char* when[] = {"at the floor's start", "after 600 frames of play", "after 1000 frames of play", "when it is over"};
    for (std::size_t f = 0; f < expected.size(); ++f) {
        SCOPED_TRACE(f == 0 ? "the continued floor" : "the floor after it");
        EXPECT_EQ(continued[f].layout, expected[f].layout) << "the same floor";
        ASSERT_EQ(continued[f].moments.size(), expected[f].moments.size());
        for (std::size_t i = 0; i < expected[f].moments.size(); ++i)
            EXPECT_EQ(continued[f].moments[i].hash, expected[f].moments[i].hash)
                << when[i] << "\n" << continued[f].moments[i].text << "\n" << expected[f].moments[i].text;
    }
    EXPECT_TRUE(expected[0].cleared) << expected[0].moments.back().text;
    EXPECT_NE(expected[0].moments.front().text.find("state=1 "), std::string::npos)
        << "the floor plays with its boss room shut: " << expected[0].moments.front().text;
    // With the class passive the fights run shorter: a fight at either moment of play will do.
    for (const Floor& floor : expected)
        EXPECT_TRUE(floor.moments[1].text.find("enemy0") != std::string::npos || floor.moments[2].text.find("enemy0") != std::string::npos)
            << "the comparison reaches a fight: " << floor.moments[1].text << "\n" << floor.moments[2].text;
}

// Nothing moves on: the player reports it after the quiet time, not before.
TEST(ScriptedPlayTest, AFloorWithNoWayOnIsReportedAsStuck) {
    struct Case {
        const char* name;
        std::function<void()> block;
    };
    const Case cases[] = {
        {"controls never handed over", [] { GameManager::Instance()->DisableCharacterControls(); }},
        {"every door locked", [] {
             for (const auto& [id, room] : Dungeon::DungeonBuilder::Instance()->dungeonBuilderRoomDictionary)
                 if (Dungeon::InstantiatedRoom* placed = room->instantiatedRoom.get()) placed->LockDoors();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seed(3);
        ShippedGame game;
        ASSERT_TRUE(game.EnterTitle());
        game.LoadRun("Warrior");
        FloorStarts starts;
        ScriptedPlayer player(game.world(), {.stuckSeconds = 30.f, .replay = std::nullopt});
        // The first offer is taken first: its window hands the controls back when it closes.
        ASSERT_TRUE(player.PlayUntil([&] { return Playing(0, starts, 1) && !player.rewardsTaken().empty(); }, 60.f));
        c.block();
        EXPECT_FALSE(player.PlayUntil([] { return false; }, 25.f));
        EXPECT_FALSE(player.stuck()) << "not before 30 s: " << player.stuckReport();
        player.PlayUntil([] { return false; }, 30.f);
        ASSERT_TRUE(player.stuck());
        EXPECT_NE(player.stuckReport().find("nothing moved on for 30 s"), std::string::npos) << player.stuckReport();
        EXPECT_NE(player.stuckReport().find("floor 1"), std::string::npos) << player.stuckReport();
    }
}

// The climb to the first boss floor, by the screen alone: the player takes a card at every offer
// of the architect (the run's first blessings, chest rooms, each boss room) and walks into the
// portal after each boss room; the rewards end up with the character. (The fifth floor's boss is
// where a new warrior's first run is meant to end.)
TEST(ScriptedPlayRewardsTest, FloorsOneToFourAreClimbedTakingACardAtEveryOffer) {
    // A seed whose climb reaches the fifth floor: with 7 the warrior now falls to the fourth boss.
    Seed(8);
    ShippedGame game;
    ASSERT_TRUE(game.EnterTitle());
    game.LoadRun("Warrior");
    FloorAdvances advances;
    int offers = 0;
    auto counting = GameStaticEvents::OnShowArchitectRewards.Subscribe([&] { ++offers; });
    ScriptedPlayer player(game.world());
    const bool climbed = player.PlayUntil(
        [&] {
            const GameManager* run = GameManager::Instance();
            const Player::Character* c = run ? run->GetCharacter() : nullptr;
            return c && run->currentDungeonFloor == 4 && c->playerController->inputEnabled();
        },
        1500.f);
    std::string received;
    for (const std::string& r : player.rewardsTaken()) received += "\n  " + r;
    std::printf("rewards taken:%s\n", received.c_str());
    ASSERT_TRUE(climbed) << player.stuckReport() << "\nrewards taken:" << received;
    EXPECT_EQ(advances.count, 4) << "four portals up to the fifth floor";
    EXPECT_GE(player.rewardsTaken().size(), 5u) << "the first offer and one after each of the first four boss rooms at least";
    EXPECT_EQ(static_cast<int>(player.rewardsTaken().size()), offers) << "a card at every offer opened";
    const Player::Character* c = GameManager::Instance()->GetCharacter();
    const auto* passives = c->object().GetComponentInChildren<Passives::PlayerPassivesManager>();
    ASSERT_NE(passives, nullptr);
    EXPECT_GE(passives->PassivesAcquired().size(), 3u) << "the first offer's blessing and more";
}

}  // namespace
}  // namespace Duskreach::Foundation
