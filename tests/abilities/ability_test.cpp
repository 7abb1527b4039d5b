#include "abilities/ability.h"

#include "abilities/ability_data.h"
#include "abilities/effects/add_combat_event.h"
#include "abilities/targeting/targeting_strategy.h"
#include "combat/combat_events.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace Duskreach::Abilities {
namespace {

using AbilityEffects::AbilityEffect;
using AbilityEffects::EffectFinished;
using Foundation::GameStaticEvents;
using Player::SkillAction;

// Calls back at once, as the enemies' strategy does.
class InstantTargeting : public Targeting::TargetingStrategy {
public:
    // Finishes inside the call, so once Activate returns the effects have started or the context
    // has been handed over, and tests need no waiting.
    void StartTargeting(const std::shared_ptr<AbilityData>&, SkillAction, Targeting::TargetingFinished finished) override {
        finished();
    }
    std::shared_ptr<Targeting::TargetingStrategy> Clone() const override { return std::make_shared<InstantTargeting>(*this); }
};

// Keeps its completion callbacks until the test reports them; can report more than it counts.
class HeldEffect : public AbilityEffect, public AbilityEffects::IEffectSwappable,
                   public AbilityEffects::IEffectUpgradeable<float> {
public:
    explicit HeldEffect(std::vector<std::string>* log = nullptr, std::string name = "effect") : log_(log), name_(std::move(name)) {}
    std::vector<EffectFinished> pending;
    // At 0 the callback is kept in pending. Above 0 it is called that many times inside
    // StartEffect and not kept, which lets one effect report too often.
    int reportsAtStart = 0;
    std::string key;
    float upgrades = 0.f;

    // Weak, so a test can see when the ability lets its context go without keeping it alive
    // itself.
    std::weak_ptr<AbilityData> lastData;

    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override {
        lastData = data;
        if (log_) log_->push_back(name_ + " started");
        for (int i = 0; i < reportsAtStart; ++i) finished();
        if (reportsAtStart == 0) pending.push_back(std::move(finished));
    }
    void FinishAll() {
        // Moved out first, because a callback may start this effect again and add to pending
        // during the loop. The local list also drops the callbacks at the end, and with them
        // whatever they hold.
        auto calls = std::move(pending);
        for (auto& f : calls) f();
    }
    // One key answers for swapping and upgrading alike, so a test sets a single field to make the
    // effect match.
    std::string Swappable() const override { return key; }
    // Records just that the call arrived, which is how a test tells forwarding from replacing.
    void SwapEffects(const std::shared_ptr<AbilityEffect>&) override { forwarded = true; }
    std::string Upgradable() const override { return key; }
    void UpgradeEffect(const float& value) override { upgrades += value; }
    bool forwarded = false;

private:
    std::vector<std::string>* log_;
    std::string name_;
};

class AbilityTest : public ::testing::Test {
protected:
    AbilityTest() {
        listening += GameStaticEvents::OnAbilityExecuted.Subscribe([this](SkillAction s) {
            executed.push_back(s);
            log.push_back("executed");
        });
        listening += GameStaticEvents::OnToggleableAbilityActivated.Subscribe([this](const std::string&, bool on, SkillAction) {
            toggles.push_back(on);
        });
    }

    // A test user: an object, its combat hub and counters that stay at 0 unless Count was called
    // for it.
    struct User {
        Engine::Object* object;
        Combat::CombatEvents* hub;
        int actionsPerformed = 0;
        int activated = 0;
    };
    User& MakeUser(const char* name, bool player = false) {
        Engine::Object& o = world.CreateObject(name);
        if (player) o.SetTag("Player");
        users.push_back(User{&o, &o.AddComponent<Combat::CombatEvents>()});
        return users.back();
    }
    // Has to be called before the activation it should observe. The callbacks keep a reference to
    // the user, so the user must stay where it is.
    void Count(User& u) {
        listening += u.hub->OnEnemyActionPerformed.Subscribe([&u, this] {
            ++u.actionsPerformed;
            log.push_back(u.object->name() + " performed");
        });
        listening += u.hub->OnAbilityActivated.Subscribe([&u](const Ability*, Targeting::TargetingStrategy*, SkillAction) { ++u.activated; });
    }
    static Ability MakeAbility(std::vector<std::shared_ptr<AbilityEffect>> effects) {
        Ability a;
        a.targetingStrategy = std::make_shared<InstantTargeting>();
        a.abilityEffects = std::move(effects);
        return a;
    }

