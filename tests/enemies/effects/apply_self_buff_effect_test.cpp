/*
 * Checks the size of the shield as a pure calculation, then runs a buff with shield and speed
 * together and listens on the enemy's event hub. The effect reports completion at once, while the
 * shield fall and the end of the action arrive only when the duration is over.
 */
#include "enemies/effects/apply_self_buff_effect.h"

#include "effect_fixture.h"

namespace Duskreach::Testing {
namespace {

using Enemies::Effects::ApplySelfBuffEffect;

TEST(SelfBuffShieldTest, ShieldPointsRoundHalfToEven) {
    struct Case {
        float percent;
        int flat;
        int maxHp;
        int points;
    };
    // 12.5 and 13.5 points both lie halfway and go to the even neighbours 12 and 14. In the third
    // case, 10 percent of 250 is 25, and the flat 5 makes it 30.
    const Case cases[] = {{12.5f, 0, 100, 12}, {13.5f, 0, 100, 14}, {10.f, 5, 250, 30}, {0.f, 7, 100, 7}};
    for (const Case& c : cases) EXPECT_EQ(ApplySelfBuffEffect::ShieldPoints(c.percent, c.flat, c.maxHp), c.points) << c.percent;
}

class SelfBuffTest : public EffectFixture {};

TEST_F(SelfBuffTest, AnnouncesShieldSpeedUpAndTheActionsEndOnTheEnemysHub) {
    Enemies::Enemy& enemy = Spawn();
    auto* health = enemy.object().GetComponent<Combat::Health>();
    health->SetMaxHealth(100);
    ApplySelfBuffEffect buff;
    buff.hasShieldEffect = true;
    buff.percentOfHealthShield = 12.5f;
    buff.callShieldFall = true;
    buff.hasMovementSpeedEffect = true;
    buff.movementSpeedBoost = 30.f;
    buff.duration = 1.f;
    buff.enemyAction = Enemies::EnemyAction::SpellB;
    std::vector<int> shields;
    float speedUp = 0.f;
    int falls = 0, ends = 0;
    auto& hub = *enemy.combatEvents;
    auto c1 = hub.OnShieldRaised.Subscribe([&](int p) { shields.push_back(p); });
    auto c2 = hub.OnConditionApplied.Subscribe([&](Combat::ConditionType t, float, float v, Engine::Vec3, Combat::EntityStats*) {
        if (t == Combat::ConditionType::MoveSpeedUp) speedUp = v;
    });
    auto c3 = hub.OnShieldFallen.Subscribe([&] { ++falls; });
    // The comparison adds one only for SpellB, so an end event for another action would leave the
    // count at 0.
    auto c4 = hub.OnEnemyActionDurationEnded.Subscribe([&](Enemies::EnemyAction a) { ends += a == Enemies::EnemyAction::SpellB; });
    int reports = 0;
    buff.StartEffect(Data(enemy), [&] { ++reports; });
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(shields, std::vector<int>{12});
    // The boost is set in percent but announced as a fraction, 30 becoming 0.3.
    EXPECT_FLOAT_EQ(speedUp, 0.3f);
    Seconds(1.1f);
    EXPECT_EQ(falls, 1);
    EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace Duskreach::Testing
