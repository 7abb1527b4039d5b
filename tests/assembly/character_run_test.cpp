// The player's character in a run as the game builds it.
#include "player/character.h"

#include "combat/character_events.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "foundation/shared/damage_result.h"
#include "assembly/game_manager.h"
#include "foundation/shared/settings.h"
#include "support/run_fixture.h"

#include <gtest/gtest.h>

namespace Duskreach::Player {
namespace {

using Combat::DamageType;
using Foundation::Settings;

// Both blows land with no frame stepped between them, so the second strikes a player who is
// already down. It must neither take another revive nor raise the death event again.
TEST(CharacterRunTest, TwoBlowsOnTheFallenPlayerSpendOneRevive) {
    Testing::RunFixture game;
    game.EnterTitle();
    game.EnterRun(0);
    Character* character = game.run().GetCharacter();
    ASSERT_NE(character, nullptr);
    const int revives = game.run().GetRevivesLeft();
    // With no revive at the start, the expected revives - 1 would be negative and prove nothing.
    ASSERT_GT(revives, 0);
    const Combat::DamageResult blow(nullptr, character->entityStats.get(), 100000, DamageType::Physical, false, false, false);
    character->health->TakeDamage(blow);
    character->health->TakeDamage(blow);
    EXPECT_EQ(game.run().GetRevivesLeft(), revives - 1);
    EXPECT_EQ(game.Count(Settings::characterDeath), 1);
}

// Adding 50 to a maximum of M, with hit points at M - 30, gives M + 50 and leaves M - 30. The gap
// of 30 is what makes an unwanted refill visible, since a full player would hide it.
TEST(CharacterRunTest, InTheRunALaterGearChangeRaisesOnlyTheMaximum) {
    Testing::RunFixture game(3, true);
    game.EnterTitle();
    game.EnterRun(0);
    Character* character = game.run().GetCharacter();
    ASSERT_NE(character, nullptr);
    ASSERT_FALSE(character->initialGearChange) << "the first change came with the scene";
    const int maximum = character->health->GetMaxHP();
    character->health->SetCurrentHp(maximum - 30);
    character->entityStats->AddPermanentStat(Combat::Stats::HP, 50.f);
    character->characterEvents->InvokeGearChangedEvent();
    EXPECT_EQ(character->health->GetMaxHP(), maximum + 50);
    EXPECT_EQ(character->health->GetCurrentHp(), maximum - 30);
}

}  // namespace
}  // namespace Duskreach::Player
