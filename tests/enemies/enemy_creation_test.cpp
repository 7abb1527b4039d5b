#include "enemies/enemy_creation.h"

#include "enemies/effects/enemy_effect_kinds.h"
#include "engine/assets/assets.h"
#include "enemy_fixture.h"
#include "support/log_capture.h"

namespace Duskreach::Enemies {
namespace {

using Testing::EnemyFixture;

class EnemyCreationTest : public EnemyFixture {
public:
    EnemyCreationTest() {
        Engine::Assets::Reset();
        Effects::RegisterEnemyEffectKinds();
    }
    ~EnemyCreationTest() override { Engine::Assets::Reset(); }
};

TEST_F(EnemyCreationTest, TheShippedBossHasTwoPhasesWithABurstASwitchMoveAndAThreshold) {
    Testing::LogCapture log(Engine::LogLevel::Error);
    std::optional<EnemyKind> kind = LoadEnemyKind("Enemies/CastleWarden");
    ASSERT_TRUE(kind);
    EXPECT_TRUE(log.entries().empty());
    ASSERT_EQ(kind->phases.size(), 2u);
    EXPECT_TRUE(kind->look->bossBody);
    const EnemyPhase& first = *kind->phases[0];
    EXPECT_TRUE(first.hasPhaseBurst);
    EXPECT_GT(first.phaseBurstCooldown, 0.f);
    EXPECT_TRUE(first.hasSwitchPhase);
    EXPECT_NE(first.phaseSwitchAction, nullptr);
    EXPECT_GT(first.hpToTransitionToNextPhase, 0.f);
    int bursts = 0;
    for (const auto& m : first.moveSet) bursts += m->phaseBurst && m->burstTimes > 0 && m->ability;
    EXPECT_EQ(bursts, 1);
    EXPECT_TRUE(kind->phases[1]->hasPhaseBurst);

    // On the boss body it runs the boss brain from its spawn.
    Engine::Object& o = world.Instantiate(BossTemplate(), nullptr, false);
    Enemy& boss = *o.GetComponent<Enemy>();
    boss.SetUpEnemyPrefab(kind->look);
    boss.InitialiseEnemy(kind->details, 0, {}, PhaseList(kind->phases));
    world.RunPendingStarts();
    ASSERT_NE(Brain(boss).AsBoss(), nullptr);
    EXPECT_TRUE(In(boss, "BossSpawn"));
    EXPECT_EQ(Brain(boss).phaseSwitchAbility, first.phaseSwitchAction);
}

}  // namespace
}  // namespace Duskreach::Enemies
