#pragma once
// The small bar over an enemy: what it shows, driven by the enemy body. It is shown on a hit or
// a shield and hidden at death; while shown it follows the body's shield by itself. The bar's
// object is this component's: hiding the bar disables it, so a hidden bar hears no shield.
// The look (trough, fill, shield strip, level text) is drawn from these values by the HUD.
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <string>

namespace Duskreach::Combat {
class CombatEvents;
}

namespace Duskreach::Enemies {

class HealthBar : public Engine::Component {
public:
    static constexpr const char* kObjectName = "HealthBar";

    // The owner's hub, wired by the body template.
    Engine::Handle<Combat::CombatEvents> combatEvents;

    // Bar length healthPercent; level text "Lv {level}", shown only with the level setting on.
    void SetHealthBarValue(float healthPercent, int level);
    // True shows the bar only with the enemy health bar setting on; false hides it.
    void SetEnableHealthBar(bool isEnabled);
    // A raise of n points becomes the reference the remaining shield is measured by.
    void CombatEvents_OnShieldRaised(int shieldPoints);
    void CombatEvents_OnShieldDamaged(int currentShieldPoints, int damageAbsorbed);

    bool shown() const;
    float healthScale() const { return healthScale_; }
    // Minus the remaining share of the last raised shield: the strip grows from the bar's right end.
    float shieldScale() const { return shieldScale_; }
    const std::string& levelText() const { return levelText_; }
    bool levelShown() const { return levelShown_; }

    // The bar object under an enemy's status point, hidden.
    static HealthBar& Build(Engine::Object& status, Combat::CombatEvents* hub);

protected:
    void OnEnable() override;

private:
    int shield_ = 0;
    float healthScale_ = 1.f;
    float shieldScale_ = 0.f;
    std::string levelText_ = "Lv 1";
    bool levelShown_ = true;
};

}  // namespace Duskreach::Enemies
