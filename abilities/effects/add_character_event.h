#pragma once
// A step of the player's abilities that raises one event of the player: the dodge (on the
// motion hub, with the controller's dodge cost, which pays the stamina and opens the dodge
// window), or invincibility, blocked heals or deathbound with the step's duration. Completes
// at once. Upgrades lengthen the run-time duration of the step asset, for every ability that
// lists it, until the next scene load.
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "abilities/effects/character_events_enum.h"
#include "engine/core/scene_load_watch.h"
#include "foundation/shared/i_description_getter.h"

#include <string>

namespace Duskreach::Abilities::AbilityEffects {

class AddCharacterEvent : public AbilityEffect, public IEffectUpgradeable<float>, public UI::IDescriptionGetter {
public:
    Player::CharacterEventsEnum characterEvent = Player::CharacterEventsEnum::DodgeActivated;
    float duration = 0.f;
    std::string upgradeable;

    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
    std::string Upgradable() const override { return upgradeable; }
    // Never below 0.
    void UpgradeEffect(const float& upgrade) override;
    std::string GetDescription() const override;
    float runtimeDuration() const {
        Refresh();
        return duration_;
    }

private:
    // A new scene starts the run-time copy over; descriptions read it too, hence mutable.
    void Refresh() const {
        if (sceneLoads_.Changed()) duration_ = duration;
    }

    mutable float duration_ = 0.f;
    mutable Engine::SceneLoadWatch sceneLoads_;
};

}  // namespace Duskreach::Abilities::AbilityEffects
