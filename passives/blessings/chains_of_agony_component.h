#pragma once
// ChainsOfAgony on the player: a search routine throws a chain every hitRate seconds at a random
// enemy in reach, then rests for the cooldown and starts a new cycle. The chains are the
// component's own, reused once they have switched themselves off.
#include "combat/condition_parameters.h"
#include "combat/damage_parameters.h"
#include "combat/impact_effect_so.h"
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

class ChainsOfAgonyPassive;
class ChainOfAgony;

class ChainsOfAgonyComponent : public Engine::Component, public IPassiveDisplayable {
public:
    static constexpr float kSearchRangeSqr = 64.f;  // 8 units, whatever the grade

    void InitializeChainsOfAgony(const ChainsOfAgonyPassive& passive);

    void InitializePassiveComponent() override {}
    float GetPassiveDisplayable() const override { return static_cast<float>(nrChains_ - chainUnleashed_); }
    float GetPassiveDisplayablePercent() const override { return cooldown_ > 0.f ? currentCd_ / cooldown_ : 0.f; }
    std::string GetDescription() override;

    int chainsUnleashed() const { return chainUnleashed_; }
    bool searching() const { return searchCoroutine_.alive(); }

protected:
    void OnDisable() override { searchCoroutine_.Kill(); }

private:
    void UnleashChain(Combat::EnemyEntity& target);
    ChainOfAgony* FreeChain();
    void RestartSearch();
    static Engine::Routine SearchRoutine(Engine::Handle<ChainsOfAgonyComponent> self);
    static Engine::Routine StartCooldown(Engine::Handle<ChainsOfAgonyComponent> self);

    Engine::Handle<Player::Character> character_;
    Combat::DamageParameters damageParam_;
    std::shared_ptr<const Combat::ConditionParameters> condiParam_;
    Abilities::ImpactEffectSO chainImpact_;
    bool hasImpact_ = false;
    Foundation::SoundEffectSO chainLaunchSfx_;
    float chainDuration_ = 0.f;
    float chainLength_ = 8.f;
    int nrChains_ = 0;
    int chainUnleashed_ = 0;
    float hitRate_ = 0.f;
    float cooldown_ = 0.f;
    float currentCd_ = 0.f;
    std::vector<Combat::EnemyEntity*> validTargets_;
    std::vector<Engine::Handle<ChainOfAgony>> chains_;
    Engine::RoutineHandle searchCoroutine_;
    std::string description_;
    bool listening_ = false;
};

}  // namespace Duskreach::Passives
