/*
 * Reads the gear's JSON files and hands the results to a GearingManager. Load registers the set
 * abilities, then takes the settings, affix templates and set tiers from a file each; a file that
 * cannot be read leaves the manager's matching lists as they were. ReadBonuses and ReadTiers check
 * each entry in a try block of its own and add it only when complete, so a bad entry does not cost
 * the others.
 */
#include "gear/gear_data.h"

#include "engine/core/data_folder.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/save/files.h"
#include "gear/gear_set_immunity.h"
#include "gear/gear_set_stacking_buffs.h"
#include "gear/gear_set_upgrade_basic_attacks.h"
#include "gear/gear_set_upgrade_damage_skills.h"
#include "gear/gear_set_stat_boost.h"
#include "gear/gearing_manager.h"

#include <cmath>

namespace Duskreach::Gear {

namespace {

std::optional<Engine::Json> ReadFile(const char* relative) {
    const auto file = Engine::DataFolder::File(relative);
    std::string error;
    // Both steps write to the same error text. It is logged when reading or parsing failed; JSON
    // that parses to something other than an object gets a fixed message.
    std::optional<std::string> text = Engine::Files::ReadAllText(file, &error);
    std::optional<Engine::Json> json = text ? Engine::ParseJson(*text, &error) : std::nullopt;
    if (!json || !json->is_object()) {
        Engine::Log::Error("Gear data {} unreadable: {}", file.string(), json ? "not an object" : error);
        return std::nullopt;
    }
    return json;
}

Rarity ReadRarity(const Engine::Json& entry) {
    const int r = entry.value("rarity", 0);
    // None is the highest value let through, and a missing rarity counts as 0. The throw is caught
    // by the list readers, which drop the entry.
    if (r < 0 || r > static_cast<int>(Rarity::None)) throw std::runtime_error("rarity out of range");
    return static_cast<Rarity>(r);
}

std::string GuidOrNew(const Engine::Json& entry, const char* name) {
    std::string guid = entry.value(name, std::string());
    // An empty or blank id is replaced by a new one, made afresh at every load.
    if (guid.find_first_not_of(" \t\r\n") == std::string::npos) guid = Engine::Guid::NewGuid();
    return guid;
}

}  // namespace

std::vector<GearBonusSO> GearData::ReadBonuses(const Engine::Json& json) {
    std::vector<GearBonusSO> bonuses;
    const auto list = json.find("bonuses");
    // A missing list is no error and gives an empty result, which Load then puts in place of the
    // manager's templates.
    if (list == json.end() || !list->is_array()) return bonuses;
    for (const Engine::Json& entry : *list) {
        try {
            GearBonusSO bonus;
            bonus.guid = GuidOrNew(entry, "guid");
            bonus.rarity = ReadRarity(entry);
            const int stat = entry.at("stat").get<int>();
            // The stat later indexes arrays of kStatCount entries in GearComponent, so a wrong
            // number has to stop here.
            if (stat < 0 || stat >= Combat::kStatCount || stat == static_cast<int>(Combat::Stats::NONE))
                throw std::runtime_error("stat out of range");
            bonus.stat = static_cast<Combat::Stats>(stat);
            bonus.isPercentage = entry.value("isPercentage", false);
            bonus.isPercentageOnUI = entry.value("isPercentageOnUI", false);
            bonus.baseValue = entry.at("baseValue").get<float>();
            bonus.maxValue = entry.at("maxValue").get<float>();
            // Without increments an upgrade of the affix is counted but adds nothing.
            bonus.valueIncrements = entry.value("valueIncrements", std::vector<float>{});
            // A range of 3 to 3 is allowed and 5 to 2 is not. NaN needs the finite test, since it
            // would get past the comparison.
            if (!std::isfinite(bonus.baseValue) || !std::isfinite(bonus.maxValue) || bonus.maxValue < bonus.baseValue)
                throw std::runtime_error("the value range is not a range");
            bonuses.push_back(std::move(bonus));
        } catch (const std::exception& e) {
            Engine::Log::Error("Gear affix template left out: {}", e.what());
        }
    }
    return bonuses;
}

std::vector<GearSetSO> GearData::ReadTiers(const Engine::Json& json) {
    std::vector<GearSetSO> tiers;
    const auto list = json.find("tiers");
    if (list == json.end() || !list->is_array()) return tiers;
    for (const Engine::Json& entry : *list) {
        try {
            GearSetSO tier;
            tier.gearSetGuid = GuidOrNew(entry, "gearSetGuid");
            tier.gearSetNameKey = entry.value("gearSetNameKey", std::string());
            tier.gearSetGrade = entry.value("gearSetGrade", std::string());
            tier.requiredPieces = entry.at("requiredPieces").get<int>();
            // The upper bound matches the gear item classes, which run from 1 to 7.
            if (tier.requiredPieces < 1 || tier.requiredPieces > 7) throw std::runtime_error("requiredPieces out of 1..7");
            const Engine::Json& set = entry.at("gearSetType");
            // The set is given by name or by number. A number must lie from 0 to kGearSetTypeCount
            // - 1; any other kind of value, such as a list, ends in nullopt and drops the tier.
            std::optional<GearSetType> type = set.is_string() ? GearSetTypeFromName(set.get<std::string>())
                                              : set.is_number_integer() && set.get<int>() >= 0 && set.get<int>() < kGearSetTypeCount
                                                  ? std::optional<GearSetType>(static_cast<GearSetType>(set.get<int>()))
                                                  : std::nullopt;
            if (!type) throw std::runtime_error("unknown gearSetType");
            tier.gearSetType = *type;
            tier.rarity = ReadRarity(entry);
            if (auto abilities = entry.find("gearSetAbility"); abilities != entry.end())
                for (const Engine::Json& a : *abilities) {
                    GearSetAbilityEntry ability;
                    // Both kind and name are required, and one ability without them drops the
                    // whole tier; missing data becomes an empty object.
                    ability.kind = a.at("kind").get<std::string>();
                    ability.name = a.at("name").get<std::string>();
                    ability.data = a.value("data", Engine::Json::object());
                    tier.gearSetAbility.push_back(std::move(ability));
                }
            tiers.push_back(std::move(tier));
        } catch (const std::exception& e) {
            Engine::Log::Error("Gear set tier left out: {}", e.what());
        }
    }
    return tiers;
}

void GearData::Load(GearingManager& manager) {
    GearSetStatBoost::Register();
    GearSetImmunity::Register();
    GearSetUpgradeDamageSkills::Register();
    GearSetUpgradeBasicAttacks::Register();
    GearSetStackingBuffs::Register();
    if (std::optional<Engine::Json> settings = ReadFile("gear/gear_settings.json")) {
        try {
            manager.gearInventoryClasses.clear();
            for (const Engine::Json& c : settings->value("gearInventoryClasses", Engine::Json::array()))
                manager.gearInventoryClasses.push_back({c.at("inventoryName").get<std::string>(), c.at("itemClass").get<int>()});
            manager.startingGears = settings->value("startingGears", std::vector<std::string>{});
        } catch (const std::exception& e) {
            Engine::Log::Error("Gear settings: {}", e.what());
        }
    }
    if (std::optional<Engine::Json> bonuses = ReadFile("gear/gear_bonuses.json")) manager.allGearBonuses = ReadBonuses(*bonuses);
    if (std::optional<Engine::Json> sets = ReadFile("gear/gear_sets.json")) manager.SetGearSets(ReadTiers(*sets));
}

}  // namespace Duskreach::Gear
