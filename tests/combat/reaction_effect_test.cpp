/*
 * Checks the chance formula shared by reaction effects and the way designer data becomes the right
 * kind of effect. ReactionEffect::FromJson picks the class by the "kind" member and returns it as
 * a shared pointer to the base, so the tests cast down before they compare fields. A member of the
 * wrong type must end the read with a JsonError that carries the path of that member.
 */
#include "combat/reaction_effect.h"

#include "combat/erode_effect.h"
#include "combat/eruption_effect.h"
#include "combat/freeze_effect.h"
#include "combat/landslide_effect.h"
#include "combat/quench_effect.h"
#include "combat/quicksand_effect.h"
#include "combat/reaction_debuff_effect.h"
#include "support/fighting_entity.h"

#include <gtest/gtest.h>

#include <string>

namespace Duskreach::Combat {
namespace {

TEST(ReactionEffectTest, FieldElementChanceAddsTwiceTheCastersPowerOverTheTargetsDefences) {
    Engine::World world;
    EntityStatsProgressionSO casterTable = Testing::MakeLevelTable({{Stats::MAG, {60}}, {Stats::ATK, {40}}});
    EntityStatsProgressionSO targetTable = Testing::MakeLevelTable({{Stats::DEF, {50}}, {Stats::RES, {50}}});
    EntityStatsProgressionSO bareTable = Testing::MakeLevelTable({});
    auto caster = Testing::MakeFightingEntity(world, {.table = &casterTable});
    auto target = Testing::MakeFightingEntity(world, {.table = &targetTable});
    auto bare = Testing::MakeFightingEntity(world, {.table = &bareTable});
    // The added part is 2 divided by the target's DEF and RES together: 2 / (50 + 50) = 0.02 on
    // top of the base 0.3.
    EXPECT_FLOAT_EQ(ReactionEffect::FieldElementChance(0.3f, *caster.stats, *target.stats), 0.32f);
    // Without defences the sum counts as 1 rather than dividing by zero.
    EXPECT_FLOAT_EQ(ReactionEffect::FieldElementChance(0.3f, *caster.stats, *bare.stats), 0.3f + 2.f);
}

// Designer data of every kind: each member has a value unlike its default, so a member read under
// the wrong name shows.
TEST(ReactionEffectTest, EveryKindReadsItsDesignerMembersByTheirNames) {
    const auto read = [](const char* text) {
        std::string error;
        Engine::Json json = *Engine::ParseJson(text, &error);
        std::shared_ptr<const ReactionEffect> effect = ReactionEffect::FromJson(json);
        // A null effect is only recorded here, and the caller goes on. The cast then yields null
        // as well, and the ASSERT_NE after it ends the test before anything is dereferenced.
        EXPECT_NE(effect, nullptr) << text;
        return effect;
    };
    // Spliced into the texts below as a nested object; the closing brace of the outer object is
    // added after it.
    const char* sound = R"({"soundEffectClip": "Clip", "soundEffectVolume": 0.5})";
    // The joined string is a temporary that lives until the whole expression ends, so the pointer
    // from c_str() stays valid while read uses it. The returned shared pointer is kept in a local
    // because the cast pointer below does not own the effect.
    const auto base = read((std::string(R"({"kind": "QuenchEffect", "quenchKey": "Q", "reactionEffectDamage": {"baseDamage": 7},
        "reactionSoundEffect": )") + sound + "}").c_str());
    const auto* quench = dynamic_cast<const QuenchEffect*>(base.get());
    ASSERT_NE(quench, nullptr);
    EXPECT_EQ(quench->quenchKey, "Q");
    EXPECT_FLOAT_EQ(quench->reactionEffectDamage.baseDamage, 7.f);
    // The sound is optional, and its fields may be read only once it is known to be there.
    ASSERT_TRUE(quench->reactionSoundEffect.has_value());
    EXPECT_EQ(quench->reactionSoundEffect->soundEffectClip, "Clip");

    // The condition is a nested object with a single member, so this also shows that data may
    // leave out the others.
    const auto freezeEffect = read((std::string(R"({"kind": "FreezeEffect", "freezeDuration": 1.5, "freezeKey": "F",
        "freezeCondition": {"canStun": true}, "unfreezeSoundEffect": )") + sound + "}").c_str());
    const auto* freeze = dynamic_cast<const FreezeEffect*>(freezeEffect.get());
    ASSERT_NE(freeze, nullptr);
    EXPECT_FLOAT_EQ(freeze->freezeDuration, 1.5f);
    EXPECT_EQ(freeze->freezeKey, "F");
    EXPECT_TRUE(freeze->freezeCondition.canStun);
    EXPECT_TRUE(freeze->unfreezeSoundEffect.has_value());

    const auto debuffEffect = read(R"({"kind": "ReactionDebuffEffect", "conditions": {"canRoot": true}, "reactionVfxKey": "D"})");
    const auto* debuff = dynamic_cast<const ReactionDebuffEffect*>(debuffEffect.get());
    ASSERT_NE(debuff, nullptr);
    EXPECT_TRUE(debuff->conditions.canRoot);
    EXPECT_EQ(debuff->reactionVfxKey, "D");

    // Built from the layer's name in code, to compare with the mask that the data gives as a list
    // of names.
    const Engine::LayerMask enemy = Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("Enemy"));
    const auto landslideEffect = read(R"({"kind": "LandslideEffect", "conditionParameters": {"canSlow": true},
        "damageRange": 2.5, "layerMask": ["Enemy"], "landslideKey": "L"})");
    const auto* landslide = dynamic_cast<const LandslideEffect*>(landslideEffect.get());
    ASSERT_NE(landslide, nullptr);
    EXPECT_TRUE(landslide->conditionParameters.canSlow);
    EXPECT_FLOAT_EQ(landslide->damageRange, 2.5f);
    EXPECT_EQ(landslide->layerMask, enemy);
    EXPECT_EQ(landslide->landslideKey, "L");

    // Here layerMask is a number, taken as the mask value itself, so both ways of writing a mask
    // are covered.
    const auto eruptionEffect = read(R"({"kind": "EruptionEffect", "radius": 2.5, "repelForce": 12, "delay": 0.2,
        "forceDamp": 0.5, "repelDuration": 0.3, "eruptionKey": "E", "layerMask": 6})");
    const auto* eruption = dynamic_cast<const EruptionEffect*>(eruptionEffect.get());
    ASSERT_NE(eruption, nullptr);
    EXPECT_FLOAT_EQ(eruption->radius, 2.5f);
    EXPECT_FLOAT_EQ(eruption->repelForce, 12.f);
    EXPECT_FLOAT_EQ(eruption->delay, 0.2f);
    EXPECT_FLOAT_EQ(eruption->forceDamp, 0.5f);
    EXPECT_FLOAT_EQ(eruption->repelDuration, 0.3f);
    EXPECT_EQ(eruption->eruptionKey, "E");
    EXPECT_EQ(eruption->layerMask, Engine::LayerMask(6));

