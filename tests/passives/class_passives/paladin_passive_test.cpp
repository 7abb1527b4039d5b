// The paladin's parry mastery: the chance the health rolls, and the answers to a parry.
#include "passives/class_passives/paladin_passive_ability.h"

#include "../passive_rig.h"
#include "combat/character_events.h"
#include "engine/core/random.h"
#include "passives/class_passives/parry_mastery.h"

#include <gtest/gtest.h>

namespace Duskreach::Passives {
namespace {

// Gives the player the paladin's passive and checks ParryMastery from two sides. ParriedOutOf
// sends real damage through the player's health, so the parry chance is actually rolled. The
// answers to a parry are tested by raising the dodge event straight on the hub, which leaves
// chance out of it. That event's flag tells the two outcomes apart: true is an evasion, false a
// parry.
struct PaladinRig : Testing::PassiveRig {
    PaladinPassiveAbility asset;
    ParryMastery* mastery = nullptr;
    PaladinRig() {
        asset.passiveName = "ParryMastery";
        asset.initialParryChance = 20.f;
        asset.parryChanceIncrease = 5.f;
        asset.reactiveParryParam = {.damageType = Combat::DamageType::Physical, .baseDamage = 20, .multiplier = 1.f};
        asset.reactiveDamageDelay = 0.2f;
        asset.ExecutePassiveAbility(*rig.object);
        mastery = rig.object->GetComponentInChildren<ParryMastery>();
    }
    int ParriedOutOf(int hits, Combat::DamageType type) {
        int parried = 0;
        auto seen = rig.hub().OnDamageDodged.Subscribe([&](const Combat::DamageResult&, bool evasion) { parried += !evasion; });
        for (int i = 0; i < hits; ++i) {
            // HP is refilled before each hit, so the damage that gets through cannot add up and
            // kill the player during a long run.
            rig.character->health->SetCurrentHp(1000);
            rig.character->health->TakeDamage(Combat::DamageResult(nullptr, rig.character->entityStats.get(), 1, type, false, false, false));
        }
        return parried;
    }
};

TEST(PaladinPassiveTest, UpgradesRaiseTheChanceTheHealthRollsAndOnlyPhysicalHitsAreParried) {
    PaladinRig f;
    ASSERT_NE(f.mastery, nullptr);
    f.rig.character->health->SetHealth(1000);
    // A fixed seed makes the rolls the same on every run, so the bounds below cannot fail by
    // chance now and then.
    Engine::Random::InitState(7);
    Foundation::GameStaticEvents::InvokeGameEvent(ParryMastery::increaseParryChance);
    Foundation::GameStaticEvents::InvokeGameEvent(ParryMastery::increaseParryChance);
    // Two upgrades of 5 on the initial 20 make 30.
    EXPECT_FLOAT_EQ(f.mastery->parryChance(), 30.f);
    const int parried = f.ParriedOutOf(2000, Combat::DamageType::Physical);
    // 30 % of 2000 is 600, and the bounds allow 120 either way. The initial 20 % would give about
    // 400 and fail.
    EXPECT_GT(parried, 480);
    EXPECT_LT(parried, 720) << "about 30 % of 2000";
    EXPECT_EQ(f.ParriedOutOf(300, Combat::DamageType::Magical), 0);
}

TEST(PaladinPassiveTest, AParryHealsRefundsAndCountersOnceUnlockedAndADodgeDoesNothing) {
    PaladinRig f;
    auto& enemy = f.Enemy({1.f, 0.f, 0.f});
    f.rig.character->health->SetHealth(125);
    f.rig.character->health->SetCurrentHp(100);
    std::vector<float> refunds;
    auto seen = f.rig.events().OnCooldownsRefunded.Subscribe([&](float s, Player::SkillAction a) {
        if (a == Player::SkillAction::C) refunds.push_back(s);
    });
    // All the answers are unlocked before the evasion, so its lack of effect is not due to a
    // locked upgrade.
    for (std::string_view e : {ParryMastery::glyphGuardianBond, ParryMastery::glyphEfficientParry, ParryMastery::increaseReactiveParryDamage})
        Foundation::GameStaticEvents::InvokeGameEvent(e);
    const Combat::DamageResult hit(enemy.entityStats.get(), f.playerStats(), 30, Combat::DamageType::Physical, false, false, false);

    f.rig.hub().InvokeDamageDodgedEvent(hit, true);
    // Waits past the 0.2 second counter delay, so a late counter-hit would be caught as well.
    f.rig.Seconds(0.4f);
    EXPECT_EQ(f.rig.character->health->GetCurrentHp(), 100) << "an evasion is no parry";
    EXPECT_TRUE(refunds.empty());
    EXPECT_TRUE(f.hits.empty());

    f.rig.hub().InvokeDamageDodgedEvent(hit, false);
    // 100 + 12.5 is expected as 112; rounding halves up would give 113.
    EXPECT_EQ(f.rig.character->health->GetCurrentHp(), 112) << "10 % of 125 is 12.5, rounded to even";
    EXPECT_EQ(refunds, std::vector<float>{1.f});
    EXPECT_TRUE(f.hits.empty()) << "the counter-hit waits its delay";
    f.rig.Seconds(0.3f);
    ASSERT_EQ(f.hits.size(), 1u);
    // The counter-hit goes to the enemy whose stats the parried hit carried.
    EXPECT_EQ(f.hits[0].enemy, &enemy);
    EXPECT_EQ(f.hits[0].action, Player::SkillAction::None);
}

}  // namespace
}  // namespace Duskreach::Passives
