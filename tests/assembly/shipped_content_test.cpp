/*
 * Checks the shipped assets in two ways: by loading them through the game's own loaders and
 * examining the records, and by playing the shipped run scene frame by frame with a scripted
 * player. The asset tests reset the asset store before and after their work. The play tests seed
 * the random generator, enter the title, load a run for one class, wait until the player takes
 * input, then call the controller's actions between world steps and close the game last. Several
 * tests also hold a log capture at error level, so an error logged on the way fails them even when
 * the results look right.
 */
#include "abilities/ability.h"
#include "abilities/ability_factory.h"
#include "combat/projectile_data.h"
#include "engine/physics/layer_mask.h"
#include "combat/combat_entity.h"
#include "combat/enemy_details_so.h"
#include "enemies/enemy_prefab_config.h"
#include "abilities/move.h"
#include "combat/mana.h"
#include "combat/health.h"
#include "dungeon/advance_floor_portal.h"
#include "dungeon/dungeon_builder.h"
#include "dungeon/instantiated_room.h"
#include "dungeon/enemy_kind.h"
#include "dungeon/room.h"
#include "enemies/enemy.h"
#include "dungeon/room_node_type.h"
#include "dungeon/room_prefab.h"
#include "dungeon/room_template_so.h"
#include "enemies/effects/enemy_effect_kinds.h"
#include "enemies/enemy_creation.h"
#include "enemies/enemy_phase.h"
#include "engine/assets/assets.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "assembly/game_manager.h"
#include "player/character.h"
#include "player/character_details_so.h"
#include "player/character_skill_manager.h"
#include "player/character_skill_so.h"
#include "player/player_controller.h"
#include "player/skill_modification_so.h"
#include "support/log_capture.h"
#include "support/shipped_game.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace Duskreach::Foundation {
namespace {

using Player::SkillAction;

// Gives the message of the first error entry, or an empty string when the capture holds none.
// Comparing the result with "" therefore both tests for errors and prints the offending message on
// failure.
std::string FirstError(const Testing::LogCapture& log) {
    for (const auto& e : log.entries())
        if (e.level == Engine::LogLevel::Error) return e.message;
    return {};
}

// Every designer asset the run reads, by kind: each one reads without an error.
TEST(ShippedContentTest, EveryClassSkillAbilityEnemyAndRoomReadsWithoutAnError) {
    Engine::Assets::Reset();
    Enemies::Effects::RegisterEnemyEffectKinds();
    Testing::LogCapture log(Engine::LogLevel::Error);
    // One row per asset type: the type name to look up, the smallest number of such assets
    // accepted, and a reader that answers whether an address yields a usable object. The minimum
    // matters because the loop over the addresses would pass on an empty list.
    struct Kind {
        const char* type;
        std::size_t atLeast;
        std::function<bool(const std::string&)> reads;
    };
    // The counts are lower bounds, so content can be added without touching them: with 6 for the
    // classes, a seventh passes and a list of five fails.
    const Kind kinds[] = {
        {"CharacterDetailsSO", 6, [](const std::string& a) { return Engine::Assets::Load(a).As<Player::CharacterDetailsSO>() != nullptr; }},
        {"CharacterSkillSO", 24, [](const std::string& a) { return Engine::Assets::Load(a).As<Player::CharacterSkillSO>() != nullptr; }},
        {"SkillModificationSO", 240, [](const std::string& a) { return Engine::Assets::Load(a).As<Player::SkillModificationSO>() != nullptr; }},
        {"Ability", 40, [](const std::string& a) { return Engine::Assets::Load(a).As<Abilities::Ability>() != nullptr; }},
        {"EnemyPhase", 40, [](const std::string& a) { return Engine::Assets::Load(a).As<Enemies::EnemyPhase>() != nullptr; }},
        {"EnemyDetailsSO", 40, [](const std::string& a) {
             // The phases in the kind must match the addresses in its details, so two phases for
             // three addresses fail. The separate test for emptiness is needed because a kind with
             // neither would match as 0 == 0.
             auto kind = Enemies::LoadEnemyKind(a);
             return kind && kind->look && !kind->phases.empty() && kind->phases.size() == kind->details->phaseAddresses.size();
         }},
        {"RoomTemplateSO", 80, [](const std::string& a) {
             // A template counts as read only if its room type is set and the room it points to
             // loads as a prefab, so a broken link from template to room is reported under the
             // template's address.
             auto t = Engine::Assets::Load(a).As<Dungeon::RoomTemplateSO>();
             return t && t->roomNodeType && Engine::Assets::Load(t->roomAddress).As<Dungeon::RoomPrefab>() != nullptr;
         }},
    };
    for (const Kind& kind : kinds) {
        const std::vector<std::string> addresses = Engine::Assets::AddressesOfType(kind.type);
        EXPECT_GE(addresses.size(), kind.atLeast) << kind.type;
        for (const std::string& address : addresses) {
            EXPECT_TRUE(kind.reads(address)) << kind.type << " " << address;
            // The log is checked and emptied for each address, so an error is charged to the asset
            // whose reading raised it and not to the ones after it.
            EXPECT_EQ(FirstError(log), "") << kind.type << " " << address;
            log.Clear();
        }
    }
    Engine::Assets::Reset();
}

// Every shipped boss room, placed as the builder places it, stands its plain and its biome portal
// each on open floor a portal's size around, closed.
TEST(ShippedContentTest, EveryBossRoomHasOpenFloorForItsTwoPortals) {
    Engine::Assets::Reset();
    Testing::LogCapture log(Engine::LogLevel::Error);
    Engine::World world;
    int bossRooms = 0;
    for (const std::string& address : Engine::Assets::AddressesOfType("RoomTemplateSO")) {
        auto t = Engine::Assets::Load(address).As<Dungeon::RoomTemplateSO>();
        // A template that does not load is passed over here without failing; the count of boss
        // rooms and the error log are checked after the loop.
        if (!t || !t->roomNodeType || !t->roomNodeType->isBossRoom) continue;
        SCOPED_TRACE(address);
        ++bossRooms;
        auto prefab = Engine::Assets::Load(t->roomAddress).As<Dungeon::RoomPrefab>();
        ASSERT_NE(prefab, nullptr);
        // The record is filled by hand, without a dungeon builder. Its current and template bounds
        // get the same values, so the room has no offset from its template.
        Dungeon::Room record;
        record.id = address;
        record.roomNodeType = t->roomNodeType;
        record.lowerBounds = record.templateLowerBounds = t->lowerBounds;
        record.upperBounds = record.templateUpperBounds = t->upperBounds;
        record.doorwayList = t->doorwayList;
        Engine::Object& node = world.CreateObject(address);
        auto& placed = node.AddComponent<Dungeon::InstantiatedRoom>();
        placed.room = &record;
        placed.Initialise(*prefab);
        const std::vector<Dungeon::AdvanceFloorPortal*> portals = node.GetComponentsInChildren<Dungeon::AdvanceFloorPortal>(true);
        ASSERT_EQ(portals.size(), 2u);
        const Dungeon::RoomPenaltyGrid& cells = placed.aStarRoomMovementPenalty;
        for (const Dungeon::AdvanceFloorPortal* p : portals) {
            // The lookup may give no cell, so its result is asserted before the walk below
            // dereferences it.
            const std::optional<Dungeon::CellXY> at = cells.WorldToIndex(p->object().position());
            ASSERT_TRUE(at.has_value());
            // Covers the block of 5 by 5 cells centred on the portal: for a portal in cell (10, 7)
            // that is x from 8 to 12 and y from 5 to 9. A blocked cell is reported by its offset
            // from the centre.
            for (int dj = -2; dj <= 2; ++dj)
                for (int di = -2; di <= 2; ++di) EXPECT_TRUE(cells.IsWalkable(at->x + di, at->y + dj)) << di << "," << dj;
        }
        // The node is destroyed and the world stepped once while `record` still exists, because
        // the room component points at that local of the loop body.
        world.Destroy(node);
        world.Step(1.f / 60.f);
    }
    EXPECT_GE(bossRooms, 8) << "one a biome at least";
    EXPECT_EQ(FirstError(log), "");
    Engine::Assets::Reset();
}

// Every enemy move reports its end (the brain waits for it), every boss fights in at least two
// phases with a burst, and every biome has its own fight: three room kinds, a boss, an elite.
TEST(ShippedContentTest, EveryBiomeHasItsKindsItsEliteAndAPhasedBossWhoseMovesAllReportTheirEnd) {
    Engine::Assets::Reset();
    Enemies::Effects::RegisterEnemyEffectKinds();
    for (const std::string& address : Engine::Assets::AddressesOfType("EnemyDetailsSO")) {
        auto kind = Enemies::LoadEnemyKind(address);
        ASSERT_TRUE(kind) << address;
        int bursts = 0;
        for (const auto& phase : kind->phases)
            for (const auto& move : phase->moveSet) {
                // An assertion rather than an expectation, since the next line reads the ability
                // through this pointer.
                ASSERT_NE(move->ability, nullptr) << address;
                EXPECT_TRUE(move->ability->invokeActionPerformed) << address << " " << move->ability->abilityName;
                // The burst flag alone is not enough: a flagged move with zero burst times adds
                // nothing. The total runs over the whole kind, so two bursts within one phase
                // reach the required 2 just as one in each of two phases does.
                bursts += move->phaseBurst && move->burstTimes > 0;
            }
        if (kind->look->bossBody) {
            EXPECT_GE(kind->phases.size(), 2u) << address;
            EXPECT_GE(bursts, 2) << address;
            // The switch action is asked of the first phase alone; a later phase may leave it null
            // and still pass.
            EXPECT_NE(kind->phases.front()->phaseSwitchAction, nullptr) << address;
        }
    }

    // The number of groups is asserted first, because the loop below goes over the groups present
    // and would not notice a biome that had none.
    const Dungeon::RoomTemplateByBiomeList rooms = Dungeon::RoomTemplateByBiomeList::FromAssets();
    ASSERT_EQ(rooms.roomTemplatesByBiome.size(), static_cast<std::size_t>(Dungeon::kBiomeCount));
    std::vector<std::shared_ptr<const Dungeon::EnemyKind>> elites;
    // Elites are known by their place in the spawner's list of addresses, so they are loaded from
    // there. The search further down allows for a null entry.
    for (const auto& address : Engine::Assets::Load("Dungeon/EnemySpawner").result()->data.at("eliteEnemies"))
        elites.push_back(Dungeon::EnemyKind::Load(address.get<std::string>()));
    for (const auto& biome : rooms.roomTemplatesByBiome) {
        // Sets of identifiers count an enemy once however many templates choose it: rooms that
        // hold X, X and Y give two fighters, one short of the three asked for. In the same way
        // several boss rooms of a biome may share one boss, but a second identifier among them
        // fails the test.
        std::set<std::string> fighters, bosses;
        for (const auto& t : biome.biomeRoomTemplateList)
            for (const auto& kind : t->enemySelection) {
                ASSERT_NE(kind, nullptr);
                (t->roomNodeType->isBossRoom ? bosses : fighters).insert(kind->enemyID);
                if (t->roomNodeType->isBossRoom) {
                    EXPECT_GE(kind->phaseAddresses.size(), 2u) << kind->enemyID;
                }
            }
        const int b = static_cast<int>(biome.templateBiome);
        EXPECT_GE(fighters.size(), 3u) << "biome " << b;
        EXPECT_EQ(bosses.size(), 1u) << "biome " << b;
        bool elite = false;
        // An elite serves a biome if it has that affinity and may spawn on floor 1 or lower; one
        // whose lowest floor is 2 does not count, however well it fits. One match is enough, and
        // an elite may serve several biomes.
        for (const auto& e : elites) elite = elite || (e && e->HasAffinity(biome.templateBiome) && e->lowestFloorToSpawn <= 1);
        EXPECT_TRUE(elite) << "biome " << b;
    }
    Engine::Assets::Reset();
}

// Each class casts each of its four skills in the run scene's first room.
class ShippedClassSkillsTest : public ::testing::TestWithParam<const char*> {};

// The four casts share one run, so what a skill leaves behind carries over to the next slot; hence
// the wait for the running action and the refill of mana at the start of each pass. The inner
// braces end the scope of the references into the world before the game is closed.
TEST_P(ShippedClassSkillsTest, EachSlotCastsInTheRunScene) {
    // Seeded before the game is built, so that the draws made while it loads and plays start from
    // the same state each time.
    Engine::Random::InitState(5);
    Testing::LogCapture log(Engine::LogLevel::Error);
    Testing::ShippedGame game;
    {
        Engine::World& world = game.world();
        ASSERT_TRUE(game.EnterTitle());
        game.LoadRun(GetParam());
        world.StepFrames(30, Testing::ShippedGame::kFrame);
        ASSERT_NE(GameManager::Instance(), nullptr);
        Player::Character* character = GameManager::Instance()->GetCharacter();
        ASSERT_NE(character, nullptr);
        // The loop ends either when input opens or after 1200 frames, so the assertion after it is
        // what tells success from a timeout.
        for (int i = 0; i < 1200 && !character->playerController->inputEnabled(); ++i) world.Step(Testing::ShippedGame::kFrame);
        ASSERT_TRUE(character->playerController->inputEnabled());
        Player::CharacterSkillManager* book = character->skillManager.get();
        ASSERT_NE(book, nullptr);
        for (SkillAction slot : {SkillAction::A, SkillAction::B, SkillAction::C, SkillAction::D}) {
            ASSERT_TRUE(book->HasSkill(slot)) << static_cast<int>(slot);
            // The previous skill's action runs out first: a press during it is refused.
            for (int i = 0; i < 300 && character->combatEntity->InAction(); ++i) world.Step(Testing::ShippedGame::kFrame);
            // With mana filled for each slot, D cannot be refused for what A to C have spent, and
            // `before` is the full pool that the last check compares with.
            character->mana->SetCurrentMp(character->mana->GetMaxMp());
            const int before = character->mana->GetCurrentMp();
            ASSERT_GE(before, book->PhaseCost(slot)) << "the class's mana covers the skill, slot " << static_cast<int>(slot);
            // Kept so that a move to another phase can be recognised after the press.
            const auto phase = book->GetSkillPhase(slot);
            // A press and its release, as the skill keys give them.
            Player::PlayerController& controller = *character->playerController;
            switch (slot) {
                case SkillAction::A: controller.InputActionA(); break;
                case SkillAction::B: controller.InputActionB(); break;
                case SkillAction::C: controller.InputActionC(); break;
                default: controller.InputActionD(); break;
            }
            // One frame runs between press and release, so the world is stepped once with the key
            // held down.
            world.Step(Testing::ShippedGame::kFrame);
            controller.ReleasedAction();
            // Either sign counts as a cast: the slot goes on cooldown, or its phase differs from
            // the one before the press. The wait stops at the first sign and gives up after 180
            // frames.
            bool cast = false;
            for (int i = 0; i < 180 && !cast; ++i) {
                world.Step(Testing::ShippedGame::kFrame);
                cast = book->IsSkillOnCooldown(slot) || book->GetSkillPhase(slot) != phase;
            }
            EXPECT_TRUE(cast) << GetParam() << " slot " << static_cast<int>(slot);
            // Strictly less, so a skill that costs nothing, or whose cost has already been
            // regained by this frame, fails here.
            EXPECT_LT(character->mana->GetCurrentMp(), before) << GetParam() << " slot " << static_cast<int>(slot);
        }
    }
    game.Close();
    EXPECT_EQ(FirstError(log), "");
}

// The class name is both the parameter of the run and the suffix of the test name, so it must
// consist of letters, digits or underscores and occur once in the list.
INSTANTIATE_TEST_SUITE_P(Classes, ShippedClassSkillsTest,
                         ::testing::Values("Warrior", "Ranger", "Mage", "Paladin", "Juggernaut", "Berserker"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace Duskreach::Foundation

namespace Duskreach::Foundation {
namespace {

// A first-pass balance check on the shipped data: a fighter who walks at the nearest enemy and
// keeps attacking (no dodge, no skills) clears the first floor's fighting rooms, then the boss
// room, within a few minutes and without dying, and every room counts as cleared. The ranged
// classes and the berserker are meant to keep moving, which this walker does not.
class ShippedBalanceTest : public ::testing::TestWithParam<const char*> {};

// The player is set down in one room after another and driven by a fixed rule on each frame: walk
// towards the nearest living enemy, or stand and attack once it is in reach. The test restores no
// health between rooms, and one frame budget serves them all, so damage taken and time lost early
// count against the later rooms and the boss.
TEST_P(ShippedBalanceTest, OneWhoWalksAtTheNearestEnemyAndAttacksClearsTheFirstFloor) {
    Engine::Random::InitState(1);
    Testing::ShippedGame game;
    {
        Engine::World& world = game.world();
        ASSERT_TRUE(game.EnterTitle());
        game.LoadRun(GetParam());
        Player::Character* character = nullptr;
        // Manager, character and builder may not exist yet, so they are looked up again after each
        // step. The condition on `i` keeps the wait from ending early: the first possible exit is
        // at i = 31, after 32 steps, even if everything is ready sooner.
        for (int i = 0; i < 1200; ++i) {
            world.Step(Testing::ShippedGame::kFrame);
            character = GameManager::Instance() ? GameManager::Instance()->GetCharacter() : nullptr;
            const auto* builder = Dungeon::DungeonBuilder::Instance();
            if (i > 30 && character && character->playerController->inputEnabled() && builder &&
                !builder->dungeonBuilderRoomDictionary.empty())
                break;
        }
        ASSERT_NE(character, nullptr);
        std::vector<Dungeon::Room*> rooms;
        Dungeon::Room* boss = nullptr;
        // Sets the boss room aside and drops the entrance and the corridors, which leaves the
        // rooms to fight in. The boss is appended after the loop, so it comes last whatever order
        // the dictionary gives.
        for (const auto& [id, room] : Dungeon::DungeonBuilder::Instance()->dungeonBuilderRoomDictionary) {
            if (room->roomNodeType->isBossRoom)
                boss = room;
            else if (!room->roomNodeType->isEntrance && !room->roomNodeType->isCorridor && !room->roomNodeType->isCorridorNS &&
                     !room->roomNodeType->isCorridorEW)
                rooms.push_back(room);
        }
        ASSERT_NE(boss, nullptr);
        ASSERT_FALSE(rooms.empty());
        rooms.push_back(boss);
        Player::PlayerController& controller = *character->playerController;
        int frames = 0;
        // 60 * 60 * 4 is 14400 frames, four minutes at 60 frames a second, for all rooms together.
        // `frames` is not reset between rooms, so once it is spent an uncleared room gets no step
        // at all and fails its check.
        constexpr int kFewMinutes = 60 * 60 * 4;
        for (Dungeon::Room* room : rooms) {
            // Puts the player straight into the room, so finding the way through corridors is not
            // part of the check. The centre is the mean of the bounds plus half a cell: bounds of
            // 10 and 19 give 14.5 + 0.5 = 15, the middle of the ten cells from 10 to 19.
            character->object().SetPosition({(room->lowerBounds.x + room->upperBounds.x) / 2.f + 0.5f,
                                             (room->lowerBounds.y + room->upperBounds.y) / 2.f + 0.5f, 0.f});
            for (; frames < kFewMinutes && !room->isClearedOfEnemies; ++frames) {
                const Enemies::Enemy* nearest = nullptr;
                float best = 1e9f;
                const Engine::Vec3 at = character->object().position();
                for (const Enemies::Enemy* e : Enemies::Enemy::AliveEnemies()) {
                    const Engine::Vec3 p = e->object().position();
                    const float d = (p.x - at.x) * (p.x - at.x) + (p.y - at.y) * (p.y - at.y);
                    if (d < best) best = d, nearest = e;
                }
                // `best` is a squared distance, so the reach of 1.5 is squared too, giving 2.25.
                // An enemy at offset (1, 1) has 2 and is attacked; one at (1.2, 1) has 2.44 and is
                // walked up to.
                if (nearest && best > 1.5f * 1.5f) {
                    const Engine::Vec3 p = nearest->object().position();
                    controller.MovementInput(Engine::Vec2{p.x - at.x, p.y - at.y}.Normalized());
                    controller.StopAttackAction();
                } else {
                    // Also taken when no enemy is alive: the player then stands still while the
                    // world goes on stepping, until the room is marked as cleared or the budget
                    // ends.
                    controller.MovementInput(Engine::Vec2{});
                    if (nearest) controller.StartAttackAction();
                }
                world.Step(Testing::ShippedGame::kFrame);
                // Looked at after each step, so a death ends the test at once and the message
                // tells where and when. The time is in whole seconds: 150 frames read as 2.
                ASSERT_FALSE(character->health->IsDead()) << "after " << frames / 60 << " s in room " << room->id;
            }
            // Lets go of the attack, which may still be held from the last frame, before the
            // player is moved to the next room.
            controller.StopAttackAction();
            EXPECT_TRUE(room->isClearedOfEnemies) << room->id << " still fighting after " << frames / 60 << " s, "
                                                  << Enemies::Enemy::AliveEnemies().size() << " left";
        }
        EXPECT_LT(frames, kFewMinutes);
    }
    game.Close();
}

INSTANTIATE_TEST_SUITE_P(Classes, ShippedBalanceTest, ::testing::Values("Warrior", "Paladin", "Juggernaut"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace Duskreach::Foundation

namespace Duskreach::Foundation {
namespace {

// Every class skill meant to hurt lands its damage in real play: cast in a fighting room of the
// run scene right beside an enemy, the enemy loses hit points. The buff skills put a shield on
// the caster or speed its blows.
struct SkillHit {
    const char* className;
    SkillAction slot;
    // Compared for equality, so false demands that the enemy keeps its hit points; it does not
    // mean that damage is ignored.
    bool damages;
    // Checked one way only: with false here, a shield that turns up all the same is no failure.
    bool shields;
};

class ShippedSkillHitTest : public ::testing::TestWithParam<SkillHit> {};

// Puts the player beside an enemy, notes the enemy's hit points and the caster's shield, presses
// one skill and watches both values for 90 frames. Each case has a run of its own, so no earlier
// cast can leave a cooldown or a changed phase behind.
TEST_P(ShippedSkillHitTest, CastBesideAnEnemyTheSkillDoesWhatItSays) {
    const SkillHit hit = GetParam();
    Engine::Random::InitState(3);
    Testing::LogCapture log(Engine::LogLevel::Error);
    Testing::ShippedGame game;
    {
        Engine::World& world = game.world();
        ASSERT_TRUE(game.EnterTitle());
        game.LoadRun(hit.className);
        Player::Character* character = nullptr;
        for (int i = 0; i < 1200; ++i) {
            world.Step(Testing::ShippedGame::kFrame);
            character = GameManager::Instance() ? GameManager::Instance()->GetCharacter() : nullptr;
            const auto* builder = Dungeon::DungeonBuilder::Instance();
            if (i > 30 && character && character->playerController->inputEnabled() && builder &&
                !builder->dungeonBuilderRoomDictionary.empty())
                break;
        }
        ASSERT_NE(character, nullptr);
        Dungeon::Room* room = nullptr;
        // Goes through the whole dictionary, but `!room` keeps the first match, so a later
        // fighting room does not replace it.
        for (const auto& [id, r] : Dungeon::DungeonBuilder::Instance()->dungeonBuilderRoomDictionary)
            if (!r->roomNodeType->isBossRoom && !r->roomNodeType->isEntrance && !r->roomNodeType->isCorridor &&
                !r->roomNodeType->isCorridorNS && !r->roomNodeType->isCorridorEW && !room)
                room = r;
        ASSERT_NE(room, nullptr);
        character->object().SetPosition({(room->lowerBounds.x + room->upperBounds.x) / 2.f + 0.5f,
                                          (room->lowerBounds.y + room->upperBounds.y) / 2.f + 0.5f, 0.f});
        // The room's enemies rise in first and take no harm meanwhile.
        world.StepFrames(240, Testing::ShippedGame::kFrame);
        Enemies::Enemy* enemy = nullptr;
        float best = 1e9f;
        for (Enemies::Enemy* e : Enemies::Enemy::AliveEnemies()) {
            const Engine::Vec3 p = e->object().position(), c = character->object().position();
            const float d = (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y);
            if (d < best) best = d, enemy = e;
        }
        ASSERT_NE(enemy, nullptr);
        // A handle can be tested again later, which lets the watch loop find the component gone
        // before it tries to read hit points from it.
        Engine::Handle<Combat::Health> enemyHealth = enemy->object().GetComponent<Combat::Health>();
        ASSERT_TRUE(enemyHealth);
        const Engine::Vec3 at = enemy->object().position();
        // The step comes before the readings, so anything the enemy loses in the frame after the
        // move is already in `enemyBefore` and is not credited to the skill.
        character->object().SetPosition({at.x + 0.7f, at.y, 0.f});
        world.Step(Testing::ShippedGame::kFrame);
        const int enemyBefore = enemyHealth->GetCurrentHp();
        const int shieldBefore = character->health->GetCurrentShield();
        character->mana->SetCurrentMp(character->mana->GetMaxMp());
        Player::PlayerController& controller = *character->playerController;
        using Press = void (Player::PlayerController::*)();
        // Indexed by the numeric value of the slot, so the order here must follow that of
        // SkillAction, with A as 0.
        const Press press[] = {&Player::PlayerController::InputActionA, &Player::PlayerController::InputActionB,
                               &Player::PlayerController::InputActionC, &Player::PlayerController::InputActionD};
        (controller.*press[static_cast<int>(hit.slot)])();
        world.Step(Testing::ShippedGame::kFrame);
        controller.ReleasedAction();
        bool hurt = false, shielded = false;
        for (int i = 0; i < 90; ++i) {
            world.Step(Testing::ShippedGame::kFrame);
            // The order of the tests matters: the handle is checked before it is dereferenced. An
            // enemy that is gone counts as hurt, and once true the flag stays true, so hit points
            // regained later do not undo it.
            hurt = hurt || !enemyHealth || enemyHealth->IsDead() || enemyHealth->GetCurrentHp() < enemyBefore;
            // Remembered in the same way, so a shield that has run out again before the 90 frames
            // are over still counts.
            shielded = shielded || character->health->GetCurrentShield() > shieldBefore;
        }
        // Tells a refused press from a cast that had no effect. Comparing with Base works because
        // this is the first press of the run; after an earlier cast the phase could differ
        // already.
        EXPECT_TRUE(character->skillManager->IsSkillOnCooldown(hit.slot) ||
                    character->skillManager->GetSkillPhase(hit.slot) != Player::SkillPhaseIndex::Base)
            << "cast";
        EXPECT_EQ(hurt, hit.damages) << hit.className << " slot " << static_cast<int>(hit.slot);
        if (hit.shields) { EXPECT_TRUE(shielded) << hit.className << " slot " << static_cast<int>(hit.slot); }
    }
    game.Close();
    EXPECT_EQ(FirstError(log), "");
}

INSTANTIATE_TEST_SUITE_P(Melee, ShippedSkillHitTest,
                         ::testing::Values(SkillHit{"Warrior", SkillAction::A, true, false},
                                           SkillHit{"Warrior", SkillAction::B, true, false},
                                           SkillHit{"Warrior", SkillAction::C, true, false},
                                           SkillHit{"Warrior", SkillAction::D, false, true},
                                           SkillHit{"Juggernaut", SkillAction::A, true, false},
                                           SkillHit{"Juggernaut", SkillAction::C, false, true},
                                           SkillHit{"Berserker", SkillAction::A, true, false},
                                           SkillHit{"Berserker", SkillAction::C, true, false},
                                           SkillHit{"Berserker", SkillAction::D, true, false},
                                           SkillHit{"Paladin", SkillAction::A, true, false}),
                         [](const auto& info) {
                             // Gives names such as Warrior_A. The slot's value indexes the
                             // literal, so it must stay within 0 to 3, and a pair of class and
                             // slot may stand in the list only once, since test names must be
                             // unique.
                             return std::string(info.param.className) + "_" + "ABCD"[static_cast<int>(info.param.slot)];
                         });

}  // namespace
}  // namespace Duskreach::Foundation

namespace Duskreach::Foundation {
namespace {

// The roster's shots and totems as the run plays them: every shot an enemy move fires flies on a
// layer that meets the player's hitbox and passes the enemies' (a spitter never hurts its
// neighbours), every totem names stats that exist, and the roster raises totems and calls kin.
TEST(ShippedContentTest, EnemyShotsSpareTheEnemiesAndTotemsAndSummonsAreWired) {
    Engine::Assets::Reset();
    Testing::LogCapture log(Engine::LogLevel::Error);
    const int playerHitbox = Engine::LayerMask::NameToLayer("PlayerHitbox");
    const int enemyHitbox = Engine::LayerMask::NameToLayer("EnemyHitbox");
    // Filled in a first pass over the raw data of the enemy abilities. `shots` holds projectile
    // kinds, which are then checked against the layers; the other two hold ability addresses,
    // which are later matched with the moves in the roster's phases.
    std::set<std::string> shots, totemMoves, summonMoves;
    for (const std::string& address : Engine::Assets::AddressesOfType("Ability")) {
        // A search that may only start at position 0 is a test for the prefix, so abilities stored
        // elsewhere are passed over.
        if (address.rfind("Abilities/Enemies/", 0) != 0) continue;
        const Engine::Json& effects = Engine::Assets::Load(address).result()->data.at("abilityEffects");
        for (const auto& effect : effects) {
            const std::string type = effect.value("type", std::string());
            if (type == "ApplyDirectionProjectileEffect") shots.insert(effect.value("projectile", std::string()));
            if (type == "ApplySummoningEffect") summonMoves.insert(address);
            if (type == "SpawnTotemEffect") {
                totemMoves.insert(address);
                const std::string stats = effect.value("totemStats", std::string());
                EXPECT_TRUE(Engine::Assets::Exists(stats)) << address << " names " << stats;
            }
        }
    }
    // Also guards the loop after it, which would check nothing if no shots had been collected.
    EXPECT_TRUE(shots.contains("ProjectileKinds/Spittle"));
    for (const std::string& kind : shots) {
        auto data = Abilities::LoadProjectileData(kind);
        ASSERT_NE(data, nullptr) << kind;
        auto shape = Engine::Assets::Load(data->GetKey()).shared();
        ASSERT_NE(shape, nullptr) << kind;
        // A shape that names no layer is taken to be on "Projectile", so the default is put
        // through the same collision checks as a layer named in the data.
        const int layer = Engine::LayerMask::NameToLayer(shape->data.value("layer", std::string("Projectile")));
        EXPECT_TRUE(Engine::PhysicsLayers::Collide(layer, playerHitbox)) << kind;
        EXPECT_FALSE(Engine::PhysicsLayers::Collide(layer, enemyHitbox)) << kind;
    }
    // Which kinds use those moves: two bosses raise totems, an elite calls kin.
    std::set<std::string> totemBosses, summoningElites;
    std::set<std::string> elites;
    for (const auto& e : Engine::Assets::Load("Dungeon/EnemySpawner").result()->data.at("eliteEnemies"))
        elites.insert(e.get<std::string>());
    for (const std::string& address : Engine::Assets::AddressesOfType("EnemyDetailsSO")) {
        const Engine::Json& phases = Engine::Assets::Load(address).result()->data.at("phaseAddresses");
        for (const auto& phaseAddress : phases) {
            auto phase = Engine::Assets::Load(phaseAddress.get<std::string>()).result();
            ASSERT_NE(phase, nullptr) << phaseAddress;
            for (const auto& m : phase->data.at("moveSet")) {
                const std::string ability = m.value("ability", std::string());
                // A kind counts as a boss here when it has two phases or more; one with a single
                // phase may raise totems but adds nothing to the count. As the sets hold
                // addresses, a boss with the move in three phases is counted once.
                if (totemMoves.contains(ability) && phases.size() >= 2) totemBosses.insert(address);
                if (summonMoves.contains(ability) && elites.contains(address)) summoningElites.insert(address);
            }
        }
    }
    EXPECT_GE(totemBosses.size(), 2u);
    EXPECT_GE(summoningElites.size(), 1u);
    EXPECT_EQ(FirstError(log), "");
    Engine::Assets::Reset();
}

}  // namespace
}  // namespace Duskreach::Foundation
