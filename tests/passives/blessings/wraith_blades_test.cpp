// WraithBlades: when a throw happens, where the blades go and what holds the next throw back.
#include "passives/blessings/wraith_blades_passive.h"

#include "../passive_rig.h"
#include "foundation/shared/feedback_effect_type.h"
#include "passives/blessings/wraith_blades_component.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Duskreach::Passives {
namespace {

using Player::PassiveCategory;

// Checks when WraithBlades throws, where the blades fly and when the next throw may start. Grade
// builds the passive and Blades fetches the component that ExecutePassiveAbility puts under the
// player object. No attack is needed: as frames run, the component looks for an enemy in range and
// throws by itself, so the tests place enemies and let time pass. The hits the blades make are
// read back through HitsOf.
std::shared_ptr<WraithBladesPassive> Grade(int blades, float cooldown, float range = 4.f) {
    auto p = std::make_shared<WraithBladesPassive>();
    p->passiveName = "WraithBlades";
    p->passiveID = "WraithBlades-" + std::to_string(blades);
    p->passiveType = PassiveType::Timer;
    p->bladeParam = {.damageType = Combat::DamageType::Physical, .baseDamage = 10, .multiplier = 1.f};
    p->bladesNum = blades;
    p->cooldown = cooldown;
    p->range = range;
    p->contactCd = 0.5f;
    return p;
}

WraithBladesComponent& Blades(Testing::PassiveRig& f) {
    return *f.rig.object->GetComponentsInChildren<WraithBladesComponent>(true).front();
}

TEST(WraithBladesTest, BladesSpreadEvenlyInWholeDegreesFromTheFirst) {
    // Each angle is i * 360 / n cut to whole degrees after the multiplication. For n = 7 the last
    // is 2160 / 7 = 308.57, so 308; adding up a cut step of 51 would give 306.
    const std::vector<std::pair<int, std::vector<int>>> cases = {
        {1, {0}}, {2, {0, 180}}, {3, {0, 120, 240}}, {7, {0, 51, 102, 154, 205, 257, 308}}};
    for (const auto& [n, angles] : cases)
        for (int i = 0; i < n; ++i) EXPECT_EQ(WraithBladesComponent::BladeAngleOffset(i, n), angles[static_cast<std::size_t>(i)]) << n;

    Testing::PassiveRig f;
    f.Enemy({0.f, 3.f, 0.f});
    Grade(2, 5.f, 4.f)->ExecutePassiveAbility(*f.rig.object);
    f.rig.Frames(2);
    const auto& points = Blades(f).lastOutwardPoints();
    ASSERT_EQ(points.size(), 2u);
    // Straight up at the enemy, flattened by the view's tilt, and the other opposite.
    EXPECT_NEAR(points[0].x - points[1].x, 0.f, 1e-3f);
    // The blades fly the full range of 4, not just the 3 to the enemy, so the two points lie 2 * 4
    // * 0.7071 = 5.66 apart. The positive sign shows that the first blade is the one going up.
    EXPECT_NEAR(points[0].y - points[1].y, 2.f * 4.f * 0.70710677f, 1e-3f);
}

TEST(WraithBladesTest, AnEnemyExactlyAtRangeIsOutAndEveryBladeContactStrikes) {
    Testing::PassiveRig f;
    f.Enemy({4.f, 0.f, 0.f});
    Grade(3, 5.f, 4.f)->ExecutePassiveAbility(*f.rig.object);
    WraithBladesComponent& blades = Blades(f);
    // A search that finds nobody must not start the 5 second cooldown, or the throw expected 0.3
    // seconds after the next enemy appears would come too late.
    f.rig.Seconds(1.f);
    EXPECT_EQ(blades.throws(), 0);
    f.Enemy({3.9f, 0.f, 0.f});
    f.rig.Seconds(0.3f);
    EXPECT_EQ(blades.throws(), 1);
    EXPECT_TRUE(blades.onCooldown());
    f.rig.Seconds(2.f);
    EXPECT_FALSE(f.HitsOf(PassiveCategory::WraithBlades).empty());
    for (const auto* hit : f.HitsOf(PassiveCategory::WraithBlades)) EXPECT_EQ(hit->action, Player::SkillAction::None);
}

TEST(WraithBladesTest, NoBladesStillShakesAndCoolsDown) {
    Testing::PassiveRig f;
    int shakes = 0;
    // Other feedback types pass through the same event, so only Shake02 is counted. The
    // subscription comes before the passive runs, so that the first throw is not missed.
    auto c = Foundation::GameStaticEvents::OnFeedbackEffectActivated.Subscribe(
        [&](Foundation::FeedbackEffectType type) { shakes += type == Foundation::FeedbackEffectType::Shake02; });
    f.Enemy({1.f, 0.f, 0.f});
    Grade(0, 1.f)->ExecutePassiveAbility(*f.rig.object);
    f.rig.Frames(2);
    EXPECT_EQ(shakes, 1);
    EXPECT_TRUE(Blades(f).onCooldown());
    EXPECT_TRUE(f.HitsOf(PassiveCategory::WraithBlades).empty());
    // 1.3 seconds cover the 1 second cooldown once but not twice, which makes exactly one more
    // shake.
    f.rig.Seconds(1.3f);
    EXPECT_EQ(shakes, 2) << "searching again after the cooldown";
}

TEST(WraithBladesTest, TheNextThrowWaitsForTheLaterOfTheReturnAndTheCooldown) {
    struct Case {
        float cooldown;
        const char* what;
    } cases[] = {{4.f, "a long cooldown with quick blades"}, {0.05f, "a short cooldown with blades still out"}};
    for (const Case& c : cases) {
        Testing::PassiveRig f;
        f.Enemy({2.f, 0.f, 0.f});
        Grade(3, c.cooldown)->ExecutePassiveAbility(*f.rig.object);
        WraithBladesComponent& blades = Blades(f);
        f.rig.Frames(2);
        ASSERT_EQ(blades.throws(), 1);
        int frames = 0;
        // The limit of 600 frames ends the loop if no second throw comes.
        while (blades.throws() == 1 && frames < 600) {
            f.rig.Frames(1);
            ++frames;
        }
        const float waited = frames * Testing::PlayerRig::kFrame;
        // The cooldown is the lower bound in both cases. With 4 seconds it decides the wait; with
        // 0.05 the blades are still out when it ends, and the wait must pass 0.4.
        EXPECT_GE(waited, c.cooldown) << c.what;
        EXPECT_EQ(blades.bladesHome(), 0) << c.what << ": all out again";
        if (c.cooldown < 1.f) {
            EXPECT_GT(waited, 0.4f) << c.what << ": the blades' trip decides";
        }
    }
}

}  // namespace
}  // namespace Duskreach::Passives
