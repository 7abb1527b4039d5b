#pragma once
// The player character's root component. The rest of the game reaches the player through it:
// it keeps its sibling components, sets the player up from the chosen class, reacts to hits
// (sounds, screen feedback, death), to level-ups, gear and stat changes and to the revive,
// answers the combat model's condition questions, tells the abilities where the player is and
// aims, and writes and restores the player's part of the run record. An entity carrying a
// Character is the player.
#include "abilities/ability_player.h"
#include "combat/condition_handler.h"
#include "combat/player_entity.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "foundation/shared/character_class.h"
#include "player/character_run_data.h"

#include <map>
#include <memory>
#include <string_view>

namespace Duskreach::Engine {
class Animator;
class AnimatorController;
class Material;
class Rigidbody;
class SpriteRenderer;
}  // namespace Duskreach::Engine
namespace Duskreach::Combat {
class CombatEntity;
class CombatEvents;
class ConditionDamageHandler;
class ContactDamageReceiver;
class ElementHandler;
class EntityStats;
class Experience;
class Health;
class Mana;
class MotionEvents;
class MotionHandler;
class Stamina;
class IRangedEntity;
struct DamageResult;
struct StatBoost;
}  // namespace Duskreach::Combat

namespace Duskreach::Player {

class CharacterEvents;
class PlayerController;
class CharacterSkillManager;
class CharacterDetailsSO;
class CharacterCrowdControlStates;
class IPassiveHandler;

// The hubs and vitals the combat model reaches (combatEvents, characterEvents, motionEvents,
// entityStats, health, mana, experience and the contact and condition handlers) are kept by
// Combat::PlayerEntity.
class Character : public Combat::PlayerEntity, public Combat::IConditionHandler, public Abilities::IAbilityPlayer {
public:
    // Designer data of the player object: the shadow and the level-up effect children, the
    // health share at or below which the critical-health look plays, and the shares of maximum
    // hit points that grade a hit's screen shake, in rising order.
    Engine::ObjectHandle shadow;
    Engine::ObjectHandle levelUpEffect;
    float criticalHpPercent = 0.f;
    float shake01Percent = 0.f;
    float shake02Percent = 0.f;
    float shake03Percent = 0.f;
    float shake04Percent = 0.f;
    float shake05Percent = 0.f;

    // The sibling components, found once on creation (those set beforehand are kept).
    Engine::Handle<Engine::SpriteRenderer> sprite;
    Engine::Handle<Engine::Rigidbody> rb;
    Engine::Handle<PlayerController> playerController;
    Engine::Handle<Engine::Animator> animator;
    Engine::Handle<Combat::MotionHandler> motionHandler;
    Engine::Handle<Combat::CombatEntity> combatEntity;
    Engine::Handle<Combat::ElementHandler> elementHandler;
    Engine::Handle<Combat::Stamina> stamina;
    Engine::Handle<CharacterSkillManager> skillManager;
    Engine::Handle<CharacterCrowdControlStates> crowdControlStates;
    Engine::Handle<Combat::IRangedEntity> rangedEntity;
    // The class asset the character was set up from; none before set-up. Its owner keeps it
    // loaded while the character lives.
    const CharacterDetailsSO* characterDetails = nullptr;

    // Condition types the character is immune to now (true) or no longer (false).
    std::map<Combat::ConditionType, bool> ConditionImmunities;
    Meta::CharacterClass characterClass = Meta::CharacterClass::None;
    bool isCriticalHp = false;
    bool perfectImmunity = false;
    bool initialGearChange = false;
    // The shader property of the level-up flash.
    int hitEffectBlend;

    Character();

    // Sets the character up as a member of the class, its innate passive last.
    void InitializeCharacter(const CharacterDetailsSO& details);
    // The class passive's per-enemy handler: every enemy set up for a spawn gets a copy of it.
    void SetPassiveHandler(std::shared_ptr<IPassiveHandler> handler) { passiveHandler_ = std::move(handler); }
    IPassiveHandler* PassiveHandler() const { return passiveHandler_.get(); }
    void SetRuntimeAnimatorController(std::shared_ptr<const Engine::AnimatorController> controller);
    Engine::Vec3 GetCharacterPosition() const { return object().position(); }
    // Also the element handler's: no condition and no element while set.
    void SetPerfectImmunity(bool immune) override;
    void SetSprintLook(std::shared_ptr<Engine::Material> material) override;
    // Maximum hit points and mana and both regenerations from the stats; the current values
    // stay.
    void UpdateAttributes();
    // The character's run state for the run record.
    CharacterRunData SaveCharacterRunData() const;
    // The same into a record kept between saves, reusing the room its tables had.
    void SaveCharacterRunDataInto(CharacterRunData& data) const;
    // Restores a saved run state over the next frames: experience and skill points one frame
    // later (then "CharRunLoaded"), hit points and mana three frames after that.
    void LoadCharacterRunData(const CharacterRunData& data);
    // Back on its feet after a death; runs on "Revive".
    void Revive();
    // Dead since its last death was announced, until the revive.
    bool deathAnnounced() const { return deathAnnounced_; }

    // The combat model's questions. Freeze is never refused by the immunity table.
    bool CanApplyCondition(Combat::ConditionType type) override;
    bool HasCondition(Combat::ConditionType type) override;

    // What the abilities read of the player.
    Engine::Object& AbilityPlayerObject() const override { return object(); }
    Engine::Vec2 LastMoveDirection() const override;
    Engine::Vec3 FindClosestPosition(float range) const override;
    Engine::Vec3 RangedTargetPoint() const override;

    bool InputDisabled() const override;
    bool DamageImmune() const override;
    std::optional<Engine::Vec2> ControlDirection() const override;
    std::optional<Engine::Vec2> PointerAim() const override;
    bool SkillWaiting() const override;
    float ControlMoveSpeed() const override;
    float DodgeCost() const override;
    const std::vector<const Combat::ComboDataSO*>* BaseAttackCombos() const override;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void Subscribe();
    static Engine::Routine LevelUpEffectRoutine(Engine::Handle<Character> self, float seconds);
    static Engine::Routine LoadCharacterState(Engine::Handle<Character> self, CharacterRunData data);

    // Handlers.
    void HandleTakeDamage(float healthPercent, int currentHealth, const Combat::DamageResult& damage);
    void HandleHpChanged(float healthPercent, int currentHealth);
    void HandleConditionImmunity(Combat::ConditionType type, bool immune);
    void HandleStatsValueUpdated() { UpdateAttributes(); }
    void HandleLevelUp();
    void HandleGearChanged();
    void HandleStatBoostAcquired(const std::vector<Combat::StatBoost>&) { UpdateAttributes(); }
    void HandleGameEvent(std::string_view name);

    // What the run state holds for systems that are not on the character: kept as loaded so
    // that the next save writes it back unchanged.
    CharacterRunData carried_;
    bool deathAnnounced_ = false;
    std::shared_ptr<IPassiveHandler> passiveHandler_;
};

}  // namespace Duskreach::Player
