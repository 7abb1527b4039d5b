// PactWithTheForest: the pace of a summoning, when the cooldown starts, and its arrows' hits.
#include "passives/blessings/pact_with_the_forest_passive.h"

#include "../passive_rig.h"
#include "passives/blessings/pact_with_the_forest_component.h"

#include <gtest/gtest.h>

namespace Duskreach::Passives {
namespace {

using Player::PassiveCategory;

// Follows one PactWithTheForest summoning on the rig's clock. An auto attack with an enemy within
// childRange calls the first spirit at once and the others 0.2 s apart, each spirit's arrow scores
// a hit, and the 3 s cooldown begins only after the last spirit. An attack that finds nobody in
// range leaves the blessing ready.
std::shared_ptr<PactWithTheForestPassive> Grade(int summons, float range = 5.f) {
    auto p = std::make_shared<PactWithTheForestPassive>();
    p->passiveName = "PactWithTheForest";
    p->passiveID = "Pact-" + std::to_string(summons);
    p->passiveType = PassiveType::Timer;
    p->param = {.damageType = Combat::DamageType::Physical, .baseDamage = 10, .multiplier = 1.f};
    p->summonsPerAttack = summons;
    p->cooldown = 3.f;
    p->childRange = range;
    return p;
}

PactWithTheForestComponent& Pact(Testing::PassiveRig& f) {
    return *f.rig.object->GetComponentsInChildren<PactWithTheForestComponent>(true).front();
}

void Attack(Testing::PassiveRig& f) { f.rig.hub().InvokeAutoAttackEvent(0, {}, 1.f, false); }

TEST(PactWithTheForestTest, SpiritsComePointTwoApartAndTheCooldownFollowsTheLast) {
    Testing::PassiveRig f;
    auto& edge = f.Enemy({5.f, 0.f, 0.f});  // exactly at childRange
    Grade(3)->ExecutePassiveAbility(*f.rig.object);
    PactWithTheForestComponent& pact = Pact(f);
    Attack(f);
    EXPECT_EQ(pact.summoned(), 1) << "the first at once";
    // The checks fall between the steps: spirits come at 0, 0.2 and 0.4 s, and the counts are read
    // at 0.15, 0.25 and 0.45 s.
    f.rig.Seconds(0.15f);
    Attack(f);  // during the summoning: no second one
    EXPECT_EQ(pact.summoned(), 1);
    f.rig.Seconds(0.1f);
    EXPECT_EQ(pact.summoned(), 2);
    EXPECT_FALSE(pact.onCooldown());
    f.rig.Seconds(0.2f);
    EXPECT_EQ(pact.summoned(), 3);
    f.rig.Seconds(0.2f);
    EXPECT_TRUE(pact.onCooldown());
    EXPECT_NEAR(pact.GetPassiveDisplayablePercent(), 1.f, 0.1f);
    // Gives the arrows time to land; the hits are counted only after this.
    f.rig.Seconds(2.f);
    const auto hits = f.HitsOf(PassiveCategory::PactWithTheForest);
    ASSERT_EQ(hits.size(), 3u);
    for (const auto* hit : hits) EXPECT_EQ(hit->enemy, &edge);
}

TEST(PactWithTheForestTest, NoSummonsCoolsDownAtOnceAndNobodyInRangeStaysReady) {
    Testing::PassiveRig f;
    f.Enemy({9.f, 0.f, 0.f});
    Grade(2)->ExecutePassiveAbility(*f.rig.object);
    PactWithTheForestComponent& pact = Pact(f);
    Attack(f);
    f.rig.Seconds(0.5f);
    EXPECT_EQ(pact.summoned(), 0);
    EXPECT_FALSE(pact.onCooldown()) << "nobody within childRange";
    // The enemy is still out of range, so the cooldown can only come from having no summons. It
    // has to start inside the attack event, as no time passes before the check.
    Grade(0)->ExecutePassiveAbility(*f.rig.object);
    Attack(f);
    EXPECT_TRUE(pact.onCooldown()) << "nothing to summon";
    EXPECT_EQ(pact.summoned(), 0);
}

}  // namespace
}  // namespace Duskreach::Passives
