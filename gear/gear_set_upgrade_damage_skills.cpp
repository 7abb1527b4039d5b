/*
 * Adds upgrades to the character's skills and takes them off again when the installed effect is
 * undone. Both directions go through Apply, which changes the upgrade record held for the skill
 * and then refreshes its cost and cooldown. Register's factory builds the entries from JSON and
 * rejects the ability if one is malformed. GetDescription writes the entries out as coloured
 * lines.
 */
#include "gear/gear_set_upgrade_damage_skills.h"

#include "engine/core/enum_names.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/text/format.h"
#include "foundation/shared/utils.h"
#include "gear/gear_set_installed_effect.h"
#include "player/character.h"
#include "player/character_skill_manager.h"

namespace Duskreach::Gear {

namespace {

// Looks for the manager on the object itself first, then through its Character. Null means neither
// route led to one, and the caller must test for it.
Player::CharacterSkillManager* SkillsOf(Engine::Object& user) {
    if (auto* manager = user.GetComponent<Player::CharacterSkillManager>()) return manager;
    if (auto* character = user.GetComponent<Player::Character>()) return character->skillManager.get();
    return nullptr;
}

void Apply(Player::CharacterSkillManager& skills, const std::vector<DamageUpgrade>& upgrades, bool grant) {
    for (const DamageUpgrade& entry : upgrades) {
        // Tested before UpgradesOf, so a skill the character does not have is neither upgraded nor
        // downgraded, and the remaining entries still go through.
        if (!skills.HasSkill(entry.skill)) continue;
        Player::CharacterSkillUpgrade& held = skills.UpgradesOf(entry.skill);
        if (grant)
            held.Upgrade(entry.upgrade);
        else
            held.Downgrade(entry.upgrade);
        // Has to follow the change above in both directions, or cost and cooldown would be
        // refreshed from the old upgrades.
        skills.UpdateCostAndCd(entry.skill);
    }
}

}  // namespace

void GearSetUpgradeDamageSkills::ExecutePassiveAbility(Engine::Object& user) const {
    Player::CharacterSkillManager* skills = SkillsOf(user);
    if (!skills) {
        Engine::Log::Error("User does not have a CharacterSkillManager component");
        return;
    }
    Apply(*skills, damageUpgrades, true);
    // The callback keeps its own copy of the entries, so Downgrade receives the same values that
    // Upgrade was given, whatever happens to this ability meanwhile.
    const std::vector<DamageUpgrade> upgrades = damageUpgrades;
    GearSetInstalledEffect::Install(user, name, [upgrades] {
        // Withdrawal goes to the skill manager of the present character, not to the one captured
        // at grant time. If either is missing, nothing is withdrawn.
        if (Player::Character* current = Foundation::Utils::Character())
            if (Player::CharacterSkillManager* now = current->skillManager.get()) Apply(*now, upgrades, false);
    });
}

std::string GearSetUpgradeDamageSkills::GetDescription() const {
    using Foundation::Utils;
    std::string text = "\n" + description + "\n";
    const std::string title = Utils::LocalizeString("SkillUpgrades", "Table_SkillUpgrades");
    // Expects percent points and writes one finished line, so a value of 8 reads "+8.0%".
    const auto percent = [](const char* key, float value) {
        return Engine::Format("{0}: <color=#FFB51F>{1:+0.0;-0.0;0.0}%</color>\n", Utils::LocalizeString(key, "Table_Stats"), value);
    };
    for (const DamageUpgrade& entry : damageUpgrades) {
        text += "-----<color=#FF7C21>" + title + " " + std::string(Engine::EnumNameOf(entry.skill)) + "</color>\n";
        const Combat::DamageParameters& d = entry.upgrade.skillDamageParameters;
        if (d.baseDamage != 0.f)
            text += Engine::Format("{0}: <color=#1E87FF>{1:+#;-#;0}</color>\n", Utils::LocalizeString("BaseDmg", "Table_Stats"),
                                   d.baseDamage);
        // Only the multiplier is a fraction and needs scaling, 0.2 becoming 20; the other rows,
        // cost and cooldown reductions included, are already in percent points. Rows at zero are
        // dropped below.
        const std::pair<const char*, float> rows[] = {
            {"Multiplier", d.multiplier * 100.f},
            {"CRIT", d.instanceCritChanceBonus},
            {"CRITDMG", d.instanceCritDamageBonus},
            {"DMGBONUS", d.instanceDamageBonus},
            {"PHYSDMGBN", d.instancePhysicalDamageBonus},
            {"MAGDMGBN", d.instanceElementalDamageBonus},
            {"SKILLCOSTRED", entry.upgrade.skillMpCostReduction},
            {"CDRED", entry.upgrade.skillCooldownReduction},
        };
        for (const auto& [key, value] : rows)
            if (value != 0.f) text += percent(key, value);
    }
    return text;
}

void GearSetUpgradeDamageSkills::Register() {
    GearSetAbilities::Register(kKind, [](const Engine::Json& data) -> std::shared_ptr<const GearSetAbility> {
        auto ability = std::make_shared<GearSetUpgradeDamageSkills>();
        try {
            ability->description = data.value("description", std::string());
            for (const Engine::Json& entry : data.value("damageUpgrades", Engine::Json::array())) {
                DamageUpgrade upgrade;
                const int skill = entry.at("skill").get<int>();
                // Slots are stored as numbers, 0 for A up to 3 for D. The test comes before the
                // cast, so no other number becomes a SkillAction.
                if (skill < 0 || skill > 3) throw std::runtime_error("a skill slot is out of A..D");
                upgrade.skill = static_cast<Player::SkillAction>(skill);
                std::string error;
                // This reader reports failure by its return value, so it is turned into an
                // exception to share the catch below: one unreadable upgrade drops the whole
                // ability.
                if (!Engine::FromJson(entry.at("upgrade"), upgrade.upgrade, &error)) throw std::runtime_error(error);
                ability->damageUpgrades.push_back(upgrade);
            }
        } catch (const std::exception& e) {
            Engine::Log::Error("GearSetUpgradeDamageSkills: {}", e.what());
            return nullptr;
        }
        return ability;
    });
}

}  // namespace Duskreach::Gear
