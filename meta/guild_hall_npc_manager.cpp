/*
 * Collects the NPC entities below this object once, on creation, and decides which of them stand
 * in the hall. A character-instantiated or unlock event runs DisplayUnlockedNPCs, which works out
 * every figure afresh from the two account callbacks, so the order of events does not matter.
 */
#include "meta/guild_hall_npc_manager.h"

#include "engine/core/object.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "meta/npc_entity.h"

namespace Duskreach::Meta {

using Foundation::GameStaticEvents;

void GuildHallNPCManager::OnCreate() {
    for (NPCEntity* npc : object().GetComponentsInChildren<NPCEntity>(true)) npcCharacters_.push_back(npc);
    for (const Engine::Handle<NPCEntity>& npc : npcCharacters_)
        if (npc->IsNpcCharacter()) npc->object().SetActive(false);
    // For its whole life: the hall is mostly hidden while the town changes class or unlocks one.
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &GuildHallNPCManager::HandleGameEvent));
    Keep(GameStaticEvents::OnCharacterUnlocked.Subscribe([this](const std::string&) { DisplayUnlockedNPCs(); }));
}

void GuildHallNPCManager::HandleGameEvent(std::string_view name) {
    if (name == Foundation::Settings::characterInstantiated) DisplayUnlockedNPCs();
}

void GuildHallNPCManager::DisplayUnlockedNPCs() {
    const std::string current = currentClassId ? currentClassId() : std::string();
    for (const Engine::Handle<NPCEntity>& handle : npcCharacters_) {
        NPCEntity* npc = handle.get();
        if (!npc) continue;
        // Without isUnlocked nobody is shown. Without currentClassId the current id is empty, so
        // no character with an id is left out as the one being played.
        const bool shown = npc->IsNpcCharacter() && isUnlocked && isUnlocked(npc->CharacterId()) && npc->CharacterId() != current;
        npc->object().SetActive(shown);
    }
}

}  // namespace Duskreach::Meta
