/*
 * Fills a CharacterDetailsSO from the JSON of a class asset. from_json reads the plain fields
 * itself and passes the same JSON and record to one small reader for each nested or linked part.
 * The characterID has to be read before the linked parts, since their error lines name the class
 * by it. A malformed material throws and ends the whole read, while a combo step, level table,
 * dodge or skill that cannot be found is logged and left out, so the rest of the class still
 * loads.
 */
#include "player/character_details_so.h"

#include "abilities/ability_factory.h"
#include "combat/combo_data_so.h"
#include "combat/entity_stats_progression_so.h"
#include "combat/movement_details_so.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "foundation/shared/resource_json.h"
#include "player/animate_character.h"
#include "player/character_skill_so.h"

#include <nlohmann/json.hpp>

namespace Duskreach::Player {
namespace {

using Engine::JsonDetail::ReadMember;

// An absent or null member leaves the caller's material as it was. The new material is built on
// the side and handed over in the last line, so a throw halfway through never leaves a half-filled
// one in the record.
void ReadMaterial(const Engine::Json& json, const char* name, std::shared_ptr<Engine::Material>& material) {
    auto it = json.find(name);
    if (it == json.end() || it->is_null()) return;
    if (!it->is_object()) throw Engine::JsonError(name, "not a material description");
    // Without a "name" the material takes the name of its member: a nameless "dodgeMaterial" is
    // called "dodgeMaterial".
    auto read = std::make_shared<Engine::Material>(it->value("name", std::string(name)));
    if (auto floats = it->find("floats"); floats != it->end()) {
        if (!floats->is_object()) throw Engine::JsonError(name, "\"floats\" is not an object");
        for (auto f = floats->begin(); f != floats->end(); ++f) {
            // Whole numbers pass as well, so 3 is stored as 3.0; a bool or a quoted "3" is
            // refused.
            if (!f->is_number()) throw Engine::JsonError(name, "\"" + f.key() + "\" is not a number");
            read->SetFloat(f.key(), f->get<float>());
        }
    }
    if (auto colors = it->find("colors"); colors != it->end()) {
        if (!colors->is_object()) throw Engine::JsonError(name, "\"colors\" is not an object");
        for (auto c = colors->begin(); c != colors->end(); ++c) {
            Engine::Color colour;
            if (!Engine::ColorFromJson(nlohmann::json(*c), colour))
                throw Engine::JsonError(name, "\"" + c.key() + "\" is not a colour");
            read->SetColor(c.key(), colour);
        }
    }
    material = std::move(read);
}

// With no "characterTraits" the ratings keep their present values, which are zeros in a fresh
// record.
void ReadTraits(const Engine::Json& json, CharacterTraits& traits) {
    auto it = json.find("characterTraits");
    if (it == json.end() || it->is_null()) return;
    Engine::JsonDetail::ExpectObject(*it);
    ReadMember(*it, "offensive", traits.offensive);
    ReadMember(*it, "defensive", traits.defensive);
    ReadMember(*it, "sustainability", traits.sustainability);
    ReadMember(*it, "versatility", traits.versatility);
    ReadMember(*it, "mobility", traits.mobility);
}

// Fills two lists in step: attackCombos holds plain pointers for the users, attackComboAssets owns
// what they point at. Both must change together, or a pointer outlives its step.
void ReadCombos(const Engine::Json& json, CharacterDetailsSO& details) {
    std::vector<std::string> combos;
    ReadMember(json, "attackCombos", combos);
    details.attackCombos.clear();
    details.attackComboAssets.clear();
    for (const std::string& address : combos) {
        auto step = Engine::Assets::Exists(address) ? Engine::Assets::Load(address).As<Combat::ComboDataSO>() : nullptr;
        if (!step) {
            Engine::Log::Error("Class {}: no combo step at {}.", details.characterID, address);
            // A skipped step leaves no gap: of A, B and C with B missing, the combo becomes A, C,
            // and C moves to index 1.
            continue;
        }
        // The plain pointer is taken first because the move on the next line empties step.
        details.attackCombos.push_back(step.get());
        details.attackComboAssets.push_back(std::move(step));
    }
}

void ReadLevelTable(const Engine::Json& json, CharacterDetailsSO& details) {
    std::string table;
    ReadMember(json, "statProgression", table);
    // No address is a valid choice and is not logged; statProgression stays as it was.
    if (table.empty()) return;
    if (!Engine::Assets::Exists(table)) {
        Engine::Log::Error("Class {}: no level table at {}.", details.characterID, table);
        return;
    }
    details.statProgression = Engine::Assets::Load(table).As<Combat::EntityStatsProgressionSO>();
}

void ReadDodge(const Engine::Json& json, CharacterDetailsSO& details) {
    std::string address;
    ReadMember(json, "dodgeAbility", address);
    if (address.empty()) return;
    // The result is stored before it is tested, so a failed load also clears a dodge the record
    // held before.
    details.dodgeAbility = Abilities::LoadAbility(address);
    if (!details.dodgeAbility) Engine::Log::Error("Class {}: no dodge at {}; the class cannot dodge.", details.characterID, address);
}

void ReadSkillSet(const Engine::Json& json, CharacterDetailsSO& details) {
    std::vector<std::string> skills;
    ReadMember(json, "skillSet", skills);
    // Clearing first makes a repeated read replace the skills instead of adding to them.
    details.skillSet.clear();
    for (const std::string& address : skills) {
        auto skill = Engine::Assets::Exists(address) ? Engine::Assets::Load(address).As<CharacterSkillSO>() : nullptr;
        if (!skill) {
            Engine::Log::Error("Class {}: no skill at {}; its slot stays empty.", details.characterID, address);
            continue;
        }
        details.skillSet.push_back(std::move(skill));
    }
}

}  // namespace

// The JSON library finds this function by its name and by the namespace of CharacterDetailsSO, so
// it has to stay in Duskreach::Player under this name.
void from_json(const Engine::Json& json, CharacterDetailsSO& details) {
    Engine::JsonDetail::ExpectObject(json);
    ReadMember(json, "characterID", details.characterID);
    ReadMember(json, "characterClass", details.characterClass);
    Foundation::ResourceJson::ReadSprite(json, "characterSprite", details.characterSprite);
    ReadMember(json, "maxAllowedExecutablePassives", details.maxAllowedExecutablePassives);
    ReadMember(json, "maxAllowedStatBoostPassives", details.maxAllowedStatBoostPassives);
    ReadMember(json, "characterInnatePassive", details.characterInnatePassive);
    ReadMember(json, "comboResetTimer", details.comboResetTimer);
    ReadMember(json, "autoRange", details.autoRange);
    ReadMember(json, "actionCompleteTimer", details.actionCompleteTimer);
    ReadMember(json, "staminaCapacity", details.staminaCapacity);
    ReadMember(json, "staminaRechargeRate", details.staminaRechargeRate);
    ReadTraits(json, details.characterTraits);
    ReadMember(json, "classElements", details.classElements);
    if (auto it = json.find("movementDetails"); it != json.end() && !it->is_null()) {
        auto movement = std::make_shared<Combat::MovementDetailsSO>();
        it->get_to(*movement);
        // The shared pointer is copied, not moved, because the next line still reads from it. It
        // keeps alive the object that movementDetails points at, so the two are set as a pair.
        details.movementDetailsAsset = movement;
        details.movementDetails = movement.get();
    }
    ReadMember(json, "dodgeDuration", details.dodgeDuration);
    // A throw from one of the materials leaves the fields above already written, so a record whose
    // read threw is only partly filled.
    ReadMaterial(json, "dodgeMaterial", details.dodgeMaterial);
    ReadMaterial(json, "charNormalMaterial", details.charNormalMaterial);
    ReadMaterial(json, "onLevelUpMaterial", details.onLevelUpMaterial);
    ReadMember(json, "deathSE", details.deathSE);
    ReadMember(json, "getHitSE", details.getHitSE);
    ReadMember(json, "getCritHitSE", details.getCritHitSE);
    ReadMember(json, "rozuvovUnlockCost", details.rozuvovUnlockCost);
    // Every class plays the generated body controller in the run; the sprint and the recast
    // phases hand it back after swapping their own.
    details.combatAnimatorController = CharacterAnimatorController();
    ReadCombos(json, details);
    ReadLevelTable(json, details);
    ReadDodge(json, details);
    ReadSkillSet(json, details);
}

}  // namespace Duskreach::Player
