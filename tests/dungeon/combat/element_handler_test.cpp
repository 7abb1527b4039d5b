/*
 * Drives an enemy's element handler through applications, reactions, expiry, death and immunity,
 * and checks what it raises. The fixture listens to the target's own event hub and to the static
 * events, and each callback appends a line to one shared log, so comparing one vector checks both
 * which events came and in what order. Tests clear that log once their preparation is done. Timers
 * advance by stepping the world in frames of 0.02 s, and damage is read back from the "hit" lines
 * of the log.
 */
#include "combat/element_handler.h"

#include "combat/action_chain_manager.h"
#include "combat/combat_events.h"
#include "foundation/shared/damage_result.h"
#include "engine/core/random.h"
#include "foundation/shared/game_static_events.h"
#include "dungeon/biome_manager.h"
#include "support/enemy_body.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Duskreach::Combat {
namespace {

using Foundation::GameStaticEvents;
using Testing::FightingEntity;
using Testing::MakeFightingEntity;

// Members are built in the order they are declared: the world and the level table must stand
// before the two entities, which are made from the world and hold the table's address.
class ElementHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The effect is a plain member of the fixture, so the shared_ptr gets a deleter that does
        // nothing; the default one would call delete on a member. The kit is completed before any
        // body is built from it.
        kit.elements[0].elementEffect = std::shared_ptr<const ElementEffect>(&ignisEffect, [](const ElementEffect*) {});
        handler = &Testing::AddEnemyBody(target, kit);
        Testing::AddEnemyBody(caster, kit, {.position = {5.f, 0.f}, .enemy = false, .layer = "Player"});
        CombatEvents* hub = target.events;
        listening += hub->OnReactantApplied.Subscribe([this](const Element*) { log.push_back("reactant"); });
        listening += hub->OnReagentApplied.Subscribe([this](const Element*) { log.push_back("reagent"); });
        listening += hub->OnReactionTriggered.Subscribe([this](const Reaction* r) { log.push_back("reaction " + r->reactionName); });
        listening += hub->OnReactionFeedback.Subscribe([this](ReactionType) { log.push_back("feedback"); });
        listening += hub->OnElementRemoved.Subscribe([this] { log.push_back("removed"); });
        listening += hub->OnTakeDamage.Subscribe([this](float, int, const DamageResult& r) { log.push_back("hit " + std::to_string(r.damageAmount)); });
        // The hub and the static events both have an OnElementRemoved. The word "global" keeps the
        // two apart in the log, so their order can be checked as well.
        listening += GameStaticEvents::OnElementRemoved.Subscribe([this](const Element*, const Element*, ElementHandler*) {
            log.push_back("global removed");
        });
        listening += GameStaticEvents::OnDestroyWithReactant.Subscribe([this](const Element*, ElementHandler*) {
            log.push_back("destroyed with reactant");
        });
        // Whatever the set-up and this first step raise is dropped, so a test starts with an empty
        // log.
        world.Step(0.02f);
        log.clear();
    }
    void TearDown() override {
        // The static events outlive the fixture and the callbacks capture this, so they must be
        // disconnected before the next test raises anything.
        listening.Clear();
    }
    void Apply(ElementType type) { handler->ApplyElement(caster.stats, kit.Get(type)); }
    // Adding 0.5 rounds to the nearest whole frame before the cast truncates: 0.9 s gives 45
    // frames even if 0.9f * 50 falls just under 45.
    void Seconds(float s) { world.StepFrames(static_cast<int>(s * 50.f + 0.5f), 0.02f); }

    Engine::World world;
    Testing::ElementKit kit;
    Testing::CountingElementEffect ignisEffect;
    EntityStatsProgressionSO table = Testing::MakeLevelTable({{Stats::ATK, {100}}, {Stats::REACTION_MASTERY, {50}}});
    FightingEntity target = MakeFightingEntity(world, {.table = &table, .hitPoints = 1000, .name = "Target"});
    FightingEntity caster = MakeFightingEntity(world, {.table = &table, .playerTag = true, .name = "Caster"});
    ElementHandler* handler = nullptr;
    std::vector<std::string> log;
    Engine::Connections listening;
};