    Engine::World world;
    // A deque, because adding at its end leaves references to earlier users valid; tests hold on
    // to one user while they make the next.
    std::deque<User> users;
    std::vector<SkillAction> executed;
    std::vector<bool> toggles;
    std::vector<std::string> log;
    // Declared last and therefore destroyed first: the callbacks write into the members above, and
    // some of them listen to hubs that live in the world.
    Engine::Connections listening;
};

// Completion belongs to the activation, not to the shared ability. Both effects collect two
// callbacks, index 0 for a and index 1 for b, in the order of the activations.
TEST_F(AbilityTest, TwoEnemiesSharingOneAbilityEachCompleteOnceAfterTheirOwnEffects) {
    auto first = std::make_shared<HeldEffect>(), second = std::make_shared<HeldEffect>();
    Ability move = MakeAbility({first, second});
    move.invokeActionPerformed = true;
    User& a = MakeUser("a");
    User& b = MakeUser("b");
    Count(a);
    Count(b);

    move.Activate(*a.object, SkillAction::None);
    move.Activate(*b.object, SkillAction::None);
    ASSERT_EQ(first->pending.size(), 2u);
    // b's effects report first; a is still waiting for its own.
    second->pending[1]();
    // The second of b's two reports completes b; nothing of it may count for a.
    first->pending[1]();
    EXPECT_EQ(b.actionsPerformed, 1);
    EXPECT_EQ(a.actionsPerformed, 0);
    first->pending[0]();
    EXPECT_EQ(a.actionsPerformed, 0);
    second->pending[0]();
    EXPECT_EQ(a.actionsPerformed, 1);
    EXPECT_EQ(b.actionsPerformed, 1);
    EXPECT_EQ(a.activated, 1);
    // Enemies never announce an execution.
    EXPECT_TRUE(executed.empty());
}

TEST_F(AbilityTest, ExecutionBeforeEffectsIsAnnouncedBeforeTheFirstEffectAndNotAtCompletion) {
    auto first = std::make_shared<HeldEffect>(&log, "first");
    Ability skill = MakeAbility({first});
    skill.executionBeforeEffects = true;
    User& player = MakeUser("player", true);
    std::shared_ptr<AbilityData> queued;
    // The third argument receives the context in place of an immediate start, so nothing is
    // announced until StartEffects below.
    skill.Activate(*player.object, SkillAction::B, [&](const std::shared_ptr<AbilityData>& d, SkillAction) { queued = d; });
    ASSERT_TRUE(queued);
    EXPECT_TRUE(executed.empty());
    skill.StartEffects(queued, SkillAction::B);
    first->FinishAll();
    // One entry for the execution, ahead of the effect's start. An announcement at completion
    // would add another after FinishAll.
    EXPECT_EQ(log, (std::vector<std::string>{"executed", "first started"}));
    EXPECT_EQ(executed, std::vector<SkillAction>{SkillAction::B});
}

// An execution is announced just when the user carries the player tag and a skill is given; taking
// away either one silences it.
TEST_F(AbilityTest, OnlyThePlayerWithASkillAnnouncesExecution) {
    struct Case {
        bool playerTag;
        SkillAction skill;
        size_t executions;
    };
    for (const Case c : {Case{true, SkillAction::A, 1}, Case{true, SkillAction::None, 0}, Case{false, SkillAction::A, 0}}) {
        executed.clear();
        auto effect = std::make_shared<HeldEffect>();
        // Makes the effect complete inside Activate, so the count can be read right after it.
        effect->reportsAtStart = 1;
        Ability a = MakeAbility({effect});
        User& u = MakeUser("user", c.playerTag);
        a.Activate(*u.object, c.skill);
        EXPECT_EQ(executed.size(), c.executions) << c.playerTag << " " << static_cast<int>(c.skill);
    }
}

TEST_F(AbilityTest, AnOverReportedCompletionRunsCompletionOnce) {
    Testing::LogCapture logs(Engine::LogLevel::Warning);
    auto eager = std::make_shared<HeldEffect>();
    eager->reportsAtStart = 3;  // counts one unit, reports three times, before StartEffect returns
    auto late = std::make_shared<HeldEffect>();
    // Two effects, so two units are awaited. Were the three early reports all counted, the skill
    // would complete while late is still running.
    Ability skill = MakeAbility({eager, late});
    skill.invokeActionPerformed = true;
    User& player = MakeUser("player", true);
    Count(player);
    skill.Activate(*player.object, SkillAction::A);
    // The surplus reports count for nothing; the late effect is still awaited.
    EXPECT_TRUE(executed.empty());
    late->FinishAll();
    EXPECT_EQ(executed.size(), 1u);
    EXPECT_EQ(player.actionsPerformed, 1);

    // Reports after completion change nothing.
    auto twice = std::make_shared<HeldEffect>();
    Ability other = MakeAbility({twice});
    other.Activate(*player.object, SkillAction::C);
    // A copy of the callback, so the same report can be made twice.
    EffectFinished report = twice->pending.front();
    report();
    report();
    // One execution from the first skill and one from this; the repeated report adds none.
    EXPECT_EQ(executed.size(), 2u);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "more often than it counts"));
}

