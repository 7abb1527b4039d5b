/*
 * Plays pooled impact visuals through an ImpactEffectSO and checks when they hide and what look
 * they take. SetUp registers two prefabs, points assets and pools at them, and steps the world
 * once; the tests then call PlayImpactVfx and count the visuals that are active under the pool
 * manager. Time moves only by explicit steps of 0.02 s, so a hiding moment can be pinned to a
 * single frame. The prefab and asset registrations live outside the world, which is why TearDown
 * takes them back.
 */
#include "combat/impact_effect.h"

#include "combat/impact_effect_so.h"
#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/pools/prefabs.h"

#include <gtest/gtest.h>

namespace Duskreach::Abilities {
namespace {

class ImpactEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        Foundation::PoolManager::InitializeOnLoad();
        Engine::ComponentTypes::Register<ImpactEffect>("ImpactEffect");
        // A visual with two particle systems of 0.8 s and 1.5 s, the second on a child.
        Foundation::Prefabs::Register("TwoBursts", [](Engine::Object& root, const Engine::Asset&) {
            // Durations and lifetimes run opposite ways on purpose: the longest duration is 1.5 s,
            // while adding lifetimes would give 3.8 s and 1.6 s. A visual timed by anything but
            // the longest duration misses the expected frame.
            root.AddComponent<Engine::ParticleSystem>(Engine::ParticleSystemDef{.duration = 0.8f, .startLifetime = {3.f, 3.f}});
            root.world().CreateObject("Sparks", &root).AddComponent<Engine::ParticleSystem>(
                Engine::ParticleSystemDef{.duration = 1.5f, .startLifetime = {0.1f, 0.1f}});
            root.AddComponent<ImpactEffect>();
        });
        Foundation::Prefabs::Register("NoParticles", [](Engine::Object& root, const Engine::Asset&) { root.AddComponent<ImpactEffect>(); });
        // The asset's type names the prefab registered above, and its address must equal the pool
        // key used below, or the pool has nothing to build from.
        for (const char* type : {"TwoBursts", "NoParticles"}) {
            Engine::Asset a;
            a.type = type;
            a.address = std::string("Impacts/") + type;
            Engine::Assets::Register(a);
        }
        pools = &world.CreateObject("Pools").AddComponent<Foundation::PoolManager>();
        for (const char* key : {"Impacts/TwoBursts", "Impacts/NoParticles"}) {
            Foundation::PoolManager::Pool row;
            row.poolAddress = key;
            row.poolSize = 2;
            row.componentType = "ImpactEffect";
            row.preloadPrefab = true;
            pools->poolArray.push_back(row);
        }
        // The rows are pushed before this first step, so the manager has them when the world
        // starts to run.
        world.Step(0.02f);
        asset.impactVfxPoolKey = "Impacts/TwoBursts";
        // Equal ends leave a size range of one value, so the scale can be compared exactly.
        asset.sizeMin = asset.sizeMax = 1.5f;
    }
    void TearDown() override {
        Foundation::PoolManager::InitializeOnLoad();
        Foundation::Prefabs::Unregister("TwoBursts");
        Foundation::Prefabs::Unregister("NoParticles");
        Engine::Assets::Reset();
    }
    std::vector<ImpactEffect*> Shown() const {
        std::vector<ImpactEffect*> out;
        // Passing true includes inactive objects, so the pool's waiting spares are found too; the
        // check on the next line drops them and leaves what is visible.
        for (ImpactEffect* e : pools->object().GetComponentsInChildren<ImpactEffect>(true))
            if (e->object().activeInHierarchy()) out.push_back(e);
        return out;
    }

    Engine::World world;
    Foundation::PoolManager* pools = nullptr;
    ImpactEffectSO asset;
};

