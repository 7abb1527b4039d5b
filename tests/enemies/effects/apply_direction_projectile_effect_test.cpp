/*
 * Checks the volley of telegraphed projectiles, the turning of its ray telegraph and the percent
 * roll of the attack rules. A volley shows a telegraph for each shot, and the shot leaves when its
 * charge time is over, so telegraphs and active shots are counted separately at chosen moments.
 * Completion must be reported once, whether the volley is empty, runs through or is cut off by the
 * enemy's death.
 */
#include "enemies/effects/apply_direction_projectile_effect.h"

#include "engine/core/chance.h"
#include "combat/health.h"
#include "enemies/effects/enemy_attack_rules.h"
#include "tests/enemies/effects/enemy_attack_fixture.h"

namespace Duskreach::Enemies::Effects {
namespace {

using Engine::Vec3;
using Testing::EnemyAttackFixture;

class ApplyDirectionProjectileEffectTest : public EnemyAttackFixture {
public:
    int finished = 0;
    Abilities::AbilityEffects::EffectFinished Count() {
        return [this] { ++finished; };
    }
    // Telegraphs come 0.2 s apart and each is charged for 0.5 s, so several are charging at once
    // before the first shot leaves.
    std::shared_ptr<ApplyDirectionProjectileEffect> Volley(int shots) {
        auto effect = std::make_shared<ApplyDirectionProjectileEffect>();
        effect->projectile = kit.kind;
        effect->numberOfInstances = shots;
        effect->projectileChargeDuration = 0.5f;
        effect->delayBetweenInstances = 0.2f;
        effect->indicatorPoolKey = kRayKey;
        effect->indicatorSize = {0.4f, 5.f, 1.f};
        return effect;
    }
};

// With no shots there is no last one to trigger the report, so the empty volley has to report on
// its own. The second check makes sure that no late report follows.
TEST_F(ApplyDirectionProjectileEffectTest, NoShotsWithWaitForTheEndCompletesAtOnce) {
    Enemy& enemy = Spawn();
    Volley(0)->StartEffect(Activation(enemy.object(), player.object, {}), Count());
    EXPECT_EQ(finished, 1);
    Seconds(1.f);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(kit.ActiveShots().empty());
}

TEST_F(ApplyDirectionProjectileEffectTest, AnEnemyKilledMidVolleyStillFiresItsTelegraphedShotsAndCompletesOnce) {
    kit.kind->speed = 2.f;  // still in flight when the test looks
    // Run again after the speed is changed, so the kind is set up with the new value.
    kit.kind->Initialize();
    Enemy& enemy = Spawn();
    auto effect = Volley(5);
    // Equal limits leave one possible angle, so each shot flies straight up and its x can be
    // compared.
    effect->minAngle = effect->maxAngle = 90.f;
    effect->StartEffect(Activation(enemy.object(), player.object, {}), Count());
    // Shots telegraphed at 0, 0.2 and 0.4 s; the enemy dies at 0.45 s.
    Seconds(0.45f);
    EXPECT_EQ(ActiveTelegraphs().size(), 3u);
    // The first shot is due at 0.5 s, just after this moment.
    EXPECT_TRUE(kit.ActiveShots().empty());
    enemy.object().GetComponent<Combat::Health>()->KillEntity();
    Seconds(1.f);
    // The three telegraphed shots left at 0.5, 0.7 and 0.9 s. The other two would have been
    // announced at 0.6 and 0.8 s, after the death, and do not come.
    EXPECT_EQ(kit.ActiveShots().size(), 3u);
    EXPECT_EQ(finished, 1);
    // Each shot crosses the player's point half-way through its range, flying up the screen.
    for (auto* shot : kit.ActiveShots()) EXPECT_NEAR(shot->object().position().x, player.object->position().x, 1e-3f);
    Seconds(2.f);
    EXPECT_EQ(finished, 1);
}

// The telegraph's length runs along its local up axis, so a shot going up needs no turn and one
// going right needs -90 degrees.
TEST_F(ApplyDirectionProjectileEffectTest, ARayTelegraphPointsItsLengthAlongTheShot) {
    struct Case {
        Vec3 direction;
        float rotation;
    };
    for (const Case& c : {Case{{0.f, 1.f, 0.f}, 0.f}, Case{{1.f, 0.f, 0.f}, -90.f}, Case{{-1.f, 0.f, 0.f}, 90.f}}) {
        auto* telegraph = kit.pools->GetFromPool<Telegraphs::EnemyPooledIndicator>(kRayKey, {});
        ASSERT_NE(telegraph, nullptr);
        telegraph->InitialiseRayIndicator(c.direction, {0.5f, 4.f, 1.f}, 1.f, nullptr);
        // The difference is folded by full turns, so a rotation stored as 270 counts as equal to
        // -90.
        EXPECT_NEAR(std::remainder(telegraph->object().rotationZ() - c.rotation, 360.f), 0.f, 1e-3f);
        EXPECT_EQ(telegraph->object().localScale(), (Vec3{0.5f, 4.f, 1.f}));
    }
}

// A percent chance lands when it is at least the draw in 0..99: 0 on one draw in a hundred,
// 50 on 51, 99 on all.
TEST(EnemyAttackRulesTest, APercentChanceLandsWhenItIsAtLeastTheDraw) {
    // A fixed seed makes the draws the same on every run, so the bounds below cannot fail by
    // chance.
    Engine::Random::InitState(3);
    struct Case {
        float chance;
        int low;
        int high;
    };
    // In 4000 draws a chance of 0 should land about 40 times and 50 about 2040 times, and the
    // bounds leave room around both. At 99 no draw can miss, so the count is exact.
    for (const Case& c : {Case{0.f, 10, 80}, Case{99.f, 4000, 4000}, Case{50.f, 1890, 2190}}) {
        int landed = 0;
        for (int i = 0; i < 4000; ++i) landed += Engine::RollWholePercent(c.chance);
        EXPECT_GE(landed, c.low) << c.chance;
        EXPECT_LE(landed, c.high) << c.chance;
    }
}

}  // namespace
}  // namespace Duskreach::Enemies::Effects