    // The element is written as its number in the data, and 2 must come out as Terra.
    const auto quicksandEffect = read(R"({"kind": "QuicksandEffect", "quicksandDuration": 3, "contactCooldown": 0.5,
        "element": 2, "baseChanceToApplyElement": 0.3, "conditionsOnContact": {"canStun": true}, "quicksandKey": "S",
        "quicksandRadius": 2, "expandDuration": 0.4})");
    const auto* quicksand = dynamic_cast<const QuicksandEffect*>(quicksandEffect.get());
    ASSERT_NE(quicksand, nullptr);
    EXPECT_FLOAT_EQ(quicksand->quicksandDuration, 3.f);
    EXPECT_FLOAT_EQ(quicksand->contactCooldown, 0.5f);
    EXPECT_EQ(quicksand->element, ElementType::Terra);
    EXPECT_FLOAT_EQ(quicksand->baseChanceToApplyElement, 0.3f);
    EXPECT_TRUE(quicksand->conditionsOnContact.canStun);
    EXPECT_EQ(quicksand->quicksandKey, "S");
    EXPECT_FLOAT_EQ(quicksand->quicksandRadius, 2.f);
    EXPECT_FLOAT_EQ(quicksand->expandDuration, 0.4f);

    const auto erodeEffect = read(R"({"kind": "ErodeEffect", "damagePercentage": 5, "duration": 3, "tickInterval": 0.5,
        "infectionRange": 2.5, "erodeKey": "R"})");
    const auto* erode = dynamic_cast<const ErodeEffect*>(erodeEffect.get());
    ASSERT_NE(erode, nullptr);
    EXPECT_FLOAT_EQ(erode->damagePercentage, 5.f);
    EXPECT_FLOAT_EQ(erode->duration, 3.f);
    EXPECT_FLOAT_EQ(erode->tickInterval, 0.5f);
    EXPECT_FLOAT_EQ(erode->infectionRange, 2.5f);
    EXPECT_EQ(erode->erodeKey, "R");
}

TEST(ReactionEffectTest, AMemberOfTheWrongTypeFailsTheReadNamingIt) {
    // Each text is paired with the path the error must report. The mismatches vary: text or a list
    // where a number belongs, a number where an object or text belongs, a fraction for an
    // enumeration, and a number inside a list of layer names.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"kind": "ErodeEffect", "tickInterval": "often"})", "tickInterval"},
        {R"({"kind": "LandslideEffect", "damageRange": [1]})", "damageRange"},
        {R"({"kind": "FreezeEffect", "freezeCondition": 3})", "freezeCondition"},
        {R"({"kind": "BlazeEffect", "auraRadius": "wide"})", "auraRadius"},
        {R"({"kind": "GaleEffect", "stormSoundEffect": 3})", "stormSoundEffect"},
        {R"({"kind": "SandstormEffect", "sandStormKey": 3})", "sandStormKey"},
        {R"({"kind": "IgniteEffect", "initialSize": "big"})", "initialSize"},
        {R"({"kind": "GaleEffect", "easeType": 1.5})", "easeType"},
        {R"({"kind": "EruptionEffect", "layerMask": [3]})", "layerMask"},
        {R"({"kind": "QuenchEffect", "reactionEffectDamage": {"baseDamage": "high"}})", "reactionEffectDamage.baseDamage"},
    };
    for (const auto& [text, member] : cases) {
        const Engine::Json json = *Engine::ParseJson(text);
        try {
            ReactionEffect::FromJson(json);
            // Reached only when the read did not throw. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << text << " was read";
        } catch (const Engine::JsonError& e) {
            // For a nested member the path joins the names with a dot, as in
            // reactionEffectDamage.baseDamage, so the error leads to the exact field and not just
            // to its parent.
            EXPECT_EQ(e.path(), member) << text;
        }
    }
}

}  // namespace
}  // namespace Duskreach::Combat
