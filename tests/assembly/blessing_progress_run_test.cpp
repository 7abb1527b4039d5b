// Blessings in the run scene: every grade of the new blessings goes through the run's passive
// list and the HUD rows, and the totals a continued run keeps come back after a restart.
#include "assembly/game_manager.h"
#include "assembly/player_account_manager.h"
#include "dungeon/room.h"
#include "assembly/tower_save_manager.h"
#include "combat/damage_source.h"
#include "combat/health.h"
#include "dungeon/enemy_spawner.h"
#include "enemies/enemy.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "passives/blessings/bloodlust_component.h"
#include "passives/blessings/guardian_angel_component.h"
#include "passives/blessings/soul_fire_component.h"
#include "passives/passive_announcer.h"
#include "passives/passive_library.h"
#include "passives/player_passives_manager.h"
#include "player/character.h"
#include "support/run_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Duskreach::Foundation {
namespace {

using Passives::PassiveRef;
using Passives::PlayerPassivesManager;

// Scans the whole passive library for an exact match of name and grade. A miss marks the test as
// failed without stopping it, and the null goes back to the caller.
PassiveRef Grade(const std::string& name, int grade) {
    for (const auto& p : Passives::PassiveLibrary::All())
        if (p->passiveName == name && p->passiveGrade == grade) return p;
    ADD_FAILURE() << "no " << name << " grade " << grade << " in the data folder";
    return nullptr;
}

// The manager sits on the character of the run now loaded, so the reference holds only until the
// next restart. The loop below fetches it anew after each EnterRun.
PlayerPassivesManager& RunPassives(Testing::RunFixture& game) {
    return *game.run().GetCharacter()->object().GetComponent<PlayerPassivesManager>();
}

// Gives the component only when exactly one C hangs on the character. None and two both come back
// as null, so the callers' ASSERT_TRUE also catches a blessing installed twice.
template <class C>
C* Installed(Testing::RunFixture& game) {
    const auto found = game.run().GetCharacter()->object().GetComponentsInChildren<C>();
    return found.size() == 1 ? found.front() : nullptr;
}

TEST(BlessingProgressRunTest, EveryGradeOfTheNewBlessingsIsTakenAndShownInTheBlessingRow) {
    Testing::RunFixture game(3, true);
    game.EnterTitle();
    game.EnterRun(0);
    // Ten names in steps of three give the groups 0-2, 3-5, 6-8 and a last one holding only
    // Bloodlust.
    const std::vector<std::string> names{"ChainsOfAgony", "OathOfTheCorrupted", "RadiantOnslaught", "ReactionDischarge", "SoulFire",
                                         "ManaEater",     "DistortionField",    "Lifeline",         "GuardianAngel",     "Bloodlust"};
    // Three slots a run: a few passives at a time, every grade of each.
    for (std::size_t first = 0; first < names.size(); first += 3) {
        // A new run for every group empties the slots. Without it the fourth blessing would find
        // them taken by the first three.
        game.Restart();
        game.EnterTitle();
        game.EnterRun(0);
        PlayerPassivesManager& passives = RunPassives(game);
        std::set<std::string> expected;
        // For the last group first is 9, so the bound is min(12, 10) = 10 and the loop stops after
        // one name.
        for (std::size_t i = first; i < std::min(first + 3, names.size()); ++i) {
            // The grades go in one at a time from 1 to 8. The check below then asks with the grade
            // 1 entry and must still hear 8: the answer is the grade held, not the grade of the
            // entry passed in.
            for (int g = 1; g <= 8; ++g) passives.AddPassive(Grade(names[i], g));
            EXPECT_EQ(passives.CheckPassiveGrade(*Grade(names[i], 1)), 8) << names[i];
            expected.insert(names[i]);
        }
        game.Seconds(1.f);
        std::set<std::string> shown;
        // The replay hands over passives that were announced earlier, so this listener need not
        // have been there when they were taken. The set folds repeated announcements of one name
        // together.
        Passives::ReplayAnnouncedPassives(true, [&](Passives::IPassiveDisplayable*, const Passives::PassiveAbility* p) { shown.insert(p->passiveName); });
        for (const std::string& name : expected) EXPECT_TRUE(shown.contains(name)) << name << " has a slot";
        // At least as many, not exactly as many, so a further displayable on the character does no
        // harm.
        EXPECT_EQ(game.run().GetCharacter()->object().GetComponentsInChildren<Passives::IPassiveDisplayable>().size() >= expected.size(), true);
    }
}

TEST(BlessingProgressRunTest, SoulsActivationsAndStolenLifeComeBackInAContinuedRun) {
    Testing::RunFixture game(3, true);
    game.EnterTitle();
    game.EnterRun(0);
    PlayerPassivesManager& passives = RunPassives(game);
    // The three blessings fill the run's three slots, and the two at grade 8 are added directly,
    // without their lower grades.
    passives.AddPassive(Grade("SoulFire", 1));
    passives.AddPassive(Grade("GuardianAngel", 8));
    passives.AddPassive(Grade("Bloodlust", 8));
    game.Frames(2);
    auto* souls = Installed<Passives::SoulFireComponent>(game);
    auto* angel = Installed<Passives::GuardianAngelComponent>(game);
    auto* bloodlust = Installed<Passives::BloodlustComponent>(game);
    ASSERT_TRUE(souls && angel && bloodlust);
    Player::Character* character = game.run().GetCharacter();

    // The room's enemies come; one of them all but kills the player, the angel holds.
    GameStaticEvents::InvokeRoomChangedEvent(&game.room("Room1"));
    // Waiting for living enemies comes before front() below, which needs a list that is not empty.
    ASSERT_TRUE(game.StepUntil([] { return Dungeon::EnemySpawner::Instance()->GetAliveEnemies().size() >= 2; }, 20.f));
    Enemies::Enemy* first = Dungeon::EnemySpawner::Instance()->GetAliveEnemies().front();
    character->health->TakeDamage(Combat::DamageResult(first->entityStats, character->entityStats, 1000000, Combat::DamageType::Physical,
                                                       false, false, false));
    // Everything after this needs a living player to strike the enemies, so a death ends the test
    // here.
    ASSERT_FALSE(character->health->IsDead());
    EXPECT_EQ(angel->activationCount(), 1);
    // Hurt, the player beats the room: souls by tier, life stolen on the way.
    const Combat::DamageParameters blow{.damageType = Combat::DamageType::Physical, .baseDamage = 100000, .multiplier = 10.f};
    // The condition itself does the fighting: each time it is checked it strikes every enemy alive
    // at that moment, so enemies that appear later fall too, until the room counts as cleared.
    ASSERT_TRUE(game.StepUntil([&] {
        for (Enemies::Enemy* enemy : Dungeon::EnemySpawner::Instance()->GetAliveEnemies())
            Combat::DamageSource::DealDamage(blow, character->entityStats.get(), enemy, nullptr);
        return game.room("Room1").isClearedOfEnemies;
    }, 20.f));
    // Both totals must be above zero, or the comparison after the restart could pass on blessings
    // that had merely been reset.
    EXPECT_GT(souls->currentSouls(), 0);
    EXPECT_GT(bloodlust->hpRecovered(), 0);
    game.ClearRoom("Boss");
    // Copies are taken after the last fight and before the floor is left. The components
    // themselves do not outlive the restart, so nothing may be read through the old pointers
    // afterwards.
    const Passives::PassiveProgress soulData = souls->GetPassiveData();
    const Passives::PassiveProgress angelData = angel->GetPassiveData();
    const Passives::PassiveProgress bloodData = bloodlust->GetPassiveData();
    const float reduction = souls->damageReduction();
    game.AdvanceFloor();  // saves the run

    game.Restart();
    game.EnterTitle();
    ASSERT_TRUE(game.account().HasTowerSavedData) << "Continue is offered";
    game.LoadRunScene();
    // The continued run is loaded from its save instead of being entered anew. The level's event
    // shows that play has begun, and the frames after it give the restored state time to arrive.
    ASSERT_TRUE(game.StepUntil([&] { return game.Count(Settings::playingDungeonLevel) == 1; }));
    game.Frames(3);
    auto* soulsAgain = Installed<Passives::SoulFireComponent>(game);
    auto* angelAgain = Installed<Passives::GuardianAngelComponent>(game);
    auto* bloodAgain = Installed<Passives::BloodlustComponent>(game);
    ASSERT_TRUE(soulsAgain && angelAgain && bloodAgain);
    EXPECT_EQ(soulsAgain->GetPassiveData(), soulData);
    EXPECT_EQ(angelAgain->GetPassiveData(), angelData);
    EXPECT_EQ(bloodAgain->GetPassiveData(), bloodData);
    // The reduction is compared besides the stored totals, so that souls which came back as a
    // number but without their effect would be noticed.
    EXPECT_FLOAT_EQ(soulsAgain->damageReduction(), reduction);
}

}  // namespace
}  // namespace Duskreach::Foundation
