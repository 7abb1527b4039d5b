/*
 * Declares the component that holds the player's parry state. The public fields are settings the
 * passive fills in before setup, while the private members with a trailing underscore change
 * during play. InitializePassiveComponent comes first, then InitialiazeParryMastery sets the
 * starting chance and damage.
 */
#pragma once
// The paladin's parry mastery: the player's health parries physical hits with the chance held
// here; each parry answers with its look and, once unlocked, a skill C refund, a heal and a
// delayed counter-hit on the attacker.
#include "combat/damage_parameters.h"
#include "combat/impact_effect_so.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "foundation/shared/damage_result.h"
#include "passives/i_passive_displayable.h"

#include <memory>
#include <string_view>

namespace Duskreach::Combat {
class EnemyEntity;
}
namespace Duskreach::Player {
class Character;
}

namespace Duskreach::Passives {

class ParryMastery : public Engine::Component, public IPassiveDisplayable {
public:
    // These names are compared exactly with those of incoming game events, so a changed string
    // silently disables its upgrade.
    static constexpr std::string_view increaseParryChance = "ParryMastery_IncreaseParryChance";
    static constexpr std::string_view increaseReactiveParryDamage = "ParryMastery_IncreaseReactiveParryDamage";
    static constexpr std::string_view glyphEfficientParry = "Paladin_EfficientParry";
    static constexpr std::string_view glyphGuardianBond = "Paladin_GuardianBond";
    static constexpr float ultCdReduction = 1.f;
    // A fraction of maximum HP: 0.1 of 120 heals 12.
    static constexpr float parryHeal = 0.1f;

    // Designer fields of the template.
    Engine::ObjectHandle parryVfx;
    std::shared_ptr<const Abilities::ImpactEffectSO> reactiveDamageVfx;
    float parryChanceIncrease = 5.f;
    // Injected into reactiveParryParam_ by each damage upgrade; never used for a hit directly.
    Combat::DamageParameters reactiveParryParam;
    float reactiveDamageDelay = 0.3f;

    void InitializePassiveComponent() override;
    void InitialiazeParryMastery(float initialChance, const Combat::DamageParameters& initialReactiveParam);
    float GetPassiveDisplayable() const override { return 1.f; }
    float GetPassiveDisplayablePercent() const override { return 1.f; }
    std::string GetDescription() override;

    float parryChance() const { return parryChance_; }
    bool reactiveParry() const { return reactiveParry_; }

private:
    void OnDamageDodged(const Combat::DamageResult& hit, bool evasion);
    void OnGameEvent(std::string_view name);
    void AnnounceChance();
    // Static, so the routine reaches the component only through a handle it can test after the
    // wait.
    static Engine::Routine CounterHit(Engine::Handle<ParryMastery> self, Engine::Handle<Combat::EntityStats> attacker);

    Engine::Handle<Player::Character> character_;
    // The working copy that the counter-hit uses.
    Combat::DamageParameters reactiveParryParam_;
    // In percent, not as a fraction.
    float parryChance_ = 0.f;
    bool reactiveParry_ = false;
    bool efficientParryActive_ = false;
    bool guardianBondActive_ = false;
    // Guards against subscribing twice when setup is repeated.
    bool listening_ = false;
};

}  // namespace Duskreach::Passives
