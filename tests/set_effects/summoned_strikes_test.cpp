// FinalJudgement and FlameBarrage: marks and volleys, fireballs and what they carry.
#include "set_effects/final_judgement.h"
#include "set_effects/flame_barrage.h"

#include "combat/combat_events.h"
#include "set_effect_rig.h"

#include <gtest/gtest.h>

namespace Duskreach::SetEffects {
namespace {

using Player::PassiveCategory;
using Player::SkillAction;

// Tests two effects whose strikes arrive some time after the action that caused them: one marks
// enemies and throws swords at a marked target when a skill is cast, the other sends a fireball
// after a critical hit. JudgementRig and BarrageRig install their component in the constructor, so
// a test adds enemies to a fight where the effect already runs. Brand and Strike raise hit events,
// and Cast raises the skill event on the player's hub. After time is stepped, swords are picked
// out of the hits by category and fireballs by damage type and size.
struct JudgementRig : Testing::SetEffectRig {
    GearFinalJudgmentComponent* judgement = nullptr;
    JudgementRig() {
        GearSetFinalJudgement asset;
        asset.markSymbols = 4;
        asset.targetRange = 9.f;
        asset.swordCount = 3;
        asset.cooldown = 2.f;
        asset.angleAperture = 0.f;
        asset.speed = 100.f;
        asset.ExecutePassiveAbility(*rig.object);
        judgement = rig.object->GetComponentInChildren<GearFinalJudgmentComponent>();
    }
    void Brand(Combat::EnemyEntity& enemy, int times) {
        for (int i = 0; i < times; ++i) Strike(enemy, {.action = SkillAction::None, .category = PassiveCategory::EtherealSwords});
    }
    void Cast(SkillAction action) { rig.hub().InvokePerformSkill(action, {1.f, 0.f, 0.f}, 0); }
};

TEST(SummonedStrikesTest, EtherealSwordHitsRaiseTheMarkToItsLastLevel) {
    JudgementRig f;
    auto& enemy = f.Enemy({1.f, 0.f, 0.f});
    std::vector<int> levels;
    for (int i = 0; i < 5; ++i) {
        f.Brand(enemy, 1);
        levels.push_back(f.judgement->MarkLevel(&enemy));
    }
    // With markSymbols at 4, the levels end at 3, and further hits leave them there.
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 3, 3}));
    f.Strike(enemy, {.action = SkillAction::A});
    EXPECT_EQ(f.judgement->MarkLevel(&enemy), 3) << "other hits mark nothing";
}

TEST(SummonedStrikesTest, TheVolleyGoesToTheMostMarkedThenTheNearest) {
    JudgementRig f;
    auto& far2 = f.Enemy({8.f, 0.f, 0.f});
    auto& near2 = f.Enemy({0.f, 5.f, 0.f});
    auto& close1 = f.Enemy({2.f, 0.f, 0.f});
    f.Brand(far2, 2);
    f.Brand(near2, 2);
    f.Brand(close1, 1);
    // far2 and near2 share level 2, so distance decides between them: 5 beats 8. close1 is nearest
    // of all at 2, but its level of 1 rules it out first.
    EXPECT_EQ(f.judgement->AcquireTarget(), &near2);
}

TEST(SummonedStrikesTest, OnlySkillsABCThrowAndThreeSwordsTakeHalfASecond) {
    JudgementRig f;
    auto& target = f.Enemy({3.f, 0.f, 0.f});
    // The target stands within range, so the missing swords are down to the kind of action.
    for (SkillAction action : {SkillAction::D, SkillAction::Dodge, SkillAction::NormalAttack, SkillAction::LastComboAttack}) f.Cast(action);
    f.rig.Seconds(1.f);
    EXPECT_TRUE(f.HitsOf(PassiveCategory::JudgementSwords).empty());

    f.Brand(target, 2);
    f.Cast(SkillAction::C);
    target.object().SetPosition({3.f, 1.f, 0.f});  // the volley keeps aiming where it stood
    // Sampled over a full second, twice as long as a volley takes, so a late sword would show as
    // well.
    std::vector<std::size_t> counts;
    for (int i = 0; i < 4; ++i) {
        f.rig.Seconds(0.25f);
        counts.push_back(f.HitsOf(PassiveCategory::JudgementSwords).size());
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{0, 0, 0, 0})) << "moved a unit off the fixed point, nothing is struck";

    // Together with the second above, this is 3 seconds since the cast of C, past the cooldown of
    // 2. Without the wait, the cast of A would throw nothing.
    f.rig.Seconds(2.f);
    target.object().SetPosition({3.f, 0.f, 0.f});
    f.Cast(SkillAction::A);
    f.Cast(SkillAction::B);  // inside the cooldown
    // At speed 100 a sword needs 0.03 seconds for the 3 units, so the first has landed and the
    // next has not.
    f.rig.Seconds(0.05f);
    EXPECT_EQ(f.HitsOf(PassiveCategory::JudgementSwords).size(), 1u) << "the first sword at once";
    f.rig.Seconds(0.5f);
    const auto swords = f.HitsOf(PassiveCategory::JudgementSwords);
    // Three swords from A alone; a volley from B would have made six.
    ASSERT_EQ(swords.size(), 3u);
    // The rig leaves judgementParameters at its defaults, so the expected damage starts from the
    // same values. The bonus of 20 belongs to the level 2 mark set above and has to change if the
    // number of brands does.
    Combat::DamageParameters marked = GearSetFinalJudgement{}.judgementParameters;
    marked.damageType = Combat::DamageType::Physical;
    marked.instanceDamageBonus = 20.f;
    EXPECT_EQ(swords[0]->result.damageAmount,
              Combat::DamageCalculator::CalculateDamage(marked, f.playerStats(), target.entityStats.get()).damageAmount);
    EXPECT_EQ(f.judgement->damageDealt(), swords[0]->result.damageAmount * 3);
}

