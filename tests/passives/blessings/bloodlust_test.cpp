// Bloodlust: life steal below full health, the mana tenth, the kinds of damage that never steal
// and the totals a continued run keeps.
#include "passives/blessings/bloodlust_passive.h"

#include "../passive_rig.h"
#include "passives/blessings/bloodlust_component.h"

#include <gtest/gtest.h>

namespace Duskreach::Passives {
namespace {

// The tests pass 100 for a roll that succeeds and -1 for one that fails. At 10 percent the
// expected share is easy to work out by hand: a hit of 250 gives 25 health.
std::shared_ptr<BloodlustPassive> Grade(float chance = 100.f) {
    auto p = std::make_shared<BloodlustPassive>();
    p->passiveName = "Bloodlust";
    p->passiveID = "Bloodlust-1";
    p->chanceToTrigger = chance;
    p->lifeStealPercent = 10.f;
    return p;
}

// Raises the static enemy-damaged event with a ready-made result instead of dealing damage, so the
// amount reaches the passive exactly as written and the enemy's own health plays no part.
void Hit(Testing::PassiveRig& f, Combat::EnemyEntity& enemy, int amount, Combat::DamageType type) {
    Combat::DamageResult result(f.playerStats(), enemy.entityStats.get(), amount, type, false, false, false);
    Foundation::GameStaticEvents::InvokeEnemyDamagedEvent(nullptr, result, Combat::ReactionType::None, Player::PassiveCategory::None,
                                                          Player::SkillAction::A);
}

// Both members refer into the rig's character, so a Vitals must not outlive the rig it came from.
struct Vitals {
    Combat::Health& health;
    Combat::Mana& mana;
};
// Leaves 500 health and 90 mana of room, far more than one hit here gives back, so the cap cannot
// hide a wrong amount.
Vitals Hurt(Testing::PassiveRig& f) {
    Combat::Health& health = *f.rig.character->health;
    health.SetMaxHealth(1000);
    health.SetCurrentHp(500);
    Combat::Mana& mana = *f.rig.character->mana;
    mana.SetMaxMp(100);
    mana.SetCurrentMp(10);
    return {health, mana};
}

TEST(BloodlustTest, StealsAShareAsHealthAndATenthOfItAsManaOnlyFromDirectHitsWhileHurt) {
    struct Case {
        int hit;
        Combat::DamageType type;
        int hp;
        int mp;
    };
    // Fractions are dropped: 44 gives 4.4, kept as 4, and a tenth of that is no mana at all. 250
    // gives 25 health and 2.5 mana, kept as 2.
    const Case cases[] = {
        {44, Combat::DamageType::Physical, 4, 0},  {250, Combat::DamageType::Magical, 25, 2},
        {250, Combat::DamageType::Reagent, 25, 2}, {250, Combat::DamageType::Reaction, 25, 2},
        {250, Combat::DamageType::Burn, 0, 0},     {250, Combat::DamageType::Poison, 0, 0},
        {250, Combat::DamageType::Bleed, 0, 0},    {250, Combat::DamageType::Decay, 0, 0},
        {250, Combat::DamageType::Adaptive, 0, 0},
    };
    // A new rig for each case starts the totals and both pools afresh, so the expected values need
    // no carrying over.
    for (const Case& c : cases) {
        Testing::PassiveRig f;
        auto [health, mana] = Hurt(f);
        Grade()->ExecutePassiveAbility(*f.rig.object);
        Hit(f, f.Enemy({}), c.hit, c.type);
        auto* component = f.rig.object->GetComponentsInChildren<BloodlustComponent>().front();
        EXPECT_EQ(component->hpRecovered(), c.hp) << c.hit << " type " << static_cast<int>(c.type);
        EXPECT_EQ(component->mpRecovered(), c.mp);
        EXPECT_EQ(health.GetCurrentHp(), 500 + c.hp);
        EXPECT_EQ(mana.GetCurrentMp(), 10 + c.mp);
    }
}

TEST(BloodlustTest, AtFullHealthOrOnAMissedRollNothingIsStolen) {
    Testing::PassiveRig f;
    auto [health, mana] = Hurt(f);
    // Health at its maximum could not show a steal, so the mana, still 10 of 100, is what gives
    // one away.
    health.SetCurrentHp(1000);
    Grade()->ExecutePassiveAbility(*f.rig.object);
    auto& enemy = f.Enemy({});
    Hit(f, enemy, 250, Combat::DamageType::Physical);
    EXPECT_EQ(mana.GetCurrentMp(), 10);

    Testing::PassiveRig g;
    // The player is hurt here, which leaves the missed roll as the only reason for a total of 0.
    Hurt(g);
    Grade(-1.f)->ExecutePassiveAbility(*g.rig.object);
    Hit(g, g.Enemy({}), 250, Combat::DamageType::Physical);
    EXPECT_EQ(g.rig.object->GetComponentsInChildren<BloodlustComponent>().front()->hpRecovered(), 0);
}

TEST(BloodlustTest, ARestoredRunShowsItsTotalsAndAddsToThem) {
    Testing::PassiveRig f;
    Hurt(f);
    Grade()->ExecutePassiveAbility(*f.rig.object);
    auto* component = f.rig.object->GetComponentsInChildren<BloodlustComponent>().front();
    EXPECT_EQ(component->PassiveIdentifier(), "EssenceDrainer");
    // Only the first two values are restored; the two sevens must come back as 0.
    component->LoadPassiveData(1200, 95, 7, 7);
    EXPECT_EQ(component->GetPassiveData(), (PassiveProgress{1200, 95, 0, 0}));
    Hit(f, f.Enemy({}), 250, Combat::DamageType::Physical);
    // The saved totals grow by the new hit's share: 1200 + 25 and 95 + 2.
    EXPECT_EQ(component->GetPassiveData(), (PassiveProgress{1225, 97, 0, 0}));
    EXPECT_NE(component->GetDescription().find("1,225"), std::string::npos) << component->GetDescription();
}

}  // namespace
}  // namespace Duskreach::Passives
