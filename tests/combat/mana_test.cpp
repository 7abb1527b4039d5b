/*
 * Exercises a player's mana from direct spending and gains to the timed routines that regenerate
 * it or pay for a toggled skill. The first tests call Mana directly and compare the reports sent
 * through OnManaChanged. The fixture tests move the world in frames of 0.02 s and drive Mana
 * through character and static game events. Regeneration and upkeep exclude one another: starting
 * an upkeep pauses regeneration, and ending it lets regeneration resume unless the character is
 * dead.
 */
#include "combat/mana.h"

#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "support/fighting_entity.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

namespace Duskreach::Combat {
namespace {

TEST(ManaTest, SpendingIsRefusedAtZeroAndGainsAreBoosted) {
    Engine::World world;
    EntityStatsProgressionSO table = Testing::MakeLevelTable({});
    Testing::FightingEntity p = Testing::MakeFightingEntity(world, {.table = &table, .player = true});
    std::vector<std::tuple<int, int, float, bool>> changes;
    // Declared after the entity and the vector, so it is destroyed before them and the handler
    // can't write to a vector that is gone.
    Engine::Connections listening;
    listening += p.characterEvents->OnManaChanged.Subscribe([&](int mp, int change, float f, bool show) { changes.emplace_back(mp, change, f, show); });
    p.mana->SetMpPoints(100);
    p.mana->SetCurrentMp(50);
    // The cost equals the mana held, so paying down to exactly 0 is allowed; only the next
    // attempt, starting from 0, is refused.
    EXPECT_TRUE(p.mana->ConsumeMana(50));
    EXPECT_EQ(changes.back(), std::make_tuple(0, -50, 0.f, true));
    EXPECT_FALSE(p.mana->ConsumeMana(0)) << "nothing is paid at 0 mana, even a cost of 0";
    // A boost of 0.5 adds half to a gain: 5 * 1.5 = 7.5, which rounds up to 8.
    p.mana->AddMpRecoverBoost(0.5f);
    p.mana->GainMana(5);
    EXPECT_EQ(p.mana->GetCurrentMp(), 8) << "rnd(7.5)";
    p.mana->DrainMana(20);
    EXPECT_EQ(p.mana->GetCurrentMp(), 0);
    // The report carries the 20 asked for, although only 8 were left to take. Its last flag is
    // false, where spending reports true.
    EXPECT_EQ(changes.back(), std::make_tuple(0, -20, 0.f, false));
}

TEST(ManaTest, ACostBelowZeroIsFreeAndNeverRaisesManaAboveItsMaximum) {
    Engine::World world;
    EntityStatsProgressionSO table = Testing::MakeLevelTable({});
    Testing::FightingEntity p = Testing::MakeFightingEntity(world, {.table = &table, .player = true});
    p.mana->SetMpPoints(100);
    p.mana->SetCurrentMp(90);
    // Subtracting -40 would lift the mana from 90 to 130, past the maximum of 100. The payment
    // succeeds and leaves the mana as it was.
    EXPECT_TRUE(p.mana->ConsumeMana(-40));
    EXPECT_EQ(p.mana->GetCurrentMp(), 90);
    p.mana->SetCurrentMp(100);
    EXPECT_TRUE(p.mana->ConsumeMana(-1));
    EXPECT_LE(p.mana->GetCurrentMp(), p.mana->GetMaxMp());
}

// A filled or resized pool is reported like any other change: the bar shows it, not the last
// regeneration step it heard of.
TEST(ManaTest, FillingOrResizingThePoolReportsTheNewPool) {
    Engine::World world;
    EntityStatsProgressionSO table = Testing::MakeLevelTable({});
    Testing::FightingEntity p = Testing::MakeFightingEntity(world, {.table = &table, .player = true});
    std::vector<std::tuple<int, int, float, bool>> changes;
    Engine::Connections listening;
    listening += p.characterEvents->OnManaChanged.Subscribe([&](int mp, int change, float f, bool show) { changes.emplace_back(mp, change, f, show); });
    // Setting the points sets both the maximum and the current mana, hence a fraction of 1 with a
    // change of 0.
    p.mana->SetMpPoints(70);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), std::make_tuple(70, 0, 1.f, false));
    // Resizing upward keeps the current 70, so the fraction falls to 70 / 140 = 0.5.
    p.mana->SetMaxMp(140);
    EXPECT_EQ(changes.back(), std::make_tuple(70, 0, 0.5f, false));
}

class ManaRoutinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        p.mana->SetMpPoints(100);
        p.mana->SetMpRegen(3.f);
        listening += Foundation::GameStaticEvents::OnAbilityToggledOff.Subscribe([this](Player::SkillAction s) {
            // The frame is kept along with the skill so that a test can tell in which frame the
            // skill was switched off.
            forcedOff.push_back({s, world.clock().frameCount});
        });
    }
    // The event is static and outlives the fixture that the handler captures, so the subscription
    // must end with the test.
    void TearDown() override { listening.Clear(); }
    // Adding 0.5 rounds to the nearest frame. A product such as 0.98 * 50 may land just under 49,
    // and the plain cast would then drop a frame.
    void Seconds(float s) { world.StepFrames(static_cast<int>(s * 50.f + 0.5f), 0.02f); }

    Engine::World world;
    EntityStatsProgressionSO table = Testing::MakeLevelTable({{Stats::XP_LVLUP, {100}}});
    Testing::FightingEntity p = Testing::MakeFightingEntity(world, {.table = &table, .player = true});
    std::vector<std::pair<Player::SkillAction, std::int64_t>> forcedOff;
    Engine::Connections listening;
};

