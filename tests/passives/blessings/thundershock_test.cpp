// Thundershock: how the charge builds, which hits release it and how the chain walks.
#include "passives/blessings/thundershock_passive.h"

#include "../passive_rig.h"
#include "combat/health.h"
#include "combat/motion_events.h"
#include "passives/blessings/thundershock_component.h"

#include <gtest/gtest.h>

namespace Duskreach::Passives {
namespace {

using Player::PassiveCategory;
using Player::SkillAction;

// Drives the Thundershock charge and its chain through player events on a PassiveRig. Grade builds
// the passive in code, ExecutePassiveAbility puts its component under the player object, and Shock
// fetches that component so a test can read the charge. Step, dodge and attack events fill the
// charge; PlayerHits then delivers a hit that may release it, and the chain's own hits are read
// back through HitsOf. The passive must be executed before Shock or Fill is called, since until
// then there is no component to find or to charge.
std::shared_ptr<ThundershockPassive> Grade(int targets = 3, float reach = 3.f) {
    auto p = std::make_shared<ThundershockPassive>();
    p->passiveName = "Thundershock";
    p->passiveID = "Thundershock-1";
    p->passiveType = PassiveType::Stacking;
    p->damageParameters = {.damageType = Combat::DamageType::Physical, .baseDamage = 10, .multiplier = 1.f};
    p->numberOfTargets = targets;
    p->effectRange = reach;
    p->statickStacksTrigger = 10;
    p->statickStacksPerStep = 1;
    p->statickStacksPerAttack = 3;
    p->statickStacksPerDash = 4;
    return p;
}

ThundershockComponent& Shock(Testing::PassiveRig& f) {
    return *f.rig.object->GetComponentsInChildren<ThundershockComponent>(true).front();
}

// Three dodges at 4 each come to 12, which the trigger of 10 cuts to a full charge; two would stop
// at 8.
void Fill(Testing::PassiveRig& f) {
    for (int i = 0; i < 3; ++i) f.rig.motion().InvokeDodgeEvent(1.f);
}

TEST(ThundershockTest, StepsDodgesAndAttacksChargeItUpToTheTriggerAndNoFurther) {
    Testing::PassiveRig f;
    Grade()->ExecutePassiveAbility(*f.rig.object);
    ThundershockComponent& shock = Shock(f);
    // One step, one attack and one dodge add 1 + 3 + 4 = 8. The three gains differ, so a source
    // that is dropped or counted twice shows in the sum.
    f.rig.motion().InvokeMotionStepEvent();
    f.rig.hub().InvokeAutoAttackEvent(0, {}, 1.f, false);
    f.rig.motion().InvokeDodgeEvent(1.f);
    EXPECT_EQ(shock.charge(), 8);
    f.rig.motion().InvokeDodgeEvent(1.f);
    EXPECT_EQ(shock.charge(), 10) << "capped at the trigger";
    EXPECT_FLOAT_EQ(shock.GetPassiveDisplayable(), 10.f);
    // The percent reads 0 at full charge, so it must not be taken for the filled share.
    EXPECT_FLOAT_EQ(shock.GetPassiveDisplayablePercent(), 0.f);
}

TEST(ThundershockTest, OnlySkillAndAttackHitsAndTheSummoningBlessingsReleaseIt) {
    EXPECT_TRUE(ThundershockComponent::ActivationAction(SkillAction::A, PassiveCategory::None));
    EXPECT_TRUE(ThundershockComponent::ActivationAction(SkillAction::NormalAttack, PassiveCategory::None));
    for (PassiveCategory summon : {PassiveCategory::EtherealSwords, PassiveCategory::WraithBlades, PassiveCategory::ArtemisDescent,
                                   PassiveCategory::PactWithTheForest})
        EXPECT_TRUE(ThundershockComponent::ActivationAction(SkillAction::None, summon)) << static_cast<int>(summon);
    // Thundershock is in this list too: a hit of its own category with no skill action must not
    // set off another chain.
    for (PassiveCategory other : {PassiveCategory::None, PassiveCategory::ChainQuake, PassiveCategory::Thundershock,
                                  PassiveCategory::ElementalSpirit, PassiveCategory::TwilightRift})
        EXPECT_FALSE(ThundershockComponent::ActivationAction(SkillAction::None, other)) << static_cast<int>(other);

    Testing::PassiveRig f;
    auto& enemy = f.Enemy({1.f, 0.f, 0.f});
    Grade()->ExecutePassiveAbility(*f.rig.object);
    ThundershockComponent& shock = Shock(f);
    Fill(f);
    // The charge is full and a living enemy is near, so the missing action alone holds the chain
    // back.
    f.PlayerHits(enemy, SkillAction::None);
    EXPECT_TRUE(f.HitsOf(PassiveCategory::Thundershock).empty());
    f.PlayerHits(enemy, SkillAction::B);
    f.PlayerHits(enemy, SkillAction::C);  // the same moment: the charge is gone
    EXPECT_EQ(f.HitsOf(PassiveCategory::Thundershock).size(), 1u);
    EXPECT_EQ(shock.charge(), 0);
}

TEST(ThundershockTest, WithNobodyInReachTheChargeStaysFull) {
    Testing::PassiveRig f;
    auto& struck = f.Enemy({1.f, 0.f, 0.f});
    Grade(3, 3.f)->ExecutePassiveAbility(*f.rig.object);
    ThundershockComponent& shock = Shock(f);
    Fill(f);
    // The struck enemy dies of the hit that would release it: no living enemy in reach.
    struck.health->KillEntity();
    f.PlayerHits(struck, SkillAction::A);
    EXPECT_TRUE(shock.full());
    // The struck enemy, alive again at x = 10, counts as a target itself. With a reach of 3 the
    // one at x = 20 is too far, and the one at x = -10 is dead, so exactly one hit is left.
    f.Enemy({20.f, 0.f, 0.f});
    struck.health->ResetIsDead();
    struck.object().SetPosition({10.f, 0.f, 0.f});
    auto& lone = f.Enemy({-10.f, 0.f, 0.f});
    lone.health->KillEntity();
    f.PlayerHits(struck, SkillAction::A);
    EXPECT_EQ(f.HitsOf(PassiveCategory::Thundershock).size(), 1u) << "only the struck one within reach";
    EXPECT_EQ(shock.charge(), 0);
}

TEST(ThundershockTest, TheChainFollowsTheAliveOrderWithAShorterReachAfterTheFirstJump) {
    Testing::PassiveRig f;
    // Reach 3, later jumps 2.001.
    auto& a = f.Enemy({2.9f, 0.f, 0.f});   // within 3 of the start
    auto& b = f.Enemy({4.8f, 0.f, 0.f});   // 1.9 on from a
    auto& c = f.Enemy({7.f, 0.f, 0.f});    // 2.2 on from b: beyond the later reach
    auto& start = f.Enemy({0.f, 0.f, 0.f});  // later in the list: reached last, if at all
    auto& d = f.Enemy({6.8f, 0.f, 0.f});   // 2.0 on from b, after start in the list
    Grade(4, 3.f)->ExecutePassiveAbility(*f.rig.object);
    Fill(f);
    // From x = 0 the walk takes a (2.9 away, first reach 3) and b (1.9), passes c (2.2) and start
    // (4.8 back), then takes d (2.0). c lies only 0.2 from d, but the walk does not turn back for
    // it, so three of the four allowed targets are hit.
    f.PlayerHits(start, SkillAction::A);
    std::vector<Combat::EnemyEntity*> chain;
    for (const auto* hit : f.HitsOf(PassiveCategory::Thundershock)) chain.push_back(hit->enemy);
    EXPECT_EQ(chain, (std::vector<Combat::EnemyEntity*>{&a, &b, &d})) << "walk order, not distance, and c is out of reach";
    (void)c;
}

}  // namespace
}  // namespace Duskreach::Passives
