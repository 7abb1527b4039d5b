#pragma once
// SoulFire on the player: the aura is a trigger circle on the component's object that burns each
// enemy standing in it once a second (the enemy's contact ledger holds the second); kills by the
// player add souls by tier. The souls ride in the run record; the reduction steps follow them.
#include "combat/contact_dealer.h"
#include "combat/enemy_tier.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "passives/i_passive_displayable.h"
#include "passives/i_passive_loadable.h"

#include <optional>
#include <string>

namespace Duskreach::Enemies {
class Enemy;
}
namespace Duskreach::Combat {
class EntityStats;
}
namespace Duskreach::Player {
class Character;
}

namespace Duskreach::Passives {

class SoulFirePassive;

class SoulFireComponent : public Engine::Component, public IPassiveDisplayable, public Combat::IContactDealer, public IPassiveLoadable {
public:
    static constexpr const char* kIdentifier = "SoulFire";
    static constexpr float kContactCooldown = 1.f;
    static constexpr float kBurnDuration = 3.f;

    void InitialiseSoulFirePassive(const SoulFirePassive& passive);
    // The aura's hit before it is dealt, for the current souls and the player's bonuses.
    int AuraDamage() const;
    static int SoulsOf(std::optional<Enemies::EnemyTier> tier);

    void InitializePassiveComponent() override {}
    float GetPassiveDisplayable() const override { return static_cast<float>(currentSouls_); }
    float GetPassiveDisplayablePercent() const override { return 0.f; }
    std::string GetDescription() override;

    Engine::Object* GetDealer() override { return &object(); }

    std::string PassiveIdentifier() const override { return kIdentifier; }
    PassiveProgress GetPassiveData() const override { return {currentSouls_, 0, 0, 0}; }
    void LoadPassiveData(int value1, int value2, int value3, int value4) override;

    void OnTriggerStay(Engine::Collider& other) override;

    int currentSouls() const { return currentSouls_; }
    float damageReduction() const { return currentDamageReductionValue_; }

protected:
    void OnDisable() override { preventSleepModeCoroutine_.Kill(); }

private:
    void OnEnemyDefeated(Engine::Handle<Enemies::Enemy> enemy, Engine::Handle<Combat::EntityStats> destroyer, int points);
    void GrantReduction(float newValue);

    Engine::Handle<Player::Character> character_;
    Engine::RoutineHandle preventSleepModeCoroutine_;
    float baseDamage_ = 0.f;
    float baseDamagePerSoul_ = 0.f;
    float baseBurnChance_ = 0.f;
    float chanceToBurnPerSoul_ = 0.f;
    int requiredSoulsForDamageReduction_ = 0;
    float damageReductionPerNSouls_ = 0.f;
    float maxDamageReduction_ = 0.f;
    int currentSouls_ = 0;
    float currentDamageReductionValue_ = 0.f;
    bool listening_ = false;
    std::string sb_;
};

}  // namespace Duskreach::Passives
