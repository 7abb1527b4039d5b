/*
 * Pins down the rules of the combat event hub: how duplicate subscriptions behave, what happens
 * when a handler is removed in the middle of a raise, and that two hubs do not hear each other. A
 * recording listener collects the integers passed to it, so both the number of calls and their
 * order can be compared. The last test covers raisers whose names do not match the event they
 * raise.
 */
#include "combat/combat_events.h"

#include "foundation/shared/damage_result.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <vector>

namespace Duskreach::Combat {
namespace {

// One shared list takes the integers of all three handlers, so a call that should not have
// happened shows up as an extra entry.
struct Listener {
    std::vector<int> calls;
    CombatEvents* destroyedHub = nullptr;
    Engine::Connection* leaving = nullptr;
    void OnHp(float, int hp) { calls.push_back(hp); }
    void OnHpThenLeave(float, int hp) {
        calls.push_back(hp);
        // Ends another handler's subscription from inside the raise, while the hub is still going
        // through its handlers.
        if (leaving) leaving->Reset();
    }
    void OnDestroyed(CombatEvents* hub, bool, int points) {
        destroyedHub = hub;
        calls.push_back(points);
    }
};

class CombatEventsTest : public ::testing::Test {
protected:
    Engine::World world;
    CombatEvents& a = world.CreateObject("a").AddComponent<CombatEvents>();
    CombatEvents& b = world.CreateObject("b").AddComponent<CombatEvents>();
    Listener l;
    // Declared last and therefore destroyed first, while the listener and the hubs its
    // subscriptions refer to still exist.
    Engine::Connections listening;
};

TEST_F(CombatEventsTest, DuplicateHandlersRunTwiceAndOneUnsubscribeRemovesOne) {
    a.InvokeHpChangedEvent(1.f, 5);  // nobody listens: nothing happens
    listening += a.OnHpChanged.Subscribe(&l, &Listener::OnHp);
    // Kept outside the list so that this one of the two identical subscriptions can be ended
    // alone.
    Engine::Connection second = a.OnHpChanged.Subscribe(&l, &Listener::OnHp);
    a.InvokeHpChangedEvent(1.f, 7);
    EXPECT_EQ(l.calls, (std::vector<int>{7, 7}));
    second.Reset();
    Engine::Connection never;
    never.Reset();  // not subscribed: no effect
    a.InvokeHpChangedEvent(1.f, 8);
    EXPECT_EQ(l.calls, (std::vector<int>{7, 7, 8}));
}

TEST_F(CombatEventsTest, HandlerRemovedDuringARaiseIsNotCalledLaterInIt) {
    listening += a.OnHpChanged.Subscribe(&l, &Listener::OnHpThenLeave);
    // Must be subscribed after the handler that removes it. That one then runs first, and the list
    // holds a single 3 rather than two.
    Engine::Connection leaving = a.OnHpChanged.Subscribe(&l, &Listener::OnHp);
    l.leaving = &leaving;
    a.InvokeHpChangedEvent(1.f, 3);
    EXPECT_EQ(l.calls, (std::vector<int>{3}));
    a.InvokeHpChangedEvent(1.f, 4);
    EXPECT_EQ(l.calls, (std::vector<int>{3, 4})) << "and it stays removed";
}

TEST_F(CombatEventsTest, DestroyCarriesTheRaisingHubAndHubsStaySeparate) {
    listening += a.OnDestroy.Subscribe(&l, &Listener::OnDestroyed);
    // Both hubs feed the same handler, so a single 40 also shows that a stayed silent when b was
    // raised.
    listening += b.OnDestroy.Subscribe(&l, &Listener::OnDestroyed);
    b.InvokeDestroyEvent(false, 40);
    EXPECT_EQ(l.destroyedHub, &b);
    EXPECT_EQ(l.calls, std::vector<int>{40});
    listening += a.OnHpChanged.Subscribe(&l, &Listener::OnHp);
    b.InvokeHpChangedEvent(0.5f, 1);
    EXPECT_EQ(l.calls, std::vector<int>{40}) << "b's events never reach a's handlers";
}

TEST_F(CombatEventsTest, IrregularRaisersRaiseTheirEvents) {
    int hits = 0;
    listening += a.OnPerformSkill.Subscribe([&](Player::SkillAction, Engine::Vec3, int) { ++hits; });
    listening += a.OnStackableConditionUpdated.Subscribe([&](ConditionType, int, float) { ++hits; });
    listening += a.OnEnemyTargetingEffect.Subscribe([&](Enemies::AddTargetingEffect*) { ++hits; });
    listening += a.OnEnemyReflectionShieldActivated.Subscribe([&](Enemies::ApplyReflectionShieldEffect*) { ++hits; });
    listening += a.OnSetDamageImpactEffect.Subscribe([&](const Abilities::ImpactEffectSO*) { ++hits; });
    // Adds 1 only when the name arrives unchanged; a wrong name would leave the total at 5.
    listening += a.OnCombatEvent.Subscribe([&](const std::string& name) { hits += name == "AddArcaneMark"; });
    a.InvokePerformSkill(Player::SkillAction::A, {}, 0);
    a.InvokeStackableConditionAppliedEvent(ConditionType::Poison, 1, 0.f);
    a.InvokeEnemyTargetingEvent(nullptr);
    a.InvokeReflectionShieldActivatedEvent(nullptr);
    a.InvokeSetDamageImpactVfxEvent(nullptr);
    a.InvokeCombatEvent("AddArcaneMark");
    EXPECT_EQ(hits, 6);
}

}  // namespace
}  // namespace Duskreach::Combat
