// What the run controller answers the subsystems below it (foundation/run_controller.h).
#include "dungeon/instantiated_room.h"
#include "dungeon/room.h"
#include "engine/core/object.h"
#include "dungeon/utils.h"
#include "assembly/game_manager.h"
#include "player/character.h"
#include "player/character_skill_manager.h"

namespace Duskreach::Foundation {

Engine::Vec3 GameManager::SuitablePositionInCurrentRoom(Engine::Vec3 centerPosition, float range) const {
    if (!currentRoom) return centerPosition;
    return Dungeon::Utils::GetSuitableRoomWorldPosition(*currentRoom, centerPosition, range);
}

bool GameManager::InCurrentRoom(const Engine::Object& object) const {
    const Dungeon::Room* room = currentRoom.get();
    if (!room || !room->instantiatedRoom) return false;
    // The nearest placed room up the hierarchy: each room's walls sit under its own object.
    const auto* enclosing = object.GetComponentInParent<Dungeon::InstantiatedRoom>();
    return enclosing && enclosing == room->instantiatedRoom;
}

const Combat::DamageParameters* GameManager::SkillDamageUpgrade(Player::SkillAction slot) const {
    const Player::Character* run = character.get();
    const Player::CharacterSkillManager* book = run ? run->skillManager.get() : nullptr;
    if (!book) return nullptr;
    const Player::CharacterSkillUpgrade* upgrades = book->FindUpgrades(slot);
    return upgrades ? &upgrades->skillDamageParameters : nullptr;
}

}  // namespace Duskreach::Foundation
