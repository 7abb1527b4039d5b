#include "enemies/totems/totem_raiser.h"

#include "combat/health.h"
#include "enemies/boss_ai.h"
#include "enemies/effects/spawn_totem_effect.h"
#include "enemies/totems/boss_totem.h"
#include "../effects/effect_fixture.h"
#include "support/log_capture.h"

namespace Duskreach::Testing {
namespace {

using Enemies::Effects::SpawnTotemEffect;
using Enemies::Totems::BossTotem;

class TotemRaiserTest : public EffectFixture {
public:
    TotemRaiserTest() { Enemies::Totems::InstallAsTotemRaiser(); }
    ~TotemRaiserTest() override { SpawnTotemEffect::SetRaiser({}); }
};

// The raising step with the scene's raiser makes real totem bodies on the ring, tied to the boss,
// and a missing stats asset is reported by name without stopping the raise.
TEST_F(TotemRaiserTest, RaisesTotemBodiesOnTheRingThatTheBossCounts) {
    Enemies::Enemy& boss = SpawnBoss({MakePhase({MakeMove(MakeAbility())})}, {1.f, 2.f, 0.f});
    auto& brain = *boss.object().GetComponent<Enemies::BossAI>();
    SpawnTotemEffect totems;
    totems.totemNumber = 3;
    totems.spawnDistance = 4.f;
    totems.shouldSpawnOnPreferredTile = false;
    totems.totemStats = "Stats/NoSuchTotem";
    LogCapture log;
    totems.StartEffect(Data(boss), {});
    EXPECT_TRUE(log.Contains("Stats/NoSuchTotem"));

    std::vector<BossTotem*> standing = world.FindObjectsOfType<BossTotem>();
    ASSERT_EQ(standing.size(), 3u);
    EXPECT_EQ(brain.totemCount, 3);
    for (BossTotem* totem : standing) {
        EXPECT_EQ(totem->invoker.get(), &brain);
        EXPECT_NEAR((totem->object().position() - Engine::Vec3{1.f, 2.f, 0.f}).Magnitude(), 4.f, 1e-4f);
    }
    standing.front()->DestroyTotem(true);
    EXPECT_EQ(brain.totemCount, 2);
}

}  // namespace
}  // namespace Duskreach::Testing
