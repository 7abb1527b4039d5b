#include "player/character_skill_so.h"

#include "abilities/ability.h"
#include "abilities/ability_factory.h"
#include "engine/core/log.h"

#include <nlohmann/json.hpp>

namespace Duskreach::Player {

using Engine::JsonDetail::ReadMember;

std::vector<SkillPhase> CharacterSkillSO::AbilityPhases() const {
    std::vector<SkillPhase> phases;
    phases.reserve(skillPhases.size());
    for (const PhaseEntry& entry : skillPhases)
        if (entry.ability) phases.emplace_back(*entry.ability, entry.animatorController);
    return phases;
}

void from_json(const Engine::Json& json, CharacterSkillSO& skill) {
    Engine::JsonDetail::ExpectObject(json);
    ReadMember(json, "skillAction", skill.skillAction);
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
}

}  // namespace Duskreach::Player
