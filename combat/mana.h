#pragma once
// The player's mana, spent by skills. Every change is reported on the player's hub. It
// regenerates once a second while alive, and pays for a toggled skill that drains it once a
// second, forcing the skill off when what is left cannot pay the next second.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "foundation/shared/skill_action.h"

#include <string>
#include <string_view>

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
    // Both report the new pool, so that what shows it never keeps an older one.
    void SetMpPoints(int manaPoints);
    void SetMaxMp(int maxMana);
    void SetMpRegen(float manaRegenPerSecond) { mpRegenPerSecond_ = manaRegenPerSecond; }
    void AddMpRecoverBoost(float boost) { mpRecoverBoost_ += boost; }
    void SetCurrentMp(int mp);
    // The one-second regeneration beat: held while a floor is left, and started over at a
    // floor's start, its first step a second on; a toggled skill's upkeep keeps it paused.
    void HoldRegeneration() { regenerationCoroutine_.Kill(); }
    void RestartRegeneration();

    int GetCurrentMp() const { return currentMp_; }
    int GetMaxMp() const { return maxMp_; }
    float GetMpRegen() const { return mpRegenPerSecond_; }
    float GetManaPercentage() const { return maxMp_ > 0 ? static_cast<float>(currentMp_) / static_cast<float>(maxMp_) : 0.f; }

    bool IsDead() const { return isDead_; }
    bool Regenerating() const { return regenerationCoroutine_.running(); }
    bool PayingUpkeep() const { return upkeepCoroutine_.alive(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

private:
    void Report(int change, bool displayFeedback) const;
    void StartRegeneration();
    void StopRoutines();
    static Engine::Routine Regenerate(Engine::Handle<Mana> self, bool stepFirst);
    static Engine::Routine Upkeep(Engine::Handle<Mana> self, int cost, Player::SkillAction skill);
    static Engine::Routine ForceOffNextFrame(Player::SkillAction skill);

    void HandleGameEvent(std::string_view name);
    void HandleToggleCost(const std::string& type, float cost, Player::SkillAction skill);
    void HandleToggleActivated(const std::string& name, bool isOn, Player::SkillAction skill);

    bool isDead_ = false;
    Engine::RoutineHandle regenerationCoroutine_;
    Engine::RoutineHandle upkeepCoroutine_;

    int maxMp_ = 0;
    int currentMp_ = 0;
    float mpRegenPerSecond_ = 0.f;
    float mpRecoverBoost_ = 1.f;
};

}  // namespace Duskreach::Combat
