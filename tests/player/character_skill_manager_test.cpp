/*
 * Follows the skill manager from a press to its effect: the mana it takes, when a cooldown starts
 * and how long it lasts, the recast window, the queue and toggled skills. Each test builds a
 * PlayerRig from made-up skills, presses with ActivateSkill and then steps frames, because a press
 * only queues the skill and a later frame starts it. CountingEffect counts the starts, while mana
 * and cooldown queries show what the cast took. Abilities made with a final true aim through a
 * ManualStrategy, whose pending callback the test runs itself to confirm the aim.
 */
#include "player/character_skill_manager.h"

#include "foundation/shared/utils.h"
#include "player_rig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Duskreach::Player {
namespace {

using Testing::CountingEffect;
using Testing::MakeAbility;
using Testing::MakeSkill;
using Testing::PlayerRig;

TEST(SkillBookCostTest, PhaseCostsRoundHalfToEvenAndNeverGoBelowZero) {
    struct Case {
        float cost;
        float costChangePercent;
        int expected;
    };
    // Both 2.5 and 3.5 are ties and go to the even neighbour, 2 and 4. A cost of 10 less 25% is
    // 7.5, again a tie, and gives 8; less 150% it would be -5 and is held at 0.
    for (const Case& c : std::vector<Case>{{2.5f, 0.f, 2}, {3.5f, 0.f, 4}, {10.f, 25.f, 8}, {10.f, 150.f, 0}}) {
        // A new rig for each case keeps one case's cost change from adding to the next.
        PlayerRig rig({MakeSkill(SkillAction::A, MakeAbility(c.cost, 1.f, std::make_shared<CountingEffect>()))});
        rig.events().InvokeAbilityCostChangedEvent(c.costChangePercent, SkillAction::A);
        EXPECT_EQ(rig.book().PhaseCost(SkillAction::A), c.expected) << "cost " << c.cost << ", change " << c.costChangePercent;
        EXPECT_EQ(rig.book().GetCurrentAbilityMpCost(SkillAction::A), c.expected);
    }
}

TEST(SkillBookCostTest, AReductionPastAllOfTheCostCastsForFreeWithoutGivingMana) {
    PlayerRig rig({MakeSkill(SkillAction::A, MakeAbility(10.f, 1.f, std::make_shared<CountingEffect>()))});
    rig.mana().SetCurrentMp(50);
    // The cost would come to 10 - 30 = -20. Taken as it is, that would lift the mana from 50 to
    // 70.
    rig.events().InvokeAbilityCostChangedEvent(300.f, SkillAction::A);
    rig.book().ActivateSkill(SkillAction::A);
    rig.Frames(2);
    // The cooldown proves that the cast took place, so the unchanged mana below cannot come from a
    // refused press.
    EXPECT_TRUE(rig.book().IsSkillOnCooldown(SkillAction::A)) << "cast";
    EXPECT_EQ(rig.mana().GetCurrentMp(), 50);
}

TEST(SkillBookCostTest, WithoutManaEvenAFreeSkillShowsInsufficientMana) {
    auto effect = std::make_shared<CountingEffect>();
    PlayerRig rig({MakeSkill(SkillAction::A, MakeAbility(0.f, 1.f, effect))});
    std::vector<std::string> texts;
    Engine::Connection listening = rig.hub().OnSpawnFeedbackText.Subscribe([&](const std::string& t) { texts.push_back(t); });
    // The skill costs 0, so comparing cost with mana alone would let it through; a pool at zero is
    // refused in its own right.
    rig.mana().SetCurrentMp(0);
    rig.book().ActivateSkill(SkillAction::A);
    rig.Frames(3);
    // The expected text is looked up by the same key, so the check does not depend on the
    // language. One entry means the press gave the message once.
    EXPECT_EQ(texts, std::vector<std::string>{Foundation::Utils::LocalizeString("InsuffMp", "Table_Stats")});
    EXPECT_EQ(effect->started, 0);
    EXPECT_FALSE(rig.book().IsSkillBuffered(SkillAction::A));
    EXPECT_FALSE(rig.book().IsSkillOnCooldown(SkillAction::A));
}

TEST(SkillBookCooldownTest, AStartedCooldownIsNeverBelowHalfASecond) {
    PlayerRig rig({MakeSkill(SkillAction::A, MakeAbility(0.f, 1.f, std::make_shared<CountingEffect>()))});
    // The change has to come before the cast, whose cooldown is worked out from it.
    rig.events().InvokeSkillCooldownChangedEvent(80.f, SkillAction::A);
    rig.book().ActivateSkill(SkillAction::A);
    rig.Frames(1);
    ASSERT_TRUE(rig.book().IsSkillOnCooldown(SkillAction::A));
    EXPECT_NEAR(rig.book().GetCDTimeRemaining(SkillAction::A), 0.5f, 0.02f) << "not 1 x 0.2";
    // By now 0.2 s has long passed, so only the half-second floor keeps the cooldown running; the
    // next 0.15 s takes it past 0.5 s.
    rig.Seconds(0.4f);
    EXPECT_TRUE(rig.book().IsSkillOnCooldown(SkillAction::A));
    rig.Seconds(0.15f);
    EXPECT_FALSE(rig.book().IsSkillOnCooldown(SkillAction::A));
}

TEST(SkillBookCooldownTest, ARefundForEverySlotShortensEveryCooldownAndEndsThoseItUsesUp) {
    PlayerRig rig({MakeSkill(SkillAction::A, MakeAbility(0.f, 4.f, std::make_shared<CountingEffect>())),
                   MakeSkill(SkillAction::B, MakeAbility(0.f, 1.5f, std::make_shared<CountingEffect>()))});
    rig.book().ActivateSkill(SkillAction::A);
    rig.book().ActivateSkill(SkillAction::B);
    // Two presses are waiting and one starts per frame, so a single frame would leave the second
    // slot without a cooldown.
    rig.Frames(3);
    ASSERT_TRUE(rig.book().IsSkillOnCooldown(SkillAction::A));
    ASSERT_TRUE(rig.book().IsSkillOnCooldown(SkillAction::B));
    // Read just before the refund with no frame in between, which lets the comparison be as tight
    // as 1e-4.
    const float a = rig.book().GetCDTimeRemaining(SkillAction::A);
    // None as the slot addresses all slots, where a named slot shortens only its own cooldown.
    rig.events().InvokeCooldownsRefundedEvent(2.f, SkillAction::None);
    EXPECT_NEAR(rig.book().GetCDTimeRemaining(SkillAction::A), a - 2.f, 1e-4f);
    EXPECT_FALSE(rig.book().IsSkillOnCooldown(SkillAction::B)) << "1.5 s less 2 s ends at once";
    rig.events().InvokeCooldownsRefundedEvent(1.f, SkillAction::B);
    EXPECT_NEAR(rig.book().GetCDTimeRemaining(SkillAction::A), a - 2.f, 1e-4f) << "a refund for B leaves A alone";
}

// One recast phase: the first cast costs 10 and cools down 5 s; the recast costs 4 and its window is 2 s.
class RecastTest : public ::testing::Test {
protected:
    // The effects stand before the rig because its initializer uses them, and members are
    // initialized in the order of their declaration.
    std::shared_ptr<CountingEffect> first = std::make_shared<CountingEffect>();
    std::shared_ptr<CountingEffect> second = std::make_shared<CountingEffect>();
    PlayerRig rig{{MakeSkill(SkillAction::A, MakeAbility(10.f, 5.f, first), {MakeAbility(4.f, 2.f, second)})}};
    CharacterSkillManager& book() { return rig.book(); }
};

TEST_F(RecastTest, CastAndRecastInTheWindowTakeBothCostsAndCoolDownOnceAfterTheRecast) {
    book().ActivateSkill(SkillAction::A);
    rig.Frames(2);
    EXPECT_EQ(first->started, 1);
    EXPECT_EQ(rig.mana().GetCurrentMp(), 90);
    EXPECT_EQ(book().GetSkillPhase(SkillAction::A), SkillPhaseIndex::Second);
    EXPECT_FALSE(book().IsSkillOnCooldown(SkillAction::A)) << "the window is open for the recast";
    // The cost query follows the phase: after the first cast it gives the recast's 4, no longer
    // the base ability's 10.
    EXPECT_EQ(book().GetCurrentAbilityMpCost(SkillAction::A), 4);

    // One second in, the 2 s window is still open, so this press is the recast. Mana goes from 100
    // to 90 and then to 86.
    rig.Seconds(1.f);
    book().ActivateSkill(SkillAction::A);
    rig.Frames(2);
    EXPECT_EQ(second->started, 1);
    EXPECT_EQ(rig.mana().GetCurrentMp(), 86);
    EXPECT_EQ(book().GetSkillPhase(SkillAction::A), SkillPhaseIndex::Base);
    ASSERT_TRUE(book().IsSkillOnCooldown(SkillAction::A));
    EXPECT_NEAR(book().GetCDTimeRemaining(SkillAction::A), 5.f, 0.05f) << "the base cooldown, started at the recast";
    // This passes the moment, 2 s after the first cast, when the window would have closed. A timer
    // left running would put the cooldown back to 5 s, and about 3 s would not be what remains.
    rig.Seconds(2.f);
    EXPECT_NEAR(book().GetCDTimeRemaining(SkillAction::A), 3.f, 0.05f) << "the lapsed window starts nothing more";
}

TEST_F(RecastTest, CastAndWaitTakeOneCostAndCoolDownFromTheEndOfTheWindow) {
    book().ActivateSkill(SkillAction::A);
    rig.Frames(2);
    // Just short of the 2 s window; the next 0.2 s carries the slot over its end without a second
    // press.
    rig.Seconds(1.9f);
    EXPECT_FALSE(book().IsSkillOnCooldown(SkillAction::A));
    EXPECT_EQ(book().GetSkillPhase(SkillAction::A), SkillPhaseIndex::Second);
    rig.Seconds(0.2f);
    EXPECT_EQ(book().GetSkillPhase(SkillAction::A), SkillPhaseIndex::Base);
    ASSERT_TRUE(book().IsSkillOnCooldown(SkillAction::A));
    // Nearly the full 5 s is left because the count starts when the window closes. Counted from
    // the cast, only about 2.9 s would remain.
    EXPECT_GT(book().GetCDTimeRemaining(SkillAction::A), 4.8f);
    EXPECT_EQ(rig.mana().GetCurrentMp(), 90);
    EXPECT_EQ(second->started, 0);
}

TEST(SkillBookBufferTest, APressWhileTheSlotAimsDoesNothing) {
    auto effect = std::make_shared<CountingEffect>();
    auto ability = MakeAbility(5.f, 1.f, effect, true);
    PlayerRig rig({MakeSkill(SkillAction::A, ability)});
    rig.book().ActivateSkill(SkillAction::A);
    ASSERT_TRUE(rig.book().IsSkillBuffered(SkillAction::A));
    auto* strategy = dynamic_cast<Testing::ManualStrategy*>(rig.book().GetCurrentAbility(SkillAction::A)->GetTargetingStrategy());
    ASSERT_NE(strategy, nullptr);
    // The first aim's callback is taken out and the member cleared, so that a second aim would
    // show up as a new pending callback.
    auto aim = strategy->pending;
    strategy->pending = nullptr;
    rig.book().ActivateSkill(SkillAction::A);
    EXPECT_FALSE(strategy->pending) << "no second aim";
    rig.Frames(3);
    EXPECT_EQ(effect->started, 0) << "still aiming";
    // Confirming the first aim still works after the ignored press, and the cost of 5 is taken
    // once.
    aim();
    rig.Frames(2);
    EXPECT_EQ(effect->started, 1);
    EXPECT_EQ(rig.mana().GetCurrentMp(), 95);
}

TEST(SkillBookBufferTest, TheQueueStartsOneActivationAFrame) {
    auto a = std::make_shared<CountingEffect>();
    auto b = std::make_shared<CountingEffect>();
    PlayerRig rig({MakeSkill(SkillAction::A, MakeAbility(0.f, 1.f, a)), MakeSkill(SkillAction::B, MakeAbility(0.f, 1.f, b))});
    rig.book().ActivateSkill(SkillAction::A);
    rig.book().ActivateSkill(SkillAction::B);
    // No frame has run yet, so both presses are still waiting.
    EXPECT_EQ(rig.book().QueuedCommands(), 2u);
    rig.Frames(1);
    // The sum rules out both starting in one frame, and the next check tells which of them went
    // first.
    EXPECT_EQ(a->started + b->started, 1);
    EXPECT_EQ(a->started, 1) << "in the order pressed";
    rig.Frames(1);
    EXPECT_EQ(b->started, 1);
}

// Mana is checked at the press; a cast whose mana was spent since goes on, and its cost at the
// execution takes nothing.
TEST(SkillBookBufferTest, ManaSpentBetweenThePressAndTheStartTakesNothingAndTheCastGoesOn) {
    auto a = std::make_shared<CountingEffect>();
    auto b = std::make_shared<CountingEffect>();
    PlayerRig rig({MakeSkill(SkillAction::A, MakeAbility(60.f, 1.f, a)), MakeSkill(SkillAction::B, MakeAbility(60.f, 1.f, b))});
    std::vector<std::string> texts;
    Engine::Connection listening = rig.hub().OnSpawnFeedbackText.Subscribe([&](const std::string& t) { texts.push_back(t); });
    rig.book().ActivateSkill(SkillAction::A);
    rig.book().ActivateSkill(SkillAction::B);
    ASSERT_TRUE(rig.book().IsSkillBuffered(SkillAction::B)) << "both pass the press with 100 mana";
    // The first cast leaves 40 of 100 mana, too little for the second cost of 60. Four frames are
    // enough for both to start.
    rig.Frames(4);
    EXPECT_EQ(a->started, 1);
    EXPECT_EQ(b->started, 1) << "the cast goes on";
    EXPECT_EQ(rig.mana().GetCurrentMp(), 40) << "the second cost takes nothing";
    EXPECT_TRUE(rig.book().IsSkillOnCooldown(SkillAction::B));
    EXPECT_FALSE(rig.book().IsSkillBuffered(SkillAction::B));
    // The message about missing mana belongs to the press; running short at the execution shows
    // nothing.
    EXPECT_TRUE(texts.empty());
}

TEST(SkillBookBufferTest, AStunDropsAQueuedSkillWithoutCostOrCooldown) {
    auto effect = std::make_shared<CountingEffect>();
    PlayerRig rig({MakeSkill(SkillAction::A, MakeAbility(10.f, 3.f, effect, true))});
    rig.book().ActivateSkill(SkillAction::A);
    auto* strategy = dynamic_cast<Testing::ManualStrategy*>(rig.book().GetCurrentAbility(SkillAction::A)->GetTargetingStrategy());
    // The aim is confirmed first, so the stun falls between the confirmation and the frame that
    // would start the skill.
    strategy->pending();
    rig.cc().StunCharacter(0.5f);
    rig.Frames(3);
    EXPECT_EQ(effect->started, 0);
    EXPECT_EQ(rig.mana().GetCurrentMp(), 100);
    EXPECT_FALSE(rig.book().IsSkillOnCooldown(SkillAction::A));
    rig.book().ActivateSkill(SkillAction::A);
    // This also shows that the dropped skill has let go of its slot: it would otherwise still
    // count as buffered.
    EXPECT_FALSE(rig.book().IsSkillBuffered(SkillAction::A)) << "no press while stunned";
    rig.Seconds(0.6f);
    rig.book().ActivateSkill(SkillAction::A);
    EXPECT_TRUE(rig.book().IsSkillBuffered(SkillAction::A)) << "free again after the stun";
}

TEST(SkillBookBufferTest, ABookSwitchedOffAndOnAgainStillStartsItsSkills) {
    auto effect = std::make_shared<CountingEffect>();
    PlayerRig rig({MakeSkill(SkillAction::A, MakeAbility(0.f, 1.f, effect))});
    rig.book().SetEnabled(false);
    // A frame passes while the book is off, so it is really idle for a frame before it is switched
    // on again.
    rig.Frames(1);
    rig.book().SetEnabled(true);
    rig.book().ActivateSkill(SkillAction::A);
    rig.Frames(2);
    EXPECT_EQ(effect->started, 1);
    EXPECT_TRUE(rig.book().IsSkillOnCooldown(SkillAction::A));
}

}  // namespace
}  // namespace Duskreach::Player

