#pragma once
// The crowd control that holds the player. Freeze, stun and knock-back take the input away for
// their time (a knock-back also throws the player off the source); a root pins the player in
// place but lets it act; slows and speed-ups are handed on as move-speed changes. A new crowd
// control of a kind in force replaces it, and input comes back only when the last of freeze,
// stun and knock-back has ended. A full cleanse ends all of them and hands input back; the
// player's death ends them and leaves the input as it is.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"
#include "engine/flow/tween.h"
#include "foundation/shared/condition_type.h"

#include <memory>
#include <set>
#include <string_view>

namespace Duskreach::Engine {
class Material;
class SpriteRenderer;
}  // namespace Duskreach::Engine
namespace Duskreach::Combat {
class EntityStats;
}

namespace Duskreach::Player {

class Character;

class CharacterCrowdControlStates : public Engine::Component {
public:
    using ConditionType = Combat::ConditionType;

    CharacterCrowdControlStates();

    // Nothing holds the player.
    bool FreeToAct() const { return ccConditions_.empty(); }
    bool CcedBy(ConditionType type) const { return ccConditions_.contains(type); }
    // No freeze, stun or knock-back; a root does not stop acting.
    bool CanAct() const;

    void FreezeCharacter(float duration);
    void StunCharacter(float duration);
    void KnockbackCharacter(float duration, float thrust, Engine::Vec3 sourcePosition);
    void ImmobilizeCharacter(float duration);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

private:
    // Adds the type and restarts its routine unless the character refuses it.
    bool Begin(ConditionType type, float duration);
    void End(ConditionType type, float duration);
    void EndAll(bool handInputBack);
    void SetInput(bool enabled) const;
    Engine::RoutineHandle& RoutineOf(ConditionType type);

    static Engine::Routine StunRoutine(Engine::Handle<CharacterCrowdControlStates> self, float duration);
    static Engine::Routine FreezeRoutine(Engine::Handle<CharacterCrowdControlStates> self, float duration);
    static Engine::Routine FreezeLook(Engine::Handle<CharacterCrowdControlStates> self, float duration);
    static Engine::Routine KnockbackRoutine(Engine::Handle<CharacterCrowdControlStates> self, float duration, float thrust,
                                            Engine::Vec3 source);
    static Engine::Routine RootRoutine(Engine::Handle<CharacterCrowdControlStates> self, float duration);

    void OnConditionApplied(ConditionType type, float duration, float conditionValue, Engine::Vec3 source,
                            Combat::EntityStats* applier);
    void OnConditionsCleansed(bool all, ConditionType type);
    void OnGameEvent(std::string_view name);

    std::set<ConditionType> ccConditions_;
    Engine::Handle<Character> character_;
    Engine::Handle<Engine::SpriteRenderer> sR_;
    Engine::RoutineHandle stunRoutine_;
    Engine::RoutineHandle freezeRoutine_;
    Engine::RoutineHandle knockbackRoutine_;
    Engine::RoutineHandle immobilizedRoutine_;
    std::shared_ptr<Engine::Material> normalMaterial_;
    std::shared_ptr<Engine::Material> freezeMaterial_;
    Engine::Tween freezeTween_;
    int fadeAmount_;
};

}  // namespace Duskreach::Player