TEST_F(ManaRoutinesTest, RegenerationStepsOnceASecondAndReportsTheWholeAmount) {
    // The first step ran when the mana started, with the entity; the next comes a second later.
    p.mana->SetCurrentMp(90);
    Seconds(0.5f);
    EXPECT_EQ(p.mana->GetCurrentMp(), 90);
    // About 1.06 s have passed in total, enough for one step of 3 and too little for a second.
    Seconds(0.55f);
    EXPECT_EQ(p.mana->GetCurrentMp(), 93);
}

TEST_F(ManaRoutinesTest, AHeldBeatRegeneratesNothingAndARestartedOneStepsAFullSecondLater) {
    p.mana->SetCurrentMp(50);
    Seconds(0.3f);
    p.mana->HoldRegeneration();
    EXPECT_FALSE(p.mana->Regenerating());
    Seconds(3.f);
    EXPECT_EQ(p.mana->GetCurrentMp(), 50) << "held";
    p.mana->RestartRegeneration();
    EXPECT_EQ(p.mana->GetCurrentMp(), 50) << "no step at the restart itself";
    // 49 frames stop just short of the full second; the two frames after them cross it.
    Seconds(0.98f);
    EXPECT_EQ(p.mana->GetCurrentMp(), 50);
    Seconds(0.04f);
    EXPECT_EQ(p.mana->GetCurrentMp(), 53) << "a second after the restart, whenever the old beat fell";
    // A toggled skill paying its upkeep keeps a restarted beat paused.
    p.characterEvents->InvokeToggleableAbilityActivatedEvent("Mana", 1.f, Player::SkillAction::A);
    p.mana->RestartRegeneration();
    EXPECT_FALSE(p.mana->Regenerating());
    // The upkeep ends here, and the restart asked for while it ran takes effect without another
    // call.
    Foundation::GameStaticEvents::InvokeToggleableAbilityEvent("Whatever", false, Player::SkillAction::A);
    EXPECT_TRUE(p.mana->Regenerating());
    // The dead do not regenerate, restarted or not.
    Foundation::GameStaticEvents::InvokeGameEvent(Foundation::Settings::characterDeath);
    p.mana->RestartRegeneration();
    EXPECT_FALSE(p.mana->Regenerating());
}

TEST_F(ManaRoutinesTest, AToggleOfTenTakesEverySecondAndIsForcedOffAFrameAfterTheManaRunsShort) {
    // With regeneration at 0, a change in mana can come only from the upkeep.
    p.mana->SetMpRegen(0.f);
    world.Step(0.02f);
    // 25 covers two payments of 10 and leaves 5, which is too little for a third.
    p.mana->SetCurrentMp(25);
    p.characterEvents->InvokeToggleableAbilityActivatedEvent("Mana", 10.f, Player::SkillAction::B);
    EXPECT_FALSE(p.mana->Regenerating()) << "regeneration pauses while the skill drains";
    Seconds(0.98f);
    EXPECT_EQ(p.mana->GetCurrentMp(), 25);
    Seconds(0.04f);
    EXPECT_EQ(p.mana->GetCurrentMp(), 15) << "taken one second after the start";
    // The limit of 100 frames keeps the loop from running forever if the second payment never
    // comes.
    int frames = 0;
    while (p.mana->GetCurrentMp() != 5 && frames++ < 100) world.Step(0.02f);
    EXPECT_NEAR(frames, 50, 2) << "the second payment, one second later";
    EXPECT_TRUE(forcedOff.empty()) << "the 5 left cannot pay, but the skill goes off a frame later";
    // Taken right after the payment that left 5, so the forced switch-off can be placed in exactly
    // the next frame.
    const std::int64_t frame = world.clock().frameCount;
    world.Step(0.02f);
    ASSERT_EQ(forcedOff.size(), 1u);
    EXPECT_EQ(forcedOff[0].first, Player::SkillAction::B);
    EXPECT_EQ(forcedOff[0].second, frame + 1);
    EXPECT_TRUE(p.mana->Regenerating());
    EXPECT_FALSE(p.mana->PayingUpkeep());
}

TEST_F(ManaRoutinesTest, SwitchingTheSkillOffStopsTheUpkeepAndDeathAndReviveFollowTheRun) {
    world.Step(0.02f);
    p.characterEvents->InvokeToggleableAbilityActivatedEvent("Mana", 10.f, Player::SkillAction::A);
    p.characterEvents->InvokeToggleableAbilityActivatedEvent("Stamina", 10.f, Player::SkillAction::A);
    EXPECT_TRUE(p.mana->PayingUpkeep());
    // The skill named here differs from the one switched on, and the upkeep stops all the same:
    // Mana does not match the two.
    Foundation::GameStaticEvents::InvokeToggleableAbilityEvent("Whatever", false, Player::SkillAction::C);
    EXPECT_FALSE(p.mana->PayingUpkeep());
    EXPECT_TRUE(p.mana->Regenerating());

    // Half of 75 is 37.5, so the revival has to round to 38; the regeneration step of 3 then makes
    // 41, with no frame in between.
    p.mana->SetMaxMp(75);
    p.mana->SetCurrentMp(0);
    Foundation::GameStaticEvents::InvokeGameEvent(Foundation::Settings::characterDeath);
    EXPECT_FALSE(p.mana->Regenerating());
    Seconds(2.f);
    EXPECT_EQ(p.mana->GetCurrentMp(), 0);
    Foundation::GameStaticEvents::InvokeGameEvent(Foundation::Settings::characterRevive);
    EXPECT_EQ(p.mana->GetCurrentMp(), 38 + 3) << "rnd(37.5) on revival, then the first regeneration step";
}

}  // namespace
}  // namespace Duskreach::Combat
