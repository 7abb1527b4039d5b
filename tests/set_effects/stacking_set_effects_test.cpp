// Wargod Bless: stacks from enemy hits, the full-stacks boosts, expiry and removal.
#include "set_effects/wargod_bless.h"

#include "combat/entity_stats.h"
#include "gear/gear_set_stacking_buffs.h"
#include "set_effects/set_effects_library.h"
#include "set_effect_rig.h"

#include <gtest/gtest.h>

namespace Duskreach::SetEffects {
namespace {

using Combat::Stats;

TEST(StackingSetEffectsTest, WargodBlessAddsACopyPerStackThenTheFullBoostsAndLosesThemAllTogether) {
    Testing::SetEffectRig f;
    auto& enemy = f.Enemy({});
    RegisterSetEffects(Engine::Json::object());
    Gear::GearSetStackingBuffs buffs;
    buffs.stackableStatBoost = {{Stats::ATK, 5.f}};
    buffs.fullStacksBoost = {{Stats::MAG, 7.f}, {Stats::ATK, 1.f}};
    buffs.stackDuration = 2.f;
    buffs.maxStacks = 3;
    buffs.ExecutePassiveAbility(*f.rig.object);
    auto* wargod = f.rig.object->GetComponentInChildren<GearWargodBlessComponent>();
    ASSERT_NE(wargod, nullptr) << "the stacking ability installs its component";
    Combat::EntityStats& stats = *f.playerStats();
    const float atk = stats.StatValue(Stats::ATK), mag = stats.StatValue(Stats::MAG);
    struct Step {
        float atk, mag;
        int stacks;
    };
    const Step steps[] = {{5.f, 0.f, 1}, {10.f, 0.f, 2}, {16.f, 7.f, 3}, {16.f, 7.f, 3}};
    for (const Step& s : steps) {
        f.Strike(enemy, {});
        f.rig.Seconds(1.5f);
        // Stackable changes are percent of the base.
        EXPECT_NEAR(stats.StatValue(Stats::ATK), atk * (1.f + s.atk / 100.f), 1e-3f) << s.stacks;
        EXPECT_NEAR(stats.StatValue(Stats::MAG), mag * (1.f + s.mag / 100.f), 1e-3f) << s.stacks;
        EXPECT_EQ(wargod->currentStacks(), s.stacks);
    }
    f.rig.Seconds(0.6f);
    EXPECT_NEAR(stats.StatValue(Stats::ATK), atk, 1e-3f) << "the stat sheet never times them out; the stack timer does";
    EXPECT_NEAR(stats.StatValue(Stats::MAG), mag, 1e-3f);
    EXPECT_EQ(wargod->currentStacks(), 0);

    f.Strike(enemy, {});
    f.Strike(enemy, {});
    wargod->RemoveEffect();
    f.rig.Frames(1);
    EXPECT_NEAR(stats.StatValue(Stats::ATK), atk, 1e-3f) << "removal takes the stacks back";
}

}  // namespace
}  // namespace Duskreach::SetEffects
