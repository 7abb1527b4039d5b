/*
 * Loads the shipped enemy kinds and moves from the real assets and checks that they hold what the
 * fight code needs. The boss is also spawned, to show that its data reaches the brain. Errors
 * logged while loading are captured and count as failures, so a bad field is caught even when the
 * load returns an object.
 */
#include "enemies/enemy_creation.h"

#include "abilities/ability_factory.h"
#include "enemies/effects/add_targeting_effect.h"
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
        // The assets are reset before each test, and the enemy effect kinds are registered before
        // the first load, because the moves name those kinds in their steps.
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
    // A move counts only if it is marked as a burst, repeats at least once and has an ability, so
    // a burst that could do nothing would not make up the one expected.
    for (const auto& m : first.moveSet) bursts += m->phaseBurst && m->burstTimes > 0 && m->ability;
    EXPECT_EQ(bursts, 1);
    EXPECT_TRUE(kind->phases[1]->hasPhaseBurst);

    // On the boss body it runs the boss brain from its spawn.
    Engine::Object& o = world.Instantiate(BossTemplate(), nullptr, false);
    Enemy& boss = *o.GetComponent<Enemy>();
    // The same order as the fixture's Dress, but with the look, details and phases of the loaded
    // kind in place of the ones made in code.
    boss.SetUpEnemyPrefab(kind->look);
    boss.InitialiseEnemy(kind->details, 0, {}, PhaseList(kind->phases));
    world.RunPendingStarts();
    ASSERT_NE(Brain(boss).AsBoss(), nullptr);
    EXPECT_TRUE(In(boss, "BossSpawn"));
    // The brain must have taken the switch move from the first phase by the time its spawn is
    // over.
    EXPECT_EQ(Brain(boss).phaseSwitchAbility, first.phaseSwitchAction);
}

// Every shipped enemy move reads, with the enemy step kinds added; the blows of the room kinds
// and the warden telegraph where they land for longer than their wind-up.
TEST_F(EnemyCreationTest, EveryShippedEnemyMoveLoadsAndTheBlowsTelegraph) {
    Testing::LogCapture log(Engine::LogLevel::Error);
    for (const std::string& address : Engine::Assets::AddressesOfType("Ability")) {
        const Engine::Asset* asset = Engine::Assets::Load(address).result();
        ASSERT_NE(asset, nullptr) << address;
        // Each ability asset must load as an asset, but only those labelled for enemies are read
        // as moves here.
        if (asset->HasLabel("Enemies")) { EXPECT_NE(Abilities::LoadAbility(address), nullptr) << address; }
    }
    for (const char* address : {"Abilities/Enemies/Strike", "Abilities/Enemies/EmberBolt", "Abilities/Enemies/FrostPulse",
                                "Abilities/Enemies/WardenSlam"}) {
        std::shared_ptr<const Abilities::Ability> move = Abilities::LoadAbility(address);
        ASSERT_NE(move, nullptr) << address;
        ASSERT_FALSE(move->abilityEffects.empty()) << address;
        // The telegraph has to be the first step, so that its indicator shows before the blow.
        const auto* telegraph = dynamic_cast<const AddTargetingEffect*>(move->abilityEffects.front().get());
        ASSERT_NE(telegraph, nullptr) << address << " starts with its telegraph";
        EXPECT_TRUE(telegraph->isPooled && telegraph->showIndicator) << address;
        EXPECT_GE(telegraph->timerToActivation, 0.5f) << address;
        // The key must lead to an asset as well, or there would be no indicator to take from the
        // pool.
        EXPECT_TRUE(Engine::Assets::Load(telegraph->poolKey).result()) << address << ": " << telegraph->poolKey;
    }
    EXPECT_TRUE(log.entries().empty());
}

}  // namespace
}  // namespace Duskreach::Enemies
