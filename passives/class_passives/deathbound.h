#pragma once
// The berserker's deathbound: the mode its skills raise sets HP to a share of the maximum and
// holds the player undamageable for the mode's time, optionally shielding the HP given up when it
// ends and draining every enemy's bleed into a stat. Also the skills' plain invincibility and
// healing-block windows.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "foundation/shared/stats.h"
#include "passives/display_passive.h"
#include "passives/i_passive_displayable.h"

#include <string_view>

namespace Duskreach::Player {
class Character;
}

namespace Duskreach::Passives {

class Deathbound : public Engine::Component, public IPassiveDisplayable {
public:
    static constexpr std::string_view onDeathboundEndShield = "OnDeathboundEnd_Shield";
    static constexpr std::string_view crimsonPact = "CrimsonPact_Activated";
    static constexpr std::string_view perfectImmunity = "DeathBound_PerfectImmunity";

    Engine::ObjectHandle vfxPrefab;
    // The mode's HUD slot and text; none logs at the description.
    const DisplayPassive* dummyPassiveAbility = nullptr;
    float hpPercentSet = 0.1f;
    float shieldTime = 3.f;
    Combat::Stats crimsonPactStat = Combat::Stats::ATK;
    float crimsonPactValuePerStack = 1.f;

    void InitializePassiveComponent() override {}
    float GetPassiveDisplayable() const override { return currentCooldown_; }
    float GetPassiveDisplayablePercent() const override { return deathboundTime_ > 0.f ? currentCooldown_ / deathboundTime_ : 0.f; }
    std::string GetDescription() override;

    bool active() const { return deathboundActive_; }
    // The end shield this mode raised and has not taken back.
    int shieldStanding() const { return shieldStanding_; }

protected:
    void OnStart() override;
    void OnDisable() override;

private:
    void Subscribe();
    void OnDeathboundActivated(float time);
    void OnInvincibilityActivated(float duration);
    void OnBlockHealActivated(float duration);
    void OnGameEvent(std::string_view name);
    void ApplyCrimsonPact();
    static Engine::Routine SetUp(Engine::Handle<Deathbound> self);
    static Engine::Routine Mode(Engine::Handle<Deathbound> self);
    static Engine::Routine EndShield(Engine::Handle<Deathbound> self, int amount);
    static Engine::Routine Invincibility(Engine::Handle<Deathbound> self, float duration);
    static Engine::Routine HealBlock(Engine::Handle<Deathbound> self, float duration);

    Engine::Handle<Player::Character> character_;
    float deathboundTime_ = 0.f;
    float currentCooldown_ = 0.f;
    int hpGivenUp_ = 0;
    int shieldStanding_ = 0;
    bool deathboundActive_ = false;
    bool shieldOnEnd_ = false;
    bool crimsonPactActive_ = false;
    bool perfectImmunityActive_ = false;
    bool subscribed_ = false;
    Engine::RoutineHandle deathboundCoroutine_;
    Engine::RoutineHandle invincibilityCoroutine_;
    Engine::RoutineHandle healBlockCoroutine_;
};

}  // namespace Duskreach::Passives
