#pragma once
// The player character's root component. It keeps its sibling components so the rest of the
// game reaches the player's hubs, controller and vitals through it; an entity carrying a
// Character is the player.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "player/character_run_data.h"

#include <string_view>

namespace Duskreach::Combat {
class CombatEvents;
class MotionEvents;
class EntityStats;
class Health;
class Mana;
class Experience;
class ContactDamageReceiver;
class ConditionDamageHandler;
struct DamageResult;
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
    // The class asset the character was set up from; none before set-up. Its owner keeps it
    // loaded while the character lives.
    const CharacterDetailsSO* characterDetails = nullptr;

    // Sets the character up as a member of the class.
    void InitializeCharacter(const CharacterDetailsSO& details);
    // The character's run state for the run record.
    CharacterRunData SaveCharacterRunData() const;
    // Restores a saved run state over the next frames: skills and experience one frame later
    // (then "CharRunLoaded"), hit points and mana three frames later.
    void LoadCharacterRunData(const CharacterRunData& data);

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void HandleGameEvent(std::string_view name);
    void HandleTakeDamage(float healthPercent, int currentHealth, const Combat::DamageResult& damage);
    // What the run state holds for systems that are not on the character: kept as loaded so
    // that the next save writes it back unchanged.
    CharacterRunData carried_;
};

}  // namespace Duskreach::Player