namespace Duskreach::Player {
namespace {

TEST(SkillBookToggleTest, TogglingOffNeedsTheManaCheckTakesNoneAndFreesTheSlotAFrameLater) {
    auto effect = std::make_shared<Testing::CountingEffect>();
    // The cost is 10 and the cooldown 0. The later wait of 0.6 s outlasts even the half-second
    // floor of a started cooldown, so the presses after it meet only the mana check.
    auto ability = Testing::MakeAbility(10.f, 0.f, effect);
    ability->toggleable = true;
    ability->toggleableAbility = "Aura";
    Testing::PlayerRig rig({Testing::MakeSkill(SkillAction::A, ability)});
    CharacterSkillManager& book = rig.book();
    book.ActivateSkill(SkillAction::A);
    rig.Frames(2);
    ASSERT_TRUE(book.GetCurrentAbility(SkillAction::A)->isActive);
    EXPECT_EQ(rig.mana().GetCurrentMp(), 90);
    rig.Seconds(0.6f);
    ASSERT_FALSE(book.IsSkillOnCooldown(SkillAction::A));

    rig.mana().SetCurrentMp(5);
    book.ActivateSkill(SkillAction::A);
    EXPECT_TRUE(book.GetCurrentAbility(SkillAction::A)->isActive) << "too little mana even to switch off";

    // 20 covers the cost of 10, so the press is accepted, yet the mana is still 20 at the end:
    // switching off needs the cost but does not spend it.
    rig.mana().SetCurrentMp(20);
    book.ActivateSkill(SkillAction::A);
    // The ability goes inactive within the press itself, before any frame runs; only the release
    // of the slot waits for the next frame.
    EXPECT_FALSE(book.GetCurrentAbility(SkillAction::A)->isActive);
    EXPECT_TRUE(book.IsSkillBuffered(SkillAction::A));
    rig.Frames(1);
    EXPECT_FALSE(book.IsSkillBuffered(SkillAction::A)) << "free one frame later";
    // Two more frames give a late cost, cooldown or second start of the effect the time to show
    // up.
    rig.Frames(2);
    EXPECT_EQ(rig.mana().GetCurrentMp(), 20);
    EXPECT_FALSE(book.IsSkillOnCooldown(SkillAction::A));
    EXPECT_EQ(effect->started, 1);
}

}  // namespace
}  // namespace Duskreach::Player
