/*
 * Turns an address into a shared, read-only class passive and runs it on a character. Load looks
 * in the cache first, then picks the C++ type from the asset's type string. RunInnatePassive goes
 * through Load, and Connect hands it to the character set-up as a plain function pointer. Reset
 * empties the cache, so the next Load of an address asks the asset system again.
 */
#include "passives/class_passive_library.h"

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "passives/class_passives/berserker_passive_ability.h"
#include "passives/class_passives/mage_passive_ability.h"
#include "passives/class_passives/paladin_passive_ability.h"
#include "passives/class_passives/ranger_passive_ability.h"
#include "passives/class_passives/warrior_passive_ability.h"
#include "player/innate_passive.h"

#include <map>

namespace Duskreach::Passives {

namespace {

// A function-local static is built on the first call, so the order in which other globals start
// does not matter.
std::map<std::string, std::shared_ptr<const PassiveAbility>>& Cache() {
    static std::map<std::string, std::shared_ptr<const PassiveAbility>> cache;
    return cache;
}

template <class T>
std::shared_ptr<const PassiveAbility> Read(const Engine::Asset& asset) {
    return asset.As<T>();
}

}  // namespace

std::shared_ptr<const PassiveAbility> ClassPassiveLibrary::Load(const std::string& address) {
    auto& cache = Cache();
    if (auto it = cache.find(address); it != cache.end()) return it->second;
    Engine::AssetHandle handle = Engine::Assets::Load(address);
    const Engine::Asset* asset = handle.result();
    std::shared_ptr<const PassiveAbility> passive;
    if (!asset)
        Engine::Log::Error("Class passive {} is missing", address);
    else if (asset->type == "WarriorPassiveAbility")
        passive = Read<WarriorPassiveAbility>(*asset);
    else if (asset->type == "BerserkerPassiveAbility")
        passive = Read<BerserkerPassiveAbility>(*asset);
    else if (asset->type == "PaladinPassiveAbility")
        passive = Read<PaladinPassiveAbility>(*asset);
    else if (asset->type == "MagePassiveAbility")
        passive = Read<MagePassiveAbility>(*asset);
    else if (asset->type == "RangerPassiveAbility")
        passive = Read<RangerPassiveAbility>(*asset);
    else
        Engine::Log::Error("Class passive {}: unknown kind {}", address, asset->type);
    // Failures are cached as well: a missing or unknown asset is logged once, then gives null
    // without a retry until Reset.
    cache[address] = passive;
    return passive;
}

void ClassPassiveLibrary::RunInnatePassive(const std::string& address, Engine::Object& user) {
    if (std::shared_ptr<const PassiveAbility> passive = Load(address)) passive->ExecutePassiveAbility(user);
}

void ClassPassiveLibrary::Connect() { Player::innatePassiveRunner = &ClassPassiveLibrary::RunInnatePassive; }

// Passives still held elsewhere live on through their own shared_ptr.
void ClassPassiveLibrary::Reset() { Cache().clear(); }

}  // namespace Duskreach::Passives
