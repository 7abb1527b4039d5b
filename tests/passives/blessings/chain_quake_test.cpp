// ChainQuake: which hits start a quake, how the chain spreads and what each quake deals.
#include "passives/blessings/chain_quake_passive.h"

#include "../passive_rig.h"
#include "combat/character_events.h"
#include "passives/blessings/chain_quake_component.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace Duskreach::Passives {
namespace {

using Player::PassiveCategory;
using Player::SkillAction;

// The two ranges differ so that a struck enemy's own quake reaches less far than the first one. A
// chained quake deals half: multiplier 2 x 0.5 = 1.
std::shared_ptr<ChainQuakePassive> Grade(int grade, float cooldown = 5.f) {
    auto p = std::make_shared<ChainQuakePassive>();
    p->passiveName = "ChainQuake";
    p->passiveID = "ChainQuake-" + std::to_string(grade);
    p->passiveGrade = grade;
    p->passiveType = PassiveType::Timer;
    p->quakeMainParam = {.damageType = Combat::DamageType::Physical, .baseDamage = 10, .multiplier = 2.f};
    p->chainedDmgMultiplier = 0.5f;
    p->quakeRange = 2.f;
    p->chainedQuakeRange = 1.5f;
    p->cooldown = cooldown;
    return p;
}

TEST(ChainQuakeTest, OnlySkillsABCAndTheBasicAttacksQuake) {
    // The accepted actions are written as raw enum values, so renumbering SkillAction breaks this
    // test even if ActionCheck still names the right skills. The sweep starts below zero to cover
    // a value under the first action.
    for (int value = -1; value <= 12; ++value) {
        const bool expected = value == 0 || value == 1 || value == 2 || value == 5 || value == 9;
        EXPECT_EQ(ChainQuakeComponent::ActionCheck(static_cast<SkillAction>(value)), expected) << "action " << value;
    }
    EXPECT_FALSE(ChainQuakeComponent::ActionCheck(static_cast<SkillAction>(99)));
}

TEST(ChainQuakeTest, TheChainSpreadsFromEachStruckEnemyOnceAndResonatesWithoutPassiveDamage) {
    Testing::PassiveRig f;
    // PASSIVE_DAMAGE +50 % for the first quake only.
    f.rig.hub().InvokePermanentStatAddedEvent(Combat::Stats::PASSIVE_DAMAGE, 50.f);
    // The first quake reaches 2 units from a: b at 2 and e at 1, but not c at 3.5. A chained quake
    // reaches 1.5, so b's finds c but not a, e's finds a but not b, and c's finds b.
    auto& a = f.Enemy({0.f, 0.f, 0.f});
    auto& b = f.Enemy({2.f, 0.f, 0.f});   // exactly at the first quake's range
    auto& c = f.Enemy({3.5f, 0.f, 0.f});  // exactly at the resonance range of b
    auto& d = f.Enemy({10.f, 0.f, 0.f});
    auto& e = f.Enemy({-1.f, 0.f, 0.f});
    Grade(1)->ExecutePassiveAbility(*f.rig.object);

    // These two hits come before the accepted one, while no cooldown is running, so only the
    // category and the action can refuse them. The half second that follows is longer than the 0.2
    // s delay, so a quake would have shown.
    f.PlayerHits(a, SkillAction::CharacterPassive);
    f.PlayerHits(a, SkillAction::D);
    f.rig.Seconds(0.5f);
    EXPECT_TRUE(f.HitsOf(PassiveCategory::ChainQuake).empty()) << "D and passive hits never quake";

    f.PlayerHits(a, SkillAction::A);
    // The cooldown therefore runs from the hit that triggers the quake, not from its landing 0.2 s
    // later.
    f.PlayerHits(b, SkillAction::B);  // on cooldown already: ignored
    f.rig.Seconds(0.19f);
    EXPECT_TRUE(f.HitsOf(PassiveCategory::ChainQuake).empty()) << "the first quake waits 0.2 s";
    f.rig.Seconds(0.6f);

    const auto quakes = f.HitsOf(PassiveCategory::ChainQuake);
    // In order: the first quake strikes a, b, e; b resonates on b, c; e on a, e; c on b, c. Within
    // one quake the enemies come in the order they were made. The origin a never resonates, and c
    // joins the queue behind e because only b's quake finds it.
    const std::vector<Combat::EnemyEntity*> expected{&a, &b, &e, &b, &c, &a, &e, &b, &c};
    ASSERT_EQ(quakes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(quakes[i]->enemy, expected[i]) << "hit " << i;
        EXPECT_EQ(quakes[i]->action, SkillAction::None);
    }
    for (const auto* hit : quakes) EXPECT_NE(hit->enemy, &d);

    // The bonus is added to the multiplier, 2 + 0.5 = 2.5, not multiplied into it, which would
    // give 3. Chained quakes get 2 x 0.5 = 1 without it.
    Combat::DamageParameters first{.damageType = Combat::DamageType::Physical, .baseDamage = 10, .multiplier = 2.5f};
    Combat::DamageParameters chained{.damageType = Combat::DamageType::Physical, .baseDamage = 10, .multiplier = 1.f};
    EXPECT_EQ(quakes[0]->result.damageAmount, Combat::DamageCalculator::CalculateDamage(first, f.playerStats(), a.entityStats.get()).damageAmount);
    EXPECT_EQ(quakes[3]->result.damageAmount, Combat::DamageCalculator::CalculateDamage(chained, f.playerStats(), b.entityStats.get()).damageAmount);
    // Guards the two checks above: if both amounts came out equal, they could not tell a quake
    // with the bonus from one without.
    EXPECT_NE(quakes[0]->result.damageAmount, quakes[3]->result.damageAmount);
}

TEST(ChainQuakeTest, ANewTriggerEmptiesTheQueueOfTheLastOne) {
    Testing::PassiveRig f;
    auto& a = f.Enemy({0.f, 0.f, 0.f});
    f.Enemy({2.f, 0.f, 0.f});
    auto& c = f.Enemy({3.5f, 0.f, 0.f});
    f.Enemy({-1.f, 0.f, 0.f});
    auto& far = f.Enemy({20.f, 0.f, 0.f});
    // With no cooldown the later hit on the far enemy is free to trigger a chain of its own.
    Grade(1, 0.f)->ExecutePassiveAbility(*f.rig.object);

    f.PlayerHits(a, SkillAction::NormalAttack);
    // A cooldown of 0 forgets the exclusions at once, so a queues too: the first quake and a's
    // resonance land together, b and e wait in the queue.
    f.rig.Seconds(0.21f);
    // Struck while b and e still wait. At 20 units nobody else is within reach, so whatever lands
    // on the first group from now on would come from the old queue.
    f.PlayerHits(far, SkillAction::LastComboAttack);
    f.rig.Seconds(1.f);
    // The first quake and a's own resonance make two. A resonance of e, one unit away, would make
    // a third.
    int onA = 0;
    for (const auto* hit : f.HitsOf(PassiveCategory::ChainQuake)) {
        onA += hit->enemy == &a;
        EXPECT_NE(hit->enemy, &c) << "b, still queued from the first chain, never resonates";
    }
    EXPECT_EQ(onA, 2) << "nor does e";
    EXPECT_EQ(f.HitsOf(PassiveCategory::ChainQuake).back()->enemy, &far);
}

TEST(ChainQuakeTest, AChainOutlastingItsCooldownStillEnds) {
    Testing::PassiveRig f;
    std::vector<Testing::EnemyStandIn*> group;
    // The group spans 0.8 units, less than either range, so each quake strikes all five.
    for (float x : {0.f, 0.2f, 0.4f, 0.6f, 0.8f}) group.push_back(&f.Enemy({x, 0.f, 0.f}));
    // The cooldown runs out just after the first quake at 0.2 s, with the chain still going. If
    // the exclusions were forgotten at that moment, the five would keep queueing one another and
    // the count would pass 25.
    Grade(1, 0.25f)->ExecutePassiveAbility(*f.rig.object);  // ends during the resonance
    f.PlayerHits(*group[0], SkillAction::A);
    f.rig.Seconds(3.f);
    EXPECT_EQ(f.HitsOf(PassiveCategory::ChainQuake).size(), 5u + 4u * 5u) << "the first quake, then each other enemy resonates once";
}

TEST(ChainQuakeTest, EveryGradeRetunesTheOneComponentAndTheHudHearsOfIt) {
    Testing::PassiveRig f;
    // Declared before the subscription, whose callback holds a reference to it, so it is also
    // destroyed after it.
    std::vector<int> shown;
    auto c = Foundation::GameStaticEvents::OnPassiveAbilityDisplay.Subscribe(
        [&](IPassiveDisplayable*, const PassiveAbility* p) { shown.push_back(p->passiveGrade); });
    Grade(1, 4.f)->ExecutePassiveAbility(*f.rig.object);
    Grade(2, 8.f)->ExecutePassiveAbility(*f.rig.object);
    const auto components = f.rig.object->GetComponentsInChildren<ChainQuakeComponent>();
    ASSERT_EQ(components.size(), 1u);
    EXPECT_EQ(shown, (std::vector<int>{1, 2}));

    // The hit starts a countdown of 8 s. Measured against the first grade's 4 s the fill would
    // read about 2 instead of 1.
    f.PlayerHits(f.Enemy({}), SkillAction::C);
    f.rig.Frames(1);
    EXPECT_NEAR(components[0]->GetPassiveDisplayablePercent(), 1.f, 0.01f) << "the fill runs against the new cooldown";

    Testing::LogCapture log;
    // An object without a Character gets an error in the log and no display event, so the list of
    // shown grades stays at two.
    Engine::Object& stranger = f.rig.world.CreateObject("Stranger");
    Grade(3)->ExecutePassiveAbility(stranger);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "No Character component found on Stranger"));
    EXPECT_EQ(shown.size(), 2u);
}

}  // namespace
}  // namespace Duskreach::Passives
