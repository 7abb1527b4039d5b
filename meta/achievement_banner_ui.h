#pragma once
// One achievement on the achievements screen: title and description of the stage shown, the
// progress inside that stage, the stage icons and the stage's reward with its claim button. It
// builds itself whenever it is enabled and after each claim. A hidden achievement shows no
// banner until the stage shown is unlocked.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/math.h"
#include "meta/sound_of.h"
#include "meta/achievement_so.h"

#include <functional>
#include <vector>

namespace Duskreach::Engine {
class Button;
class Image;
class Text;
}  // namespace Duskreach::Engine

namespace Duskreach::Meta {

class AchievementManager;

class AchievementBannerUI : public Engine::Component {
public:
    static constexpr float kRussianFontScale = 0.75f;

    AchievementType type = AchievementType::None;
    Engine::Handle<Engine::Image> banner;
    std::vector<Engine::Handle<Engine::Image>> stages;
    Engine::Handle<Engine::Text> title;
    Engine::Handle<Engine::Text> description;
    Engine::Handle<Engine::Image> progressBar;
    Engine::Handle<Engine::Text> currentProgress;
    Engine::Handle<Engine::Text> targetProgress;
    // One per stage number; the banner's look.
    std::vector<Engine::Color> bannerBackgrounds;
    Engine::Color unlockedIcon{1.f, 0.82f, 0.25f, 1.f};
    Engine::Color lockedIcon{0.35f, 0.35f, 0.4f, 1.f};
    // The reward view: its frame (coloured by the reward's rarity) and its caption.
    Engine::Handle<Engine::Image> rewardUI;
    Engine::Handle<Engine::Text> rewardText;
    Engine::Handle<Engine::Button> claimButton;
    Engine::ObjectHandle rewardOverlay;
    Foundation::SoundEffectSO claimRewardSound = SoundOf("Sfx/AchievementClaim");
    // Told after a claim, so the screen can lay its banners out again.
    std::function<void()> onClaimed;

    void SetUpBanner();
    void ClaimReward();
    void DisplayAchievement(int stage, const AchievementStage& shown, bool hidden);
    void SetProgressBar(const AchievementSO& achievement, int stage, const AchievementStage& shown);
    void UpdateAchievementStages(int stage, int numStages);
    void SetClaimableReward(const AchievementStage& shown);
    void AdjustFontSize();

    // Whether the banner belongs on the screen after its last set-up.
    bool shown() const { return shown_; }
    // Takes the designed font sizes from the texts (done when built).
    void KeepDesignedSizes();

protected:
    void OnEnable() override;

private:
    AchievementSO* _achievement = nullptr;
    float _titleSize = 0.f;
    float _descriptionSize = 0.f;
    bool shown_ = true;
    bool settingUp_ = false;
};

}  // namespace Duskreach::Meta
