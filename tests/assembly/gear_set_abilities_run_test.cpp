// The generic set abilities on the real character of a run: each grants its effect when its
// tier goes on and takes it back when the tier goes off, and the shipped tiers that list them
// can be read.
#include "assembly/game_manager.h"
#include "combat/combat_entity.h"
#include "engine/core/object.h"
#include "foundation/shared/game_static_events.h"
#include "gear/gear_component.h"
#include "gear/gear_set_installed_effect.h"
#include "gear/gear_set_stacking_buffs.h"
#include "gear/gear_set_upgrade_basic_attacks.h"
#include "gear/gear_set_upgrade_damage_skills.h"
#include "gear/gearing_manager.h"
#include "player/character.h"
#include "player/character_skill_manager.h"
#include "support/log_capture.h"
#include "support/run_fixture.h"

#include <gtest/gtest.h>

namespace Duskreach::Gear {
namespace {

using Foundation::GameStaticEvents;

// Each test starts with a run three frames old and its real character. The activation event fills
// installed, so an empty list means an ability put nothing on, and removing every entry stands in
// for the tier going off.
class GearSetAbilitiesRunTest : public ::testing::Test {
protected:
    GearSetAbilitiesRunTest() {
        game.EnterTitle();
        game.EnterRun();
        game.Frames(3);
        hero = game.run().GetCharacter();
        // The callback writes into installed through this. Members are destroyed in reverse order
        // of declaration, so the connection goes first, while the list and the game still exist.
        activated = GameStaticEvents::OnGearSetActivated.Subscribe([this](IGearSetRemovable* effect) { installed.push_back(effect); });
    }
    std::shared_ptr<const GearSetAbility> Make(const char* kind, const char* data) {
        return GearSetAbilities::Make(kind, std::string(kind) + "Probe", Engine::Json::parse(data));
    }
    // The effects are not owned here, only pointed at. The list is emptied before the frame runs,
    // so a second call cannot remove the same effect twice, and the frame lets the removal settle
    // before the stats are read again.
    void RemoveAll() {
        for (IGearSetRemovable* effect : installed) effect->RemoveEffect();
        installed.clear();
        game.Frames(1);
    }

    Testing::RunFixture game{3, true};
    Player::Character* hero = nullptr;
    std::vector<IGearSetRemovable*> installed;
    Engine::Connection activated;
};

TEST_F(GearSetAbilitiesRunTest, SkillUpgradesAreGrantedAndTakenBackForTheSkillsTheBookHolds) {
    ASSERT_NE(hero, nullptr);
    Player::CharacterSkillManager& skills = *hero->skillManager;
    ASSERT_TRUE(skills.HasSkill(Player::SkillAction::A));
    // Taken as a copy, so that the grant cannot change the figures it is later compared with.
    const Player::CharacterSkillUpgrade before = skills.UpgradesOf(Player::SkillAction::A);
    const float cooldown = skills.GetCurrentAbilityCd(Player::SkillAction::A);
    auto ability = Make(GearSetUpgradeDamageSkills::kKind, R"({"damageUpgrades": [
        {"skill": 0, "upgrade": {"skillDamageParameters": {"instanceDamageBonus": 8}, "skillCooldownReduction": 20}}]})");
    ASSERT_NE(ability, nullptr);
    ability->ExecutePassiveAbility(hero->object());
    ASSERT_EQ(installed.size(), 1u);
    const Player::CharacterSkillUpgrade& held = skills.UpgradesOf(Player::SkillAction::A);
    EXPECT_FLOAT_EQ(held.skillDamageParameters.instanceDamageBonus, before.skillDamageParameters.instanceDamageBonus + 8.f);
    // The data gives the reduction in percent and the upgrade holds a fraction: 20 becomes 0.2.
    // The damage bonus of 8 is added as it stands. Both are checked as a difference from before,
    // so upgrades the character already had do not matter.
    EXPECT_FLOAT_EQ(held.skillCooldownReduction, before.skillCooldownReduction + 0.2f);
    EXPECT_LT(skills.GetCurrentAbilityCd(Player::SkillAction::A), cooldown);
    RemoveAll();
    EXPECT_FLOAT_EQ(skills.UpgradesOf(Player::SkillAction::A).skillDamageParameters.instanceDamageBonus,
                    before.skillDamageParameters.instanceDamageBonus);
    // The cooldown has to come back to the very number read at the start, so the reduction must be
    // undone in the value the game uses and not just in the upgrade record.
    EXPECT_FLOAT_EQ(skills.GetCurrentAbilityCd(Player::SkillAction::A), cooldown);

    // A user without a skill book: logged, nothing installed.
    Testing::LogCapture log;
    // The same ability object is used again on a bare object, which shows that it can be run for
    // several users. The empty list below means something because RemoveAll has already cleared
    // the hero's effect.
    Engine::Object& stranger = game.world().CreateObject("Stranger");
    ability->ExecutePassiveAbility(stranger);
    EXPECT_TRUE(installed.empty());
    EXPECT_TRUE(log.Contains("User does not have a CharacterSkillManager component"));
}

