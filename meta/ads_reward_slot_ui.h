#pragma once
// One slot of the reward wheel's ring: its cover burns away to reveal the reward, slower the
// rarer it is, then the frame takes the reward's rarity colour.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "meta/ads_reward_so.h"

#include <functional>

namespace Duskreach::Engine {
class Image;
class Text;
}  // namespace Duskreach::Engine

namespace Duskreach::Meta {

class AdsRewardSlotUI : public Engine::Component {
public:
    Engine::Handle<Engine::Image> rewardIcon;
    Engine::Handle<Engine::Image> rewardCover;
    Engine::Handle<Engine::Image> frame;
    Engine::Handle<Engine::Text> label;

    void SetReward(const AdsRewardSO& reward, std::function<void()> revealed);
    const AdsRewardSO* reward() const { return hasReward_ ? &reward_ : nullptr; }
    bool revealing() const { return burn_.alive(); }

private:
    static Engine::Routine FadeBurn(Engine::Handle<AdsRewardSlotUI> self, float seconds, std::function<void()> revealed);
    void SetUpRewardUI();

    AdsRewardSO reward_;
    bool hasReward_ = false;
    float burnDuration_ = 2.f;
    Engine::RoutineHandle burn_;
};

}  // namespace Duskreach::Meta