TEST_F(ElementHandlerTest, TheSameElementRenewsTheReactantAndRunsItsEffectAgain) {
    Apply(ElementType::Ignis);
    Seconds(3.f);
    // 150 frames of 0.02 s are 3 s, which leaves 1 s of a 4 s reactant. The tolerance absorbs the
    // rounding summed over those frames.
    EXPECT_NEAR(handler->ReactantTimer(), 1.f, 1e-3f);
    Apply(ElementType::Ignis);
    EXPECT_FLOAT_EQ(handler->ReactantTimer(), 4.f) << "the timer restarts";
    EXPECT_EQ(handler->GetReactantType(), ElementType::Ignis);
    EXPECT_EQ(ignisEffect.runs, 2);
    EXPECT_EQ(ignisEffect.lastApplier, caster.object->GetComponent<ElementHandler>());
    EXPECT_EQ(log, (std::vector<std::string>{"reactant", "reactant", "reactant", "reactant"}))
        << "every application is heard twice, and no reaction";
}

TEST_F(ElementHandlerTest, ADifferentElementReactsByTheOrderedPairThenEverythingIsRefusedForASecond) {
    Apply(ElementType::Ignis);
    log.clear();
    const Reaction* reaction = nullptr;
    handler->ApplyElement(caster.stats, kit.Get(ElementType::Aqua), reaction);
    // Compares addresses: the handler hands back the kit's own Reaction, not a copy. The first key
    // is the element already on the target, the second the one that arrives.
    ASSERT_EQ(reaction, &kit.ReactionOf(ElementType::Ignis, ElementType::Aqua));
    EXPECT_EQ(log, (std::vector<std::string>{"reagent", "reaction Pair01", "feedback", "global removed", "removed"}));
    EXPECT_FALSE(handler->IsReactantApplied());

    for (ElementType t : {ElementType::Ignis, ElementType::Aqua, ElementType::Terra, ElementType::Venti})
        EXPECT_FALSE(handler->CanApplyElement(kit.Get(t)));
    // 45 frames bring the refusal to 0.9 s and 10 more to 1.1 s. The attempt in between must not
    // restart the second, or the application at 1.1 s would be refused too.
    Seconds(0.9f);
    Apply(ElementType::Aqua);
    EXPECT_FALSE(handler->IsReactantApplied()) << "still within the second";
    Seconds(0.2f);
    Apply(ElementType::Aqua);
    // The pointer still holds the Ignis-Aqua reaction from above, so a call that left it unset
    // would fail the comparison.
    handler->ApplyElement(caster.stats, kit.Get(ElementType::Ignis), reaction);
    EXPECT_EQ(reaction, &kit.ReactionOf(ElementType::Aqua, ElementType::Ignis)) << "the other order, the other reaction";
}

TEST_F(ElementHandlerTest, ARunOutElementRaisesBothRemovals) {
    Apply(ElementType::Terra);
    log.clear();
    // 205 frames, a little past the 4 s life, so that rounding in the timer cannot decide the
    // result.
    Seconds(4.1f);
    EXPECT_FALSE(handler->IsReactantApplied());
    EXPECT_EQ(log, (std::vector<std::string>{"global removed", "removed"}));
}

TEST_F(ElementHandlerTest, DeathWithAnElementIsAnnouncedForEnemiesOnly) {
    Apply(ElementType::Terra);
    log.clear();
    target.events->InvokeDestroyEvent(false, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"destroyed with reactant", "removed"}));

    // The roles swap here: the target applies the element to the caster, whose body was added with
    // enemy = false.
    ElementHandler& playerHandler = *caster.object->GetComponent<ElementHandler>();
    playerHandler.ApplyElement(target.stats, kit.Get(ElementType::Terra));
    log.clear();
    caster.events->InvokeDestroyEvent(true, 0);
    // The log hears the target's hub and the static events but not the caster's hub, so an empty
    // log shows that no static announcement was made; the removal itself is checked on the
    // handler.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(playerHandler.IsReactantApplied());
}

TEST_F(ElementHandlerTest, ImmunitiesAndPerfectImmunityRefuseWithoutATrace) {
    target.events->InvokeElementImmunityEvent(ElementType::Terra, true);
    Apply(ElementType::Terra);
    EXPECT_FALSE(handler->IsReactantApplied());
    EXPECT_TRUE(log.empty());
    Apply(ElementType::Venti);
    EXPECT_EQ(handler->GetReactantType(), ElementType::Venti);
    // The Venti has to go first, otherwise IsReactantApplied would stay true however the perfect
    // immunity behaved.
    handler->RemoveElements();
    handler->SetPerfectImmunity(true);
    Apply(ElementType::Ignis);
    EXPECT_FALSE(handler->IsReactantApplied());
    EXPECT_EQ(ignisEffect.runs, 0);
}

