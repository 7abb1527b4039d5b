/*
 * Rolls bundles of conditions onto a struck entity and checks what reaches its hub, then checks
 * how two bundles merge and how a bundle reads as text. The fixture subscribes a log to the hub's
 * condition and stat events, so a roll is judged by the events it raises and by their order. The
 * roll draws from the global random generator, so the tests seed that generator and compare its
 * next value with a separate generator started from the same seed. The merge and description tests
 * work on the bundles alone and need no events.
 */
#include "combat/condition_parameters.h"

#include "engine/text/format.h"
#include "engine/core/random.h"
#include "foundation/resources/game_resources.h"
#include "foundation/shared/utils.h"
#include "support/fighting_entity.h"
#include "foundation/resources/resource_lookups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Duskreach::Combat {
namespace {

using Testing::FightingEntity;
using Testing::MakeFightingEntity;

// What reaches the struck entity's hub, in order.
struct RollLog {
    std::vector<std::string> events;
    // Appliers and sources grow only with conditions, while events also takes stat changes. An
    // index is therefore valid across all three vectors only as long as the conditions arrive
    // before the first stat change.
    std::vector<EntityStats*> appliers;
    std::vector<Engine::Vec3> sources;
    void Condition(ConditionType t, float, float, Engine::Vec3 source, EntityStats* applier) {
        events.push_back(ToString(t));
        appliers.push_back(applier);
        sources.push_back(source);
    }
    // Both numbers are cut to whole ones, so -10 for 4 seconds on DEF becomes "DEF -10 4".
    void Stat(Stats s, float v, float d) { events.push_back(std::string(ToString(s)) + " " + std::to_string(int(v)) + " " + std::to_string(int(d))); }
};

class ConditionParametersTest : public ::testing::Test {
protected:
    void SetUp() override {
        receiver = &world.CreateObject("Receiver").AddComponent<CombatEvents>();
        listening += receiver->OnConditionApplied.Subscribe(&log, &RollLog::Condition);
        listening += receiver->OnStatChangeApplied.Subscribe(&log, &RollLog::Stat);
        // A position away from the origin lets a test tell the applier's position from a default,
        // all-zero source.
        applier.object->SetPosition({3.f, 4.f, 0.f});
    }
    // Switches on all nine conditions at 100 %, so the outcome of a roll does not depend on the
    // seed.
    static ConditionParameters Everything() {
        ConditionParameters c;
        c.canStun = c.canKnockback = c.canRoot = c.canSlow = c.canSap = c.canPoison = c.canBleed = c.canDecay = c.canDebuff = true;
        c.stunChance = c.knockbackChance = c.rootChance = c.slowChance = c.sapChance = 100.f;
        c.poisonChance = c.bleedChance = c.decayChance = c.debuffChance = 100.f;
        c.knockbackForce = 7.f;
        c.slowFactor = -30.f;
        c.debuffStats = {{Stats::DEF, -10.f}, {Stats::ATK, -5.f}, {Stats::RES, -3.f}};
        c.debuffDuration = 4.f;
        return c;
    }

