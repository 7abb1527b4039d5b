/*
 * Keeps the life-steal state of the player: the chance and share of the current grade, and the
 * life and mana gathered so far. Initialisation replaces the grade's values and leaves the totals
 * alone, while LoadPassiveData does the reverse, so neither call undoes the other.
 */
#pragma once
// Bloodlust on the player: hears every enemy hit and, below full health, rolls for life steal.
// Its run totals ride in the run record under "EssenceDrainer".
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "foundation/resources/sound_effect_so.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"
#include "passives/i_passive_displayable.h"
#include "passives/i_passive_loadable.h"

namespace Duskreach::Enemies {
class Enemy;
}
namespace Duskreach::Player {
class Character;
}

namespace Duskreach::Passives {

class BloodlustPassive;

class BloodlustComponent : public Engine::Component, public IPassiveDisplayable, public IPassiveLoadable {
public:
    static constexpr const char* kIdentifier = "EssenceDrainer";

    void InitialisePassiveAbility(const BloodlustPassive& passive);

    void InitializePassiveComponent() override {}
    // There is no cooldown to show, so both display values stay zero.
    float GetPassiveDisplayable() const override { return 0.f; }
    float GetPassiveDisplayablePercent() const override { return 0.f; }
    std::string GetDescription() override;

    std::string PassiveIdentifier() const override { return kIdentifier; }
    PassiveProgress GetPassiveData() const override { return {hpRecovered_, mpRecovered_, 0, 0}; }
    // Overwrites the totals rather than adding to them, in the order GetPassiveData gives them;
    // the last two slots carry nothing here.
    void LoadPassiveData(int value1, int value2, int, int) override {
        hpRecovered_ = value1;
        mpRecovered_ = value2;
    }

    int hpRecovered() const { return hpRecovered_; }
    int mpRecovered() const { return mpRecovered_; }

private:
    void StaticEvents_OnEnemyDamaged(Engine::Handle<Enemies::Enemy> enemy, const Combat::DamageResult& result,
                                     Combat::ReactionType reaction, Player::PassiveCategory category, Player::SkillAction action);

    Engine::Handle<Player::Character> character_;
    // A percentage, compared directly with a draw from 0 to 100, unlike omniSteal_, which holds a
    // fraction: 10 percent is stored there as 0.1.
    float triggerChance_ = 0.f;
    float omniSteal_ = 0.f;
    Foundation::SoundEffectSO activationSfx_;
    bool listening_ = false;
    int hpRecovered_ = 0;
    int mpRecovered_ = 0;
    std::string sb_;
};

}  // namespace Duskreach::Passives
