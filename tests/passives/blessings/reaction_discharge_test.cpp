// ReactionDischarge: the charge from reagent and reaction hits, the count of enemies close by
// that sets it off, and readying again after the rest.
#include "passives/blessings/reaction_discharge_passive.h"

#include "../passive_rig.h"
#include "passives/blessings/reaction_discharge_component.h"

#include <gtest/gtest.h>

namespace Duskreach::Passives {
namespace {

using Player::PassiveCategory;

// Charges ReactionDischarge with announced hits and watches it go off. Reagent and reaction damage
// adds to the charge up to damageThreshold, and a full charge readies the field. A search then
// looks for more than enemiesNearby enemies within range; finding them deals the burst, empties
// the charge and starts the cooldown. The tests read these states between steps of the rig's
// clock.
std::shared_ptr<ReactionDischargePassive> Grade(int nearby) {
    auto p = std::make_shared<ReactionDischargePassive>();
    p->passiveName = "ReactionDischarge";
    p->passiveID = "ReactionDischarge-1";
    // Not reagent: a discharge of reagent damage would charge itself.
    p->damageParameters = {.damageType = Combat::DamageType::Magical, .baseDamage = 10, .multiplier = 1.f, .damageVariance = 0.f};
    p->range = 3.f;
    p->damageThreshold = 100;
    p->cooldown = 2.f;
    p->enemiesNearby = nearby;
    p->damageChargeMultiplier = 0.5f;
    p->searchInterval = 0.1f;
    p->endScale = 3.5f;
    return p;
}

// Fires the damage event directly, so the amount reaches the blessing as written, without passing
// through the damage calculation.
void Hit(Testing::PassiveRig& f, Combat::EnemyEntity& enemy, int amount, Combat::DamageType type) {
    Combat::DamageResult result(f.playerStats(), enemy.entityStats.get(), amount, type, false, false, false);
    Foundation::GameStaticEvents::InvokeEnemyDamagedEvent(nullptr, result, Combat::ReactionType::None, PassiveCategory::None,
                                                          Player::SkillAction::A);
}

ReactionDischargeComponent& Install(Testing::PassiveRig& f, int nearby) {
    Grade(nearby)->ExecutePassiveAbility(*f.rig.object);
    return *f.rig.object->GetComponentsInChildren<ReactionDischargeComponent>().front();
}

TEST(ReactionDischargeTest, OnlyReagentAndReactionHitsChargeItUpToTheThreshold) {
    Testing::PassiveRig f;
    // At 10 this enemy is far outside the range of 3, so the full charge stays to be read and is
    // not discharged.
    auto& far = f.Enemy({10.f, 0.f, 0.f});
    ReactionDischargeComponent& rd = Install(f, 0);
    for (auto type : {Combat::DamageType::Physical, Combat::DamageType::Magical, Combat::DamageType::Burn, Combat::DamageType::Poison})
        Hit(f, far, 60, type);
    EXPECT_EQ(rd.charge(), 0);
    Hit(f, far, 60, Combat::DamageType::Reagent);
    EXPECT_FALSE(rd.fieldReady());
    Hit(f, far, 60, Combat::DamageType::Reaction);
    // 60 + 60 would be 120.
    EXPECT_EQ(rd.charge(), 100) << "capped at the threshold";
    EXPECT_TRUE(rd.fieldReady());
}

TEST(ReactionDischargeTest, ItNeedsStrictlyMoreThanItsCountOfEnemiesStrictlyInRange) {
    // nearby is the count that has to be exceeded: with 2, two enemies close by are not enough and
    // a third sets it off.
    struct Case {
        int nearby;
        std::vector<float> at;  // distances on x
        bool bursts;
    };
    const Case cases[] = {
        {0, {2.f}, true},
        {0, {3.f}, false},  // exactly at range does not count
        {2, {1.f, 2.f}, false},
        {2, {1.f, 2.f, 2.9f}, true},
    };
    for (const Case& c : cases) {
        Testing::PassiveRig f;
        Combat::EnemyEntity* first = nullptr;
        for (float x : c.at) {
            auto& e = f.Enemy({x, 0.f, 0.f});
            if (!first) first = &e;
        }
        ReactionDischargeComponent& rd = Install(f, c.nearby);
        // One hit of 100 fills the charge, wherever the enemy stands, so the enemies' positions
        // alone decide the outcome.
        Hit(f, *first, 100, Combat::DamageType::Reagent);
        // Long enough for several searches 0.1 s apart, yet shorter than the 2 s cooldown, which
        // can still be seen afterwards.
        f.rig.Seconds(0.5f);
        EXPECT_EQ(!f.HitsOf(PassiveCategory::ReactionDischarge).empty(), c.bursts) << c.nearby << " near, " << c.at.size() << " there";
        EXPECT_EQ(rd.onCooldown(), c.bursts);
    }
}

TEST(ReactionDischargeTest, TheBurstGrowsWithTheChargeAndAChargeFilledDuringTheRestReadiesAtTheNextHit) {
    Testing::PassiveRig f;
    auto& near = f.Enemy({1.f, 0.f, 0.f});
    ReactionDischargeComponent& rd = Install(f, 0);
    Hit(f, near, 100, Combat::DamageType::Reagent);
    f.rig.Seconds(0.3f);
    const auto bursts = f.HitsOf(PassiveCategory::ReactionDischarge);
    ASSERT_EQ(bursts.size(), 1u) << "each enemy once per discharge";
    // The base damage of 10 grows by 0.5 x 100 charge to 60. With a variance of 0 the calculation
    // below gives the same number each time.
    Combat::DamageParameters expected{.damageType = Combat::DamageType::Magical, .baseDamage = 60, .multiplier = 1.f, .damageVariance = 0.f};
    EXPECT_EQ(bursts[0]->result.damageAmount,
              Combat::DamageCalculator::CalculateDamage(expected, f.playerStats(), near.entityStats.get()).damageAmount);
    EXPECT_EQ(rd.charge(), 0);

    Hit(f, near, 150, Combat::DamageType::Reaction);
    EXPECT_EQ(rd.charge(), 100) << "charging goes on during the rest";
    EXPECT_FALSE(rd.fieldReady());
    // With the 0.3 s above this makes 2.3 s, past the 2 s cooldown.
    f.rig.Seconds(2.f);
    EXPECT_FALSE(rd.onCooldown());
    EXPECT_FALSE(rd.fieldReady()) << "only the next damage event readies it";
    // A physical hit adds no charge, so it shows that any damage event makes the blessing look at
    // its charge again.
    Hit(f, near, 1, Combat::DamageType::Physical);
    // With an enemy in range the field may go off at once, so either state is right here.
    EXPECT_TRUE(rd.fieldReady() || rd.onCooldown());
    f.rig.Seconds(0.3f);
    EXPECT_EQ(f.HitsOf(PassiveCategory::ReactionDischarge).size(), 2u);
}

}  // namespace
}  // namespace Duskreach::Passives
