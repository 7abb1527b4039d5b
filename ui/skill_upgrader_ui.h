#pragma once
// The window in which a skill point is spent: it opens on the skill book's offer for a slot,
// lays the offers out on its cards and closes after a choice (the chosen card pulses, the others
// fade, then the window fades out) or on its close button. With the UpgradePause setting on,
// the run waits while the window is open; all its timing runs on unscaled time.
#include "combat/skill_upgrade.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "foundation/shared/skill_action.h"
#include "foundation/resources/sound_effect_so.h"

#include <optional>

#include <cstdint>
#include <vector>

namespace Duskreach::Player {
class Character;
class SkillModificationSO;
}  // namespace Duskreach::Player

namespace Duskreach::UI {

class SkillUpgradeDisplay;

class SkillUpgraderUI : public Engine::Component {
public:
    static constexpr float kCloseSeconds = 0.4f;
    static constexpr float kFadeSeconds = 0.4f;

    Engine::ObjectHandle skillUpgraderWindow;
    std::optional<Foundation::SoundEffectSO> openSfx;
    std::optional<Foundation::SoundEffectSO> closeSfx;
    Engine::ObjectHandle closeButton;
    std::vector<Engine::Handle<SkillUpgradeDisplay>> skillUpgradeDisplays;

    bool isOpen() const;
    // The window's alpha: fading in after it opens, out after the chosen card's pulse.
    float windowAlpha() const;
    // The run was paused by this window's opening (the UpgradePause setting was on).
    bool pausedRun() const { return pausedRun_; }
    Player::Character* character() const { return character_.get(); }
    void CharacterEvents_OnShowSkillUpgrades(Player::SkillAction slot, const std::vector<Player::SkillUpgrade>& upgrades);
    void CharacterEvents_OnShowSkillModifications(Player::SkillAction slot, const std::vector<const Player::SkillModificationSO*>& mods);
    void CloseUpgraderWindow(std::uint8_t index);
    // The close button: no choice.
    void CloseUpgraderWindow();
    void ClearUpgradeDisplays();

protected:
    void Tick() override;

private:
    void Open();
    void FindCharacter();
    void Hide();
    void PlaySound(const std::optional<Foundation::SoundEffectSO>& sound) const;
    void SetWindowAlpha(float alpha);

    Engine::Handle<Player::Character> character_;
    float closingLeft_ = -1.f;
    float fadeInLeft_ = -1.f;
    float fadeOutLeft_ = -1.f;
    bool pausedRun_ = false;
    std::uint8_t chosen_ = 0;
};

}  // namespace Duskreach::UI
