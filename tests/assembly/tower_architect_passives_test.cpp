// The run scene's architect and the run's passive list together: which grades and reward kinds
// the player can be offered, and the limit breaks a continued run has already spent.
#include "dungeon/tower_architect.h"
#include "engine/core/log.h"
#include "foundation/shared/game_static_events.h"
#include "assembly/game_manager.h"
#include "assembly/tower_save_manager.h"
#include "passives/passive_library.h"
#include "passives/player_passives_manager.h"
#include "player/character.h"
#include "support/log_capture.h"
#include "support/run_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace Duskreach::Foundation {
namespace {

using Dungeon::RewardType;
using Dungeon::TowerArchitect;
using Passives::PassiveRef;
using Passives::PlayerPassivesManager;

// Searches the library for an exact name and grade. A miss marks the test as failed and returns
// null; a fatal assertion cannot be used here because the function returns a value.
PassiveRef Grade(const std::string& name, int grade) {
    for (const auto& p : Passives::PassiveLibrary::All())
        if (p->passiveName == name && p->passiveGrade == grade) return p;
    ADD_FAILURE() << "no " << name << " grade " << grade << " in the data folder";
    return nullptr;
}

// Returns null when there is no character or it has no passive list. It is looked up through the
// current run each time, so a test can call it again after a restart.
PlayerPassivesManager* RunPassives(Testing::RunFixture& game) {
    Player::Character* character = game.run().GetCharacter();
    return character ? character->object().GetComponent<PlayerPassivesManager>() : nullptr;
}

TEST(TowerArchitectPassivesTest, EveryDesignerPassiveIsFoundThroughTheRunArchitect) {
    Testing::RunFixture game(3, true);
    game.EnterTitle();
    game.EnterRun(0);
    TowerArchitect* architect = TowerArchitect::Instance();
    ASSERT_NE(architect, nullptr);
    // Without this check an empty library would let the loop below pass without comparing
    // anything.
    ASSERT_FALSE(Passives::PassiveLibrary::All().empty());
    EXPECT_EQ(architect->PassiveCount(), Passives::PassiveLibrary::All().size());
    // Compares references, so the architect has to hand out the library's own entry for each ID.
    for (const auto& passive : Passives::PassiveLibrary::All())
        EXPECT_EQ(architect->GetPassiveAbility(passive->passiveID), passive) << passive->passiveName << " " << passive->passiveGrade;
}

TEST(TowerArchitectPassivesTest, OffersEachNameOnlyItsNextGradeWhileItsKindHasRoom) {
    Testing::RunFixture game(3, true);
    game.EnterTitle();
    game.EnterRun(0);
    TowerArchitect* architect = TowerArchitect::Instance();
    PlayerPassivesManager* passives = RunPassives(game);
    ASSERT_TRUE(architect && passives);
    // The sums in this test rest on these limits: three slots of eight grades make 24 steps for
    // each kind of passive.
    ASSERT_EQ(passives->GetMaxAllowedStatBoostPassives(), 3) << "the class data gives three stat-boost slots";
    ASSERT_EQ(passives->GetMaxAllowedExecutablePassives(), 3);
    auto offered = [&](const std::string& name, int grade) { return architect->FilterPassiveAbility(*Grade(name, grade)); };
    // Adds the grades from first to last inclusive, one at a time and in rising order, as a player
    // would collect them.
    auto take = [&](const std::string& name, int from, int to) {
        for (int g = from; g <= to; ++g) passives->AddPassive(Grade(name, g));
    };

    EXPECT_TRUE(offered("Vigor", 1));
    EXPECT_FALSE(offered("Vigor", 2)) << "an unheld name starts at grade 1";
    EXPECT_TRUE(architect->FilterRewardTypes(RewardType::StatBoost));

    // With grades 1 to 3 held, grade 4 is the one on offer: 3 is already owned and 5 would skip a
    // step.
    take("Vigor", 1, 3);
    EXPECT_FALSE(offered("Vigor", 3)) << "already taken";
    EXPECT_TRUE(offered("Vigor", 4));
    EXPECT_FALSE(offered("Vigor", 5));

    // All three stat-boost slots taken: only the held names go on.
    take("Might", 1, 1);
    take("Precision", 1, 1);
    // Vigor, Might and Precision now fill the three slots, so a fourth name is refused even at
    // grade 1, while a held name can still rise.
    EXPECT_FALSE(offered("Bulwark", 1));
    EXPECT_TRUE(offered("Might", 2));
    EXPECT_TRUE(offered("CooldownReduction", 1)) << "stat boosts do not fill the executable slots";

    take("Vigor", 4, 8);
    for (int g = 1; g <= 8; ++g) EXPECT_FALSE(offered("Vigor", g)) << "grade 8 is the last; grade " << g;
    // The reward kind stays open while any held boost can still grow: 8 + 1 + 1 makes 10 of the 24
    // steps, although no new name fits.
    EXPECT_TRUE(architect->FilterRewardTypes(RewardType::StatBoost)) << "8 + 1 + 1 of 24";

    take("Might", 2, 8);
    take("Precision", 2, 8);
    // Three names at grade 8 make 3 x 8 = 24, so this kind closes. The other kind keeps its own
    // count and stays open.
    EXPECT_FALSE(architect->FilterRewardTypes(RewardType::StatBoost)) << "every stat-boost slot at grade 8";
    EXPECT_TRUE(architect->FilterRewardTypes(RewardType::PassiveAbility));
    take("CooldownReduction", 1, 8);
    EXPECT_TRUE(architect->FilterRewardTypes(RewardType::PassiveAbility)) << "8 of 24: two executable slots are free";
}

TEST(TowerArchitectPassivesTest, AContinuedRunKeepsItsSpentLimitBreaksAndFindsItsPassivesByTheArchitect) {
    Testing::RunFixture game(3, true);
    game.EnterTitle();
    game.EnterRun(0);
    PlayerPassivesManager* passives = RunPassives(game);
    ASSERT_TRUE(TowerArchitect::Instance() && passives);
    // Spends the limit break through the game's event, after which the architect stops offering
    // that reward in this run.
    GameStaticEvents::InvokePassiveAbilityLimitBreakEvent();
    EXPECT_FALSE(TowerArchitect::Instance()->FilterRewardTypes(RewardType::PassiveLimitBreak));
    const PassiveRef vigor = Grade("Vigor", 1);
    passives->AddPassive(vigor);
    game.saves().SaveData();
    // A copy that can be edited, because the next lines add an ID the library does not have to
    // stand for a passive that has since been removed.
    TowerSaveData record = game.saves().SaveTowerData();
    ASSERT_TRUE(record.characterRunData.executablePassiveLimitBroken);
    record.characterRunData.passivesAcquired["no-longer-shipped"] = "no-longer-shipped";

    game.Restart();
    game.EnterTitle();
    game.EnterRun(0);
    TowerArchitect* architect = TowerArchitect::Instance();
    ASSERT_NE(architect, nullptr);
    // Shows that the restart cleared the spent state, so the refusal after the load can only come
    // from the record.
    EXPECT_TRUE(architect->FilterRewardTypes(RewardType::PassiveLimitBreak)) << "a new run starts unspent";
    // Capturing starts before the load so that the warning about the unknown ID is caught.
    Testing::LogCapture log(Engine::LogLevel::Warning);
    game.saves().LoadTowerData(record);
    game.Frames(3);
    EXPECT_FALSE(architect->FilterRewardTypes(RewardType::PassiveLimitBreak)) << "the saved run took it already";
    // The two limit breaks are tracked apart: restoring one as spent leaves the other on offer.
    EXPECT_TRUE(architect->FilterRewardTypes(RewardType::StatsLimitBreak));

    passives = RunPassives(game);
    ASSERT_NE(passives, nullptr);
    // The usual three executable slots plus the one gained by the restored limit break.
    EXPECT_EQ(passives->GetMaxAllowedExecutablePassives(), 4);
    ASSERT_TRUE(passives->PassivesAcquired().contains(vigor->passiveID));
    // The restored entry has to be the one the architect returns for that ID, not a separate
    // object built from the save.
    EXPECT_EQ(passives->PassivesAcquired().Get(vigor->passiveID), architect->GetPassiveAbility(vigor->passiveID));
    // The unknown ID is dropped with a warning, while the valid passive beside it is still
    // restored.
    EXPECT_FALSE(passives->PassivesAcquired().contains("no-longer-shipped"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "no-longer-shipped"));
    EXPECT_FALSE(architect->FilterPassiveAbility(*vigor)) << "the restored grade counts as taken";
    EXPECT_TRUE(architect->FilterPassiveAbility(*Grade("Vigor", 2)));
}

}  // namespace
}  // namespace Duskreach::Foundation
