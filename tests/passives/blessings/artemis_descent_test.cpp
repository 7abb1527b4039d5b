// ArtemisDescent: which dodge sinks the ring, who the arrows strike and when the cooldown starts.
#include "passives/blessings/artemis_descent_passive.h"

#include "../passive_rig.h"
#include "combat/health.h"
#include "passives/blessings/artemis_descent_component.h"

#include <gtest/gtest.h>

namespace Duskreach::Passives {
namespace {

using Player::PassiveCategory;
using Player::SkillAction;

// Builds a grade with a range of 6 and 10 base damage. The id is derived from the arrow count, so
// grades with different counts are distinct passives under one name.
std::shared_ptr<ArtemisDescentPassive> Grade(int arrows, float cooldown = 5.f) {
    auto p = std::make_shared<ArtemisDescentPassive>();
    p->passiveName = "ArtemisDescent";
    p->passiveID = "ArtemisDescent-" + std::to_string(arrows);
    p->passiveType = PassiveType::Timer;
    p->arrowParam = {.damageType = Combat::DamageType::Physical, .baseDamage = 10, .multiplier = 1.f};
    p->arrowsNumber = arrows;
    p->cooldown = cooldown;
    p->range = 6.f;
    return p;
}

// Looks among the children, inactive ones included, for the ring. The passive has to be executed
// first, since front() on an empty list is undefined.
ArtemisDescentComponent& Ring(Testing::PassiveRig& f) {
    return *f.rig.object->GetComponentsInChildren<ArtemisDescentComponent>(true).front();
}

// The far enemy has the most hit points but stands 20 away, outside the range of 6. Of the two
// tied at 80000, the one created first is the target, and all three arrows keep to it.
TEST(ArtemisDescentTest, EveryArrowStrikesTheFirstOfTheEnemiesWithTheMostHitPoints) {
    Testing::PassiveRig f;
    auto& weak = f.Enemy({2.f, 0.f, 0.f});
    auto& first = f.Enemy({-2.f, 0.f, 0.f});
    auto& second = f.Enemy({0.f, 3.f, 0.f});
    auto& far = f.Enemy({0.f, 20.f, 0.f});
    weak.health->SetCurrentHp(50000);  // 500, 800 and 800 a hundred times over: arrows hit hard
    first.health->SetCurrentHp(80000);
    second.health->SetCurrentHp(80000);
    far.health->SetCurrentHp(90000);
    Grade(3)->ExecutePassiveAbility(*f.rig.object);
    f.rig.hub().InvokePerformSkill(SkillAction::Dodge, {}, 0);
    f.rig.Seconds(3.f);
    const auto hits = f.HitsOf(PassiveCategory::ArtemisDescent);
    ASSERT_EQ(hits.size(), 3u);
    for (const auto* hit : hits) {
        EXPECT_EQ(hit->enemy, &first);
        // The hits carry no action, although a dodge set them off.
        EXPECT_EQ(hit->action, SkillAction::None);
    }
}

// Five launches have four gaps between them, so 0.4 s means one arrow every 0.1 s.
TEST(ArtemisDescentTest, FiveArrowsLeaveOverPointFourSecondsAndTheCooldownCountsFromTheLast) {
    Testing::PassiveRig f;
    f.Enemy({2.f, 0.f, 0.f});
    Grade(5, 2.f)->ExecutePassiveAbility(*f.rig.object);
    ArtemisDescentComponent& ring = Ring(f);
    f.rig.hub().InvokePerformSkill(SkillAction::Dodge, {}, 0);
    // Sinking first; the first arrow leaves when it ends.
    int frame = 0, firstLaunch = -1, lastLaunch = -1;
    // Steps one frame at a time to catch the exact frame of each launch. The limit of 120 frames
    // ends the loop if the cooldown never starts, and -1 marks a launch not seen yet.
    while (frame < 120 && !ring.onCooldown()) {
        f.rig.Frames(1);
        ++frame;
        if (ring.arrowsLaunched() > 0 && firstLaunch < 0) firstLaunch = frame;
        if (ring.arrowsLaunched() == 5 && lastLaunch < 0) lastLaunch = frame;
    }
    ASSERT_GE(firstLaunch, 0);
    EXPECT_NEAR((lastLaunch - firstLaunch) * Testing::PlayerRig::kFrame, 0.4f, 0.02f);
    EXPECT_EQ(frame, lastLaunch) << "the cooldown starts with the fifth launch";
    // The displayed share is full when the cooldown begins, and after 2.1 s the 2 s cooldown has
    // to be over.
    EXPECT_NEAR(ring.GetPassiveDisplayablePercent(), 1.f, 0.01f);
    f.rig.Seconds(2.1f);
    EXPECT_FALSE(ring.onCooldown());
}

TEST(ArtemisDescentTest, ADodgeWithNobodyInRangeOrAnyOtherSkillLeavesItReady) {
    Testing::PassiveRig f;
    // At a distance of 7 the enemy is just outside the range of 6. The dodge therefore finds no
    // target and must not use up the cooldown.
    f.Enemy({7.f, 0.f, 0.f});
    Grade(3)->ExecutePassiveAbility(*f.rig.object);
    ArtemisDescentComponent& ring = Ring(f);
    f.rig.hub().InvokePerformSkill(SkillAction::A, {}, 0);
    f.rig.hub().InvokePerformSkill(SkillAction::Dodge, {}, 0);
    f.rig.Seconds(1.f);
    EXPECT_FALSE(ring.descending());
    EXPECT_FALSE(ring.onCooldown());
    EXPECT_TRUE(f.HitsOf(PassiveCategory::ArtemisDescent).empty());
}

TEST(ArtemisDescentTest, AHigherGradeAddsTheMissingArrowsAndTheNewCooldownAppliesToTheFill) {
    Testing::PassiveRig f;
    f.Enemy({2.f, 0.f, 0.f});
    // Three grades are applied to the same player: 3 arrows, then 5, then 2. They share one ring,
    // which grows from 3 to 5 and stays there.
    Grade(3, 4.f)->ExecutePassiveAbility(*f.rig.object);
    Grade(5, 8.f)->ExecutePassiveAbility(*f.rig.object);
    Grade(2, 8.f)->ExecutePassiveAbility(*f.rig.object);
    ArtemisDescentComponent& ring = Ring(f);
    EXPECT_EQ(ring.arrowsHeld(), 5) << "a grade with fewer arrows removes none";
    EXPECT_EQ(f.rig.object->GetComponentsInChildren<ArtemisDescentComponent>(true).size(), 1u);
    f.rig.hub().InvokePerformSkill(SkillAction::Dodge, {}, 0);
    f.rig.Seconds(2.f);
    EXPECT_EQ(f.HitsOf(PassiveCategory::ArtemisDescent).size(), 5u);
    // After 2 s of play more than 6 s must remain, which fits the new cooldown of 8 s. The first
    // grade's 4 s could never show that much.
    EXPECT_GT(ring.GetPassiveDisplayable(), 6.f);
}

}  // namespace
}  // namespace Duskreach::Passives
