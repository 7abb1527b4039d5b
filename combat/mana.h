#pragma once
// The player's mana, spent by skills. Every change is reported on the player's hub.
// (Regeneration and the upkeep of toggled skills come with the rest of the vitals.)
#include "engine/component.h"
#include "engine/handle.h"

namespace Duskreach::Player {
class CharacterEvents;
}

namespace Duskreach::Combat {

class Mana : public Engine::Component {
public:
    // Found on the same object on creation when not set.
    Engine::Handle<Player::CharacterEvents> characterEvents;

    // Refused when current mana is 0 or below the cost.
    bool ConsumeMana(int mpConsumed);
    bool HasEnoughMana(int mpConsumed) const { return currentMp_ > 0 && currentMp_ >= mpConsumed; }
    void GainMana(int mpGained);
    void DrainMana(int mpDrained);
    void SetMpPoints(int manaPoints) { maxMp_ = currentMp_ = manaPoints; }
    void SetMaxMp(int maxMana) { maxMp_ = maxMana; }
    void SetMpRegen(float manaRegenPerSecond) { mpRegenPerSecond_ = manaRegenPerSecond; }
    void AddMpRecoverBoost(float boost) { mpRecoverBoost_ += boost; }
    void SetCurrentMp(int mp);

    int GetCurrentMp() const { return currentMp_; }
    int GetMaxMp() const { return maxMp_; }
    float GetMpRegen() const { return mpRegenPerSecond_; }
    float GetManaPercentage() const { return maxMp_ > 0 ? static_cast<float>(currentMp_) / static_cast<float>(maxMp_) : 0.f; }

protected:
    void OnCreate() override;

private:
    void Report(int change, bool displayFeedback) const;

    int maxMp_ = 0;
    int currentMp_ = 0;
    float mpRegenPerSecond_ = 0.f;
    float mpRecoverBoost_ = 1.f;
};

}  // namespace Duskreach::Combat
