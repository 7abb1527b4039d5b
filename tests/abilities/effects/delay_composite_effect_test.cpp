/*
 * Drives a composite effect that waits for a delay and then starts its children, mostly through a
 * real ability. Activate passes through a targeting step that finishes at once, the composite
 * waits, each child reports back, and the user's event then counts one completion. The fixture
 * shares the composite and its children with the ability, so a test can change them between
 * activations. Game time moves only through Frames, in steps of 0.1 s against a delay of 0.5 s, so
 * five frames make one full wait. The last tests cover elements, upgrades, swaps and loading from
 * JSON.
 */
#include "abilities/effects/delay_composite_effect.h"

#include "abilities/ability.h"
#include "abilities/ability_data.h"
#include "abilities/ability_factory.h"
#include "combat/combat_events.h"
#include "combat/health.h"
#include "foundation/shared/game_static_events.h"
#include "support/element_kit.h"

#include <gtest/gtest.h>

namespace Duskreach::Abilities::AbilityEffects {
namespace {

using Player::SkillAction;

// Calls finished inside StartTargeting, so the delay is counted from the Activate call and
// targeting adds no time of its own.
class InstantTargeting : public Targeting::TargetingStrategy {
public:
    void StartTargeting(const std::shared_ptr<AbilityData>&, SkillAction, Targeting::TargetingFinished finished) override {
        finished();
    }
    std::shared_ptr<Targeting::TargetingStrategy> Clone() const override { return std::make_shared<InstantTargeting>(*this); }
};

// Reports at once and counts its starts; offers an element, keys and takes float upgrades.
class Child : public AbilityEffect, public IAbilityMods, public IEffectSwappable, public IEffectUpgradeable<float> {
public:
    // The key serves both swapping and upgrading. The empty default marks a child that offers
    // neither.
    explicit Child(std::string key = {}, const Combat::Element* element = nullptr) : key_(std::move(key)), element_(element) {}
    int starts = 0;
    float upgrades = 0.f;
    void StartEffect(const std::shared_ptr<AbilityData>&, EffectFinished finished) override {
        ++starts;
        finished();
    }
    const Combat::Element* GetElement() const override { return element_; }
    std::shared_ptr<const Combat::ConditionParameters> GetConditionParameters() const override { return nullptr; }
    std::string Swappable() const override { return key_; }
    // Empty because a child holds nothing to exchange; whoever holds it replaces it whole when the
    // keys match.
    void SwapEffects(const std::shared_ptr<AbilityEffect>&) override {}
    std::string Upgradable() const override { return key_; }
    void UpgradeEffect(const float& value) override { upgrades += value; }

private:
    std::string key_;
    const Combat::Element* element_;
};

// Builds an ability whose single effect is the composite with two children. completions counts
// finished activations, not finished children.
class DelayCompositeEffectTest : public ::testing::Test {
protected:
    DelayCompositeEffectTest() {
        listening += user.events->OnEnemyActionPerformed.Subscribe([this] { ++completions; });
        composite->secondsToDelay = 0.5f;
        composite->delayedEffects = {first, second};
        ability.targetingStrategy = std::make_shared<InstantTargeting>();
        ability.abilityEffects = {composite};
        // Set so that a finished activation shows on the event counted above.
        ability.invokeActionPerformed = true;
    }
    void Frames(int n) { world.StepFrames(n, 0.1f); }

