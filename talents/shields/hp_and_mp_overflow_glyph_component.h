#pragma once
// Healing past full health, life stolen at full health, or mana gained at full mana, turned into
// a shield that decays away.
#include "combat/heal_type.h"
#include "engine/flow/routine.h"
#include "foundation/shared/passive_category.h"
#include "talents/talent_component.h"

namespace Duskreach::Glyphs::Effects {

class HpAndMpOverflowGlyphComponent : public TalentComponent {
public:
    bool hpOverflow = false;
    bool exludePickUpHealing = false;
    bool exludeLifelineHealing = false;
    bool includeLifestealing = false;
    bool mpOverflow = false;
    float percentToConvert = 0.f;
    float shieldStartDecay = 0.f;
    float shieldDecayDuration = 0.f;

    HpAndMpOverflowGlyphComponent() : TalentComponent(true) {}
    void ApplyTalentEffect(int level) override;

private:
    void HandleHeal(float healthPercent, int currentHealth, int healAmount, Combat::HealType type);
    void HandleLifeSteal(int lifeStolen, float healthPercent, Player::PassiveCategory category);
    void HandleManaChanged(int currentMp, int mpChange, float mpFraction, bool displayFeedback);
    void Overflow(float amount);
    Engine::RoutineHandle overflowRoutine_;
};

}  // namespace Duskreach::Glyphs::Effects
