#pragma once
// The common execution of a blessing grade: the blessing's component lives on a direct child of
// the player's skill-effects anchor, made by the first grade and found again by every later one,
// so a blessing keeps one component whatever the number of grades taken.
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "player/character.h"
#include "player/character_skill_manager.h"

#include <string>

namespace Duskreach::Passives {

// The anchor the passives hang their components on; the player object without a skill book.
inline Engine::Object& PassiveAnchor(Player::Character& character) {
    Player::CharacterSkillManager* book = character.skillManager.get();
    return book ? book->SkillEffectsAnchor() : character.object();
}

// The user's component of kind C, made on a new child named objectName when missing; none, with
// the error logged, when the user is not the player.
template <class C>
C* FindOrInstallPassive(Engine::Object& user, const std::string& objectName) {
    Player::Character* character = user.GetComponent<Player::Character>();
    if (!character) {
        Engine::Log::Error("No Character component found on {}", user.name());
        return nullptr;
    }
    Engine::Object& anchor = PassiveAnchor(*character);
    if (C* found = anchor.GetComponentInDirectChildren<C>()) return found;
    Engine::Object& child = anchor.world().CreateObject(objectName, &anchor);
    child.SetLocalPosition({});
    return &child.AddComponent<C>();
}

}  // namespace Duskreach::Passives
