#include "combat/combat_events.h"

#include "foundation/damage_result.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <vector>

namespace Duskreach::Combat {
namespace {

struct Listener {
    std::vector<int> calls;
    CombatEvents* destroyedHub = nullptr;
    CombatEvents* other = nullptr;
    void OnHp(float, int hp) { calls.push_back(hp); }
    void OnHpThenLeave(float, int hp) {
        calls.push_back(hp);
        if (other) other->OnHpChanged.Unsubscribe(this, &Listener::OnHp);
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
};

TEST_F(CombatEventsTest, DuplicateHandlersRunTwiceAndOneUnsubscribeRemovesOne) {
    a.InvokeHpChangedEvent(1.f, 5);  // nobody listens: nothing happens
    a.OnHpChanged.Subscribe(&l, &Listener::OnHp);
    a.OnHpChanged.Subscribe(&l, &Listener::OnHp);
    a.InvokeHpChangedEvent(1.f, 7);
    EXPECT_EQ(l.calls, (std::vector<int>{7, 7}));
    a.OnHpChanged.Unsubscribe(&l, &Listener::OnHp);
    a.OnHpChanged.Unsubscribe(&l, &Listener::OnHpThenLeave);  // not subscribed: no effect
    a.InvokeHpChangedEvent(1.f, 8);
    EXPECT_EQ(l.calls, (std::vector<int>{7, 7, 8}));
}

TEST_F(CombatEventsTest, HandlerRemovedDuringARaiseStillRunsInThatRaise) {
    l.other = &a;
    a.OnHpChanged.Subscribe(&l, &Listener::OnHpThenLeave);
    a.OnHpChanged.Subscribe(&l, &Listener::OnHp);
    a.InvokeHpChangedEvent(1.f, 3);
    EXPECT_EQ(l.calls, (std::vector<int>{3, 3}));
    a.InvokeHpChangedEvent(1.f, 4);
    EXPECT_EQ(l.calls, (std::vector<int>{3, 3, 4}));
}

TEST_F(CombatEventsTest, DestroyCarriesTheRaisingHubAndHubsStaySeparate) {
    a.OnDestroy.Subscribe(&l, &Listener::OnDestroyed);
    b.OnDestroy.Subscribe(&l, &Listener::OnDestroyed);
    b.InvokeDestroyEvent(false, 40);
    EXPECT_EQ(l.destroyedHub, &b);
    EXPECT_EQ(l.calls, std::vector<int>{40});
    a.OnHpChanged.Subscribe(&l, &Listener::OnHp);
    b.InvokeHpChangedEvent(0.5f, 1);
    EXPECT_EQ(l.calls, std::vector<int>{40}) << "b's events never reach a's handlers";
}

TEST_F(CombatEventsTest, IrregularRaisersRaiseTheirEvents) {
    int hits = 0;
    a.OnPerformSkill.Subscribe(&hits, 0, [&](Player::SkillAction, Engine::Vec3, int) { ++hits; });
    a.OnStackableConditionUpdated.Subscribe(&hits, 0, [&](ConditionType, int, float) { ++hits; });
    a.OnEnemyTargetingEffect.Subscribe(&hits, 0, [&](Enemies::AddTargetingEffect*) { ++hits; });
    a.OnEnemyReflectionShieldActivated.Subscribe(&hits, 0, [&](Enemies::ApplyReflectionShieldEffect*) { ++hits; });
    a.OnSetDamageImpactEffect.Subscribe(&hits, 0, [&](const Abilities::ImpactEffectSO*) { ++hits; });
    a.OnCombatEvent.Subscribe(&hits, 0, [&](const std::string& name) { hits += name == "AddArcaneMark"; });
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
