/*
 * Builds the reward wheel window in code and opens or closes it through the wheel component. The
 * builder creates the canvas, window, outline, eight slots, texts and buttons, and stores pointers
 * to them in AdsRewardsUI, which does the spinning. Button and cancel callbacks hold handles
 * rather than references, so they do nothing once their target is gone. Closing runs through Hide,
 * which also raises the HUD event.
 */
#include "assembly/reward_wheel_screen.h"

#include "engine/assets/assets.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/focus_scope.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "meta/ads_reward_slot_ui.h"
#include "meta/ads_rewards_ui.h"

#include <cmath>
#include <numbers>
#include <string>

namespace Duskreach {

using Engine::RectTransform;
using Engine::Vec2;

void RewardWheelScreen::Show() {
    if (Meta::AdsRewardsUI* w = wheel.get()) w->OpenAdsRewardsWindow();
}

void RewardWheelScreen::Hide() {
    Meta::AdsRewardsUI* w = wheel.get();
    // The event is raised only when the wheel reports that it closed; if it refuses, the HUD is
    // left alone.
    if (w && w->CloseAdsRewardsWindow()) Foundation::GameStaticEvents::InvokeHideHUD(GetCategory());
}

namespace {
// Sets both the number of slots built and the angle between them, so the ring stays evenly divided
// when it changes.
constexpr int kSlots = 8;
constexpr float kRingRadius = 300.f;
constexpr Vec2 kSlotSize{170.f, 130.f};

std::string Ui(const char* key) { return Foundation::Utils::LocalizeString(key, "UI_Strings"); }
}  // namespace

Engine::Object& BuildRewardWheelScreen(Engine::Object& parent) {
    Engine::World& world = parent.world();
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, "RewardWheelCanvas", 40);
    canvas.object().SetParent(&parent, false);
    auto& screen = canvas.object().AddComponent<RewardWheelScreen>();
    Engine::Handle<RewardWheelScreen> self = &screen;