// Installs the barrage with round numbers, so that the damage of a fireball can be worked out by
// hand. Fireballs tells them from other hits by size: 1 percent of 100000 health alone gives 1000,
// well above the cut of 500, while the burn critical struck by a test deals 10.
struct BarrageRig : Testing::SetEffectRig {
    GearFlameBarrageComponent* barrage = nullptr;
    BarrageRig() {
        GearSetFlameBarrage asset;
        asset.damageMultiplier = 50.f;
        asset.critDamageBonus = 50.f;
        asset.percentOfHp = 1.f;
        asset.ExecutePassiveAbility(*rig.object);
        barrage = rig.object->GetComponentInChildren<GearFlameBarrageComponent>();
    }
    std::vector<const Testing::StruckHit*> Fireballs() const {
        std::vector<const Testing::StruckHit*> out;
        for (const auto& h : hits)
            if (h.result.damageType == Combat::DamageType::Burn && h.result.damageAmount > 500) out.push_back(&h);
        return out;
    }
};

TEST(SummonedStrikesTest, EveryCriticalButABurnSendsAFireballThatCarriesAtkAndCurrentHp) {
    struct Case {
        const char* what;
        Testing::SetEffectRig::Hit hit;
        float crit;
        int expected;  // 0: no fireball
    };
    // ATK 200 x 50 % = 100, x (1 + (0 + 50) / 100) when it rolls critical; 1 % of 100000 HP.
    const Case cases[] = {
        {"a physical critical", {.critical = true}, 0.f, 100 + 1000},
        {"a passive's critical", {.action = SkillAction::None, .critical = true, .category = PassiveCategory::ChainQuake}, 0.f, 1100},
        {"a critical fireball of its own", {.critical = true}, 100.f, 150 + 1000},
        {"a burn critical", {.type = Combat::DamageType::Burn, .critical = true}, 0.f, 0},
        {"a plain hit", {}, 0.f, 0},
    };
    for (const Case& c : cases) {
        BarrageRig f;
        auto& enemy = f.Enemy({4.f, 0.f, 0.f});
        // Raises the player's critical chance before the strike, and for one case alone, so that
        // its fireball is sure to roll critical and the others keep to 1100.
        if (c.crit > 0.f) f.rig.hub().InvokePermanentStatAddedEvent(Combat::Stats::CRIT, c.crit);
        f.Strike(enemy, c.hit);
        f.rig.Seconds(0.1f);
        EXPECT_TRUE(f.Fireballs().empty()) << "still flying: " << c.what;
        f.rig.Seconds(0.5f);
        const auto balls = f.Fireballs();
        if (c.expected == 0) {
            EXPECT_TRUE(balls.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(balls.size(), 1u) << c.what;
        EXPECT_EQ(balls[0]->result.damageAmount, c.expected) << c.what;
        // Holds for the 1150 fireball too: its critical bonus is already in the amount, but the
        // hit is not reported as critical.
        EXPECT_FALSE(balls[0]->result.isCritical);
        EXPECT_EQ(f.BodyOf(enemy).dot->HasCondition(Combat::ConditionType::Burn), true) << c.what;
    }
}

TEST(SummonedStrikesTest, AFireballReachingADeadEnemyDealsNothing) {
    BarrageRig f;
    auto& enemy = f.Enemy({6.f, 0.f, 0.f});
    f.Strike(enemy, {.critical = true});
    f.rig.Seconds(0.1f);
    // At 6 units the fireball is still on its way after 0.1 seconds, so the enemy dies while it
    // flies.
    EXPECT_EQ(f.barrage->inFlight(), 1);
    f.BodyOf(enemy).health->KillEntity();
    f.rig.Seconds(1.f);
    // The fireball is cleared from flight even though its target is dead, and it adds nothing to
    // the damage counter.
    EXPECT_EQ(f.barrage->inFlight(), 0);
    EXPECT_TRUE(f.Fireballs().empty());
    EXPECT_EQ(f.barrage->damageDealt(), 0);
}

}  // namespace
}  // namespace Duskreach::SetEffects
