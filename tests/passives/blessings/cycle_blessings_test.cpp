// The blessings that pick their own targets in cycles: ChainsOfAgony, OathOfTheCorrupted and
// RadiantOnslaught. Who may be picked, how a cycle counts and rests, and what a new grade does to
// a running cycle.
#include "passives/blessings/chains_of_agony_passive.h"
#include "passives/blessings/oath_of_the_corrupted_passive.h"
#include "passives/blessings/radiant_onslaught_passive.h"

#include "enemy_bodies.h"
#include "passives/blessings/chains_of_agony_component.h"
#include "passives/blessings/corruption_spikes.h"
#include "passives/blessings/oath_of_the_corrupted_component.h"
#include "passives/blessings/radiant_onslaught_component.h"
#include "passives/enemy_facts.h"

#include <gtest/gtest.h>

#include <set>

namespace Duskreach::Passives {
namespace {

using Player::PassiveCategory;

// Compared by address only; null means that nobody is materializing. It lives outside the hook so
// that the lambda, which captures nothing, reads it at each call and a test can set it after the
// hook is in place.
const Combat::EnemyEntity* materializing = nullptr;

// Puts in a global source and takes it out again, even when a failed ASSERT leaves the test early.
// The tests declare it before the rig, so it is destroyed last and the source still answers while
// the rig is torn down.
struct MaterializingHook {
    MaterializingHook() { enemyMaterializingSource = [](const Combat::EnemyEntity& e) { return &e == materializing; }; }
    ~MaterializingHook() {
        enemyMaterializingSource = nullptr;
        materializing = nullptr;
    }
};

// A cycle throws nrChains chains, hitRate seconds apart, then rests for the cooldown. With 0.5 the
// throws fall at 0, 0.5, 1.0 and so on.
std::shared_ptr<ChainsOfAgonyPassive> Chains(int nrChains, float cooldown = 2.f) {
    auto p = std::make_shared<ChainsOfAgonyPassive>();
    p->passiveName = "ChainsOfAgony";
    p->passiveID = "ChainsOfAgony-" + std::to_string(nrChains);
    p->damageParam = {.damageType = Combat::DamageType::Physical, .baseDamage = 10, .multiplier = 1.f};
    p->hitRate = 0.5f;
    p->nrChains = nrChains;
    p->cooldown = cooldown;
    return p;
}

TEST(ChainsOfAgonyTest, ChainsFlyAtEnemiesWithinEightUnitsAndStrikeAllTheyTouch) {
    MaterializingHook hook;
    Testing::PassiveRig f;
    auto& edge = Testing::BodiedEnemy(f, {8.f, 0.f, 0.f});        // exactly 8 units
    // The straight line to the far target passes 0.1 units from this centre, well inside the
    // body's radius of 0.3. The enemy is taken off the rig's list below but its body stays in the
    // world, so it can be touched but not picked.
    auto& behind = Testing::BodiedEnemy(f, {4.f, 0.1f, 0.f});     // on the way
    auto& dead = Testing::BodiedEnemy(f, {0.f, 3.f, 0.f});
    auto& arriving = Testing::BodiedEnemy(f, {0.f, -3.f, 0.f});
    Testing::BodiedEnemy(f, {8.5f, 0.f, 0.f});  // out of reach, and off the line of the others
    // This enemy and the arriving one stand only 3 units away, so distance does not rule them out;
    // being dead or still materializing has to.
    dead.health->KillEntity();
    materializing = &arriving;
    // Only the enemies on the +x line can be picked.
    f.enemies.erase(std::find(f.enemies.begin(), f.enemies.end(), &behind));
    // One chain only, so both strikes must come from the same flight.
    Chains(1)->ExecutePassiveAbility(*f.rig.object);
    f.rig.Seconds(0.3f);
    auto* chains = f.rig.object->GetComponentsInChildren<ChainsOfAgonyComponent>().front();
    EXPECT_EQ(chains->chainsUnleashed(), 1);
    // A set, because the test asks who was struck and not how many times.
    std::set<Combat::EnemyEntity*> struck;
    for (const auto* hit : f.HitsOf(PassiveCategory::ChainsOfAgony)) struck.insert(hit->enemy);
    EXPECT_EQ(struck, (std::set<Combat::EnemyEntity*>{&edge, &behind})) << "the chain strikes what it touches, not only its target";
}

TEST(ChainsOfAgonyTest, NoChainsMeansRestingAtOnceAndANewGradeStartsAFreshCycle) {
    Testing::PassiveRig f;
    Testing::BodiedEnemy(f, {3.f, 0.f, 0.f});
    Chains(0)->ExecutePassiveAbility(*f.rig.object);
    auto* chains = f.rig.object->GetComponentsInChildren<ChainsOfAgonyComponent>().front();
    EXPECT_FALSE(chains->searching()) << "straight to the rest";
    // The shown value reads 0 although the whole rest of 2 s lies ahead, while the fill is already
    // at full.
    EXPECT_FLOAT_EQ(chains->GetPassiveDisplayable(), 0.f);
    EXPECT_NEAR(chains->GetPassiveDisplayablePercent(), 1.f, 1e-3f);

    Testing::PassiveRig g;
    Testing::BodiedEnemy(g, {3.f, 0.f, 0.f});
    Chains(3, 1.f)->ExecutePassiveAbility(*g.rig.object);
    auto* cycle = g.rig.object->GetComponentsInChildren<ChainsOfAgonyComponent>().front();
    // The first throw comes with the grade itself and the second at 0.5 s, so 0.6 s shows two of
    // the three.
    g.rig.Seconds(0.6f);
    EXPECT_EQ(cycle->chainsUnleashed(), 2);
    Chains(4, 1.f)->ExecutePassiveAbility(*g.rig.object);
    EXPECT_EQ(cycle->chainsUnleashed(), 1) << "reset, and the new cycle throws at once";
    // Counted from the new grade, the four throws fall at 0, 0.5, 1.0 and 1.5 s.
    g.rig.Seconds(1.6f);
    EXPECT_EQ(cycle->chainsUnleashed(), 4);
    g.rig.Seconds(1.6f);
    EXPECT_TRUE(cycle->searching()) << "rested and throwing again";
    // A count of 1 at 3.2 s fits a rest that begins a full step after the last throw: from 2.0 to
    // 3.0 s, then the first new throw. A rest starting right at 1.5 s would end at 2.5 s, and two
    // chains would be out by now.
    EXPECT_EQ(cycle->chainsUnleashed(), 1);
}

// The search radius of 5 decides who can have a field raised under them. The spikes' own radius of
// 1 decides who is struck once it stands.
std::shared_ptr<OathOfTheCorruptedPassive> Oath(int instances, int hits = 3) {
    auto p = std::make_shared<OathOfTheCorruptedPassive>();
    p->passiveName = "OathOfTheCorrupted";
    p->passiveID = "Oath-" + std::to_string(instances);
    p->param = {.damageType = Combat::DamageType::Magical, .baseDamage = 10, .multiplier = 1.f};
    p->instances = instances;
    p->hits = hits;
    p->radius = 5.f;
    p->cooldown = 2.f;
    p->hitRate = 0.2f;
    p->spikesDuration = 1.f;
    p->spikesRadius = 1.f;
    return p;
}

TEST(OathOfTheCorruptedTest, AFieldRisesUnderAnEnemyInRangeAndStrikesEveryoneInItItsHits) {
    MaterializingHook hook;
    Testing::PassiveRig f;
    auto& target = Testing::BodiedEnemy(f, {5.f, 0.f, 0.f});  // exactly at the radius
    // About 5.5 units from the player, so outside the search radius as well, but only 0.7 from the
    // target and thus inside the field of radius 1.
    auto& beside = Testing::BodiedEnemy(f, {5.5f, 0.5f, 0.f});
    materializing = &beside;  // never picked, but struck standing in the field
    Oath(1)->ExecutePassiveAbility(*f.rig.object);
    f.rig.Seconds(1.f);
    int onTarget = 0, onBeside = 0;
    for (const auto* hit : f.HitsOf(PassiveCategory::OathOfTheCorrupted)) {
        onTarget += hit->enemy == &target;
        onBeside += hit->enemy == &beside;
        EXPECT_EQ(hit->action, Player::SkillAction::None);
    }
    // One field with three hits strikes each enemy in it three times; the hits are not shared out
    // between them.
    EXPECT_EQ(onTarget, 3);
    EXPECT_EQ(onBeside, 3);
    auto* oath = f.rig.object->GetComponentsInChildren<OathOfTheCorruptedComponent>().front();
    EXPECT_TRUE(oath->coolingDown());
    // As with the chains, the shown value stays 0 while the cooldown runs.
    EXPECT_FLOAT_EQ(oath->GetPassiveDisplayable(), 0.f);
}

TEST(OathOfTheCorruptedTest, NoFieldsRestsAtOnceAndANewGradeKeepsTheCountAndOneCountdown) {
    Testing::PassiveRig f;
    // No enemy exists in this rig, so the rest cannot depend on having found somebody.
    Oath(0)->ExecutePassiveAbility(*f.rig.object);
    auto* oath = f.rig.object->GetComponentsInChildren<OathOfTheCorruptedComponent>().front();
    EXPECT_TRUE(oath->coolingDown());

    Testing::PassiveRig g;
    Testing::BodiedEnemy(g, {2.f, 0.f, 0.f});
    Oath(2)->ExecutePassiveAbility(*g.rig.object);
    auto* cycle = g.rig.object->GetComponentsInChildren<OathOfTheCorruptedComponent>().front();
    // No frame has run since the grade was applied, so the first field rises inside that call.
    EXPECT_EQ(cycle->spikesUnleashed(), 1);
    Oath(3)->ExecutePassiveAbility(*g.rig.object);
    // Unlike ChainsOfAgony, which starts its count again with a new grade, this cycle goes from 1
    // to 2 and needs only one more field to fill the new limit of three.
    EXPECT_EQ(cycle->spikesUnleashed(), 2) << "kept, and the new grade raises at once";
    g.rig.Seconds(0.6f);
    EXPECT_EQ(cycle->spikesUnleashed(), 3);
    g.rig.Seconds(0.6f);
    // The rest of the test means something only if the new grade arrives during a countdown, hence
    // the ASSERT.
    ASSERT_TRUE(cycle->coolingDown());
    Oath(3)->ExecutePassiveAbility(*g.rig.object);
    // Longer than the whole cooldown of 2 s, so the running countdown must be over however far it
    // had got.
    g.rig.Seconds(2.1f);
    EXPECT_FALSE(cycle->coolingDown()) << "one countdown, not a second one started by the new grade";
    // Only a lower bound, because the countdown was already partly spent when the grade came and
    // the new cycle's age is not pinned down here.
    EXPECT_GE(cycle->spikesUnleashed(), 1);
}

TEST(OathOfTheCorruptedTest, AStrikeExaminesAtMostThirtyTwoCollidersAndSoundsOncePerCollider) {
    Testing::PassiveRig f;
    std::vector<Testing::EnemyStandIn*> crowd;
    // The 40 centres lie between x = 0 and 0.78, all well within the field's radius of 2, so only
    // the limit can leave anyone out.
    for (int i = 0; i < 40; ++i) crowd.push_back(&Testing::BodiedEnemy(f, {0.02f * static_cast<float>(i), 10.f, 0.f}));
    f.rig.Frames(1);
    CorruptionSpikes& spikes = CorruptionSpikes::Make(f.rig.world);
    // Radius and position must be set before activation: the single strike falls inside that call,
    // with no frame run before the checks.
    spikes.radius = 2.f;
    spikes.object().SetPosition({0.f, 10.f, 0.f});
    spikes.ActivateCorruptionSpikes(f.playerStats(), {.damageType = Combat::DamageType::Magical, .baseDamage = 5, .multiplier = 1.f},
                                    nullptr, 1, 0.1f);
    // Eight of the 40 go unharmed. The sounds match the 32 examined colliders one for one.
    EXPECT_EQ(f.HitsOf(PassiveCategory::OathOfTheCorrupted).size(), 32u);
    EXPECT_EQ(spikes.sounds(), 32);
}

// With no variance two shots differ only by the increase per round, so the tests can compare
// amounts exactly. The increase of 100 dwarfs the base of 10 and shows clearly between one shot
// and the next.
std::shared_ptr<RadiantOnslaughtPassive> Radiant(float hitDelay = 0.1f) {
    auto p = std::make_shared<RadiantOnslaughtPassive>();
    p->passiveName = "RadiantOnslaught";
    p->passiveID = "RadiantOnslaught-1";
    p->damageParameters = {.damageType = Combat::DamageType::Adaptive, .baseDamage = 10, .multiplier = 1.f, .damageVariance = 0.f};
    p->damageIncreasePerRound = 100.f;
    p->onslaughtHits = 4;
    p->fireRate = 5.f;  // a step every 0.2 s
    p->hitDelay = hitDelay;
    p->range = 6.f;
    p->cooldown = 3.f;
    return p;
}

TEST(RadiantOnslaughtTest, AnOnslaughtFiresItsShotsAStepApartEachStrongerThanTheLast) {
    Testing::PassiveRig f;
    auto& target = f.Enemy({6.f, 0.f, 0.f});  // exactly at range
    Radiant()->ExecutePassiveAbility(*f.rig.object);
    std::vector<int> frames;
    std::size_t seen = 0;
    for (int frame = 0; frame < 90; ++frame) {
        f.rig.Frames(1);
        // Notes the frame in which each hit first appears. The index is kept between frames, so no
        // hit is noted twice, and two landing together would both get the same frame.
        for (; seen < f.HitsOf(PassiveCategory::RadiantOnslaught).size(); ++seen) frames.push_back(frame);
    }
    const auto shots = f.HitsOf(PassiveCategory::RadiantOnslaught);
    // The checks below index both lists, so a wrong count has to stop the test here.
    ASSERT_EQ(shots.size(), 4u);
    // Twelve frames are 0.2 s at 60 frames a second; in the same way the hit delay of 0.1 s is
    // six.
    for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_NEAR(frames[i] - frames[i - 1], 12, 1) << "0.2 s apart";
    EXPECT_NEAR(frames[0], 6, 1) << "the first shot at the start, landing after the hit delay";
    // Base damage 10 + 100 per shot fired so far: the first already carries one increase.
    for (std::size_t i = 1; i < shots.size(); ++i) EXPECT_GT(shots[i]->result.damageAmount, shots[i - 1]->result.damageAmount);
    // 110 is the base of 10 plus one increase of 100. The blessing deals Adaptive damage, and
    // matching this amount means it must come out as Physical for the rig's player.
    Combat::DamageParameters first{.damageType = Combat::DamageType::Physical, .baseDamage = 110, .multiplier = 1.f, .damageVariance = 0.f};
    EXPECT_EQ(shots[0]->result.damageAmount,
              Combat::DamageCalculator::CalculateDamage(first, f.playerStats(), target.entityStats.get()).damageAmount);
    auto* onslaught = f.rig.object->GetComponentsInChildren<RadiantOnslaughtComponent>().front();
    EXPECT_TRUE(onslaught->onCooldown());
    EXPECT_GT(onslaught->GetPassiveDisplayable(), 0.f);
}

TEST(RadiantOnslaughtTest, WithNobodyInRangeItEndsAfterItsShotsAndOneStepAndRests) {
    Testing::PassiveRig f;
    f.Enemy({6.5f, 0.f, 0.f});
    Radiant()->ExecutePassiveAbility(*f.rig.object);
    auto* onslaught = f.rig.object->GetComponentsInChildren<RadiantOnslaughtComponent>().front();
    // The cooldown flag covers the firing as well as the rest. What tells the two apart is the
    // shown value, which stays 0 until the rest begins.
    EXPECT_TRUE(onslaught->onCooldown()) << "the first tick runs at once";
    f.rig.Seconds(0.95f);
    EXPECT_FLOAT_EQ(onslaught->GetPassiveDisplayable(), 0.f) << "still firing at nothing: (4 + 1) x 0.2 s";
    f.rig.Seconds(0.1f);
    // At 1.05 s the firing has been over for 0.05 s, so about 2.95 of the 3 s remain.
    EXPECT_GT(onslaught->GetPassiveDisplayable(), 2.8f) << "resting";
    EXPECT_TRUE(f.HitsOf(PassiveCategory::RadiantOnslaught).empty());
}

}  // namespace
}  // namespace Duskreach::Passives
