/*
 * Turns a skill asset's JSON into live references and then answers queries on them. from_json
 * writes straight into the object it is given, resolving each address through the ability, upgrade
 * and modification loaders, so a throw can leave earlier fields already changed. The two query
 * methods only read the resulting lists, and their null checks also cover a skill whose public
 * fields were filled in without from_json.
 */
#include "player/character_skill_so.h"

#include "abilities/ability.h"
#include "abilities/ability_factory.h"
#include "engine/core/log.h"
#include "player/skill_modification_so.h"
#include "player/skill_upgrade_so.h"

#include <nlohmann/json.hpp>

namespace Duskreach::Player {

using Engine::JsonDetail::ReadMember;

std::vector<SkillPhase> CharacterSkillSO::AbilityPhases() const {
    std::vector<SkillPhase> phases;
    phases.reserve(skillPhases.size());
    // Entries with no ability are passed over, so later phases move up: with entries X, empty, Y,
    // the result holds Y at index 1.
    for (const PhaseEntry& entry : skillPhases)
        if (entry.ability) phases.emplace_back(*entry.ability, entry.animatorController);
    return phases;
}

// The result holds plain pointers into skillModifications, so it is good only while this skill
// keeps those cards.
std::vector<const SkillModificationSO*> CharacterSkillSO::GetPhaseModifications(ModificationPhase phase) const {
    std::vector<const SkillModificationSO*> found;
    for (const auto& modification : skillModifications)
        if (modification && modification->phase == phase) found.push_back(modification.get());
    return found;
}

void from_json(const Engine::Json& json, CharacterSkillSO& skill) {
    Engine::JsonDetail::ExpectObject(json);
    ReadMember(json, "skillAction", skill.skillAction);
    // The enum can hold a number that names no slot, so the range is tested after the read; 4, for
    // instance, is refused.
    if (static_cast<int>(skill.skillAction) < 0 || static_cast<int>(skill.skillAction) > static_cast<int>(SkillAction::D))
        throw Engine::JsonError("skillAction", "a skill takes one of the slots A to D");
    std::string base;
    ReadMember(json, "baseAbility", base);
    skill.baseAbility = base.empty() ? nullptr : Abilities::LoadAbility(base);
    if (!skill.baseAbility) throw Engine::JsonError("baseAbility", "no ability at \"" + base + "\"");
    skill.skillPhases.clear();
    if (auto it = json.find("skillPhases"); it != json.end() && !it->is_null()) {
        if (!it->is_array()) throw Engine::JsonError("skillPhases", "not a list");
        for (const Engine::Json& entry : *it) {
            std::string address;
            ReadMember(entry, "ability", address);
            auto ability = Abilities::LoadAbility(address);
            if (!ability) {
                Engine::Log::Error("Skill {}: no recast ability at {}; the recast is left out.", base, address);
                continue;
            }
            skill.skillPhases.push_back({std::move(ability), nullptr});
        }
    }
    ReadMember(json, "modificationChoices", skill.modificationChoices);
    // Both lists are emptied first, so reading into a used skill replaces its cards instead of
    // adding to them.
    skill.skillUpgrades.clear();
    skill.skillModifications.clear();
    std::vector<std::string> addresses;
    ReadMember(json, "skillUpgrades", addresses);
    for (const std::string& address : addresses) {
        if (auto upgrade = LoadSkillUpgrade(address))
            skill.skillUpgrades.push_back(std::move(upgrade));
        else
            Engine::Log::Error("Skill {}: no upgrade card at {}; it is left out.", base, address);
    }
    addresses.clear();
    ReadMember(json, "skillModifications", addresses);
    for (const std::string& address : addresses) {
        if (auto modification = LoadSkillModification(address))
            skill.skillModifications.push_back(std::move(modification));
        else
            Engine::Log::Error("Skill {}: no modification card at {}; it is left out.", base, address);
    }
}

}  // namespace Duskreach::Player