// A cancel reaches contexts that are still listening, whichever skill they were made for: it is
// raised with D while the queued one belongs to A, and the bystander was built without any
// ability.
TEST_F(AbilityTest, ACancelMarksEveryListeningContextAndCancelledContextsStartNothing) {
    auto effect = std::make_shared<HeldEffect>(&log);
    Ability skill = MakeAbility({effect});
    User& player = MakeUser("player", true);
    User& other = MakeUser("other");
    std::shared_ptr<AbilityData> queued;
    skill.Activate(*player.object, SkillAction::A, [&](const std::shared_ptr<AbilityData>& d, SkillAction) { queued = d; });
    AbilityData bystander(other.object);
    // An activation whose effects already run is not affected.
    auto running = std::make_shared<HeldEffect>();
    Ability move = MakeAbility({running});
    move.Activate(*other.object, SkillAction::None);

    GameStaticEvents::InvokeAbilityCancelledEvent(SkillAction::D);
    EXPECT_TRUE(queued->IsCancelled());
    EXPECT_TRUE(bystander.IsCancelled());
    EXPECT_FALSE(bystander.listening());
    // Starting a cancelled context runs no effect and announces no execution, so both records stay
    // empty.
    skill.StartEffects(queued, SkillAction::A);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(executed.empty());
    // The running effect still holds its callback, so its activation can complete later.
    ASSERT_EQ(running->pending.size(), 1u);
}

// One context lives and dies before the clear. A link to the events made once by the first context
// would be lost with it, so contexts must hook up by themselves.
TEST_F(AbilityTest, ContextsStillHearCancelAndReleaseAfterTheHubsEventsWereCleared) {
    User& player = MakeUser("player", true);
    { AbilityData earlier(player.object); }
    // Someone else leaves the hub empty (as tests do): later contexts must listen all the same.
    GameStaticEvents::OnAbilityCancelled.Clear();
    GameStaticEvents::OnAbilityReleased.Clear();
    {
        AbilityData aiming(player.object);
        GameStaticEvents::InvokeAbilityCancelledEvent(SkillAction::A);
        EXPECT_TRUE(aiming.IsCancelled());
        EXPECT_FALSE(aiming.listening());
    }
    AbilityData held(player.object);
    GameStaticEvents::InvokeAbilityRealeasedEvent(SkillAction::A);
    // A release ends the listening as a cancel does, but leaves the context uncancelled.
    EXPECT_FALSE(held.IsCancelled());
    EXPECT_FALSE(held.listening());
}

// The pending callbacks are what keeps a running activation's context alive. Dropping them
// unreported frees it, and the half-finished count goes with it.
TEST_F(AbilityTest, AnAbandonedActivationLetsItsContextGoAndLeavesNothingToTheNext) {
    auto first = std::make_shared<HeldEffect>(), second = std::make_shared<HeldEffect>();
    Ability move = MakeAbility({first, second});
    move.invokeActionPerformed = true;
    User& a = MakeUser("a");
    Count(a);
    move.Activate(*a.object, SkillAction::None);
    // One of two units is reported, so the activation is left half done.
    first->FinishAll();
    // The user's routines end and drop the last callback unreported.
    std::weak_ptr<AbilityData> abandoned = second->lastData;
    second->pending.clear();
    EXPECT_TRUE(abandoned.expired());
    EXPECT_EQ(a.actionsPerformed, 0);

    // The next activations count from nothing: one report of two is not enough.
    for (int round = 1; round <= 3; ++round) {
        move.Activate(*a.object, SkillAction::None);
        second->FinishAll();
        // Still the count of the round before: in round 1 that is 0. A report left over from the
        // abandoned activation would already make it 1 here.
        EXPECT_EQ(a.actionsPerformed, round - 1) << round;
        first->FinishAll();
        EXPECT_EQ(a.actionsPerformed, round) << round;
        EXPECT_TRUE(first->lastData.expired()) << "a completed activation holds its context no longer";
    }
}

