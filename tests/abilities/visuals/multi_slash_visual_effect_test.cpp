/*
 * Checks the timing of an effect made of several slashes, each with a collider that opens after
 * its own delay, stays open for the skill's collision time and then lingers. Effects are created
 * from registered templates, started with skill data and stepped at 0.05 s. The tests read the
 * open colliders together with the object's active state, and cover both a full run and one cut
 * short.
 */
#include "abilities/visuals/multi_slash_visual_effect.h"

#include "abilities/visuals/visual_prefabs.h"
#include "combat/damage_skill_data.h"
#include "combat/damage_source.h"
#include "engine/assets/assets.h"
#include "engine/physics/collider.h"
#include "foundation/pools/prefabs.h"
#include "support/fighting_entity.h"

#include <gtest/gtest.h>

namespace Duskreach::Abilities::Visuals {
namespace {

constexpr float kFrame = 0.05f;

class MultiSlashVisualEffectTest : public ::testing::Test {
protected:
    // The templates are registered before a test asks for one by address, since Slashes looks them
    // up in the asset registry.
    MultiSlashVisualEffectTest() { VisualPrefabs::Register(); }
    MultiSlashVisualEffect& Slashes(const std::string& address) {
        auto recipe = Foundation::Prefabs::TemplateOf(Engine::Assets::Load(address).shared());
        EXPECT_TRUE(recipe.has_value());
        return *world.Instantiate(*recipe, nullptr, false).GetComponent<MultiSlashVisualEffect>();
    }
    static std::vector<bool> Open(const MultiSlashVisualEffect& effect) {
        std::vector<bool> open;
        // One flag per slash, in the order of the effect's list. A slash whose collider is missing
        // counts as closed.
        for (const SlashLogic& s : effect.slashLogics) open.push_back(s.collider.get() && s.collider->enabled());
        return open;
    }
    Engine::World world;
    // Declared before caster, which is given its address during initialisation, and so also
    // destroyed after it.
    Combat::EntityStatsProgressionSO table = Testing::MakeLevelTable({{Combat::Stats::XP_LVLUP, {100}}});
    Testing::FightingEntity caster = Testing::MakeFightingEntity(world, {.table = &table, .player = true});
};

// The first slash to linger out used to end the whole effect, so a later slash never hit.
TEST_F(MultiSlashVisualEffectTest, EverySlashOpensInItsOwnWindowAndTheEffectEndsAfterTheLast) {
    // A template made for this test, with delays of 0 and 0.5 s. The gap is longer than the first
    // slash's whole run, which leaves a stretch where no collider is open but the effect must stay
    // alive. It has to be registered before Slashes loads it.
    Engine::Asset asset;
    asset.type = "MultiSlashTemplate";
    asset.address = "SkillAreas/TwoSlashes";
    asset.data = Engine::Json{{"slashes", {{{"activationTime", 0.0}}, {{"activationTime", 0.5}}}}};
    Engine::Assets::Register(asset);
    MultiSlashVisualEffect& effect = Slashes(asset.address);
    ASSERT_EQ(effect.slashLogics.size(), 2u);
    EXPECT_EQ(Open(effect), (std::vector<bool>{false, false}));

    DamageSkillData skill;
    skill.damageParameters.baseDamage = 7.f;
    skill.collisionDuration = 0.2f;
    skill.afterCollisionTimer = 0.1f;
    // The direction points straight down, which is the rotation of -90 degrees checked below. The
    // call also activates the object.
    effect.InitializeDamageSkill(caster.stats, skill, {0.f, -1.f, 0.f});
    EXPECT_TRUE(effect.object().activeSelf());
    EXPECT_FLOAT_EQ(effect.object().rotationZ(), -90.f);
    // The skill's damage must reach the source of each slash, not just the first.
    for (const SlashLogic& s : effect.slashLogics) EXPECT_FLOAT_EQ(s.damageSource->damageParameters().baseDamage, 7.f);

    struct Moment {
        int frames;  // stepped since the one before
        std::vector<bool> open;
        bool active;
    };
    // The frame counts add up to 1, 5, 7, 11, 15 and 17. The first slash closes at about 0.2 s and
    // is done at 0.3 s. The second opens at 0.5 s, closes at 0.7 s and is done at 0.8 s, so the
    // effect is still active at 0.75 s and gone at 0.85 s.
    const Moment moments[] = {
        {1, {true, false}, true},    // 0.05 s: the first opens a frame after the start
        {4, {false, false}, true},   // 0.25 s: closed after its 0.2 s
        {2, {false, false}, true},   // 0.35 s: the first has lingered out; the second still waits
        {4, {false, true}, true},    // 0.55 s: the second opens
        {4, {false, false}, true},   // 0.75 s: closed again
        {2, {false, false}, false},  // 0.85 s: gone after the last linger
    };
    for (const Moment& m : moments) {
        world.StepFrames(m.frames, kFrame);
        EXPECT_EQ(Open(effect), m.open);
        EXPECT_EQ(effect.object().activeSelf(), m.active);
    }
}

TEST_F(MultiSlashVisualEffectTest, GoingBackToThePoolEarlyCancelsTheWaitingSlashes) {
    MultiSlashVisualEffect& effect = Slashes("SkillAreas/RampageSlashes");
    ASSERT_EQ(effect.slashLogics.size(), 3u) << "the shipped Rampage has three";
    DamageSkillData skill;
    skill.collisionDuration = 0.15f;
    skill.afterCollisionTimer = 0.15f;
    effect.InitializeDamageSkill(caster.stats, skill, {});
    world.StepFrames(1, kFrame);
    // All three count as running from the start, including those still waiting for their delay.
    EXPECT_EQ(effect.runningSlashes(), 3);
    effect.object().SetActive(false);
    EXPECT_EQ(effect.runningSlashes(), 0);
    EXPECT_EQ(Open(effect), (std::vector<bool>{false, false, false}));
    // The object is activated without InitializeDamageSkill, so a collider opening in the next 0.5
    // s could only come from the use that was cancelled.
    effect.object().SetActive(true);
    world.StepFrames(10, kFrame);
    EXPECT_EQ(Open(effect), (std::vector<bool>{false, false, false})) << "no slash of the cancelled use opens later";
}

}  // namespace
}  // namespace Duskreach::Abilities::Visuals
