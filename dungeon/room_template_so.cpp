/*
 * Reads room templates from their assets and groups them by biome. Reading resolves the room kind
 * through the shared kind list and the enemies through their addresses, so a template is usable
 * only when its kind was found; the grouping leaves out the ones without.
 */
#include "dungeon/room_template_so.h"

#include "dungeon/room_node_type_list.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

#include <algorithm>
#include <cctype>

namespace Duskreach::Dungeon {

void RoomTemplateSO::EnsureGuid() {
    // An empty guid counts as blank too, because all_of is true for an empty range.
    const bool blank = std::all_of(guid.begin(), guid.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    if (blank) guid = Engine::Guid::NewGuid();
}

void from_json(const Engine::Json& json, RoomTemplateSO& record) {
    Engine::JsonDetail::ExpectObject(json);
    record.guid = json.value("guid", std::string());
    record.roomAddress = json.value("roomAddress", std::string());
    const std::string kind = json.value("roomNodeType", std::string());
    // The record keeps a bare pointer into the shared list, so that list has to outlive the
    // templates. An unknown kind leaves null here.
    record.roomNodeType = RoomNodeTypeListSO::Shared()->Find(kind);
    if (!record.roomNodeType) Engine::Log::Error("Room template {}: unknown room kind '{}'.", record.roomAddress, kind);
    Engine::JsonDetail::ReadMember(json, "lowerBounds", record.lowerBounds);
    Engine::JsonDetail::ReadMember(json, "upperBounds", record.upperBounds);
    Engine::JsonDetail::ReadMember(json, "doorwayList", record.doorwayList);
    Engine::JsonDetail::ReadMember(json, "spawnPositionArray", record.spawnPositionArray);
    Engine::JsonDetail::ReadMember(json, "roomStepSoundEffect", record.roomStepSoundEffect);
    for (const std::string& address : json.value("enemySelection", std::vector<std::string>()))
        if (auto enemy = EnemyKind::Load(address)) record.enemySelection.push_back(std::move(enemy));
    // Connection flags stored in the asset are dropped: a template starts with its doorways open
    // to use.
    for (Doorway& d : record.doorwayList) d.isConnected = d.isUnavailable = false;
    record.EnsureGuid();
}

RoomTemplateByBiomeList RoomTemplateByBiomeList::FromAssets() {
    RoomTemplateByBiomeList out;
    std::vector<std::string> addresses = Engine::Assets::AddressesOfType("RoomTemplateSO");
    // Sorting fixes the order of the templates within a biome, whatever order the asset library
    // lists them in.
    std::sort(addresses.begin(), addresses.end());
    for (int b = 0; b < kBiomeCount; ++b) {
        RoomTemplateByBiome entry;
        entry.templateBiome = static_cast<Biome>(b);
        for (const std::string& address : addresses) {
            Engine::AssetHandle handle = Engine::Assets::Load(address);
            const Engine::Asset* asset = handle.result();
            // The label is tested before the content is read as a template. An asset with two
            // biome labels goes into both groups.
            if (!asset || !asset->HasLabel(BiomeName(entry.templateBiome))) continue;
            auto t = asset->As<RoomTemplateSO>();
            // A template without a kind is passed over quietly, since from_json has already logged
            // it.
            if (t && t->roomNodeType)
                entry.biomeRoomTemplateList.push_back(std::move(t));
            else if (!t)
                Engine::Log::Error("Room template {} could not be read.", address);
        }
        // A biome without templates gets no entry, so a position in the list is not a biome
        // number; go by templateBiome.
        if (!entry.biomeRoomTemplateList.empty()) out.roomTemplatesByBiome.push_back(std::move(entry));
    }
    return out;
}

}  // namespace Duskreach::Dungeon
