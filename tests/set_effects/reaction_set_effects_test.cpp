// ArcanumCalamity, AzureSky and AuricResonance: what sets them off, what they strike and what
// they keep.
#include "set_effects/arcanum_calamity.h"
#include "set_effects/auric_resonance.h"
#include "set_effects/azure_sky.h"

#include "set_effect_rig.h"

#include <gtest/gtest.h>

namespace Duskreach::SetEffects {
namespace {

using Player::PassiveCategory;
using Player::SkillAction;

template <class C>
C* Installed(Testing::SetEffectRig& f) {
    return f.rig.object->GetComponentInChildren<C>();
}

TEST(ReactionSetEffectsTest, OnlyThePlayersReactionsExplodeAndBurstAndAzureSkyGrowsEvenAtFullMana) {
    Testing::SetEffectRig f;
    auto& near = f.Enemy({1.f, 0.f, 0.f});
    auto& other = f.Enemy({2.5f, 0.f, 0.f});  // within ArcanumCalamity's 2 of near, outside the burst's 1
    auto& far = f.Enemy({9.f, 0.f, 0.f});
    GearSetArcanumCalamity arcanum;
    arcanum.radius = 2.f;
    arcanum.ExecutePassiveAbility(*f.rig.object);
    GearSetAzureSky azure;
    azure.azureBurstRadius = 1.f;
    azure.additionalMpAdded = 3;
    azure.ExecutePassiveAbility(*f.rig.object);
    auto* sky = Installed<GearAzureSkyComponent>(f);
    ASSERT_NE(sky, nullptr);
    f.rig.mana().SetMaxMp(100);
    f.rig.mana().SetCurrentMp(100);
    const int maxMp = f.rig.mana().GetMaxMp();
    ASSERT_EQ(f.rig.mana().GetCurrentMp(), maxMp);

    // The applier is another enemy. The full second that follows is longer than both delays
    // measured below, so an empty hit list means nothing was set off rather than that a strike is
    // still waiting.
    f.React(near, far.entityStats.get());
    f.rig.Seconds(1.f);
    EXPECT_TRUE(f.hits.empty()) << "an enemy's reaction sets off nothing";
    EXPECT_EQ(sky->currentStacks(), 0);

    f.React(near, f.playerStats());
    EXPECT_EQ(sky->currentStacks(), 1);
    // maxMp was read before the reaction, so this compares with the old maximum. The stack raises
    // the maximum by 3, yet current mana stays where it was.
    EXPECT_EQ(f.rig.mana().GetCurrentMp(), maxMp) << "nothing is missing, so nothing is restored";
    EXPECT_EQ(sky->totalMpAdded(), 3);
    f.rig.Seconds(0.3f);
    EXPECT_TRUE(f.hits.empty()) << "the explosion waits a third of a second";
    // 0.3 + 0.05 = 0.35 seconds have now passed, just over the third of a second the explosion
    // waits, while the burst has not landed yet.
    f.rig.Seconds(0.05f);
    ASSERT_EQ(f.hits.size(), 2u);
    EXPECT_EQ(f.hits[0].enemy, &near);
    EXPECT_EQ(f.hits[1].enemy, &other);
    f.rig.Seconds(0.2f);
    ASSERT_EQ(f.hits.size(), 3u) << "the burst strikes near alone";
    EXPECT_EQ(f.hits[2].enemy, &near);
    EXPECT_EQ(f.hits[2].result.damageType, Combat::DamageType::Magical);
    // Both effects' strikes go out with no category and no action, so listeners that filter on
    // either do not take them for a skill or a passive.
    for (const auto& h : f.hits) {
        EXPECT_EQ(h.category, PassiveCategory::None);
        EXPECT_EQ(h.action, SkillAction::None);
    }
    auto* calamity = Installed<GearArcanumCalamityComponent>(f);
    EXPECT_EQ(calamity->damageDealt(), f.hits[0].result.damageAmount + f.hits[1].result.damageAmount);
    // The first two counters both equal the burst's damage because a single burst has landed. The
    // last two match totalMpAdded and currentStacks, and LoadPassiveData takes the four back in
    // this same order.
    EXPECT_EQ(sky->GetPassiveData(), (Gear::GearSetCounters{f.hits[2].result.damageAmount, f.hits[2].result.damageAmount, 3, 1}));
}

TEST(ReactionSetEffectsTest, AzureSkyGivesItsManaBackOnRemovalAndTakesItAgainFromItsCounters) {
    Testing::SetEffectRig f;
    f.Enemy({});
    GearSetAzureSky azure;
    azure.additionalMpAdded = 4;
    azure.ExecutePassiveAbility(*f.rig.object);
    auto* sky = Installed<GearAzureSkyComponent>(f);
    Combat::EntityStats& stats = *f.playerStats();
    const float base = stats.StatValue(Combat::Stats::MP);
    f.React(*f.enemies[0], f.playerStats());
    f.React(*f.enemies[0], f.playerStats());
    EXPECT_FLOAT_EQ(stats.StatValue(Combat::Stats::MP), base + 8.f);

    // Copied before the removal, because the component is not to be used after it.
    const Gear::GearSetCounters kept = sky->GetPassiveData();
    sky->RemoveEffect();
    f.rig.Frames(1);
    EXPECT_FLOAT_EQ(stats.StatValue(Combat::Stats::MP), base);
    azure.ExecutePassiveAbility(*f.rig.object);
    sky = Installed<GearAzureSkyComponent>(f);
    // No reaction is raised after the second install, so the 2 x 4 = 8 mana and the two stacks can
    // come from these counters alone.
    sky->LoadPassiveData(kept[0], kept[1], kept[2], kept[3]);
    EXPECT_FLOAT_EQ(stats.StatValue(Combat::Stats::MP), base + 8.f);
    EXPECT_EQ(sky->currentStacks(), 2);
}

TEST(ReactionSetEffectsTest, EachAzureStackRestoresItsShareOfTheMissingMana) {
    Testing::SetEffectRig f;
    f.Enemy({});
    // A one-level table with 1000 MP gives round numbers to work out the restored shares from.
    const auto table = Testing::MakeLevelTable(
        {{Combat::Stats::HP, {1000}}, {Combat::Stats::ATK, {200}}, {Combat::Stats::MP, {1000}}, {Combat::Stats::XP_LVLUP, {100}}});
    f.playerStats()->InitializeEntityStats(&table, 1);
    f.rig.Frames(1);
    // The asset is a temporary that is gone after this statement, so the installed component must
    // not rely on it living on.
    GearSetAzureSky{}.ExecutePassiveAbility(*f.rig.object);
    ASSERT_EQ(f.rig.mana().GetMaxMp(), 1000);
    f.rig.mana().SetCurrentMp(200);
    // Mana is recorded after each reaction because the missing part shifts with every stack: the
    // second sum starts from 1002 - 204 = 798 and the third from 1004 - 212 = 792, while the share
    // grows by 0.005 per stack.
    std::vector<int> mana;
    for (int i = 0; i < 3; ++i) {
        f.React(*f.enemies[0], f.playerStats());
        mana.push_back(f.rig.mana().GetCurrentMp());
    }
    // Each stack also adds 2 max MP: 800 x 0.005 = 4; 2 x 798 x 0.005 = 7.98 -> 8; 3 x 792 x 0.005 = 11.88 -> 12.
    EXPECT_EQ(mana, (std::vector<int>{204, 212, 224}));
}

TEST(ReactionSetEffectsTest, AnAreaStrikesTheFirstBufferFullOnly) {
    Testing::SetEffectRig f;
    // Steps of 0.01 pack all 40 enemies into 0.39 units.
    for (int i = 0; i < 40; ++i) f.Enemy({0.01f * static_cast<float>(i), 0.f, 0.f});
    GearSetArcanumCalamity arcanum;
    arcanum.ExecutePassiveAbility(*f.rig.object);
    f.React(*f.enemies[0], f.playerStats());
    f.rig.Seconds(0.5f);
    ASSERT_EQ(f.hits.size(), 36u);
    // Index 35 is the 36th enemy both in spawn order and in distance from the first, so the cut
    // drops the last four.
    EXPECT_EQ(f.hits.back().enemy, f.enemies[35]);
}

TEST(ReactionSetEffectsTest, AuricResonanceAnswersCriticalBasicAttacksOnceACooldown) {
    using Hit = Testing::SetEffectRig::Hit;
    struct Case {
        const char* what;
        Hit hit;
        bool waves;
    };
    const Case cases[] = {
        {"a critical basic attack", {.action = SkillAction::NormalAttack, .critical = true}, true},
        {"a critical last combo hit", {.action = SkillAction::LastComboAttack, .critical = true}, true},
        {"a plain last combo hit", {.action = SkillAction::LastComboAttack}, false},
        {"a critical skill", {.action = SkillAction::A, .critical = true}, false},
        {"a discarded critical attack", {.action = SkillAction::NormalAttack, .critical = true, .category = PassiveCategory::DiscardDamage}, false},
    };
    for (const Case& c : cases) {
        // A new rig per case keeps one case's cooldown from silencing the next.
        Testing::SetEffectRig f;
        auto& struck = f.Enemy({});
        f.Enemy({1.f, 0.f, 0.f});
        f.Enemy({5.f, 0.f, 0.f});
        GearSetAuricResonance auric;
        auric.radius = 1.5f;
        auric.cooldown = 2.f;
        auric.ExecutePassiveAbility(*f.rig.object);
        f.Strike(struck, c.hit);
        const auto waves = f.HitsOf(PassiveCategory::DiscardDamage);
        const std::size_t expected = c.waves ? 2u : 0u;
        // Waves carry DiscardDamage, and so does the strike of the last case, which is therefore
        // taken off the count. That case also shows that a hit of the waves' own category sets off
        // no further wave. The expected 2 are the struck enemy and the one at 1, within the radius
        // of 1.5; the one at 5 is out of reach.
        EXPECT_EQ(waves.size() - (c.hit.category == PassiveCategory::DiscardDamage ? 1u : 0u), expected) << c.what;
        if (!c.waves) continue;
        // The entries point into the rig's hit list, so this is read before the next Strike adds
        // to that list.
        EXPECT_EQ(waves[0]->result.damageType, Combat::DamageType::Physical);
        f.Strike(struck, c.hit);
        EXPECT_EQ(f.HitsOf(PassiveCategory::DiscardDamage).size(), 2u) << "inside the cooldown: " << c.what;
        f.rig.Seconds(2.1f);
        f.Strike(struck, c.hit);
        // The count runs over the whole fight: 2 from the first wave and 2 from this one, with
        // none from the strike inside the cooldown.
        EXPECT_EQ(f.HitsOf(PassiveCategory::DiscardDamage).size(), 4u) << "after the cooldown: " << c.what;
    }
}

}  // namespace
}  // namespace Duskreach::SetEffects