// Stands outside the fixture because it needs an entity made with .player = true, whose character
// carries the dodging flag. Accepting the same element once the flag is off shows that the dodge
// alone caused the refusal.
TEST(ElementHandlerPlayerTest, TheDodgingPlayerRefusesElements) {
    Engine::World world;
    Testing::ElementKit kit;
    EntityStatsProgressionSO table = Testing::MakeLevelTable({});
    FightingEntity player = MakeFightingEntity(world, {.table = &table, .player = true});
    ElementHandler& handler = Testing::AddEnemyBody(player, kit, {.enemy = false, .layer = "Player"});
    player.character->dodging = true;
    EXPECT_FALSE(handler.CanApplyElement(kit.Get(ElementType::Aqua)));
    player.character->dodging = false;
    EXPECT_TRUE(handler.CanApplyElement(kit.Get(ElementType::Aqua)));
}

TEST_F(ElementHandlerTest, ReactionDamageUsesACopyWithTheBiomeAffinityAndCountsForThePlayer) {
    Reaction& melt = kit.ReactionOf(ElementType::Terra, ElementType::Ignis);
    melt.reactionDamage.damageType = DamageType::Reaction;
    melt.reactionDamage.baseDamage = 5000.f;
    melt.reactionDamage.multiplier = 1.f;
    ActionChainManager& chains = world.CreateObject("Chains").AddComponent<ActionChainManager>();
    std::vector<int> points;
    // Hides the fixture's member of the same name. The callback refers to the local points, so it
    // must be disconnected before this test returns.
    Engine::Connections listening;
    listening += GameStaticEvents::OnPointsScored.Subscribe([&](int p) { points.push_back(p); });

    // Plays one Terra-Ignis reaction under the given affinity and returns its damage, or -1 if no
    // hit was logged. Health, chain stacks and random seed are set alike on each run, so the
    // affinity is the only difference between two results.
    auto hitWith = [&](float affinity) {
        // Looked up inside the lambda because the BiomeManager is created only after the lambda is
        // defined.
        Dungeon::BiomeManager* biomes = Dungeon::BiomeManager::Instance();
        biomes->biomeAffinitiesDictionary[biomes->currentBiome][ReactionType::Melt] = affinity;
        target.health->SetHealth(1000000);
        chains.ResetActionChainStacks();
        Engine::Random::InitState(3);
        log.clear();
        Apply(ElementType::Terra);
        Apply(ElementType::Ignis);
        // Outlasts the second in which elements are refused after a reaction, so the next run's
        // Terra is accepted.
        Seconds(1.1f);
        for (const std::string& line : log)
            if (line.rfind("hit ", 0) == 0) return std::stoi(line.substr(4));
        return -1;
    };
    world.CreateObject("Biomes").AddComponent<Dungeon::BiomeManager>();
    const int plain = hitWith(0.f);
    const int favoured = hitWith(20.f);
    // Also stops on the -1 of a missing hit before it is used as a divisor.
    ASSERT_GT(plain, 1000);
    // 20 points of affinity add 0.2 percent points to the copy's reaction bonus.
    EXPECT_NEAR(static_cast<float>(favoured) / static_cast<float>(plain), 1.002f, 0.0005f);
    EXPECT_FLOAT_EQ(melt.reactionDamage.instanceReactionDamageBonus, 0.f) << "designer data untouched";
    // The stacks are reset at the start of each run, so this 1 belongs to the second run alone.
    EXPECT_EQ(chains.GetActionChainStacks(), 1) << "each reaction hit chains one action";
    ASSERT_EQ(points.size(), 2u);
    // Integer division: a hit of 5019 would score 501 points. Index 1 is the second run, the one
    // with affinity.
    EXPECT_EQ(points[1], favoured / 10);
    listening.Clear();
    Dungeon::BiomeManager::InitializeOnLoad();
    ActionChainManager::InitializeOnLoad();
}

}  // namespace
}  // namespace Duskreach::Combat
