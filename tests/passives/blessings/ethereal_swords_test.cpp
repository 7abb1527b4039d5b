// EtherealSwords: how swords are stored, spent and given back, where they appear and what a hit
// scores.
#include "passives/blessings/ethereal_swords_passive.h"

#include "../passive_rig.h"
#include "combat/character_events.h"
#include "combat/health.h"
#include "passives/blessings/ethereal_swords_component.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Duskreach::Passives {
namespace {

using Player::PassiveCategory;

// Runs EtherealSwords inside a PassiveRig. Grade builds a blessing, ExecutePassiveAbility puts its
// component under the rig's object, and the tests then let simulated time pass, fire auto attack
// events and read the component's counters and the recorded hits. The store starts empty, so a
// test that wants a launch has to let time pass before it attacks. The launch itself also takes
// time, so the counters are read some frames after the attack.
std::shared_ptr<EtherealSwordsPassive> Grade(int swords, int perVolley, float spawnRate = 1.f) {
    auto p = std::make_shared<EtherealSwordsPassive>();
    p->passiveName = "EtherealSwords";
    p->passiveID = "EtherealSwords-" + std::to_string(swords);
    p->passiveType = PassiveType::Stacking;
    p->damageParameters = {.damageType = Combat::DamageType::Physical, .baseDamage = 10, .multiplier = 1.f};
    p->numberOfSwords = swords;
    p->spawnSwordsNum = perVolley;
    p->spawnRate = spawnRate;
    p->fireRate = 0.5f;
    p->searchRange = 6.f;
    p->spawnRange = 2.f;
    return p;
}

// The grade must have been executed on the rig first: front() on an empty list is undefined.
EtherealSwordsComponent& Swords(Testing::PassiveRig& f) {
    return *f.rig.object->GetComponentsInChildren<EtherealSwordsComponent>(true).front();
}

void Attack(Testing::PassiveRig& f) { f.rig.hub().InvokeAutoAttackEvent(0, {1.f, 0.f, 0.f}, 1.f, false); }

TEST(EtherealSwordsTest, AVolleyNeverLaunchesMoreThanAreStoredAndStrikesTheNearestEnemy) {
    Testing::PassiveRig f;
    f.Enemy({5.f, 0.f, 0.f});
    auto& near = f.Enemy({3.f, 0.f, 0.f});
    Grade(3, 3, 1.f)->ExecutePassiveAbility(*f.rig.object);
    EtherealSwordsComponent& swords = Swords(f);
    EXPECT_EQ(swords.storedSwords(), 0) << "a fresh blessing starts empty";
    EXPECT_FLOAT_EQ(swords.GetPassiveDisplayablePercent(), 1.f);
    // With spawnRate 1 the first sword is there after 1 s. The checks after the attack run at
    // about 1.45 s, before a second one could refill the store.
    f.rig.Seconds(1.1f);
    ASSERT_EQ(swords.storedSwords(), 1);
    Attack(f);
    f.rig.Seconds(0.35f);
    EXPECT_EQ(swords.storedSwords(), 0);
    EXPECT_EQ(swords.swordsInFlight(), 1) << "one sword flies, the other two steps find none stored";
    // Within the sector facing the player, at spawnRange from the target.
    const Engine::Vec3 p = swords.lastSpawnPoint();
    EXPECT_NEAR(std::hypot(p.x - 3.f, p.y), 2.f, 1e-3f);
    // 0.7854 is a quarter of pi, so the spawn point lies within 45 degrees of the line from the
    // target back to the player: x stays below 3 - 1.414 = 1.586.
    EXPECT_LT(p.x, 3.f - 2.f * std::cos(0.7854f) + 1e-3f);
    f.rig.Seconds(1.f);
    const auto hits = f.HitsOf(PassiveCategory::EtherealSwords);
    ASSERT_EQ(hits.size(), 1u);
    // The farther enemy was created first, so creation order cannot explain this result.
    EXPECT_EQ(hits[0]->enemy, &near);
}

TEST(EtherealSwordsTest, AttacksTooSoonOrWithoutSwordsLaunchNothing) {
    Testing::PassiveRig f;
    f.Enemy({3.f, 0.f, 0.f});
    Grade(5, 1, 0.2f)->ExecutePassiveAbility(*f.rig.object);
    EtherealSwordsComponent& swords = Swords(f);
    Attack(f);
    f.rig.Seconds(0.1f);
    EXPECT_EQ(swords.swordsInFlight(), 0) << "none stored";
    f.rig.Seconds(1.f);
    const int stored = swords.storedSwords();
    Attack(f);
    f.rig.Seconds(0.05f);
    // By now about 1.1 s of spawning at 0.2 s a sword has filled the store, so only the 0.5 s
    // fireRate can hold this attack back.
    Attack(f);  // within fireRate of the launch
    f.rig.Seconds(0.2f);
    EXPECT_EQ(swords.swordsInFlight(), 1);
    // Not an exact count, because a new sword may appear in the 0.25 s after the launch.
    EXPECT_LE(swords.storedSwords(), stored);
}

TEST(EtherealSwordsTest, ARefundAtTheMaximumStaysThereAndAFullStoreShowsNoFill) {
    Testing::PassiveRig f;
    Grade(2, 1, 0.2f)->ExecutePassiveAbility(*f.rig.object);
    EtherealSwordsComponent& swords = Swords(f);
    f.rig.Seconds(1.f);
    ASSERT_EQ(swords.storedSwords(), 2);
    EXPECT_FLOAT_EQ(swords.GetPassiveDisplayablePercent(), 0.f);
    f.rig.events().InvokeEtherealSwordRefundEvent();
    EXPECT_EQ(swords.storedSwords(), 2);
    EXPECT_FLOAT_EQ(swords.GetPassiveDisplayable(), 2.f);
}

TEST(EtherealSwordsTest, ASwordWhoseTargetDiedComesBackAndAHitScoresATenthDroppingTheRest) {
    EXPECT_EQ(EtherealSwordsComponent::HitPoints(19), 1);
    EXPECT_EQ(EtherealSwordsComponent::HitPoints(9), 0);
    EXPECT_EQ(EtherealSwordsComponent::HitPoints(250), 25);

    Testing::PassiveRig f;
    auto& target = f.Enemy({3.f, 0.f, 0.f});
    Grade(1, 1, 0.2f)->ExecutePassiveAbility(*f.rig.object);
    EtherealSwordsComponent& swords = Swords(f);
    f.rig.Seconds(0.6f);
    Attack(f);
    f.rig.Frames(2);
    EXPECT_EQ(swords.storedSwords(), 0);
    // The kill has to fall between the launch, which emptied the store, and the impact.
    target.health->KillEntity();
    f.rig.Seconds(0.5f);
    EXPECT_TRUE(f.HitsOf(PassiveCategory::EtherealSwords).empty());
    EXPECT_EQ(swords.storedSwords(), 1) << "given back";
}

}  // namespace
}  // namespace Duskreach::Passives
