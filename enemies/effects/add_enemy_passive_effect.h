#pragma once
// Triggers the enemy copy of one of three blessings (ethereal swords, a rain of arrows, a rift
// wave) through the enemy's combat hub, whose blessing components carry it out. Other
// categories only complete.
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "combat/damage_parameters.h"
#include "foundation/shared/passive_category.h"

#include <memory>

namespace Duskreach::Abilities {
class ProjectileData;
}

namespace Duskreach::Enemies::Effects {

class AddEnemyPassiveEffect : public Abilities::AbilityEffects::AbilityEffect, public Utility::IPreloadablePoolObject {
public:
    Player::PassiveCategory category = Player::PassiveCategory::None;
    std::shared_ptr<const Abilities::ProjectileData> swordData;
    int swordsNum = 0;
    Combat::DamageParameters arrowParam;
    int arrowNum = 0;
    Combat::DamageParameters waveParam;

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data, Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
    void PreloadPoolableObjects() override;
};

}  // namespace Duskreach::Enemies::Effects
