#pragma once
// OathOfTheCorrupted on the player: a search routine raises a spike field under a random enemy
// in reach every half second until the cycle is spent, then rests and starts over. The fields
// are the component's own, reused once they have switched themselves off.
#include "combat/condition_parameters.h"
#include "combat/damage_parameters.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "foundation/resources/sound_effect_so.h"
#include "passives/i_passive_displayable.h"

#include <memory>
#include <vector>

namespace Duskreach::Combat {
class EnemyEntity;
}
namespace Duskreach::Player {
class Character;
}

namespace Duskreach::Passives {

class OathOfTheCorruptedPassive;
class CorruptionSpikes;

class OathOfTheCorruptedComponent : public Engine::Component, public IPassiveDisplayable {
public:
    static constexpr float kSearchInterval = 0.5f;

    void InitializeOathOfTheCorrupted(const OathOfTheCorruptedPassive& passive);

    void InitializePassiveComponent() override {}
    float GetPassiveDisplayable() const override { return static_cast<float>(instances_ - spikesUnleashed_); }
    float GetPassiveDisplayablePercent() const override { return cooldown_ > 0.f ? currentCd_ / cooldown_ : 0.f; }
    std::string GetDescription() override;

    int spikesUnleashed() const { return spikesUnleashed_; }
    bool coolingDown() const { return cooldownCoroutine_.alive(); }

protected:
    void OnDisable() override { searchCoroutine_.Kill(); }

private:
    void Unleash(Combat::EnemyEntity& target);
    CorruptionSpikes* FreeSpikes();
    void RestartSearch();
    static Engine::Routine SearchRoutine(Engine::Handle<OathOfTheCorruptedComponent> self);
    static Engine::Routine StartCooldown(Engine::Handle<OathOfTheCorruptedComponent> self);

    Engine::Handle<Player::Character> character_;
    Combat::DamageParameters param_;
    std::shared_ptr<const Combat::ConditionParameters> condiParam_;
    int instances_ = 0;
    int hits_ = 0;
    float radius_ = 0.f;
    float cooldown_ = 0.f;
    float hitRate_ = 0.f;
    float spikesDuration_ = 0.f;
    float spikesRadius_ = 0.f;
    Foundation::SoundEffectSO burstSfx_;
    int spikesUnleashed_ = 0;
    float currentCd_ = 0.f;
    Engine::RoutineHandle searchCoroutine_;
    // Kept so that a re-execution during the rest never starts a second countdown.
    Engine::RoutineHandle cooldownCoroutine_;
    std::vector<Combat::EnemyEntity*> validTargets_;
    std::vector<Engine::Handle<CorruptionSpikes>> spikes_;
    std::string description_;
    bool initialized_ = false;
};

}  // namespace Duskreach::Passives