    Engine::World world;
    // Must stay above the applier, whose initialiser takes its address; members are initialised in
    // the order of declaration.
    EntityStatsProgressionSO table = Testing::MakeLevelTable({});
    FightingEntity applier = MakeFightingEntity(world, {.table = &table});
    CombatEvents* receiver = nullptr;
    RollLog log;
    // Declared last and so destroyed first, while the log and the world it refers to still exist.
    Engine::Connections listening;
};

TEST_F(ConditionParametersTest, RollsInTheFixedOrderWithOneDrawEach) {
    const std::uint32_t seed = 5;
    Engine::Random::InitState(seed);
    Everything().ApplyStateConditionEffect(receiver, applier.stats);
    EXPECT_EQ(log.events, (std::vector<std::string>{"Stun", "Knockback", "Root", "Slow", "Sap", "Poison", "Bleed", "Decay",
                                                    "DEF -10 4", "ATK -5 4", "RES -3 4"}));
    // The replay skips nine values, so its next one is the tenth. The global generator gives the
    // same value only if the roll took exactly nine. A draw for each of the three debuff entries
    // would have taken eleven.
    Engine::RandomGenerator replay(seed);
    for (int i = 0; i < 9; ++i) replay.Value();
    EXPECT_EQ(Engine::Random::value(), replay.Value()) << "nine draws, one for the whole debuff list";

    // Index 1 is the knock-back and index 5 the poison, following the order checked above.
    EXPECT_EQ(log.sources[1], (Engine::Vec3{3.f, 4.f, 0.f})) << "the knock-back pushes from the applier";
    EXPECT_EQ(log.appliers[1], nullptr);
    EXPECT_EQ(log.appliers[5], applier.stats) << "damage over time carries its applier";
    EXPECT_EQ(log.appliers[0], nullptr);
}

TEST_F(ConditionParametersTest, DisabledConditionsDrawNothingAndZeroChanceRarelyPasses) {
    ConditionParameters c;
    c.stunChance = 100.f;  // not enabled
    Engine::Random::InitState(9);
    c.ApplyStateConditionEffect(receiver, applier.stats);
    // The first value after the call equals the first of a fresh generator with seed 9, so the
    // disabled stun took no draw.
    EXPECT_EQ(Engine::Random::value(), Engine::RandomGenerator(9).Value());
    c.canStun = true;
    c.stunChance = 0.f;
    int stuns = 0;
    // The seed is not set again, so the thousand draws form one fixed sequence and the count is
    // the same on each run.
    for (int i = 0; i < 1000; ++i) {
        log.events.clear();
        c.ApplyStateConditionEffect(receiver, applier.stats);
        stuns += !log.events.empty();
    }
    EXPECT_LE(stuns, 2) << "0 % passes only on a draw of exactly 0";
    c.ApplyStateConditionEffect(nullptr, applier.stats);  // no hub: nothing
}

TEST_F(ConditionParametersTest, KnockbackWithoutAnApplierIsSkipped) {
    ConditionParameters c;
    // Root is rolled after the knock-back, so its event shows that the missing applier skips one
    // condition and does not end the roll.
    c.canKnockback = c.canRoot = true;
    c.knockbackChance = c.rootChance = 100.f;
    c.ApplyStateConditionEffect(receiver, nullptr);
    EXPECT_EQ(log.events, std::vector<std::string>{"Root"});
}

TEST_F(ConditionParametersTest, MergeSumsChancesAndStacksAndTakesTheLongerDurations) {
    ConditionParameters a, b;
    a.canPoison = true;
    a.poisonChance = 30.f;
    a.poisonStacks = 2;
    b.poisonChance = 50.f;
    b.poisonStacks = 1;
    a.canStun = true;
    a.stunDuration = 1.f;
    b.stunDuration = 2.f;
    a.debuffStats = {{Stats::DEF, -5.f}};
    b.debuffStats = {{Stats::ATK, -2.f}, {Stats::DEF, -5.f}};
    // Flags are joined, so poison stays on although only one side enables it. Chances add up to 30
    // + 50 = 80 and stacks to 2 + 1 = 3, while the stun keeps the longer of 1 and 2 seconds.
    const ConditionParameters m = a.Merge(&b);
    EXPECT_TRUE(m.canPoison);
    EXPECT_FLOAT_EQ(m.poisonChance, 80.f);
    EXPECT_EQ(m.poisonStacks, 3);
    EXPECT_TRUE(m.canStun);
    EXPECT_FLOAT_EQ(m.stunDuration, 2.f);
    EXPECT_EQ(m.bleedStacks, 2) << "the default single stacks add up too";
    // The two DEF entries fold into one of -5 + -5 = -10, leaving two entries out of three. They
    // stand in the order of the argument's list, with ATK first.
    ASSERT_EQ(m.debuffStats.size(), 2u);
    EXPECT_EQ(m.debuffStats[0].stat, Stats::ATK);
    EXPECT_FLOAT_EQ(m.debuffStats[1].boostValue, -10.f);
    EXPECT_FLOAT_EQ(a.poisonChance, 30.f) << "bundles never change";

    // Null stands for no other bundle, not for a default one: the poison stacks stay at 2, where a
    // default bundle would have made them 3.
    const ConditionParameters same = a.Merge(nullptr);
    EXPECT_FLOAT_EQ(same.poisonChance, 30.f);
    EXPECT_EQ(same.poisonStacks, 2);
}

}  // namespace
}  // namespace Duskreach::Combat

namespace Duskreach::Combat {
namespace {

TEST(ConditionParametersDescriptionTest, OneLinePerConditionWithChancesBelow100) {
    // Labels are looked up at run time, so the expected text does not fix a language.
    const auto L = [](const char* key) { return Foundation::Utils::LocalizeString(key, "Table_Stats"); };
    ConditionParameters sapOnly;
    sapOnly.canSap = true;
    sapOnly.sapChance = 50.f;
    // An enabled sap adds no line of its own, which leaves just the leading line break.
    EXPECT_EQ(sapOnly.GetDescription(), "\n");

    ConditionParameters c;
    c.canStun = true;
    c.stunChance = 50.f;
    c.stunDuration = 1.5f;
    c.canSlow = true;
    c.slowChance = 100.f;
    c.slowFactor = -30.f;
    c.slowDuration = 2.f;
    c.canPoison = true;
    c.poisonChance = 100.f;
    c.poisonStacks = 2;
    c.canDebuff = true;
    c.debuffChance = 100.f;
    c.debuffDuration = 3.f;
    c.debuffStats = {{Stats::DEF, -10.f}, {Stats::HP_REGEN, -2.f}};
    const Engine::Color poison = Foundation::GameResources::Instance().feedbackTextConfig.poisonDamageColor;
    // Turns a colour channel into 0 to 255, clamping first so that a value above 1 still fits two
    // hex digits: 1.2 becomes 255, written FF.
    const auto channel = [](float v) { return Engine::RoundToInt(std::clamp(v, 0.f, 1.f) * 255.0); };
    const std::string hex = Engine::Format("{0:X2}{1:X2}{2:X2}", channel(poison.r), channel(poison.g), channel(poison.b));
    // Only the stun has a chance prefix, because the others are at 100 %. The slow factor of -30
    // is written without its sign. The debuff gives its duration once, followed by a line per stat
    // in that stat's own format: a percentage for DEF, a rate per second for HP_REGEN.
    const std::string expected =
        "\n<color=#FF2DCA>50%</color> " + L("Stun") + ": <color=#FF2DCA>1.5</color> " + L("Seconds") + "\n" +
        L("Slow") + ": <color=#FF2DCA>30%</color> | <color=#FF2DCA>2</color> " + L("Seconds") + "\n" +
        L("Poison") + ": <color=#" + hex + ">2</color> " + L("Stacks") + "\n" +
        L("Debuff") + ": " + L("Duration") + " <color=#FFB51F>3</color> " + L("Seconds") + "\n" +
        "<color=#FF2DCA>" + Foundation::GetStatText(Stats::DEF, false) + "</color>: <color=#FF2DCA>-10.0%</color>\n" +
        "<color=#FF2DCA>" + Foundation::GetStatText(Stats::HP_REGEN, false) + "</color>: <color=#FF2DCA>-2/s</color>\n";
    EXPECT_EQ(c.GetDescription(), expected);
}

}  // namespace
}  // namespace Duskreach::Combat
