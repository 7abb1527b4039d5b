/*
 * Covers the four kinds of growing field that one effect class produces, first as behaviour and
 * then as data. The fixture tests activate an effect on a target, find the pooled object it placed
 * in the world, check what was copied onto it, and step time to see it grow and hide. Blaze, Gale
 * and Sandstorm use a contact dealer that lasts for a while, whereas Ignite uses an area hit that
 * ends with its growth. The last test parses JSON and checks which member names each kind accepts.
 */
#include "combat/growing_field_effect.h"

#include "combat/contact_damage_dealer.h"
#include "combat/damage_source.h"
#include "combat/reaction_prefabs.h"
#include "combat/sandstorm_visual_effect.h"
#include "foundation/pools/pool_manager.h"
#include "combat/utils.h"
#include "support/element_kit.h"

#include <gtest/gtest.h>

namespace Duskreach::Combat {
namespace {

using Testing::FightingEntity;
using Testing::MakeFightingEntity;

class ReactionFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Foundation::PoolManager::InitializeOnLoad();
        ReactionPrefabs::Register();
        world.CreateObject("Pools").AddComponent<Foundation::PoolManager>().poolArray = ReactionPrefabs::PoolRows(4);
        // Gives the pool manager a frame with its rows assigned before a field is requested.
        world.Step(0.02f);
        handler = &Testing::AddBody(target, kit, {.position = {3.f, 1.f}});
    }
    void TearDown() override { Foundation::PoolManager::InitializeOnLoad(); }
    void Seconds(float s) { world.StepFrames(static_cast<int>(s * 50.f + 0.5f), 0.02f); }

    Engine::World world;
    Testing::ElementKit kit;
    // Caster and target share this table, so attack and defence totals are both 100. That makes
    // the bonus to the element chance 0.02, small enough that the base values in the tests decide
    // the outcome.
    EntityStatsProgressionSO table = Testing::MakeLevelTable({{Stats::MAG, {60}}, {Stats::ATK, {40}}, {Stats::DEF, {50}}, {Stats::RES, {50}}});
    FightingEntity caster = MakeFightingEntity(world, {.table = &table, .playerTag = true, .name = "Caster"});
    FightingEntity target = MakeFightingEntity(world, {.table = &table, .name = "Target"});
    ElementHandler* handler = nullptr;
};

TEST_F(ReactionFieldTest, BlazeLeavesATickingAuraOnTheTargetThatGrowsLastsAndGoes) {
    GrowingFieldEffect blaze(GrowingFieldKind::Blaze);
    blaze.fieldKey = "Reactions/Blaze";
    blaze.finalSize = 2.f;
    blaze.duration = 1.f;
    blaze.expandDuration = 0.2f;
    blaze.tickInterval = 0.25f;
    blaze.element = ElementType::Ignis;
    blaze.baseChanceToApplyElement = 0.3f;
    blaze.layerMask = Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("Enemy"));
    blaze.ActivateReactionEffect(caster.stats, handler, ReactionType::Blaze);
    auto* aura = world.FindObjectOfType<ContactDamageDealer>();
    ASSERT_NE(aura, nullptr);
    // No frame has run since the activation, so the aura must already be placed and set up when
    // the call returns.
    EXPECT_EQ(aura->object().position().xy(), target.object->position().xy());
    EXPECT_EQ(aura->damageDealer(), caster.stats);
    EXPECT_FLOAT_EQ(aura->contactCooldown, 0.25f);
    EXPECT_EQ(aura->layerMask, blaze.layerMask);
    EXPECT_TRUE(aura->isReaction());
    EXPECT_EQ(aura->reactionType(), ReactionType::Blaze);
    EXPECT_NEAR(aura->chanceToApply(), 0.32f, 1e-5f) << "base + 2 (60 + 40) / (50 + 50) / 100";
    EXPECT_EQ(aura->elementOnContact(), Combat::Utils::GetElement(ElementType::Ignis));
    // Longer than the 0.2 s of growth, so the scale has reached its final size and the aura is in
    // its lasting phase.
    Seconds(0.3f);
    EXPECT_NEAR(aura->object().localScale().x, 2.f, 1e-3f);
    // The total is now 1.3 s, past 0.2 s of growth plus 1 s of duration. For this kind the
    // duration is added after the growth.
    Seconds(1.f);
    EXPECT_FALSE(aura->object().activeSelf()) << "hidden after growing and lasting";
}

