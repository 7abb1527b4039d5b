#pragma once
// The vitals panel of the run HUD: hit point, mana, shield and stamina bars with their number
// texts. It follows the player's hubs; the stamina bar is read each frame. The player is taken
// from the run controller when the panel is enabled (or on the first frame it exists).
#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/handle.h"

#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Engine {
class Image;
class Text;
}  // namespace Duskreach::Engine
namespace Duskreach::Combat {
struct StatBoost;
}
namespace Duskreach::Player {
class Character;
}

namespace Duskreach::UI {

class AttributesDisplay : public Engine::Component {
public:
    Engine::Handle<Engine::Image> hpBar;
    Engine::Handle<Engine::Image> mpBar;
    Engine::Handle<Engine::Image> shieldBar;
    Engine::Handle<Engine::Image> staminaBar;
    Engine::Handle<Engine::Text> healthStatus;
    Engine::Handle<Engine::Text> hpRegen;
    Engine::Handle<Engine::Text> manaStatus;
    Engine::Handle<Engine::Text> shieldStatus;

    // "{current}/{max}".
    static std::string HealthLabel(int current, int maximum);
    // "+{regen:N1}/s" below the maximum; empty at full health.
    static std::string RegenLabel(int current, int maximum, float perSecond);
    // "{current} +{regen:N1}/s" below the maximum; the current mana alone when full.
    static std::string ManaLabel(int current, int maximum, float perSecond);

    bool bound() const { return character_.get() != nullptr; }

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void Tick() override;

private:
    void Bind();
    void RefreshHpValues();
    void RefreshMpValues();
    void ShowShield(bool shown);
    void CombatEvents_OnHpChange(float healthPercent, int currentHealth);
    void CombatEvents_ShieldRaised(int);
    void CombatEvents_UpdateShield(int currentShieldPoints, int damageAbsorbed);
    void CombatEvents_OnShieldFallen();
    void CharacterEvents_OnStatsValueUpdated();
    void CharacterEvents_OnManaChanged(int currentMp, int mpChange, float mpFraction, bool displayFeedback);
    void CharacterEvents_OnStatBoostAcquired(const std::vector<Combat::StatBoost>& boosts);
    void OnCharacterRevivedHandler(std::string_view message);

    Engine::Handle<Player::Character> character_;
    Engine::Connections subscriptions_;
    // The frame work stops at the player's death and starts again at "Revive".
    bool ticking_ = true;
    // The first refresh waits 0.1 s after the start, for the stats to be in.
    float refreshIn_ = -1.f;
};

}  // namespace Duskreach::UI
