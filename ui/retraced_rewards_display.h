#pragma once
// The retrace window of a run that starts on a later floor: two rows of offered blessings and
// stat boosts whose count and grades grow with the floor, and under each a staging row of four.
// The player stages up to four of each, confirms, and the staged passives are added at once; the
// window is then gone for the rest of the run.
#include "dungeon/architect_reward_so.h"
#include "dungeon/tower_architect.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"

#include <vector>

namespace Duskreach::Engine {
class CanvasGroup;
class Text;
}  // namespace Duskreach::Engine

namespace Duskreach::UI {

class RetracedReward : public Engine::Component {
public:
    Engine::Handle<Engine::Text> description;
    bool onlyGradeText = false;
    bool staged = false;
    bool isPassive = true;

    void SetReward(const Dungeon::RewardRef& reward);
    // Hidden, holding nothing.
    void Clear();
    void OnClick();
    bool shown() const { return object().activeSelf(); }
    bool clickable() const { return isClickable_; }
    void SetClickable(bool clickable);
    const Dungeon::RewardRef& reward() const { return reward_; }

private:
    Dungeon::RewardRef reward_;
    bool isClickable_ = false;
};

class RetracedRewardsDisplay : public Engine::Component, public Dungeon::IRetraceWindow {
public:
    static constexpr int kStaged = 4;
    static constexpr float kFade = 0.25f;

    int minPassiveRewards = 3;
    int minStatsRewards = 3;
    std::vector<Engine::Handle<RetracedReward>> passiveRewards, statsRewards, stagedPassives, stagedStats;
    Engine::Handle<Engine::CanvasGroup> confirmCanvGr;
    Engine::Handle<Engine::CanvasGroup> canvasGroup;

    void Show(int floor) override;
    void Dispose() override;
    void OpenConfirmWindow();
    void CloseConfirmWindow();
    void ConfirmSelection();
    // The offers shown in each row, for the window's owner and its tests.
    std::vector<Dungeon::RewardRef> Offered(bool passive) const;
    int StagedCount(bool passive) const;

protected:
    void OnEnable() override;

private:
    void DetermineRewards(int floor);
    void OnSelected(const Dungeon::ArchitectRewardSO* reward, bool isPassive, bool staged);
    Engine::Routine FadeIn();
    Engine::Routine Finish();
    void RefreshClickable(bool passive);

    Engine::RoutineHandle fade_;
};

}  // namespace Duskreach::UI
