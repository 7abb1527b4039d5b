/*
 * Checks that an enemy move reports its action as performed, since an enemy whose move never does
 * is left waiting in combat. One test loads the shipped enemy abilities and expects all of them to
 * report; the other gives EnsureActionPerformed a silent move, a lunging one and null.
 */
#include "enemies/move_completion_check.h"

#include "abilities/ability_factory.h"
#include "enemies/effects/add_movement_effect.h"
#include "enemies/effects/enemy_effect_kinds.h"
#include "engine/assets/assets.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace Duskreach::Enemies {
namespace {

TEST(MoveCompletionCheckTest, EveryShippedEnemyMoveReportsItsActionPerformed) {
    Engine::Assets::Reset();
    // Registered before the first load, so that abilities with enemy effects can be built.
    Effects::RegisterEnemyEffectKinds();
    Testing::LogCapture log(Engine::LogLevel::Error);
    int checked = 0;
    for (const std::string& address : Engine::Assets::AddressesWithLabel("Enemies")) {
        // Searching back from position 0 can match only at the start, so this keeps addresses
        // under Abilities/ and skips the label's other assets.
        if (address.rfind("Abilities/", 0) != 0) continue;
        std::shared_ptr<const Abilities::Ability> ability = Abilities::LoadAbility(address);
        ASSERT_NE(ability, nullptr) << address;
        EXPECT_TRUE(ReportsActionPerformed(*ability)) << address << " would leave its enemy waiting in combat";
        ++checked;
    }
    // Without this, a label that matched nothing would pass.
    EXPECT_GT(checked, 0);
    // The message is built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(log.entries().empty()) << log.entries().front().message;
    Engine::Assets::Reset();
}

TEST(MoveCompletionCheckTest, AMoveThatNeverReportsIsNamedAndRunsOnAReportingCopy) {
    auto silent = std::make_shared<Abilities::Ability>();
    silent->abilityName = "Silent Roar";
    Testing::LogCapture log(Engine::LogLevel::Error);
    std::shared_ptr<const Abilities::Ability> mended = EnsureActionPerformed(silent, "Enemies/Phases/Test");
    ASSERT_NE(mended, nullptr);
    // The flag is set on a copy; the ability passed in may be shared and stays as it was.
    EXPECT_NE(mended.get(), silent.get());
    EXPECT_TRUE(mended->invokeActionPerformed);
    EXPECT_FALSE(silent->invokeActionPerformed);
    EXPECT_TRUE(log.Contains("Silent Roar"));

    // The flag or a lunge among the steps is enough; those are kept as they are.
    auto lunging = std::make_shared<Abilities::Ability>();
    lunging->abilityEffects.push_back(std::make_shared<Effects::AddMovementEffect>());
    log.Clear();
    EXPECT_EQ(EnsureActionPerformed(lunging, "here").get(), lunging.get());
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(EnsureActionPerformed(nullptr, "nowhere"), nullptr);
}

}  // namespace
}  // namespace Duskreach::Enemies