TEST_F(ReactionFieldTest, IgniteGrowsAnAreaHitboxThatCarriesItsElementOnlyWhenTheChanceComesUp) {
    GrowingFieldEffect ignite(GrowingFieldKind::Ignite);
    ignite.fieldKey = "Reactions/Ignite";
    ignite.finalSize = 3.f;
    ignite.expandDuration = 0.2f;
    ignite.element = ElementType::Ignis;
    // With the stat bonus of 0.02 the chance is -0.98, so no roll can succeed and the result does
    // not depend on luck.
    ignite.baseChanceToApplyElement = -1.f;  // never
    ignite.ActivateReactionEffect(caster.stats, handler, ReactionType::Ignite);
    auto* blast = world.FindObjectOfType<DamageSource>();
    ASSERT_NE(blast, nullptr);
    EXPECT_TRUE(blast->aoe());
    EXPECT_EQ(blast->damageDealer(), caster.stats);
    EXPECT_EQ(blast->element(), nullptr) << "the roll failed: a hit without an element";
    EXPECT_EQ(blast->reactionType(), ReactionType::Ignite);
    // No duration is set for this kind: 0.3 s only has to outlast the 0.2 s of growth.
    Seconds(0.3f);
    EXPECT_FALSE(blast->object().activeSelf()) << "hidden once grown";

    // The chance becomes 2.02, above any roll, so the element must be present this time.
    ignite.baseChanceToApplyElement = 2.f;  // always
    ignite.ActivateReactionEffect(caster.stats, handler, ReactionType::Ignite);
    // Looked up again instead of keeping the old pointer, because the pool decides which object
    // serves the second activation.
    blast = world.FindObjectOfType<DamageSource>();
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->element(), Combat::Utils::GetElement(ElementType::Ignis));
}

TEST_F(ReactionFieldTest, GaleTicksWithItsOwnIntervalAndMaskLikeBlazeAndGoesAfterItsDuration) {
    GrowingFieldEffect gale(GrowingFieldKind::Gale);
    gale.fieldKey = "Reactions/Gale";
    gale.finalSize = 2.5f;
    gale.duration = 0.5f;
    gale.expandDuration = 0.2f;
    gale.tickInterval = 0.4f;
    // A different layer from the one in the Blaze test, which shows that the mask comes from the
    // effect and not from a value fixed for fields.
    gale.layerMask = Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("Player"));
    gale.ActivateReactionEffect(caster.stats, handler, ReactionType::Gale);
    auto* storm = world.FindObjectOfType<ContactDamageDealer>();
    ASSERT_NE(storm, nullptr);
    EXPECT_FLOAT_EQ(storm->contactCooldown, 0.4f);
    EXPECT_EQ(storm->layerMask, gale.layerMask);
    EXPECT_EQ(storm->reactionType(), ReactionType::Gale);
    Seconds(0.3f);
    EXPECT_NEAR(storm->object().localScale().x, 2.5f, 1e-3f);
    // At 0.3 s the growth is over but the 0.5 s of duration is not; the next check, at 0.8 s, lies
    // past their sum of 0.7 s.
    EXPECT_TRUE(storm->object().activeSelf()) << "it lasts its duration once grown";
    Seconds(0.5f);
    EXPECT_FALSE(storm->object().activeSelf());
}

TEST_F(ReactionFieldTest, SandstormFollowsItsTargetWithThePooledFieldsCooldownAndMaskUntilItsDurationEnds) {
    // Neither a tick interval nor a mask is set on this effect, because the checks below expect
    // both to come from the pooled object.
    GrowingFieldEffect sandstorm(GrowingFieldKind::Sandstorm);
    sandstorm.fieldKey = "Reactions/Sandstorm";
    sandstorm.finalSize = 1.5f;
    sandstorm.duration = 1.f;
    sandstorm.expandDuration = 0.2f;
    sandstorm.element = ElementType::Terra;
    sandstorm.ActivateReactionEffect(caster.stats, handler, ReactionType::Sandstorm);
    auto* storm = world.FindObjectOfType<ContactDamageDealer>();
    ASSERT_NE(storm, nullptr);
    ASSERT_NE(storm->object().GetComponent<SandstormVisualEffect>(), nullptr);
    EXPECT_FLOAT_EQ(storm->contactCooldown, 0.75f) << "the pooled object's";
    EXPECT_EQ(storm->layerMask, Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("Enemy")));
    EXPECT_EQ(storm->reactionType(), ReactionType::Sandstorm);
    EXPECT_EQ(storm->elementOnContact(), Combat::Utils::GetElement(ElementType::Terra));
    // Moved after the activation, so a field that merely copied the starting position would fail
    // the position check below.
    target.object->SetPosition({5.f, 2.f, 0.f});
    Seconds(0.3f);
    EXPECT_NEAR(storm->object().localScale().x, 1.5f, 1e-3f);
    EXPECT_EQ(storm->object().position().xy(), target.object->position().xy()) << "it follows the target";
    // The total is 1.1 s, beyond the duration of 1 s but short of growth plus duration, 1.2 s.
    // Unlike Blaze, this kind does not add its duration after the growth.
    Seconds(0.8f);
    EXPECT_FALSE(storm->object().activeSelf()) << "hidden after its duration";
}

