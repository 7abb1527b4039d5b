#pragma once
// The small pop-up that announces a newly unlocked achievement stage, in the town and in a run.
// It lives on the achievement manager's object. Its animation runs on scaled game time: the
// background fills over 1 s while the title fades in, then the stage icons light up, the new
// stage's icon spins in, and the pop-up goes away at 3.5 s. A new unlock starts it over.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "meta/sound_of.h"

#include <string>
#include <vector>

namespace Duskreach::Engine {
class Image;
class Text;
class Object;
}  // namespace Duskreach::Engine

namespace Duskreach::Meta {

class AchievementPopupUI : public Engine::Component {
public:
    static constexpr float kTotalSeconds = 3.5f;
    static constexpr float kInitialScale = 4.f;

    std::vector<Engine::Handle<Engine::Image>> stages;
    Engine::Handle<Engine::Image> background;
    Engine::Handle<Engine::Text> title;
    // One per stage index; the look of the background.
    std::vector<Engine::Color> popupBackgrounds;
    Engine::Color unlockedIcon{1.f, 0.82f, 0.25f, 1.f};
    Engine::Color lockedIcon{0.35f, 0.35f, 0.4f, 1.f};
    Foundation::SoundEffectSO unlockSFX = SoundOf("Sfx/AchievementUnlock");

    void UnlockAchievement(int stage, int numStages, const std::string& achievementTitle);
    void AchievementUnlockTween(int stage, int numStages);
    void UpdateAchievementStages(int stage, int numStages);
    void PlaySfx();

    bool running() const { return running_; }
    float elapsed() const { return elapsed_; }

protected:
    void Tick() override;

private:
    void Advance(float seconds);
    int stage_ = 0;
    int numStages_ = 0;
    float elapsed_ = 0.f;
    bool running_ = false;
    bool iconsSet_ = false;
};

// The pop-up's canvas under parent (the manager's object), hidden.
AchievementPopupUI& BuildAchievementPopup(Engine::Object& parent);

}  // namespace Duskreach::Meta
