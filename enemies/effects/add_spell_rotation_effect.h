#pragma once
// An enemy step that asks the enemy's spell visual to spin, optionally starting it facing the
// aimed point. The start rotation of one activation goes with that activation's event: the
// designer settings shared by every enemy of a kind are never written.
#include "abilities/ability_effect.h"
#include "combat/enemy_action.h"
#include "foundation/shared/spin_settings.h"

namespace Duskreach::Enemies::Effects {

class AddSpellRotationEffect : public Abilities::AbilityEffects::AbilityEffect {
public:
    Foundation::SpinSettings spinSettings;
    EnemyAction enemyAction = EnemyAction::None;
    bool dynamicStartRotation = false;
    bool ellipseRotation = false;
    float delay = 0.f;
    bool alignAtStart = false;

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                     Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;

    // The settings an activation from the user's position toward the point spins with.
    Foundation::SpinSettings SettingsFor(Engine::Vec3 from, Engine::Vec3 point) const;
};

}  // namespace Duskreach::Enemies::Effects
