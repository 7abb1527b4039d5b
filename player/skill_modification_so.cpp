/*
 * Builds skill modification cards from JSON and resolves the addresses in them to loaded
 * abilities, effects, damage records and combo steps. LoadSkillModification is the way in by
 * address: it copies the card it finds and completes the copy with its address and, if needed, an
 * id. A blank ability address means that the card has none, while an address that leads to no
 * usable asset throws a JsonError, so a wrong reference does not pass as an empty one.
 */
#include "player/skill_modification_so.h"

#include "abilities/ability_factory.h"
#include "combat/buff_parameters.h"
#include "combat/combo_data_so.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace Duskreach::Player {

using Engine::JsonDetail::ReadMember;

namespace {

// A string is the address of an effect asset, whose effect the card then shares; any other JSON
// goes to the factory as an inline definition.
Abilities::Ability::Effect ReadEffect(const Engine::Json& json) {
    if (json.is_string()) {
        auto asset = Engine::Assets::Load(json.get<std::string>()).As<Abilities::AbilityEffectAsset>();
        if (!asset || !asset->effect) throw Engine::JsonError("abilityEffects", "no effect at \"" + json.get<std::string>() + "\"");
        return asset->effect;
    }
    return Abilities::AbilityFactory::ReadAbilityEffect(json);
}

// Null means that the key gave no address. An address that loads nothing throws instead, so
// callers can read null as "no ability" and not as a failed load.
std::shared_ptr<const Abilities::Ability> ReadAbility(const Engine::Json& json, const char* key) {
    std::string address;
    ReadMember(json, key, address);
    if (address.empty()) return nullptr;
    auto ability = Abilities::LoadAbility(address);
    if (!ability) throw Engine::JsonError(key, "no ability at \"" + address + "\"");
    return ability;
}

}  // namespace

// The ability is optional in the JSON, so a ModifyAbility card without one falls back to its own
// icon.
std::string SkillModificationSO::GetModificationIcon() const {
    if (type == SkillModificationType::ModifyAbility && ability) return ability->abilitySprite;
    return icon;
}

void from_json(const Engine::Json& json, SkillModificationSO& m) {
    Engine::JsonDetail::ExpectObject(json);
    ReadMember(json, "modificationID", m.modificationID);
    ReadMember(json, "icon", m.icon);
    ReadMember(json, "modificationName", m.modificationName);
    ReadMember(json, "modificationNameKey", m.modificationNameKey);
    ReadMember(json, "description", m.description);
    ReadMember(json, "descriptionKey", m.descriptionKey);
    ReadMember(json, "descriptionValue", m.descriptionValue);
    ReadMember(json, "showOnDetails", m.showOnDetails);
    ReadMember(json, "type", m.type);
    ReadMember(json, "phase", m.phase);
    m.ability = ReadAbility(json, "ability");
    // Entries are appended below, so a second read into the same card would double the list
    // without this. A value that is not an array leaves it empty.
    m.abilityEffects.clear();
    if (auto it = json.find("abilityEffects"); it != json.end() && it->is_array())
        for (const Engine::Json& entry : *it) m.abilityEffects.push_back(ReadEffect(entry));
    if (auto it = json.find("targetingStrategy"); it != json.end() && it->is_object())
        m.targetingStrategy = Abilities::AbilityFactory::ReadTargetingStrategy(*it);
    ReadMember(json, "gameEvent", m.gameEvent);
    // Unlike targetingStrategy, which must be an object, the swapper may also be an address, so
    // only null is skipped.
    if (auto it = json.find("swapper"); it != json.end() && !it->is_null()) m.swapper = ReadEffect(*it);
    ReadMember(json, "rangeIncrease", m.rangeIncrease);
    ReadMember(json, "widthIncrease", m.widthIncrease);
    ReadMember(json, "instancesToAdd", m.instancesToAdd);
    ReadMember(json, "angleStepIncrease", m.angleStepIncrease);
    ReadMember(json, "upgradable", m.upgradable);
    if (auto it = json.find("damageUpgrade"); it != json.end() && it->is_string()) {
        // A whole damage record (an explosion on impact, say) by its asset's address.
        auto upgrade = Engine::Assets::Exists(it->get<std::string>())
                           ? Engine::Assets::Load(it->get<std::string>()).As<Abilities::DamageSkillData>()
                           : nullptr;
        // A missing asset and an asset of another type both arrive here as null and end in the
        // same error.
        if (!upgrade) throw Engine::JsonError("damageUpgrade", "no damage skill data at \"" + it->get<std::string>() + "\"");
        m.damageUpgrade = std::move(upgrade);
    } else if (it != json.end() && it->is_object()) {
        // The inline form fills just these two members; the rest of the record keeps its defaults.
        auto upgrade = std::make_shared<Abilities::DamageSkillData>();
        ReadMember(*it, "damageParameters", upgrade->damageParameters);
        ReadMember(*it, "contactCooldown", upgrade->contactCooldown);
        m.damageUpgrade = std::move(upgrade);
    }
    if (auto it = json.find("buffUpgrade"); it != json.end() && it->is_object()) {
        auto upgrade = std::make_shared<Combat::BuffParameters>();
        // This takes the parent object and the key, so it reads the same object that the iterator
        // points to.
        ReadMember(json, "buffUpgrade", *upgrade);
        m.buffUpgrade = std::move(upgrade);
    }
    std::vector<std::string> combos;
    ReadMember(json, "comboUpgrade", combos);
    m.comboUpgrade.clear();
    // Both lists are cleared and filled together: the pointer at index i of comboUpgrade is owned
    // by entry i of comboUpgradeAssets.
    m.comboUpgradeAssets.clear();
    for (const std::string& address : combos) {
        auto step = Engine::Assets::Exists(address) ? Engine::Assets::Load(address).As<Combat::ComboDataSO>() : nullptr;
        if (!step) throw Engine::JsonError("comboUpgrade", "no combo step at \"" + address + "\"");
        // The raw pointer must be taken before the next line moves step away and leaves it empty.
        m.comboUpgrade.push_back(step.get());
        m.comboUpgradeAssets.push_back(std::move(step));
    }
    ReadMember(json, "costUpgrade", m.costUpgrade);
    ReadMember(json, "valueUpgrade", m.valueUpgrade);
    m.skillPhase = ReadAbility(json, "skillPhase");
}

std::shared_ptr<const SkillModificationSO> LoadSkillModification(std::string_view address) {
    Engine::AssetHandle handle = Engine::Assets::Load(address);
    const Engine::Asset* asset = handle.result();
    if (!asset) return nullptr;
    auto read = asset->As<SkillModificationSO>();
    if (!read) return nullptr;
    // The name and id are written to a copy, so the card held by the asset stays as it was read.
    // Each call makes a new object, so two loads of one address give different pointers.
    auto modification = std::make_shared<SkillModificationSO>(*read);
    modification->name = std::string(address);
    // A blank id takes the asset's guid, which the loader fills and keeps.
    if (modification->modificationID.find_first_not_of(" \t\r\n") == std::string::npos) modification->modificationID = asset->guid;
    return modification;
}

}  // namespace Duskreach::Player
