#pragma once
// The ranger's elusive pace: every third basic attack applies the class's buff bundle; skill C
// eagle-marks the first unmarked enemies in sight; any skill's buff ending lifts every mark.
#include "combat/buff_parameters.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "foundation/shared/skill_action.h"
#include "passives/i_passive_displayable.h"

#include <string_view>

namespace Duskreach::Player {
class Character;
}

namespace Duskreach::Passives {

class ElusivePaceHandler : public Engine::Component, public IPassiveDisplayable {
public:
    static constexpr std::string_view addEagleMark = "EagleMarks_AddEagleMark";
    static constexpr std::string_view eagleMarkMod = "EagleMark_Mod_DamageIncrease";

    // Designer fields of the template.
    Engine::ObjectHandle windTrailsVfx;
    float initialMarkedDamage = 10.f;  // percent of a hit
    float markedDamageIncrease = 5.f;  // percent

    void InitializePassiveComponent() override;
    void InitializePassiveAbility(const Combat::BuffParameters* buffs, float eagleSightRange);
    // A fraction of the hit.
    float GetMarkedDamage() const { return markedDamage_ / 100.f; }
    void MarkEnemy();
    void UnMarkAllEnemies(Player::SkillAction skill);
    float GetPassiveDisplayable() const override { return 1.f; }
    float GetPassiveDisplayablePercent() const override { return 1.f; }
    std::string GetDescription() override;
    int numberOfMarks() const { return numberOfMarks_; }

private:
    void OnAutoAttack(int counter, Engine::Vec3, float, bool);
    void OnPerformSkill(Player::SkillAction skill, Engine::Vec3, int);
    void OnGameEvent(std::string_view name);

    Engine::Handle<Player::Character> character_;
    const Combat::BuffParameters* buffParameters_ = nullptr;
    int numberOfMarks_ = 1;
    float markedDamage_ = 0.f;
    float eagleSightRangeSqr_ = 0.f;
    bool listening_ = false;
};

}  // namespace Duskreach::Passives
