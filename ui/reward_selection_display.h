#pragma once
// The window that shows the architect's (or a chest's) offer, one reward per card. It opens on
// the show event with the player held, takes a pick only once it has faded in, and after a pick
// fades the other cards, pulses the taken one and fades away, giving the player back the controls.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "foundation/resources/sound_effect_so.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Duskreach::Dungeon {
class ArchitectRewardSO;
}

namespace Duskreach::Engine {
class CanvasGroup;
}

namespace Duskreach::UI {

class ArchitectReward;
class AssignSkillPointUI;

class RewardSelectionDisplay : public Engine::Component {
public:
    static constexpr float kOpenDelay = 1.f;

    Engine::Handle<Engine::CanvasGroup> rewardSelectionWindow;
    Engine::Handle<AssignSkillPointUI> uiAssignSkill;
    std::vector<Engine::ObjectHandle> uiElements;
    float fadeDuration = 1.f;
    std::optional<Foundation::SoundEffectSO> soundEffect, closeSfx;
    // The cards, in window order.
    std::vector<Engine::Handle<ArchitectReward>> architectRewards;

    bool CanPick() const { return canPick_; }
    bool isOpen() const;
    // Closes without a reward (the bag could not take it).
    void CloseSelectionWindow();

protected:
    void OnEnable() override;

private:
    void InitializeRewards(const std::vector<const Dungeon::ArchitectRewardSO*>& rewards);
    void ShowArchitectRewards();
    void OnRewardPicked(const Dungeon::ArchitectRewardSO* reward, std::uint8_t index);
    Engine::Routine Open();
    Engine::Routine CloseAround(std::uint8_t index);
    Engine::Routine CloseWhole();
    Engine::Routine Complete();
    void SetCharacterEnabled(bool enabled) const;
    void SetUIElements(bool shown) const;
    void PlaySound(const std::optional<Foundation::SoundEffectSO>& sound) const;
    void SetWindowAlpha(float alpha) const;

    bool canPick_ = false;
    Engine::RoutineHandle routine_;
};

}  // namespace Duskreach::UI
