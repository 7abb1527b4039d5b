/*
 * Loads the passive assets labelled "Passive" and finds them by id. The first call to All reads
 * each address, picks the concrete type from the asset's kind and caches the results; later calls
 * return the same list until Reset. Find searches that list, so it triggers the load itself if
 * needed. A new kind of passive needs its include here and a branch in All, or its assets are
 * skipped with a warning.
 */
#include "passives/passive_library.h"

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "passives/blessings/artemis_descent_passive.h"
#include "passives/blessings/chain_quake_passive.h"
#include "passives/blessings/elemental_spirit_passive.h"
#include "passives/blessings/ethereal_swords_passive.h"
#include "passives/blessings/pact_with_the_forest_passive.h"
#include "passives/blessings/thundershock_passive.h"
#include "passives/blessings/twilight_rift_passive.h"
#include "passives/blessings/wraith_blades_passive.h"
#include "passives/blessings/bloodlust_passive.h"
#include "passives/blessings/chains_of_agony_passive.h"
#include "passives/blessings/distortion_field_passive.h"
#include "passives/blessings/guardian_angel_passive.h"
#include "passives/blessings/lifeline_passive.h"
#include "passives/blessings/mana_eater_passive.h"
#include "passives/blessings/oath_of_the_corrupted_passive.h"
#include "passives/blessings/radiant_onslaught_passive.h"
#include "passives/blessings/reaction_discharge_passive.h"
#include "passives/blessings/soul_fire_passive.h"
#include "passives/cooldown_reduction_passive.h"
#include "passives/stat_bonus_passive.h"

#include <optional>

namespace Duskreach::Passives {

namespace {

// An empty optional means not loaded yet, which differs from a loaded list with no passives in it.
// The local static is built on first use, so it does not depend on the start-up order of other
// files.
std::optional<std::vector<std::shared_ptr<const PassiveAbility>>>& Cache() {
    static std::optional<std::vector<std::shared_ptr<const PassiveAbility>>> cache;
    return cache;
}

template <class T>
std::shared_ptr<const PassiveAbility> Read(const Engine::Asset& asset) {
    // Null when the asset does not hold a T; All then leaves it out without a warning.
    std::shared_ptr<const T> passive = asset.As<T>();
    if (!passive) return nullptr;
    // An id with at least one character other than space, tab or line break is kept, and the
    // asset's own object is shared without copying.
    if (passive->passiveID.find_first_not_of(" \t\r\n") != std::string::npos) return passive;
    // A grade saved without an id takes its asset's guid, so runs can still name it.
    auto copy = std::make_shared<T>(*passive);
    // The id goes into a copy because the loaded asset is const and may be shared. Copying as T
    // keeps the fields of the concrete passive, which a copy of the base could not.
    copy->passiveID = asset.guid;
    return copy;
}

}  // namespace

const std::vector<std::shared_ptr<const PassiveAbility>>& PassiveLibrary::All() {
    auto& cache = Cache();
    if (cache) return *cache;
    // The list exists before the loop starts, so a load that finds no assets still counts as done
    // and is not repeated on each call.
    cache.emplace();
    for (const std::string& address : Engine::Assets::AddressesWithLabel("Passive")) {
        Engine::AssetHandle handle = Engine::Assets::Load(address);
        // This pointer comes from the handle, so it is used only within this pass of the loop;
        // what lasts is the shared pointer put in the cache.
        const Engine::Asset* asset = handle.result();
        if (!asset) continue;
        std::shared_ptr<const PassiveAbility> passive;
        // The kind must match the text exactly, including case, and the type given to Read has to
        // be the one the asset was parsed into.
        if (asset->type == "StatBonusPassive")
            passive = Read<StatBonusPassive>(*asset);
        else if (asset->type == "CooldownReductionPassive")
            passive = Read<CooldownReductionPassive>(*asset);
        else if (asset->type == "ChainQuakePassive")
            passive = Read<ChainQuakePassive>(*asset);
        else if (asset->type == "ArtemisDescentPassive")
            passive = Read<ArtemisDescentPassive>(*asset);
        else if (asset->type == "EtherealSwordsPassive")
            passive = Read<EtherealSwordsPassive>(*asset);
        else if (asset->type == "ElementalSpiritPassive")
            passive = Read<ElementalSpiritPassive>(*asset);
        else if (asset->type == "ThundershockPassive")
            passive = Read<ThundershockPassive>(*asset);
        else if (asset->type == "WraithBladesPassive")
            passive = Read<WraithBladesPassive>(*asset);
        else if (asset->type == "PactWithTheForestPassive")
            passive = Read<PactWithTheForestPassive>(*asset);
        else if (asset->type == "TwilightRiftPassive")
            passive = Read<TwilightRiftPassive>(*asset);
        else if (asset->type == "BloodlustPassive")
            passive = Read<BloodlustPassive>(*asset);
        else if (asset->type == "ChainsOfAgonyPassive")
            passive = Read<ChainsOfAgonyPassive>(*asset);
        else if (asset->type == "DistortionFieldPassive")
            passive = Read<DistortionFieldPassive>(*asset);
        else if (asset->type == "GuardianAngelPassive")
            passive = Read<GuardianAngelPassive>(*asset);
        else if (asset->type == "LifelinePassive")
            passive = Read<LifelinePassive>(*asset);
        else if (asset->type == "ManaEaterPassive")
            passive = Read<ManaEaterPassive>(*asset);
        else if (asset->type == "OathOfTheCorruptedPassive")
            passive = Read<OathOfTheCorruptedPassive>(*asset);
        else if (asset->type == "RadiantOnslaughtPassive")
            passive = Read<RadiantOnslaughtPassive>(*asset);
        else if (asset->type == "ReactionDischargePassive")
            passive = Read<ReactionDischargePassive>(*asset);
        else if (asset->type == "SoulFirePassive")
            passive = Read<SoulFirePassive>(*asset);
        else
            Engine::Log::Warning("Passive {}: unknown kind {}", address, asset->type);
        // Still null after an unknown kind or a failed Read, so the list holds no null entries and
        // Find can use each one unchecked.
        if (passive) cache->push_back(std::move(passive));
    }
    // The reference points into the cache, so callers must not hold it across a Reset.
    return *cache;
}

// A linear search in load order: if two assets share an id, the first one loaded wins. An unknown
// id gives null, which callers have to check. The returned pointer shares ownership, so the
// passive outlives a later Reset.
std::shared_ptr<const PassiveAbility> PassiveLibrary::Find(const std::string& passiveID) {
    for (const auto& passive : All())
        if (passive->passiveID == passiveID) return passive;
    return nullptr;
}

// Drops the library's own references; passives held elsewhere stay alive. The next All or Find
// loads afresh and may return different objects for the same ids, so compare passives by id rather
// than by pointer.
void PassiveLibrary::Reset() { Cache().reset(); }

}  // namespace Duskreach::Passives
