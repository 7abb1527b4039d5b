#pragma once
// The player character's root component. It keeps its sibling components so the rest of the
// game reaches the player's hubs, controller and vitals through it; an entity carrying a
// Character is the player.
#include "engine/component.h"
#include "engine/handle.h"

namespace Duskreach::Combat {
class CombatEvents;
class MotionEvents;
class EntityStats;
class Health;
class Mana;
class Experience;
class ContactDamageReceiver;
class ConditionDamageHandler;
}  // namespace Duskreach::Combat

namespace Duskreach::Player {

class CharacterEvents;
class PlayerController;
class CharacterSkillManager;
class CharacterDetailsSO;

class Character : public Engine::Component {
public:
    Engine::Handle<Combat::CombatEvents> combatEvents;
    Engine::Handle<CharacterEvents> characterEvents;
    Engine::Handle<Combat::MotionEvents> motionEvents;
    Engine::Handle<PlayerController> playerController;
    Engine::Handle<Combat::EntityStats> entityStats;
    Engine::Handle<Combat::Health> health;
    Engine::Handle<Combat::Mana> mana;
    Engine::Handle<Combat::Experience> experience;
    Engine::Handle<Combat::ContactDamageReceiver> contactDamageReceiver;
    Engine::Handle<Combat::ConditionDamageHandler> conditionDamageHandler;
    Engine::Handle<CharacterSkillManager> skillManager;
    // The class asset the character was set up from; none before set-up.
    const CharacterDetailsSO* characterDetails = nullptr;
};

}  // namespace Duskreach::Player
