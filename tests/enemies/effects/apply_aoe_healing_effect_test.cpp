/*
 * Checks the area effects by which one enemy supports others: healing, buffs and shields. A
 * support enemy starts the effect, and the tests read the allies' health or listen on their combat
 * hubs. Allies carry extra colliders, so a search that counted colliders instead of enemies would
 * apply an effect more than once. Timed effects are followed by stepping the world and comparing
 * against the moment set by Mark().
 */
#include "enemies/effects/apply_aoe_healing_effect.h"

#include "enemies/effects/apply_aoe_buff_effect.h"
#include "enemies/effects/apply_aoe_shield_effect.h"
#include "effect_fixture.h"

namespace Duskreach::Testing {
namespace {

using Enemies::Effects::ApplyAoeBuffEffect;
using Enemies::Effects::ApplyAoeHealingEffect;
using Enemies::Effects::ApplyAoeShieldEffect;

class AllySupportTest : public EffectFixture {
public:
    // An ally whose look gives it a second collider of each kind beside the template's.
    Enemies::Enemy& TwoColliderAlly(Engine::Vec3 at) {
        // Both extra colliders sit on the ally's own object, one solid and one a trigger, so an
        // area search can meet the same ally several times.
        Enemies::Enemy& ally = Spawn({}, at);
        ally.object().AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.2f});
        ally.object().AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.25f, .isTrigger = true});
        world.RunPendingStarts();
        return ally;
    }
};

TEST_F(AllySupportTest, HealingOverTimeFollowsTheUsersMaximumAndReachesEachAllyOncePerTick) {
    Enemies::Enemy& healer = Spawn();
    auto* own = healer.object().GetComponent<Combat::Health>();
    // The healer's maximum is 250, so 10 percent is 25 a tick. The ally's own maximum of 1000
    // would give 100, which tells the two bases apart.
    own->SetMaxHealth(250);
    Enemies::Enemy& ally = TwoColliderAlly({1.f, 0.f, 0.f});
    auto* allyHealth = ally.object().GetComponent<Combat::Health>();
    allyHealth->SetMaxHealth(1000);
    // The ally starts far below its maximum so that no tick is cut off at full health.
    allyHealth->SetCurrentHp(100);
    Frames(1);
    ApplyAoeHealingEffect heal;
    heal.healPercentageAmount = 10.f;
    heal.range = 3.f;
    heal.duration = 3.f;
    heal.tickInterval = 1.f;
    heal.enemyAction = Enemies::EnemyAction::SpellD;
    float endedAt = -1.f;
    auto c = healer.combatEvents->OnEnemyActionDurationEnded.Subscribe([&](Enemies::EnemyAction) { endedAt = Now(); });
    int reports = 0;
    Mark();
    heal.StartEffect(Data(healer), [&] { ++reports; });
    EXPECT_EQ(reports, 1);
    // The first tick comes at once: 100 + 25 = 125. Counting each collider would give more.
    EXPECT_EQ(allyHealth->GetCurrentHp(), 125);
    Seconds(2.1f);
    // Ticks at 1 s and 2 s add 50 more.
    EXPECT_EQ(allyHealth->GetCurrentHp(), 175);
    Seconds(1.f);
    // No tick falls on the end at 3 s, so a duration of 3 with an interval of 1 heals three times,
    // not four.
    EXPECT_EQ(allyHealth->GetCurrentHp(), 175);
    EXPECT_NEAR(endedAt, 3.f, kFrame * 1.5f);
}

TEST_F(AllySupportTest, BuffAndShieldReachAnAllyWithTwoCollidersOnce) {
    Enemies::Enemy& support = Spawn();
    Enemies::Enemy& ally = TwoColliderAlly({1.f, 0.f, 0.f});
    ally.object().GetComponent<Combat::Health>()->SetMaxHealth(100);
    Frames(1);
    std::vector<int> shields;
    int stats = 0, actions = 0;
    auto c1 = ally.combatEvents->OnShieldRaised.Subscribe([&](int p) { shields.push_back(p); });
    auto c2 = ally.combatEvents->OnStatChangeApplied.Subscribe([&](Combat::Stats, float, float) { ++stats; });
    auto c3 = ally.combatEvents->OnEnemyAction.Subscribe([&](Enemies::EnemyAction, Engine::Vec3, bool) { ++actions; });
    ApplyAoeBuffEffect buff;
    buff.range = 3.f;
    buff.duration = 2.f;
    buff.hasStatsBoostEffect = true;
    buff.statsToBoost = {{Combat::Stats::ATK, 10.f}};
    buff.StartEffect(Data(support), {});
    EXPECT_EQ(stats, 1);
    EXPECT_EQ(actions, 1);
    ApplyAoeShieldEffect shield;
    shield.range = 3.f;
    shield.percentOfHealthShield = 12.5f;
    shield.StartEffect(Data(support), {});
    // 12.5 percent of 100 is 12.5, which arrives as the whole number 12. The vector also proves
    // that the shield was raised once.
    EXPECT_EQ(shields, std::vector<int>{12});
}

TEST_F(AllySupportTest, AGlobalBuffAnnouncesItsActionDownwardOnEveryLivingEnemy) {
    Enemies::Enemy& support = Spawn();
    // At 30 units the ally is far outside the ranges used above, so only the global switch can
    // reach it.
    Enemies::Enemy& far = Spawn({}, {30.f, 0.f, 0.f});
    Frames(1);
    Engine::Vec3 point{9.f, 9.f, 9.f};
    auto c = far.combatEvents->OnEnemyAction.Subscribe([&](Enemies::EnemyAction, Engine::Vec3 p, bool) { point = p; });
    ApplyAoeBuffEffect buff;
    buff.isGlobal = true;
    buff.duration = 1.f;
    buff.StartEffect(Data(support, nullptr, {5.f, 5.f, 0.f}), {});
    // The direction is straight down and not derived from the activation's point at (5, 5). The
    // odd start value of the variable shows that the event really came.
    EXPECT_EQ(point, (Engine::Vec3{0.f, -1.f, 0.f}));
}

}  // namespace
}  // namespace Duskreach::Testing

namespace Duskreach::Testing {
namespace {

TEST_F(AllySupportTest, AHealWithoutATickIntervalStillEndsOnTime) {
    Enemies::Enemy& healer = Spawn();
    Frames(1);
    Enemies::Effects::ApplyAoeHealingEffect heal;
    heal.range = 3.f;
    heal.duration = 1.f;
    // An interval of zero must not keep the heal from reaching its end: after 1.2 s the one-second
    // duration has ended, and just once.
    heal.tickInterval = 0.f;
    int ends = 0;
    auto c = healer.combatEvents->OnEnemyActionDurationEnded.Subscribe([&](Enemies::EnemyAction) { ++ends; });
    heal.StartEffect(Data(healer), {});
    Seconds(1.2f);
    EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace Duskreach::Testing