TEST_F(ImpactEffectTest, TheVisualHidesAfterItsLongestParticleDurationWhateverTheLifetimes) {
    asset.PlayImpactVfx({2.f, 3.f, 0.f});
    ASSERT_EQ(Shown().size(), 1u);
    ImpactEffect& shown = *Shown()[0];
    EXPECT_EQ(shown.object().position(), (Engine::Vec3{2.f, 3.f, 0.f}));
    EXPECT_EQ(shown.object().localScale(), (Engine::Vec3{1.5f, 1.5f, 1.5f})) << "a uniform scale";
    EXPECT_FLOAT_EQ(shown.visibleFor(), 1.5f);
    world.StepFrames(74, 0.02f);  // 1.48 s
    EXPECT_TRUE(shown.object().activeSelf());
    world.StepFrames(1, 0.02f);  // 1.5 s
    EXPECT_FALSE(shown.object().activeSelf());
}

TEST_F(ImpactEffectTest, AVisualReusedBeforeItEndedStartsItsTimeOver) {
    asset.PlayImpactVfx({});
    ImpactEffect& first = *Shown()[0];
    world.StepFrames(50, 0.02f);
    // Replayed 1 s in, the first timing would end at 1.5 s. The check at 2 s proves it no longer
    // counts, and the visual goes at 2.5 s, which is 1 s plus the full 1.5 s.
    first.InitializeImpactEffects(asset);
    world.StepFrames(50, 0.02f);
    EXPECT_TRUE(first.object().activeSelf()) << "1 s after the second play";
    world.StepFrames(25, 0.02f);
    EXPECT_FALSE(first.object().activeSelf());
}

// With no particle system there is no duration to wait for, yet the visual must still be shown
// first and then go, rather than stay out of its pool.
TEST_F(ImpactEffectTest, AVisualWithoutParticlesHidesOnTheNextFrame) {
    asset.impactVfxPoolKey = "Impacts/NoParticles";
    asset.PlayImpactVfx({});
    ASSERT_EQ(Shown().size(), 1u);
    world.Step(0.02f);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ImpactEffectTest, TheDefaultStartColourIsTransparentBlackAndAGradientIsTakenOnlyWhenAsked) {
    asset.changeGradient = true;
    asset.gradient = Engine::Gradient::Between(Engine::Color::White(), Engine::Color::Black());
    asset.PlayImpactVfx({});
    // The child's system is included, so the colour and gradient must reach the whole visual and
    // not just its root.
    for (Engine::ParticleSystem* p : Shown()[0]->object().GetComponentsInChildren<Engine::ParticleSystem>(true)) {
        EXPECT_EQ(p->main().startColor.color(), (Engine::Color{0.f, 0.f, 0.f, 0.f}));
        EXPECT_TRUE(p->main().useColorOverLifetime);
    }
    // 80 frames are 1.6 s, past the 1.5 s of the visual, so it has hidden before the next one is
    // fetched.
    world.StepFrames(80, 0.02f);

    ImpactEffectSO keep;
    keep.impactVfxPoolKey = "Impacts/TwoBursts";
    keep.changeModule = false;
    // Fetched straight from the pool, because the white start colour has to be set between the
    // fetch and the initialization. With changeModule off it must survive, where the default would
    // have made it transparent black.
    auto* root = pools->GetFromPool<ImpactEffect>("Impacts/TwoBursts", {});
    root->object().GetComponent<Engine::ParticleSystem>()->main().startColor = Engine::Color::White();
    root->InitializeImpactEffects(keep);
    EXPECT_EQ(root->object().GetComponent<Engine::ParticleSystem>()->main().startColor.color(), Engine::Color::White());
}

TEST_F(ImpactEffectTest, NothingShowsWithTheVisualFlagOffOrAnUnknownKey) {
    asset.hasImpactVfx = false;
    asset.PlayImpactVfx({});
    EXPECT_TRUE(Shown().empty());
    // The flag goes back on so that the unknown key alone is what keeps the visual away.
    asset.hasImpactVfx = true;
    asset.impactVfxPoolKey = "Impacts/Unknown";
    asset.PlayImpactVfx({});
    EXPECT_TRUE(Shown().empty());
}

}  // namespace
}  // namespace Duskreach::Abilities
