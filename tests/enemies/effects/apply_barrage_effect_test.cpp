/*
 * Checks the timing, reach and shipped data of the barrage, a series of telegraphed strikes that
 * each land some time after their warning. The tests start it on an enemy and step the world,
 * reading warnings from the telegraphs recorded by the fixture and hits from drops in the targets'
 * health. The last test loads a real ability instead of building the effect by hand.
 */
#include "enemies/effects/apply_barrage_effect.h"

#include "abilities/ability_factory.h"
#include "effect_fixture.h"
#include "enemies/effects/enemy_effect_kinds.h"
#include "engine/assets/assets.h"

namespace Duskreach::Testing {
namespace {

using Enemies::Effects::ApplyBarrageEffect;

class BarrageTest : public EffectFixture {};

TEST_F(BarrageTest, TelegraphsOnTheCooldownAndStrikesAnImpactDelayLater) {
    Enemies::Enemy& enemy = Spawn();
    FightingEntity target = Target({3.f, 0.f, 0.f});
    ApplyBarrageEffect barrage;
    barrage.numberOfInstances = 3;
    barrage.initialDelay = 1.f;
    barrage.instanceCooldown = 0.5f;
    barrage.impactDelay = 1.f;
    barrage.strike.radius = 1.f;
    barrage.strike.damage.baseDamage = 10.f;
    barrage.strike.damage.multiplier = 1.f;
    int reports = 0;
    Mark();
    barrage.StartEffect(Data(enemy, target.object), [&] { ++reports; });

    std::vector<float> hits;
    int hp = target.health->GetCurrentHp();
    // Health is compared frame by frame because a single look at the end could not tell when each
    // strike landed.
    while (Now() < 3.5f) {
        Frames(1);
        if (target.health->GetCurrentHp() < hp) hits.push_back(Now());
        hp = target.health->GetCurrentHp();
    }
    // Warnings start after the initial delay of 1 s and follow every 0.5 s.
    const std::vector<float> expectedTelegraphs{1.f, 1.5f, 2.f};
    ASSERT_EQ(telegraphs.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(telegraphs[i].time, expectedTelegraphs[i], kFrame * 1.5f) << i;
        EXPECT_FLOAT_EQ(telegraphs[i].request.chargeTime, 1.f);
        EXPECT_FLOAT_EQ(telegraphs[i].request.position.x, 3.f);
    }
    // Each hit comes one impact delay of 1 s after its own warning. The first strike therefore
    // lands at 2 s, when the third warning is just being shown.
    const std::vector<float> expectedHits{2.f, 2.5f, 3.f};
    ASSERT_EQ(hits.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(hits[i], expectedHits[i], kFrame * 1.5f) << i;
    // Reported after the last strike was started, once.
    EXPECT_EQ(reports, 1);
}

TEST_F(BarrageTest, ExaminesAtMostFourCollidersAStrike) {
    Enemies::Enemy& enemy = Spawn();
    std::vector<FightingEntity> crowd;
    // The five stand at 5.0 to 5.4. The strike is centred on the third at 5.2 with a radius of 1,
    // so all of them are well within reach and only the limit can spare one.
    for (int i = 0; i < 5; ++i) crowd.push_back(Target({5.f + 0.1f * static_cast<float>(i), 0.f, 0.f}));
    ApplyBarrageEffect barrage;
    barrage.numberOfInstances = 1;
    barrage.centerOnTarget = true;
    barrage.strike.radius = 1.f;
    barrage.strike.damage.baseDamage = 10.f;
    barrage.strike.damage.multiplier = 1.f;
    barrage.StartEffect(Data(enemy, crowd[2].object), {});
    Frames(3);
    int struck = 0;
    for (const FightingEntity& e : crowd) struck += e.health->GetCurrentHp() < 1000 ? 1 : 0;
    // The test asks only how many were struck, since which one is left out depends on the order
    // the search returns them in.
    EXPECT_EQ(struck, 4);
}

TEST_F(BarrageTest, ADeadUserStartsNoFurtherStrike) {
    Enemies::Enemy& enemy = Spawn();
    FightingEntity target = Target({3.f, 0.f, 0.f});
    ApplyBarrageEffect barrage;
    barrage.numberOfInstances = 3;
    barrage.instanceCooldown = 0.5f;
    barrage.impactDelay = 0.2f;
    barrage.StartEffect(Data(enemy, target.object), {});
    // The enemy dies after the first strike has landed at 0.2 s and before the second would be
    // announced at 0.5 s, so exactly one telegraph remains on record.
    Seconds(0.25f);
    enemy.object().GetComponent<Combat::Health>()->KillEntity();
    Seconds(1.5f);
    EXPECT_EQ(telegraphs.size(), 1u);
}

}  // namespace
}  // namespace Duskreach::Testing

namespace Duskreach::Testing {
namespace {

// The warden's falling stones look for the player's feet only, so the goblins it stands among
// are not crushed with the player.
TEST(ShippedBarrageTest, TheWardensStonesStrikeThePlayersHitBoxLayerOnly) {
    // Loaded assets are shared state, so they are reset before and after to keep this test and the
    // others independent.
    Engine::Assets::Reset();
    Enemies::Effects::RegisterEnemyEffectKinds();
    auto ability = Abilities::LoadAbility("Abilities/Enemies/WardenBarrage");
    ASSERT_NE(ability, nullptr);
    const ApplyBarrageEffect* barrage = nullptr;
    // The first barrage among the effects is taken, wherever it stands in the ability, so other
    // effects may be added around it.
    for (const auto& e : ability->GetAbilityEffects())
        if (!barrage) barrage = dynamic_cast<const ApplyBarrageEffect*>(e.get());
    ASSERT_NE(barrage, nullptr);
    EXPECT_EQ(barrage->strike.layerMask, Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("PlayerHitbox")));
    EXPECT_GT(barrage->numberOfInstances, 1);
    EXPECT_GT(barrage->impactDelay, 0.f);
    Engine::Assets::Reset();
}

}  // namespace
}  // namespace Duskreach::Testing