TEST(GrowingFieldEffectTest, EachKindReadsItsDesignerMembersUnderItsOwnNames) {
    struct Case {
        const char* text;
        GrowingFieldKind kind;
        float finalSize, duration, tickInterval, expandDuration;
        const char* key;
        // Tells whether the kind reads layerMask from its data; where it does not, the mask must
        // stay at everything.
        bool ownMask;
    };
    // Each row mixes the names its kind reads with names that belong to other kinds, mostly given
    // the value 9. Ignite, for example, takes 0.3 from expansionDuration, ignores expandDuration,
    // and keeps a tick interval of 1 although the text says 9.
    const Case cases[] = {
        {R"({"kind": "IgniteEffect", "igniteRange": 2, "igniteKey": "I", "expansionDuration": 0.3, "tickInterval": 9,
             "layerMask": 1, "expandDuration": 9})",
         GrowingFieldKind::Ignite, 2.f, 0.f, 1.f, 0.3f, "I", false},
        {R"({"kind": "BlazeEffect", "auraRadius": 3, "blazeDuration": 4, "tickInterval": 0.5, "layerMask": ["Enemy"],
             "blazeKey": "B", "expandDuration": 0.2, "expansionDuration": 9, "stormSoundEffect": {}})",
         GrowingFieldKind::Blaze, 3.f, 4.f, 0.5f, 0.2f, "B", true},
        {R"({"kind": "GaleEffect", "stormRadius": 2.5, "galeDuration": 3, "tickInterval": 0.25, "layerMask": ["Enemy"],
             "galeKey": "G", "expansionDuration": 0.4, "expandDuration": 9})",
         GrowingFieldKind::Gale, 2.5f, 3.f, 0.25f, 0.4f, "G", true},
        {R"({"kind": "SandstormEffect", "finalSize": 1.5, "sandstormDuration": 2, "sandStormKey": "S", "expandDuration": 0.5,
             "tickInterval": 9, "layerMask": 1, "expansionDuration": 9})",
         GrowingFieldKind::Sandstorm, 1.5f, 2.f, 1.f, 0.5f, "S", false},
    };
    const Engine::LayerMask enemy = Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("Enemy"));
    for (const Case& c : cases) {
        // The rows share the same assertions, so the trace adds the JSON text to a failure to show
        // which row it came from.
        SCOPED_TRACE(c.text);
        const auto effect = ReactionEffect::FromJson(*Engine::ParseJson(c.text));
        const auto* field = dynamic_cast<const GrowingFieldEffect*>(effect.get());
        // A fatal assertion leaves the whole test, which keeps the checks below from using a null
        // pointer when the parser returned another type.
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->kind(), c.kind);
        EXPECT_FLOAT_EQ(field->finalSize, c.finalSize);
        EXPECT_FLOAT_EQ(field->duration, c.duration);
        EXPECT_FLOAT_EQ(field->tickInterval, c.tickInterval) << "a member of another kind is not read";
        EXPECT_FLOAT_EQ(field->expandDuration, c.expandDuration);
        EXPECT_EQ(field->fieldKey, c.key);
        EXPECT_EQ(field->layerMask, c.ownMask ? enemy : Engine::LayerMask::Everything());
        EXPECT_EQ(field->fieldSoundEffect.has_value(), false) << "only Gale has a storm sound";
    }
    const auto gale = ReactionEffect::FromJson(*Engine::ParseJson(
        R"({"kind": "GaleEffect", "element": 3, "baseChanceToApplyElement": 0.3, "initialSize": {"x": 2, "y": 3},
            "stormSoundEffect": {"soundEffectClip": "Wind"}, "easeType": "InQuad"})"));
    // The reference form of dynamic_cast throws on a wrong type, so no null check is needed; the
    // object stays owned by gale.
    const auto& storm = dynamic_cast<const GrowingFieldEffect&>(*gale);
    EXPECT_EQ(storm.element, ElementType::Venti);
    EXPECT_FLOAT_EQ(storm.baseChanceToApplyElement, 0.3f);
    // The text gives only x and y, so z is still the 0.1 the effect starts with.
    EXPECT_EQ(storm.initialSize, Engine::Vec3(2.f, 3.f, 0.1f)) << "a missing axis keeps its value";
    ASSERT_TRUE(storm.fieldSoundEffect.has_value());
    EXPECT_EQ(storm.fieldSoundEffect->soundEffectClip, "Wind");
    EXPECT_EQ(storm.easeType, Engine::Ease::InQuad);
}

}  // namespace
}  // namespace Duskreach::Combat