TEST_F(AbilityTest, ActivatingAnActiveToggleSwitchesItOffWithoutAContext) {
    auto effect = std::make_shared<HeldEffect>();
    // Completes at once, so the first use leaves nothing pending when the toggle is switched off.
    effect->reportsAtStart = 1;
    Ability aura = MakeAbility({effect});
    aura.toggleable = true;
    aura.toggleableAbility = "Aura";
    User& player = MakeUser("player", true);
    Count(player);
    std::shared_ptr<AbilityData> queued;
    aura.Activate(*player.object, SkillAction::C, [&](const std::shared_ptr<AbilityData>& d, SkillAction) { queued = d; });
    aura.StartEffects(queued, SkillAction::C);
    EXPECT_TRUE(aura.isActive);
    // Emptied so that a context handed over by the second activation would show.
    queued.reset();
    aura.Activate(*player.object, SkillAction::C, [&](const std::shared_ptr<AbilityData>& d, SkillAction) { queued = d; });
    EXPECT_FALSE(queued);
    EXPECT_FALSE(aura.isActive);
    EXPECT_EQ(toggles, (std::vector<bool>{true, false}));
    // Switching off does not count as another activation on the hub, although it does raise the
    // toggle event.
    EXPECT_EQ(player.activated, 1);
}

TEST_F(AbilityTest, ACopyOwnsItsStrategyButSharesItsEffects) {
    auto effect = std::make_shared<HeldEffect>();
    effect->key = "Power";
    Ability asset = MakeAbility({effect});
    asset.targetingStrategy->targetingRange = 3.f;
    asset.modifiedCombatRange = 2.f;
    asset.cost = 5.f;
    std::shared_ptr<Ability> copy = asset.Copy();
    copy->ModifyRange(1.5f, 0.5f);
    EXPECT_FLOAT_EQ(asset.targetingStrategy->targetingRange, 3.f);
    EXPECT_FLOAT_EQ(asset.targetingStrategy->targetingWidth, 1.f);
    // 3 + 1.5 gives 4.5 on the copy, while the original keeps 3 and its width of 1.
    EXPECT_FLOAT_EQ(copy->targetingStrategy->targetingRange, 4.5f);
    EXPECT_FLOAT_EQ(copy->cost, 5.f);
    // The copy does not take over this value: it reads 0 although the original holds 2, whereas
    // cost is carried across.
    EXPECT_FLOAT_EQ(copy->modifiedCombatRange, 0.f);
    copy->HandleUpgradeableEffects<float>("Power", 2.f);
    // The upgrade went through the copy but lands in the shared effect, so the original ability
    // feels it as well.
    EXPECT_FLOAT_EQ(effect->upgrades, 2.f);
    EXPECT_EQ(asset.abilityEffects.front(), copy->abilityEffects.front());
}

// Effects whose key equals the swapper's are replaced in place, here the first and the last of
// four. The composite stays and is handed the swapper, and the one with another key is left alone.
TEST_F(AbilityTest, SwapsReplaceEveryMatchingPlaceAndCompositesForward) {
    auto a = std::make_shared<HeldEffect>(), b = std::make_shared<HeldEffect>(), composite = std::make_shared<HeldEffect>(),
         plain = std::make_shared<HeldEffect>(), swapper = std::make_shared<HeldEffect>();
    a->key = b->key = swapper->key = "Bolt";
    composite->key = AbilityEffects::IEffectSwappable::kDelayedComposite;
    Ability skill = MakeAbility({a, composite, plain, b});
    skill.HandleSwappableEffects(swapper);
    EXPECT_EQ(skill.abilityEffects, (std::vector<Ability::Effect>{swapper, composite, plain, swapper}));
    EXPECT_TRUE(composite->forwarded);

    Testing::LogCapture logs(Engine::LogLevel::Error);
    skill.HandleUpgradeableEffects<float>("", 1.f);
    EXPECT_TRUE(logs.Contains("Upgradeable string is empty"));
    EXPECT_FLOAT_EQ(swapper->upgrades, 0.f);
}

// Position matters: the event must be the first effect in the list. Behind another effect it does
// not count, and an empty list gives false.
TEST_F(AbilityTest, OnlyAFirstDodgeEventMakesADodgeAbility) {
    auto dodge = std::make_shared<AbilityEffects::AddCombatEvent>();
    dodge->combatEvent = Combat::CombatEventEnum::OnPerformSkill;
    dodge->skillAction = SkillAction::Dodge;
    EXPECT_TRUE(MakeAbility({dodge}).TestDodgeAbility());
    EXPECT_FALSE(MakeAbility({std::make_shared<HeldEffect>(), dodge}).TestDodgeAbility());
    EXPECT_FALSE(MakeAbility({}).TestDodgeAbility());
}

// An object without CombatEvents gets a warning, and its effect is not started.
TEST_F(AbilityTest, AUserWithoutACombatHubGoesNoFurther) {
    Testing::LogCapture logs(Engine::LogLevel::Warning);
    auto effect = std::make_shared<HeldEffect>(&log);
    Ability a = MakeAbility({effect});
    a.Activate(world.CreateObject("bare"), SkillAction::None);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(logs.Contains("User combat events is null"));
}

}  // namespace
}  // namespace Duskreach::Abilities