    // Members are destroyed in reverse order: listening drops its subscription first, and the user
    // goes before the level table and the world it was made with.
    Engine::World world;
    Combat::EntityStatsProgressionSO table = Testing::MakeLevelTable({{Combat::Stats::XP_LVLUP, {100}}});
    Testing::FightingEntity user = Testing::MakeFightingEntity(world, {.table = &table, .name = "Caster"});
    std::shared_ptr<Child> first = std::make_shared<Child>();
    std::shared_ptr<Child> second = std::make_shared<Child>();
    std::shared_ptr<DelayCompositeEffect> composite = std::make_shared<DelayCompositeEffect>();
    Ability ability;
    int completions = 0;
    Engine::Connections listening;
};

// After four frames, 0.4 s, nothing has started. The fifth starts both children, and their two
// reports add up to one completion.
TEST_F(DelayCompositeEffectTest, TheAbilityCompletesWhenBothChildrenReportedAfterTheDelay) {
    EXPECT_EQ(composite->GetEffectCount(), 2);
    ability.Activate(*user.object, SkillAction::A);
    Frames(4);
    EXPECT_EQ(first->starts, 0);
    EXPECT_EQ(completions, 0);
    Frames(1);  // 0.5 s
    EXPECT_EQ(first->starts, 1);
    EXPECT_EQ(second->starts, 1);
    EXPECT_EQ(completions, 1);
}

// The user dies at 0.2 s and the frames run on to 0.7 s, well past the moment the children were
// due.
TEST_F(DelayCompositeEffectTest, AUserThatDiesDuringTheDelayStartsNoChildAndTheActivationNeverCompletes) {
    ability.Activate(*user.object, SkillAction::A);
    Frames(2);
    user.health->KillEntity();
    ASSERT_TRUE(user.health->IsDead());
    Frames(5);
    EXPECT_EQ(first->starts + second->starts, 0);
    EXPECT_EQ(completions, 0);
}

// The body is off from 0.2 s to 0.7 s, so the due time passes while it is inactive. Another full
// delay after it comes back shows that the wait is neither resumed nor started over.
TEST_F(DelayCompositeEffectTest, AUserSwitchedOffDuringTheDelayStartsNoChild) {
    ability.Activate(*user.object, SkillAction::A);
    Frames(2);
    user.object->SetActive(false);
    Frames(5);
    user.object->SetActive(true);
    Frames(5);
    EXPECT_EQ(first->starts + second->starts, 0) << "a pooled body switched off ends the wait";
}

// The first wait runs from 0 to 0.5 s and the second from 0.2 to 0.7 s. A second activation
// neither restarts nor replaces the first.
TEST_F(DelayCompositeEffectTest, SeveralActivationsWaitEachOnTheirOwn) {
    ability.Activate(*user.object, SkillAction::A);
    Frames(2);
    ability.Activate(*user.object, SkillAction::A);
    Frames(3);
    EXPECT_EQ(first->starts, 1);
    Frames(2);
    EXPECT_EQ(first->starts, 2);
    EXPECT_EQ(completions, 2);
}

// The first activation starts at 0 with first and second. At 0.2 s the slot goes to third and
// another activation begins, so first starts at 0.5 s and third at 0.7 s, while second starts both
// times. The list is therefore fixed when a wait begins, not when it ends.
TEST_F(DelayCompositeEffectTest, AChildReplacedDuringAWaitIsStartedOnlyByTheStartsAfterIt) {
    ability.Activate(*user.object, SkillAction::A);
    Frames(2);
    auto third = std::make_shared<Child>();
    composite->delayedEffects[0] = third;
    ability.Activate(*user.object, SkillAction::A);
    Frames(3);
    EXPECT_EQ(first->starts, 1) << "the waiting start keeps the children it was started with";
    EXPECT_EQ(third->starts, 0);
    Frames(2);
    EXPECT_EQ(first->starts, 1);
    EXPECT_EQ(third->starts, 1);
    EXPECT_EQ(second->starts, 2);
    composite->delayedEffects[0] = first;
    ability.Activate(*user.object, SkillAction::A);
    Frames(5);
    EXPECT_EQ(first->starts, 2) << "a child put back is started again";
    EXPECT_EQ(third->starts, 1);
    EXPECT_EQ(completions, 3);
}

// The children offer Ignis, Aqua and no element, in that order. The trailing null does not wipe
// out Aqua, so the last child that has an element decides.
TEST_F(DelayCompositeEffectTest, ItOffersTheLastElementAndUpgradesOnlyUnderAKey) {
    Testing::ElementKit kit;
    composite->delayedEffects = {std::make_shared<Child>("", kit.Get(Combat::ElementType::Ignis)),
                                 std::make_shared<Child>("", kit.Get(Combat::ElementType::Aqua)), std::make_shared<Child>()};
    EXPECT_EQ(composite->GetElement(), kit.Get(Combat::ElementType::Aqua));
    EXPECT_EQ(composite->Upgradable(), "") << "float-upgradeable children give no key";
    // With an empty key the upgrade is dropped and not passed on, even though each child could
    // take a float.
    composite->UpgradeEffect(1.f);
    for (const auto& child : composite->delayedEffects) EXPECT_FLOAT_EQ(static_cast<Child&>(*child).upgrades, 0.f);
}

// Children keyed Bolt are replaced at both depths, and the one keyed Other stays. The same swapper
// object ends up in both places, so the two slots share its state.
TEST_F(DelayCompositeEffectTest, ASwapReachesTheChildrenOfANestedComposite) {
    auto inner = std::make_shared<DelayCompositeEffect>();
    auto old = std::make_shared<Child>("Bolt");
    inner->delayedEffects = {old, std::make_shared<Child>("Other")};
    composite->delayedEffects = {std::make_shared<Child>("Bolt"), inner};
    auto swapper = std::make_shared<Child>("Bolt");
    ability.HandleSwappableEffects(swapper);
    EXPECT_EQ(composite->delayedEffects[0], swapper);
    EXPECT_EQ(inner->delayedEffects[0], swapper);
    EXPECT_NE(inner->delayedEffects[1], swapper);
}

TEST_F(DelayCompositeEffectTest, TheFactoryReadsTheDelayAndTheChildren) {
    const Engine::Json json = Engine::Json::parse(R"({"type": "DelayCompositeEffect", "secondsToDelay": 0.25,
        "delayedEffects": [{"type": "AddDelayFinishEffect"}, {"type": "AddDelayFinishEffect"}]})");
    // The factory returns the general effect type; the cast gives null if the type name led to
    // another class.
    auto effect = std::dynamic_pointer_cast<DelayCompositeEffect>(AbilityFactory::ReadAbilityEffect(json));
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->secondsToDelay, 0.25f);
    EXPECT_EQ(effect->GetEffectCount(), 2);
}

}  // namespace
}  // namespace Duskreach::Abilities::AbilityEffects
