// Chains given back when they lapse, counted element applications, and the infusion stack.
#include "talents/elements/chain_extender_glyph_component.h"
#include "talents/elements/element_infuse_glyph_component.h"
#include "talents/elements/hydro_genesis_component.h"
#include "talents/elements/reactive_element_glyph_component.h"

#include "../talent_rig.h"
#include "combat/action_chain_manager.h"

#include <gtest/gtest.h>

namespace Duskreach::Glyphs::Effects {
namespace {

using Combat::ElementType;

// Runs talents that keep a count of their own against the chain manager, the rig's element
// applications and its hits. The tests read each talent's counter between events, because when it
// is refilled, zeroed or left alone matters as much as the effect it sets off. Chances are set so
// that a roll cannot go either way, and waits are chosen just past a timer. Tests that use the
// chain manager make its static initialising call before creating it and again at the end.
struct ElementTalents : ::testing::Test {
    Testing::TalentRig t;
    Testing::FightingEntity& enemy = t.Enemy({2.f, 0.f});
};

TEST_F(ElementTalents, ALapsedChainGetsItsLastCountBackAndIsForgottenAfterwards) {
    Combat::ActionChainManager::InitializeOnLoad();
    auto& chains = t.rig.world.CreateObject("Chains").AddComponent<Combat::ActionChainManager>(Combat::ActionChainSettings{.actionChainTimer = 1.f});
    auto& extender = t.Attach<ChainExtenderGlyphComponent>([](ChainExtenderGlyphComponent& c) {
        c.chainExtensionChance = 100.f;
        c.effectCooldown = 0.5f;
    });
    // The talent follows the running total of the chain, 5 + 7 = 12, and not the size of the last
    // addition.
    chains.ActionChained(5);
    chains.ActionChained(7);
    EXPECT_EQ(extender.actionChainStacks, 12);
    // The chain lapses after 1 s and is given back within this wait, which also restarts its
    // timer. The next wait ends at 2.2 s, past the second lapse.
    t.rig.Seconds(1.2f);
    EXPECT_EQ(chains.GetActionChainStacks(), 12) << "restored with the chance's success";
    // Giving the chain back raises a chain event inside the handling of the lapse, and that sets
    // the count to 12 again. The outer handler then writes 0 last. At the second lapse the 0.5 s
    // cooldown is over, so it is this 0 that stops an endless chain.
    EXPECT_EQ(extender.actionChainStacks, 0) << "the nested event's count is overwritten";
    EXPECT_TRUE(extender.onCooldown);
    t.rig.Seconds(1.f);
    EXPECT_EQ(chains.GetActionChainStacks(), 0) << "nothing new came, so nothing comes back";
    Combat::ActionChainManager::InitializeOnLoad();
}

TEST_F(ElementTalents, AChainIsNotGivenBackWhenTheChanceFails) {
    Combat::ActionChainManager::InitializeOnLoad();
    auto& chains = t.rig.world.CreateObject("Chains").AddComponent<Combat::ActionChainManager>(Combat::ActionChainSettings{.reactionChainTimer = 4.f});
    // Below any possible roll, 0 included, so the failure is certain.
    auto& extender = t.Attach<ChainExtenderGlyphComponent>([](ChainExtenderGlyphComponent& c) { c.chainExtensionChance = -1.f; });
    chains.ReactionChained(3);
    EXPECT_EQ(extender.reactionChainStacks, 3);
    // Ends the chain directly instead of waiting for its timer. The failed roll must not start the
    // cooldown either.
    chains.ResetReactionChainStacks();
    EXPECT_EQ(chains.GetReactionChainStacks(), 0);
    EXPECT_FALSE(extender.onCooldown);
    Combat::ActionChainManager::InitializeOnLoad();
}

TEST_F(ElementTalents, HydroGenesisFiresOnTheThirdApplicationAndCountsAgainAfterItsCooldown) {
    Engine::Object& look = t.rig.world.CreateObject("Water");
    auto& hydro = t.Attach<HydroGenesisComponent>([&](HydroGenesisComponent& c) {
        c.hydroGenesisEffect = &look;
        c.elementType = ElementType::Aqua;
        c.elementApplications = 3;
        c.effectDuration = 0.5f;
        c.effectCooldown = 1.f;
    });
    EXPECT_FALSE(look.activeSelf());
    // The counter runs down from the number of applications needed. Ignis leaves it alone, two
    // Aqua bring it to 1, and the third fires the effect and refills it to 3.
    EXPECT_EQ(hydro.GetPassiveDisplayable(), 3.f);
    t.ApplyElement(ElementType::Ignis, enemy);
    t.ApplyElement(ElementType::Aqua, enemy);
    t.ApplyElement(ElementType::Aqua, enemy);
    EXPECT_FALSE(look.activeSelf());
    EXPECT_EQ(hydro.applications, 1);
    t.ApplyElement(ElementType::Aqua, enemy);
    EXPECT_TRUE(look.activeSelf());
    EXPECT_EQ(hydro.applications, 3);
    t.ApplyElement(ElementType::Aqua, enemy);
    EXPECT_EQ(hydro.applications, 3) << "ignored during the cooldown";
    t.rig.Seconds(0.6f);
    EXPECT_FALSE(look.activeSelf());
    // Together with the wait above this makes 1.2 s, past the 1 s cooldown. Three new applications
    // are then needed, as at the start.
    t.rig.Seconds(0.6f);
    for (int i = 0; i < 3; ++i) t.ApplyElement(ElementType::Aqua, enemy);
    EXPECT_TRUE(look.activeSelf());
}

TEST_F(ElementTalents, TheInfusionStackRunsOutOnTheHitThatSpendsItAndRestsThroughItsTimer) {
    auto& infuse = t.Attach<ElementInfuseGlyphComponent>([&](ElementInfuseGlyphComponent& c) {
        c.elementToApply = t.kit.Get(ElementType::Ignis);
        c.damageThreshold = 100;
        c.infuseDuration = 3.f;
        c.infuseCooldown = 1.f;
    });
    std::vector<float> infusions;
    Engine::Connection listening =
        t.rig.events().OnElementInfused.Subscribe([&](const Combat::Element* e, float seconds) {
            EXPECT_EQ(e, t.kit.Get(ElementType::Ignis));
            infusions.push_back(seconds);
        });
    // The stack counts down from the threshold: 100 - 60 = 40.
    t.DealHit(enemy, 60);
    EXPECT_EQ(infuse.GetPassiveDisplayable(), 40.f);
    t.DealHit(enemy, 50, Combat::DamageType::Magical);
    EXPECT_EQ(infuse.damageStack, 40) << "another type";
    // 50 against the 40 left spends the stack. It is refilled to the full 100, and the 10 too many
    // are not carried over.
    t.DealHit(enemy, 50);
    EXPECT_EQ(infusions, std::vector<float>{3.f});
    EXPECT_EQ(infuse.damageStack, 100);
    t.DealHit(enemy, 30);
    EXPECT_EQ(infuse.damageStack, 100) << "the timer blocks it";
    // Past the 1 s cooldown but well inside the 3 s infusion, so the cooldown alone holds the
    // stack back: 100 - 30 = 70.
    t.rig.Seconds(1.1f);
    t.DealHit(enemy, 30);
    EXPECT_EQ(infuse.damageStack, 70);
}

TEST_F(ElementTalents, AReactiveBurstMarksEveryHandlerAroundButThePlayersAndNeverOverAnElement) {
    Testing::FightingEntity& marked = t.Enemy({-1.f, 0.f});
    // Gives this enemy an element before the talent exists. It stands within the burst's range of
    // 3, so keeping Terra shows that an element already present is not replaced.
    marked.object->GetComponent<Combat::ElementHandler>()->ApplyElement(nullptr, t.kit.Get(ElementType::Terra));
    t.Attach<ReactiveElementGlyphComponent>([&](ReactiveElementGlyphComponent& c) {
        c.elementToApply = t.kit.Get(ElementType::Venti);
        c.activationChance = 100.f;
        c.effectRange = 3.f;
        c.effectCooldown = 1.f;
    });
    // The burst is set off by the player being hit, and with a chance of 100 it cannot fail.
    t.TakeHit(5, &enemy);
    EXPECT_EQ(enemy.object->GetComponent<Combat::ElementHandler>()->GetReactantType(), ElementType::Venti);
    EXPECT_EQ(marked.object->GetComponent<Combat::ElementHandler>()->GetReactantType(), ElementType::Terra);
}

}  // namespace
}  // namespace Duskreach::Glyphs::Effects