TEST_F(GearSetAbilitiesRunTest, BasicAttackUpgradesRaiseTheComboStepsDamageUntilTheTierGoesOff) {
    ASSERT_NE(hero, nullptr);
    Combat::CombatEntity& combat = *hero->combatEntity;
    // Fatal, because at(1) below throws when the combo has no such step.
    ASSERT_TRUE(combat.GetComboData().contains(1));
    const float base = combat.GetComboData().at(1).damageParameters.baseDamage;
    auto ability = Make(GearSetUpgradeBasicAttacks::kKind, R"({"comboUpgrades": ["Combos/GearSet/WarHunter6_1"]})");
    ASSERT_NE(ability, nullptr);
    ability->ExecutePassiveAbility(hero->object());
    // The combo data is asked for again after each change instead of being held, so the test sees
    // the step as it is now: base, then base + 10, then base again.
    EXPECT_FLOAT_EQ(combat.GetComboData().at(1).damageParameters.baseDamage, base + 10.f);
    EXPECT_NE(ability->GetDescription().find("---Combo 1"), std::string::npos);
    RemoveAll();
    EXPECT_FLOAT_EQ(combat.GetComboData().at(1).damageParameters.baseDamage, base);
    // A combo path that leads nowhere is refused when the ability is made, not when it runs, so
    // callers have to check the result of Make for null.
    EXPECT_EQ(Make(GearSetUpgradeBasicAttacks::kKind, R"({"comboUpgrades": ["Combos/Nowhere"]})"), nullptr);
}

TEST_F(GearSetAbilitiesRunTest, StackingBuffsWaitForTheirComponentAndThenInstallItUnderTheGearAnchor) {
    ASSERT_NE(hero, nullptr);
    auto ability = Make(GearSetStackingBuffs::kKind,
                        R"({"stackableStatBoost": [{"stat": 1, "boostValue": 2}], "stackDuration": 6, "maxStacks": 10})");
    ASSERT_NE(ability, nullptr);
    // The installer is static and therefore shared by the whole test program. Setting it to null
    // gives the state with no component to install, whatever ran before.
    GearSetStackingBuffs::installer = nullptr;
    ability->ExecutePassiveAbility(hero->object());
    EXPECT_TRUE(installed.empty()) << "nothing to install yet";

    const GearSetStackingBuffs* seen = nullptr;
    // Stands in for the component: it notes which buffs it was handed and puts a plain effect on
    // the holder. It does not announce the effect itself, yet one entry is expected in installed
    // afterwards.
    GearSetStackingBuffs::installer = [&seen](Engine::Object& holder, const GearSetStackingBuffs& buffs) -> IGearSetRemovable* {
        seen = &buffs;
        return &holder.AddComponent<GearSetInstalledEffect>();
    };
    ability->ExecutePassiveAbility(hero->object());
    // Reset before the first assertion that could leave the test. The lambda holds a reference to
    // the local variable seen, which must not be reachable through a static once the test has
    // returned.
    GearSetStackingBuffs::installer = nullptr;
    ASSERT_EQ(installed.size(), 1u);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->maxStacks, 10);
    // The list knows only the removable interface. The concrete type is needed to reach the object
    // and check its name and its place under the anchor.
    auto* effect = dynamic_cast<GearSetInstalledEffect*>(installed.front());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->object().name(), GearSetStackingBuffs::kObjectName);
    EXPECT_EQ(effect->object().parent(), hero->object().GetComponent<GearComponent>()->GearComponentsAnchor());
    // The 6 is the stack duration. None of the other numbers in the data (1, 2 and 10) contains
    // that digit, so they cannot satisfy the search.
    EXPECT_NE(ability->GetDescription().find("6"), std::string::npos);
    RemoveAll();
}

// Every generic ability the shipped tiers list can be made from its data.
TEST_F(GearSetAbilitiesRunTest, TheShippedTiersGenericAbilitiesAreReadable) {
    int made = 0;
    for (const GearSetSO& tier : GearingManager::Instance().allGearSets())
        for (const GearSetAbilityEntry& entry : tier.gearSetAbility) {
            // Tiers may also list abilities of other kinds, which are passed over here and do not
            // count towards the total.
            if (entry.kind != GearSetUpgradeDamageSkills::kKind && entry.kind != GearSetUpgradeBasicAttacks::kKind &&
                entry.kind != GearSetStackingBuffs::kKind)
                continue;
            // Not fatal, so one run names every entry that cannot be made.
            EXPECT_NE(entry.Resolve(), nullptr) << entry.name;
            ++made;
        }
    // Three sets of five tiers give 15. Without the count the test would also pass if the loop met
    // no entry at all. Entries are counted even when Resolve gives null, so this checks what is
    // listed; adding such an ability to a tier means raising the number.
    EXPECT_EQ(made, 15) << "five tiers each of the mage-knowledge, war-hunter and wargod sets";
}

}  // namespace
}  // namespace Duskreach::Gear
