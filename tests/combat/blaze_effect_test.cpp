/*
 * Checks the two reaction effects that put a damaging area on a target: Blaze, a ticking aura that
 * stays for a while, and Ignite, a single expanding blast. Each effect takes its object from a
 * pool by key, hands it the caster and the reaction's values, and grows it. The tests find the
 * spawned component through the world, compare what it was given, then step time until the object
 * is hidden.
 */
#include "combat/blaze_effect.h"

#include "combat/contact_damage_dealer.h"
#include "combat/damage_source.h"
#include "combat/ignite_effect.h"
#include "combat/reaction_prefabs.h"
#include "foundation/pool_manager.h"
#include "combat/utils.h"
#include "support/element_kit.h"

#include <gtest/gtest.h>

namespace Duskreach::Combat {
namespace {

using Testing::FightingEntity;
using Testing::MakeFightingEntity;

// Caster and target share one stat table, which keeps the chance formula easy to follow. The
// target's body is placed at (3, 1), away from the origin, so that an area spawned at the default
// position would be noticed.
class ReactionFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Foundation::PoolManager::InitializeOnLoad();
        // The order matters: the prefabs are registered before the pool rows that refer to them
        // are built, and the step lets the pool manager start before an effect asks it for an
        // object.
        ReactionPrefabs::Register();
        world.CreateObject("Pools").AddComponent<Foundation::PoolManager>().poolArray = ReactionPrefabs::PoolRows(4);
        world.Step(0.02f);
        handler = &Testing::AddBody(target, kit, {.position = {3.f, 1.f}});
    }
    void TearDown() override { Foundation::PoolManager::InitializeOnLoad(); }
    // Steps run at 50 per second. Adding 0.5 rounds to the nearest frame, so a product just under
    // a whole number does not lose one.
    void Seconds(float s) { world.StepFrames(static_cast<int>(s * 50.f + 0.5f), 0.02f); }

    Engine::World world;
    Testing::ElementKit kit;
    EntityStatsProgressionSO table = Testing::MakeLevelTable({{Stats::MAG, {60}}, {Stats::ATK, {40}}, {Stats::DEF, {50}}, {Stats::RES, {50}}});
    FightingEntity caster = MakeFightingEntity(world, {.table = &table, .playerTag = true, .name = "Caster"});
    FightingEntity target = MakeFightingEntity(world, {.table = &table, .name = "Target"});
    ElementHandler* handler = nullptr;
};

TEST_F(ReactionFieldTest, BlazeLeavesATickingAuraOnTheTargetThatGrowsLastsAndGoes) {
    BlazeEffect blaze;
    blaze.blazeKey = "Reactions/Blaze";
    blaze.auraRadius = 2.f;
    blaze.blazeDuration = 1.f;
    blaze.expandDuration = 0.2f;
    blaze.tickInterval = 0.25f;
    blaze.element = ElementType::Ignis;
    blaze.baseChanceToApplyElement = 0.3f;
    blaze.layerMask = Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("Enemy"));
    blaze.ActivateReactionEffect(caster.stats, handler, ReactionType::Blaze);
    auto* aura = world.FindObjectOfType<ContactDamageDealer>();
    ASSERT_NE(aura, nullptr);
    EXPECT_EQ(aura->object().position().xy(), target.object->position().xy());
    EXPECT_EQ(aura->damageDealer(), caster.stats);
    EXPECT_FLOAT_EQ(aura->contactCooldown, 0.25f);
    EXPECT_EQ(aura->layerMask, blaze.layerMask);
    EXPECT_TRUE(aura->isReaction());
    EXPECT_EQ(aura->reactionType(), ReactionType::Blaze);
    // The bonus is 2 * 100 / 100 = 2 percent points, or 0.02 on top of the base 0.3.
    EXPECT_NEAR(aura->chanceToApply(), 0.32f, 1e-5f) << "base + 2 (60 + 40) / (50 + 50) / 100";
    EXPECT_EQ(aura->elementOnContact(), Combat::Utils::GetElement(ElementType::Ignis));
    // This passes the 0.2 second growth, so the scale has settled at the aura radius. The next
    // second brings the total to 1.3, past the 1.2 that growing and lasting take together.
    Seconds(0.3f);
    EXPECT_NEAR(aura->object().localScale().x, 2.f, 1e-3f);
    Seconds(1.f);
    EXPECT_FALSE(aura->object().activeSelf()) << "hidden after growing and lasting";
}

TEST_F(ReactionFieldTest, IgniteGrowsAnAreaHitboxThatCarriesItsElementOnlyWhenTheChanceComesUp) {
    IgniteEffect ignite;
    ignite.igniteKey = "Reactions/Ignite";
    ignite.igniteRange = 3.f;
    ignite.expansionDuration = 0.2f;
    ignite.element = ElementType::Ignis;
    // Chances of -1 and, further down, 2 lie far outside 0 to 1, so the outcome of the roll is
    // certain without seeding a generator.
    ignite.baseChanceToApplyElement = -1.f;  // never
    ignite.ActivateReactionEffect(caster.stats, handler, ReactionType::Ignite);
    auto* blast = world.FindObjectOfType<DamageSource>();
    ASSERT_NE(blast, nullptr);
    EXPECT_TRUE(blast->aoe());
    EXPECT_EQ(blast->damageDealer(), caster.stats);
    EXPECT_EQ(blast->element(), nullptr) << "the roll failed: a hit without an element";
    EXPECT_EQ(blast->reactionType(), ReactionType::Ignite);
    Seconds(0.3f);
    EXPECT_FALSE(blast->object().activeSelf()) << "hidden once grown";

    ignite.baseChanceToApplyElement = 2.f;  // always
    ignite.ActivateReactionEffect(caster.stats, handler, ReactionType::Ignite);
    // Looked up again because the first blast is hidden by now and the pool may hand out a
    // different object.
    blast = world.FindObjectOfType<DamageSource>();
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->element(), Combat::Utils::GetElement(ElementType::Ignis));
}

}  // namespace
}  // namespace Duskreach::Combat
