/*
 * Checks two combat displays that listen to static game events: the row of boss health bars and
 * the counter of chained actions. Spawning a boss hands it the next free bar, the boss's own
 * combat events then move the shield part of that bar, and clearing the room gives the bars back.
 * The counter appears with a stack count and hides at zero. Objects are wired by hand in a bare
 * world, and the displays need a step before events are sent.
 */
#include "ui/boss_health_bar.h"
#include "ui/boss_hp_bars_display.h"
#include "ui/chain_stacks_display.h"

#include "combat/action_chain_manager.h"
#include "combat/combat_events.h"
#include "combat/enemy_details_so.h"
#include "combat/health.h"
#include "enemies/enemy.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"

#include <gtest/gtest.h>

namespace Duskreach::UI {
namespace {

using Foundation::GameStaticEvents;

class CombatStatusTest : public ::testing::Test {
protected:
    // The image has to be of the filled type, because the tests read a bar's length from its fill
    // amount.
    Engine::Image& Fill(Engine::Object& parent, const char* name) {
        Engine::Object& o = world.CreateObject(name, &parent);
        o.AddComponent<Engine::RectTransform>();
        return o.AddComponent<Engine::Image>(Engine::ImageDef{.type = Engine::ImageType::Filled});
    }
    // Builds the display with the given number of bars, wiring both fills of each before the first
    // step runs the components. The order of the list is the order in which bosses take them.
    BossHPBarsDisplay& Bars(int count) {
        Engine::Object& root = world.CreateObject("Bosses");
        root.AddComponent<Engine::RectTransform>();
        auto& display = root.AddComponent<BossHPBarsDisplay>();
        for (int i = 0; i < count; ++i) {
            Engine::Object& o = world.CreateObject("Bar", &root);
            o.AddComponent<Engine::RectTransform>();
            auto& bar = o.AddComponent<BossHealthBar>();
            bar.hpBar = &Fill(o, "Hp");
            bar.shieldBar = &Fill(o, "Shield");
            display.bossHPBars.emplace_back(&bar);
        }
        world.Step(0.02f);
        return display;
    }
    // Makes a boss with 200 hit points, the figure that shield amounts are measured against. The
    // tier decides whether it is entitled to a bar.
    Enemies::Enemy& Boss(Enemies::EnemyTier tier) {
        Engine::Object& o = world.CreateObject("Boss");
        auto& hub = o.AddComponent<Combat::CombatEvents>();
        auto& health = o.AddComponent<Combat::Health>();
        auto& enemy = o.AddComponent<Enemies::Enemy>();
        auto details = std::make_shared<Enemies::EnemyDetailsSO>();
        details->enemyName = "Warden";
        details->enemyTier = tier;
        enemy.EnemyDetails = details;
        enemy.combatEvents = &hub;
        enemy.health = &health;
        health.SetMaxHealth(200);
        health.SetHealth(200);
        return enemy;
    }
    Engine::World world;
};

TEST_F(CombatStatusTest, OnlyTopTierBossesTakeABarUntilTheRoomIsCleared) {
    BossHPBarsDisplay& display = Bars(2);
    BossHealthBar* first = display.bossHPBars[0].get();
    // A bar without a boss is switched off by the first step.
    EXPECT_FALSE(first->object().activeSelf());
    GameStaticEvents::InvokeBossSpawnedEvent(&Boss(Enemies::EnemyTier::Tier1));
    EXPECT_EQ(display.bossIndex(), 0) << "a lower tier gets no bar";
    Enemies::Enemy& boss = Boss(Enemies::EnemyTier::Tier0);
    GameStaticEvents::InvokeBossSpawnedEvent(&boss);
    EXPECT_EQ(display.bossIndex(), 1);
    EXPECT_TRUE(first->object().activeSelf());
    // 120 steps of 0.02 s are 2.4 s; the shield is raised only after that, so the entrance
    // animation cannot disturb the fill being checked.
    for (int f = 0; f < 120; ++f) world.Step(0.02f);  // past the entrance
    boss.combatEvents->InvokeShieldRaisedEvent(50);
    // The shield is shown as a share of maximum health: 50 / 200 = 0.25.
    EXPECT_FLOAT_EQ(first->shieldBar->fillAmount(), 0.25f);
    boss.combatEvents->InvokeShieldFallenEvent();
    EXPECT_FLOAT_EQ(first->shieldBar->fillAmount(), 0.f);
    GameStaticEvents::InvokeBossSpawnedEvent(&Boss(Enemies::EnemyTier::Tier0));
    // The boss before this one took the second and last bar, so the index is already 2 and has to
    // stay there.
    GameStaticEvents::InvokeBossSpawnedEvent(&Boss(Enemies::EnemyTier::Tier0));
    EXPECT_EQ(display.bossIndex(), 2) << "a boss beyond the bars gets none";
    GameStaticEvents::InvokeBossClearedEvent();
    // Back at 0, the next boss would start with the first bar again.
    EXPECT_EQ(display.bossIndex(), 0);
    EXPECT_FALSE(first->object().activeSelf());
    EXPECT_FALSE(first->isBossInitialized());
}

TEST_F(CombatStatusTest, AChainCounterShowsItsOwnChainAndHidesAtZeroStacks) {
    auto& chains = world.CreateObject("Chains").AddComponent<Combat::ActionChainManager>();
    (void)chains;
    Engine::Object& o = world.CreateObject("Counter");
    o.AddComponent<Engine::RectTransform>();
    auto& counter = o.AddComponent<ChainStacksDisplay>();
    counter.circularProgressionBar = &Fill(o, "Ring");
    Engine::Object& t = world.CreateObject("Text", &o);
    t.AddComponent<Engine::RectTransform>();
    // The ring and the text are assigned before the step below, so the counter has both when it
    // first runs.
    counter.chainStacksText = &t.AddComponent<Engine::Text>();
    world.Step(0.02f);
    EXPECT_FALSE(counter.shown());
    GameStaticEvents::InvokeReactionChainedEvent(3);
    EXPECT_FALSE(counter.shown()) << "the action counter ignores reaction chains";
    GameStaticEvents::InvokeActionChainedEvent(2);
    EXPECT_TRUE(counter.shown());
    EXPECT_EQ(counter.chainStacksText->text(), "2");
    // A chain of zero stacks is how the end of a chain is announced.
    GameStaticEvents::InvokeActionChainedEvent(0);
    EXPECT_FALSE(counter.shown());
}

}  // namespace
}  // namespace Duskreach::UI