    Engine::Image& panel = Engine::CreatePanel(canvas.object(), "RewardWheelWindow", RectTransform::Stretch(),
                                               Engine::Color{0.06f, 0.07f, 0.11f, 1.f});
    Engine::Object& window = panel.object();
    auto& wheel = window.AddComponent<Meta::AdsRewardsUI>();
    screen.wheel = &wheel;
    wheel.window = &window;
    // The window starts fully transparent, so building the screen does not show it.
    wheel.adsRewardsCanvasGroup = &window.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f});
    // When the definition cannot be read the screen is still built in full, just without a
    // configuration.
    if (auto def = Engine::Assets::Load(RewardWheelScreen::kAssetAddress).As<Meta::AdsRewardsDef>())
        wheel.Configure(*def);
    else
        Engine::Log::Error("The reward wheel ({}) could not be read; it has no rewards to draw.", RewardWheelScreen::kAssetAddress);

    Engine::CreateLabel(window, "Title", RectTransform::At({0.5f, 1.f}, {0.f, -56.f}, {900.f, 80.f}),
                        {.text = Ui("RewardWheel"), .fontSize = 52.f});
    // The outline sits behind the slots and shows round the one it is on.
    Engine::Image& outline = Engine::CreatePanel(window, "Outline", RectTransform::At({0.5f, 0.5f}, {0.f, 0.f}, {kSlotSize.x + 24.f, kSlotSize.y + 24.f}),
                                                 Engine::Color{1.f, 0.86f, 0.3f, 1.f});
    // At 194 by 154 the outline shows 12 units on each side of a 170 by 130 slot when centred on
    // it.
    wheel.outlineTr = outline.object().GetComponent<RectTransform>();
    for (int i = 0; i < kSlots; ++i) {
        // Slot 0 is at the top and the rest follow clockwise in steps of 45 degrees: slot 2 has
        // angle 0 and slot 4 is at the bottom.
        const float angle = std::numbers::pi_v<float> / 2.f - 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / kSlots;
        // The ring is widened to 390 units sideways and raised by 20, which puts slot 0 at (0,
        // 320), slot 2 at (390, 20) and slot 4 at (0, -280). The inner edges of the side slots are
        // then at 305, clear of the buttons, which reach from -270 to 300.
        const Vec2 at{kRingRadius * 1.3f * std::cos(angle), 20.f + kRingRadius * std::sin(angle)};
        Engine::Image& frame = Engine::CreatePanel(window, "Slot" + std::to_string(i), RectTransform::At({0.5f, 0.5f}, at, kSlotSize),
                                                   Engine::Color{0.35f, 0.35f, 0.4f, 1.f});
        auto& slot = frame.object().AddComponent<Meta::AdsRewardSlotUI>();
        slot.frame = &frame;
        slot.rewardIcon = &Engine::CreatePanel(frame.object(), "Icon", RectTransform::At({0.5f, 0.5f}, {0.f, 18.f}, {60.f, 60.f}),
                                               Engine::Color{0.2f, 0.2f, 0.25f, 1.f});
        slot.label = &Engine::CreateLabel(frame.object(), "Name", RectTransform::At({0.5f, 0.5f}, {0.f, -40.f}, {160.f, 44.f}),
                                          {.fontSize = 20.f});
        // The cover measures 160 by 120, so 5 units of the frame stay visible around it.
        slot.rewardCover = &Engine::CreatePanel(frame.object(), "Cover", RectTransform::At({0.5f, 0.5f}, {0.f, 0.f}, {kSlotSize.x - 10.f, kSlotSize.y - 10.f}),
                                                Engine::Color{0.12f, 0.10f, 0.16f, 1.f});
        // The position in this list is the slot's place on the ring, counted clockwise from the
        // top.
        wheel.adsRewardSlots.emplace_back(&slot);
    }
    // The three texts are 50 units high and their centres are 50 apart, at 90, 40 and -10, so they
    // stack without overlapping.
    wheel.spinsText = &Engine::CreateLabel(window, "Spins", RectTransform::At({0.5f, 0.5f}, {0.f, 90.f}, {400.f, 50.f}), {.fontSize = 30.f});
    wheel.costText = &Engine::CreateLabel(window, "Cost", RectTransform::At({0.5f, 0.5f}, {0.f, 40.f}, {400.f, 50.f}), {.fontSize = 30.f});
    wheel.refreshTimerText = &Engine::CreateLabel(window, "Timer", RectTransform::At({0.5f, 0.5f}, {0.f, -10.f}, {400.f, 50.f}),
                                                  {.fontSize = 26.f, .color = Engine::Color{0.7f, 0.7f, 0.8f, 1.f}});

    Engine::WidgetStyle style;
    style.background = Engine::Color{0.26f, 0.22f, 0.42f, 1.f};
    style.fontSize = 32.f;
    Engine::Handle<Meta::AdsRewardsUI> spinner = &wheel;
    // The paid spin, and beside it the spin a watched video pays for.
    Engine::Button& spin = Engine::CreateButton(window, "Spin", RectTransform::At({0.5f, 0.5f}, {-150.f, -80.f}, {240.f, 70.f}), Ui("Spin"), style);
    spin.onClick.AddListener([spinner] {
        if (Meta::AdsRewardsUI* w = spinner.get()) w->SpinRewards();
    });
    wheel.spinButton = &spin;
    Engine::Button& watch = Engine::CreateButton(window, "Watch", RectTransform::At({0.5f, 0.5f}, {150.f, -80.f}, {300.f, 70.f}),
                                                 Ui("FreeWithVideo"), style);
    watch.onClick.AddListener([spinner] {
        if (Meta::AdsRewardsUI* w = spinner.get()) w->WatchAdAndSpin();
    });
    wheel.watchButton = &watch;
    Engine::Button& close = Engine::CreateButton(window, "Close", RectTransform::At({0.5f, 0.f}, {0.f, 70.f}, {260.f, 64.f}), Ui("Close"), style);
    close.onClick.AddListener([self] {
        if (RewardWheelScreen* s = self.get()) s->Hide();
    });
    Engine::FocusScope& keys = window.AddComponent<Engine::FocusScope>();
    keys.firstFocus = &spin;
    // Cancel takes the same way out as the Close button, so the HUD event follows in both cases.
    keys.onCancel = [self] {
        if (RewardWheelScreen* s = self.get()) s->Hide();
    };
    // The caller gets the canvas object, which carries RewardWheelScreen, and not the window
    // inside it.
    return canvas.object();
}

}  // namespace Duskreach
