#pragma once
// The town's reward wheel window built in code: a ring of eight slots, the outline, the spin
// count, the next spin's cost, the period's countdown, Spin, the spin a watched video pays for,
// and Close. Escape closes it unless a spin runs. The designer values come from the "RewardWheel"
// asset.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "ui/i_hud_displayable.h"

namespace Duskreach::Engine {
class Object;
}
namespace Duskreach::Meta {
class AdsRewardsUI;
}

namespace Duskreach {

// The wheel's screen group.
inline constexpr UI::HudCategory kRewardWheelCategory = UI::HudCategory::RewardWheel;

// The switcher's side of the wheel: opening and closing go through the wheel's own rules.
class RewardWheelScreen : public Engine::Component, public UI::IHUDisplayable {
public:
    static constexpr const char* kAssetAddress = "RewardWheel";
    Engine::Handle<Meta::AdsRewardsUI> wheel;

    void Show() override;
    void Hide() override;
    UI::HudCategory GetCategory() const override { return kRewardWheelCategory; }
};

// The window under parent, closed; returns the object carrying its RewardWheelScreen.
Engine::Object& BuildRewardWheelScreen(Engine::Object& parent);

}  // namespace Duskreach
