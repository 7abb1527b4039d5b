// Shots in the run scene: the Ranger's volley from its skill book, through the scene's pools.
#include "abilities/projectiles/base_projectile.h"
#include "combat/impact_effect.h"
#include "engine/core/log.h"
#include "foundation/game_static_events.h"
#include "foundation/pool_manager.h"
#include "foundation/run/game_manager.h"
#include "foundation/run/player_account_manager.h"
#include "player/character.h"
#include "player/character_skill_manager.h"
#include "support/log_capture.h"
#include "support/run_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Duskreach::Foundation {
namespace {

// Counts the components of type T under the pool manager that are in use. The search includes
// inactive objects, so those waiting in a pool are found too and then left out by the
// activeInHierarchy test. Without a pool manager the count is 0.
template <class T>
int Active() {
    int n = 0;
    if (PoolManager* pools = PoolManager::Instance())
        for (T* t : pools->object().GetComponentsInChildren<T>(true))
            if (t->object().activeInHierarchy()) ++n;
    return n;
}

TEST(ProjectileRunTest, TheRangersVolleyFiresAFanOfPooledArrowsThatEndInImpacts) {
    Testing::RunFixture game(2, true);
    game.EnterTitle();
    // The character is chosen before the run is entered, since the run takes its player from the
    // account.
    game.account().ChangeCharacter("Ranger");
    game.EnterRun(0);
    Player::Character* ranger = game.run().GetCharacter();
    ASSERT_NE(ranger, nullptr);
    ASSERT_TRUE(ranger->skillManager->HasSkill(Player::SkillAction::A));
    // Starts after the run is set up, so only errors from the volley count.
    Testing::LogCapture log(Engine::LogLevel::Error);

    ranger->skillManager->ActivateSkill(Player::SkillAction::A);
    game.Frames(2);
    GameStaticEvents::InvokeAbilityRealeasedEvent(Player::SkillAction::A);  // the aimed button let go
    ASSERT_TRUE(game.StepUntil([] { return Active<Abilities::Projectiles::BaseProjectile>() > 0; }, 2.f));
    EXPECT_EQ(Active<Abilities::Projectiles::BaseProjectile>(), 5) << "the volley's five instances";
    // Both start beyond what an angle can be, so the first active shot replaces them.
    float lowest = 1e9f, highest = -1e9f;
    for (auto* shot : PoolManager::Instance()->object().GetComponentsInChildren<Abilities::Projectiles::BaseProjectile>(true)) {
        if (!shot->object().activeInHierarchy()) continue;
        const float angle = std::atan2(shot->movingDirection().y, shot->movingDirection().x) * 57.29578f;
        lowest = std::min(lowest, angle);
        highest = std::max(highest, angle);
    }
    // Five shots have four gaps between them: 4 * 12 = 48 degrees from the lowest to the highest.
    EXPECT_NEAR(highest - lowest, 48.f, 0.5f) << "four steps of 12 degrees";
    ASSERT_TRUE(game.StepUntil([] { return Active<Abilities::Projectiles::BaseProjectile>() == 0; }, 3.f));
    EXPECT_GE(Active<Abilities::ImpactEffect>(), 1) << "each flight ends in its impact";
    // The message after the check is evaluated only on failure, when there is at least one entry,
    // so front() is never called on an empty list.
    EXPECT_TRUE(log.entries().empty()) << log.entries().front().message;
}

}  // namespace
}  // namespace Duskreach::Foundation
