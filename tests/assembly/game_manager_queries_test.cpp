// The run controller's answer to a skill's slot, as a skill zone of the combat model asks it.
#include "assembly/game_manager.h"

#include "combat/contact_damage_dealer.h"
#include "combat/damage_skill_data.h"
#include "combat/damage_zone.h"
#include "engine/physics/shape_colliders.h"
#include "player/character.h"
#include "player/character_skill_manager.h"
#include "support/element_kit.h"

#include <gtest/gtest.h>

namespace Duskreach::Combat {
namespace {

// Gives the test a world with a fighting player entity and a way to make damage zones that are not
// yet armed.
class DamageZoneTest : public ::testing::Test {
protected:
    // Builds a new zone object on each call, so a second zone carries nothing over from the first.
    // The world owns the object; the reference is valid only while that object lives.
    DamageZone& Zone() {
        Engine::ObjectTemplate recipe{"Zone", [](Engine::Object& root) {
                                          root.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 1.f, .isTrigger = true});
                                          root.AddComponent<ContactDamageDealer>();
                                          root.AddComponent<DamageZone>();
                                      }};
        return *world.Instantiate(recipe, nullptr, false).GetComponent<DamageZone>();
    }

    // Members are built in this order and destroyed in reverse. The player entity is created in
    // the world and is given the table's address, so both have to come before it.
    Engine::World world;
    Testing::ElementKit kit;
    EntityStatsProgressionSO table = Testing::MakeLevelTable({{Stats::XP_LVLUP, {100}}});
    Testing::FightingEntity player = Testing::MakeFightingEntity(world, {.table = &table, .player = true});
};

// The run and its character are put together by hand, without a run scene. Arming the zone has to
// find the upgrade through them: the skill names slot C, the run names its character, and the
// skill manager on the same object holds the upgrade for that slot.
TEST_F(DamageZoneTest, ASkillZoneCarriesTheRunCharactersUpgradeOfItsSlot) {
    Engine::Object& hero = world.CreateObject("Hero");
    auto& book = hero.AddComponent<Player::CharacterSkillManager>();
    auto& run = world.CreateObject("Run").AddComponent<Foundation::GameManager>();
    run.character = &hero.AddComponent<Player::Character>();
    Player::CharacterSkillUpgrade upgrade;
    upgrade.skillDamageParameters.baseDamage = 5.f;
    upgrade.skillDamageParameters.instanceHpPercentDamage = 2.f;
    book.UpgradesOf(Player::SkillAction::C) = upgrade;
    Abilities::DamageSkillData skill;
    skill.skillAction = Player::SkillAction::C;
    skill.damageParameters.baseDamage = 10.f;
    skill.damageParameters.multiplier = 1.f;

    DamageZone& zone = Zone();
    zone.InitializeDamageSkill(player.stats, skill, {});
    const DamageParameters& armed = zone.object().GetComponent<ContactDamageDealer>()->contactDamageParameters();
    // The skill's 10 and the upgrade's 5 add up to 15. The percentage comes from the upgrade,
    // since the test sets none on the skill.
    EXPECT_FLOAT_EQ(armed.baseDamage, 15.f);
    EXPECT_FLOAT_EQ(armed.instanceHpPercentDamage, 2.f);
    EXPECT_FLOAT_EQ(skill.damageParameters.baseDamage, 10.f) << "the skill data is left as it is";

    // The same skill is moved to a slot for which no upgrade was stored, so its base damage stays
    // at 10.
    skill.skillAction = Player::SkillAction::A;
    DamageZone& other = Zone();
    other.InitializeDamageSkill(player.stats, skill, {});
    EXPECT_FLOAT_EQ(other.object().GetComponent<ContactDamageDealer>()->contactDamageParameters().baseDamage, 10.f)
        << "another slot's upgrade does not apply";
    Foundation::GameManager::InitializeOnLoad();
}

}  // namespace
}  // namespace Duskreach::Combat
