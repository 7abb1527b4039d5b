/*
 * Holds the state that a timed mana drain and a hit handler share: the drain writes the total and
 * the damage share, and the handler only reads the share. Both routines are static and take a
 * handle instead of using this, so they can notice after a wait that the component is gone. The
 * rates are stored as shares of 1, already scaled from the passive's percents.
 */
#pragma once
// ManaEater on the player: the drain routine and the bursts that follow the player's hits. The
// drained total rides in the run record.
#include "combat/impact_effect_so.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"
#include "passives/i_passive_displayable.h"
#include "passives/i_passive_loadable.h"

namespace Duskreach::Enemies {
class Enemy;
}
namespace Duskreach::Combat {
class EnemyEntity;
}
namespace Duskreach::Player {
class Character;
}

namespace Duskreach::Passives {

class ManaEaterPassive;

class ManaEaterComponent : public Engine::Component, public IPassiveDisplayable, public IPassiveLoadable {
public:
    static constexpr const char* kIdentifier = "ManaEater";
    // Seconds between drain steps. manaDrain_ is a share per step, and the description counts on
    // ten steps a second.
    static constexpr float kDrainInterval = 0.1f;
    static constexpr float kBurstDelay = 0.1f;
    // A share of the hit, so a burst is worth at most twice its damage before the passive damage
    // bonus.
    static constexpr float kMaxExtraDamage = 2.f;
    static constexpr int kVfxThreshold = 1000;

    void InitializeManaEaterPassive(const ManaEaterPassive& passive);
    void DrainMana();

    void InitializePassiveComponent() override {}
    float GetPassiveDisplayable() const override { return static_cast<float>(totalMpDrained_); }
    float GetPassiveDisplayablePercent() const override { return 0.f; }
    std::string GetDescription() override;

    std::string PassiveIdentifier() const override { return kIdentifier; }
    PassiveProgress GetPassiveData() const override { return {totalMpDrained_, 0, 0, 0}; }
    // extraDamage_ follows at the next DrainMana, which also applies the cap to the loaded total.
    void LoadPassiveData(int value1, int, int, int) override { totalMpDrained_ = value1; }

    float extraDamage() const { return extraDamage_; }
    int totalMpDrained() const { return totalMpDrained_; }
    // Bursts shown with the burst visual, for the look and the tests.
    int bigBursts() const { return bigBursts_; }

protected:
    // Stops the drain; InitializeManaEaterPassive starts it again.
    void OnDisable() override { manaDrainCoroutine_.Kill(); }

private:
    void OnEnemyDamagedHandler(Engine::Handle<Enemies::Enemy> enemy, const Combat::DamageResult& result,
                               Combat::ReactionType reaction, Player::PassiveCategory category, Player::SkillAction action);
    static Engine::Routine ManaDrain(Engine::Handle<ManaEaterComponent> self);
    static Engine::Routine ManaBurstDamage(Engine::Handle<ManaEaterComponent> self, Engine::Handle<Combat::EnemyEntity> enemy,
                                           Combat::DamageResult burst);

    Engine::Handle<Player::Character> character_;
    Engine::RoutineHandle manaDrainCoroutine_;
    Abilities::ImpactEffectSO vfx_;
    bool hasVfx_ = false;
    float manaDrain_ = 0.f;
    float dmgPerKMPDrained_ = 0.f;
    float extraDamage_ = 0.f;
    float minExtraDmg_ = 0.f;
    // In multiples of maximum MP: 20 with 1000 maximum MP caps the total at 20000.
    float maxMpCap_ = 0.f;
    int mpDrained_ = 0;
    int totalMpDrained_ = 0;
    int bigBursts_ = 0;
    bool initialized_ = false;
    std::string sb_;
};

}  // namespace Duskreach::Passives
