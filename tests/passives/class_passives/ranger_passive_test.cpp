// The ranger's eagle marks: who gets marked, the extra share, and the unmarking.
#include "passives/class_passives/ranger_passive_ability.h"

#include "../passive_rig.h"
#include "combat/character_events.h"
#include "passives/class_passives/eagle_mark_handler.h"
#include "passives/class_passives/elusive_pace_handler.h"
#include "passives/enemy_copies.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace Duskreach::Passives {
namespace {

using Player::SkillAction;

// Gives the player the ranger's passive, with a sight range of 5 and a marked share of 10 %.
// Spawned sends a new enemy through the player's PassiveHandler, which gives it its own
// EagleMarkHandler; Marked reads that copy, so it needs an enemy set up this way. PressC raises
// the skill event that hands out marks, and later hits on a marked enemy cost it the extra share
// after a short delay.
struct RangerRig : Testing::PassiveRig {
    RangerPassiveAbility asset;
    RangerRig() {
        asset.passiveName = "ElusivePace";
        asset.eagleSightRange = 5.f;
        asset.initialMarkedDamage = 10.f;
        asset.ExecutePassiveAbility(*rig.object);
    }
    Testing::EnemyStandIn& Spawned(Engine::Vec3 at) {
        Testing::EnemyStandIn& enemy = Enemy(at);
        rig.character->PassiveHandler()->SetPassiveTarget(enemy.object(), {});
        return enemy;
    }
    static bool Marked(const Combat::EnemyEntity& e) { return EnemyCopy<EagleMarkHandler>(e.object())->IsMarked(); }
    void PressC() { rig.hub().InvokePerformSkill(SkillAction::C, {}, 0); }
};

TEST(RangerPassiveTest, SkillCMarksTheFirstUnmarkedEnemiesInSightInSpawnOrder) {
    RangerRig f;
    // Raises the number of enemies one press marks to two.
    Foundation::GameStaticEvents::InvokeGameEvent(ElusivePaceHandler::addEagleMark);
    std::vector<Testing::EnemyStandIn*> enemies;
    for (float x : {9.f, -7.f, 6.f, 3.f, 5.f, 1.f}) enemies.push_back(&f.Spawned({x, 0.f, 0.f}));
    f.PressC();
    // 9, -7 and 6 are out of sight, while 5 is exactly at the range and still counts. The two
    // marks go to x = 3 and x = 5; x = 1 is nearest but spawned last.
    const std::vector<bool> expected{false, false, false, true, true, false};
    for (std::size_t i = 0; i < enemies.size(); ++i) EXPECT_EQ(RangerRig::Marked(*enemies[i]), expected[i]) << "enemy " << i;
    f.PressC();
    EXPECT_TRUE(RangerRig::Marked(*enemies[5])) << "marked enemies are skipped and do not count";

    // The marks came from skill C, yet the end of B's buff lifts them.
    f.rig.events().InvokeBuffsEndedEvent(SkillAction::B);
    for (auto* e : enemies) EXPECT_FALSE(RangerRig::Marked(*e)) << "any skill's buff ending lifts every mark";
}

TEST(RangerPassiveTest, AMarkedEnemyTakesItsShareATenthOfASecondLaterAndTellsNobody) {
    RangerRig f;
    auto& enemy = f.Spawned({1.f, 0.f, 0.f});
    auto& plain = f.Spawned({2.f, 0.f, 0.f});
    // Without the upgrade a press marks one enemy, so the first spawned gets the mark and the
    // other serves as the comparison.
    f.PressC();
    ASSERT_TRUE(RangerRig::Marked(enemy));
    const int before = enemy.health->GetCurrentHp();
    f.PlayerHits(enemy, SkillAction::NormalAttack, 37);
    f.PlayerHits(plain, SkillAction::NormalAttack, 37);
    // PlayerHits takes no HP here, so the drop checked below is the extra share alone.
    EXPECT_EQ(enemy.health->GetCurrentHp(), before);
    f.hits.clear();
    f.rig.Seconds(0.15f);
    EXPECT_EQ(enemy.health->GetCurrentHp(), before - 4) << "10 % of 37 rounds to 4";
    // Both enemies start with the same HP, so the marked one's earlier value serves for this one
    // too.
    EXPECT_EQ(plain.health->GetCurrentHp(), before);
    EXPECT_TRUE(f.hits.empty()) << "the extra share raises no hit event";
}

TEST(RangerPassiveTest, ACopyWithoutThePlayersHalfLogsAndDealsNothing) {
    Testing::PassiveRig f;
    Testing::LogCapture log;
    auto& enemy = f.Enemy({});
    // No ranger passive was executed in this rig, so the copy is made straight from the template
    // and finds no ElusivePaceHandler on the player.
    EagleMarkHandlerTemplate().SetPassiveTarget(enemy.object(), {});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "ElusivePaceHandler not found"));
    auto* mark = EnemyCopy<EagleMarkHandler>(enemy.object());
    // The mark is set by hand, so the lack of damage comes from the missing handler and not from
    // an unmarked enemy.
    mark->ActivateMark();
    const int before = enemy.health->GetCurrentHp();
    f.PlayerHits(enemy, SkillAction::A, 50);
    f.rig.Seconds(0.2f);
    EXPECT_EQ(enemy.health->GetCurrentHp(), before);
}

}  // namespace
}  // namespace Duskreach::Passives
