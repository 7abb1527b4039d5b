// Who is heard when a step plays a sound: enemies only with the enemy-attack sound setting on,
// everyone else always, nobody without health.
#include "abilities/effects/play_sfx_effect.h"

#include "abilities/ability_data.h"
#include "combat/health.h"
#include "engine/core/world.h"
#include "foundation/settings/game_settings.h"
#include "foundation/shared/settings.h"

#include <gtest/gtest.h>

namespace Duskreach::Abilities::AbilityEffects {
namespace {

// The rows vary the tag and the presence of health. Enemy and Boss are silent, a user with any
// other listed tag is heard, and the last row repeats the first without health to show that the
// tag alone is not enough.
TEST(PlaySfxEffectTest, WithTheEnemyAttackSoundOffOnlyTheEnemiesAreSilent) {
    // A settings instance left behind by another test could switch the enemy sound on and change
    // the expected rows.
    ASSERT_EQ(Foundation::GameSettings::TryInstance(), nullptr) << "no settings: every toggle reads off";
    Engine::World world;
    struct Row {
        const char* tag;
        bool health;
        bool audible;
    };
    for (const Row& row : {Row{"Player", true, true}, Row{"Enemy", true, false}, Row{"Boss", true, false},
                           Row{"Untagged", true, true}, Row{"Player", false, false}}) {
        Engine::Object& user = world.CreateObject("User");
        user.SetTag(row.tag);
        if (row.health) user.AddComponent<Combat::Health>();
        EXPECT_EQ(PlaySfxEffect::Audible(user), row.audible) << row.tag << " health " << row.health;
        PlaySfxEffect step;
        step.sfx = Foundation::SoundEffectSO{};
        step.delay = 0.5f;
        int calls = 0;
        step.StartEffect(std::make_shared<AbilityData>(&user), [&] { ++calls; });
        // The world is never stepped, so the 0.5 s delay can't have passed: completion has to come
        // from inside StartEffect.
        EXPECT_EQ(calls, 1) << "completion at once, heard or not";
    }
}

}  // namespace
}  // namespace Duskreach::Abilities::AbilityEffects
