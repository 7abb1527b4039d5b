/*
 * Builds three interfaces in code, each on its own canvas: the reward window with its cards, the
 * panel at the architect, and the retrace window with its question. Each builder creates the
 * objects, stores handles to them in the component that drives them, and wires the buttons to that
 * component's methods. The listeners hold handles and look their target up at each press, so a
 * press after the target is gone does nothing. All three are left switched off at alpha 0 and must
 * be shown from elsewhere.
 */
#include "ui/reward_selection_layout.h"

#include "dungeon/tower_architect.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/focus_scope.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/world.h"
#include "foundation/shared/utils.h"
#include "ui/architect_reward.h"
#include "ui/card_frame.h"
#include "ui/retraced_rewards_display.h"
#include "ui/reward_selection_display.h"

#include <string>

namespace Duskreach::UI {

namespace {

using Engine::Color;
using Engine::Object;
using Engine::RectTransform;
using Engine::Vec2;

// At least 1, since BuildRewardSelectionWindow takes the front of the card list. An offer with
// more rewards than this loses the rest, as InitializeRewards fills only the cards that exist.
constexpr int kCards = 3;
constexpr float kCardWidth = 420.f;
constexpr float kCardHeight = 580.f;
constexpr float kCardGap = 470.f;

// Turns a plain card frame into a reward card: adds the ArchitectReward, points it at the frame's
// parts and at four new labels, and lets the button call its PickReward. The index reaches only
// the frame here; the reward and its index come later through InitializeRewards.
ArchitectReward& Card(Object& window, RewardSelectionDisplay& display, int index) {
    const CardFrame frame = BuildCardFrame(window, {.name = "RewardCard", .index = index, .size = {kCardWidth, kCardHeight},
                                                    .gap = kCardGap, .border = 18.f, .inner = {0.07f, 0.07f, 0.1f, 0.96f},
                                                    .iconY = 190.f, .iconSize = 130.f, .sparkleSize = 190.f});
    Object& card = *frame.card;
    auto& button = *frame.button;
    auto& reward = card.AddComponent<ArchitectReward>();
    reward.rarityBackground = frame.background;
    reward.rewardIcon = frame.icon;
    reward.rewardSparkles = &frame.sparkles->object();
    // The label widths follow from the card: 420 - 40 gives 380, which leaves 20 free on each
    // side; the description below uses 370 and leaves 25.
    reward.rewardName = &CentredLabel(card, "Name", {0.f, 75.f}, {kCardWidth - 40.f, 90.f}, 32.f, {1.f, 0.86f, 0.5f, 1.f}, true);
    reward.rewardRarity = &CentredLabel(card, "Rarity", {0.f, 10.f}, {kCardWidth - 40.f, 36.f}, 24.f, {0.8f, 0.8f, 0.85f, 1.f});
    reward.rewardGrade = &CentredLabel(card, "Grade", {0.f, -28.f}, {kCardWidth - 40.f, 36.f}, 24.f, {0.6f, 0.95f, 0.65f, 1.f});
    reward.rewardDescription = &CentredLabel(card, "Description", {0.f, -160.f}, {kCardWidth - 50.f, 200.f}, 24.f, Color::White(), true);
    reward.rewardSelectionDisplay = &display;
    // Only the object is switched off; the card keeps its handle to it for later.
    frame.sparkles->object().SetActive(false);
    Engine::Handle<ArchitectReward> handle(&reward);
    button.onClick.AddListener([handle] {
        if (ArchitectReward* r = handle.get()) r->PickReward();
    });
    return reward;
}

}  // namespace

RewardSelectionDisplay& BuildRewardSelectionWindow(Engine::World& world) {
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, "RewardSelection", 22);
    Object& root = canvas.object();
    // The display sits beside the window, not on it, so switching the window off leaves active the
    // component that listens for the show event and runs the fades.
    auto& display = world.CreateObject("RewardSelectionDisplay", &root).AddComponent<RewardSelectionDisplay>();
    Object& window = world.CreateObject("RewardSelectionWindow", &root);
    window.AddComponent<RectTransform>(RectTransform::Stretch());
    // The same state SetWindowAlpha(0) gives, so the first fade in starts without a flash of the
    // full window.
    auto& group = window.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f, .interactable = false});
    window.AddComponent<Engine::Image>(Engine::ImageDef{.color = {0.f, 0.f, 0.f, 0.72f}});
    Engine::CreateLabel(window, "Title", RectTransform::At({0.5f, 0.5f}, {0.f, 380.f}, {900.f, 70.f}),
                        Engine::TextDef{.text = Foundation::Utils::LocalizeString("ChooseReward", "UI_Strings"), .fontSize = 48.f,
                                        .wrap = false});
    display.rewardSelectionWindow = &group;
    display.soundEffect = Foundation::SoundEffectSO{.soundEffectClip = "Sfx/UpgradeOpen", .soundEffectVolume = 0.6f};
    display.closeSfx = Foundation::SoundEffectSO{.soundEffectClip = "Sfx/UpgradeClose", .soundEffectVolume = 0.6f};
    // Pushed in index order, because InitializeRewards gives the reward at place i to the card at
    // place i.
    for (int i = 0; i < kCards; ++i) display.architectRewards.push_back(&Card(window, display, i));
    // Keyboards and gamepads pick among the cards; a reward must be taken, so nothing cancels.
    Engine::FocusScope& keys = window.AddComponent<Engine::FocusScope>();
    // The focus starts on the first card, whose frame put the button on the card object itself.
    if (ArchitectReward* first = display.architectRewards.front().get()) keys.firstFocus = first->object().GetComponent<Engine::Button>();
    // Switched off after everything is wired; isOpen reads this flag and so returns false until
    // Open has waited out its delay.
    window.SetActive(false);
    return display;
}

// The panel has no driving component of its own: its parts are written into the architect's
// fields, and the architect's methods are what the buttons call. The architect must exist before
// this runs, but may go away before the panel does, since the listeners hold only a handle.
void BuildArchitectPanel(Engine::World& world, Dungeon::TowerArchitect& architect) {
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, "ArchitectPanel", 8);
    Object& panel = world.CreateObject("ArchitectInteraction", &canvas.object());
    // Low in the middle of the screen, under the figure the player stands at.
    panel.AddComponent<RectTransform>(RectTransform::At({0.5f, 0.f}, {0.f, 250.f}, {760.f, 190.f}));
    // While hidden it neither reacts nor blocks raycasts, so taps reach what lies behind it.
    auto& group = panel.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f, .interactable = false, .blocksRaycasts = false});
    const Engine::WidgetStyle style{.background = {0.28f, 0.2f, 0.45f, 0.95f}, .fontSize = 32.f};
    Engine::Handle<Dungeon::TowerArchitect> handle(&architect);
    // Makes one button for a given member function of the architect. The outer lambda may capture
    // by reference because it is used only during this call; the listener inside outlives it and
    // therefore copies the handle and the function pointer.
    auto button = [&](const char* name, const char* key, void (Dungeon::TowerArchitect::*action)()) -> Object& {
        Engine::Button& b = Engine::CreateButton(panel, name, RectTransform::At({0.5f, 0.5f}, {0.f, -20.f}, {300.f, 90.f}),
                                                 Foundation::Utils::LocalizeString(key, "UI_Strings"), style);
        b.onClick.AddListener([handle, action] {
            if (Dungeon::TowerArchitect* a = handle.get()) (a->*action)();
        });
        // All three buttons are built on the same spot, so they start switched off and do not
        // cover one another.
        b.object().SetActive(false);
        return b.object();
    };
    architect.rewardMasterButton = &button("RewardsButton", "ArchitectShowRewards", &Dungeon::TowerArchitect::ShowRewards);
    architect.floorArchitectButton = &button("AdvanceButton", "ArchitectAdvance", &Dungeon::TowerArchitect::AdvanceFloor);
    architect.floorArchitectBiomeChangeButton =
        &button("BiomeAdvanceButton", "ArchitectBiomeAdvance", &Dungeon::TowerArchitect::AdvanceToBiomeChangedFloor);
    architect.biomeText = &CentredLabel(panel, "BiomeText", {170.f, 55.f}, {320.f, 40.f}, 26.f, {0.85f, 0.85f, 1.f, 1.f});
    architect.biomeChangeText = &CentredLabel(panel, "BiomeChangeText", {-170.f, 55.f}, {320.f, 40.f}, 26.f, {1.f, 0.85f, 0.5f, 1.f});
    // The default is the spot where the buttons were built. The other two places set a pair side
    // by side: 300 wide at -170 and 170, they span -320 to -20 and 20 to 320, with 40 between them
    // and inside the 760 of the panel.
    architect.defaultPosition = {0.f, -20.f};
    architect.advanceFloorButtonPosition = {-170.f, -20.f};
    architect.biomChangeButtonPosition = {170.f, -20.f};
    architect.interactionUI = &group;
    // Keyboards and gamepads choose here while the player stands at the figure; Escape steps back.
    Engine::FocusScope& keys = panel.AddComponent<Engine::FocusScope>();
    // Cancelling switches off only the focus scope; the panel stays as it is. The scope is found
    // through the architect at that moment, so a missing architect or scope makes this a no-op.
    keys.onCancel = [handle] {
        Dungeon::TowerArchitect* a = handle.get();
        if (Engine::FocusScope* k = a ? a->interactionKeys.get() : nullptr) k->SetEnabled(false);
    };
    // Off from the start, so that the panel takes no keys until the scope is enabled through the
    // handle stored below.
    keys.SetEnabled(false);
    architect.interactionKeys = &keys;
    // The hint begins just under the buttons: they reach down to -65, and its upper edge is at
    // -70.
    Engine::CreateLabel(panel, "KeysHint", RectTransform::At({0.5f, 0.5f}, {0.f, -85.f}, {700.f, 30.f}),
                        Engine::TextDef{.text = Foundation::Utils::LocalizeString("ArchitectKeysHint", "UI_Strings"), .fontSize = 20.f,
                                        .color = {0.75f, 0.75f, 0.8f, 1.f}, .wrap = false});
    panel.SetActive(false);
}

RetracedRewardsDisplay& BuildRetraceWindow(Engine::World& world) {
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, "RewardRetrace", 24);
    Object& window = world.CreateObject("RetraceWindow", &canvas.object());
    window.AddComponent<RectTransform>(RectTransform::Stretch());
    auto& group = window.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f, .interactable = false});
    window.AddComponent<Engine::Image>(Engine::ImageDef{.color = {0.02f, 0.02f, 0.05f, 0.85f}});
    // This display sits on the window itself, unlike the one of the reward window, so it is
    // inactive together with it.
    auto& display = window.AddComponent<RetracedRewardsDisplay>();
    display.canvasGroup = &group;
    Engine::CreateLabel(window, "Title", RectTransform::At({0.5f, 0.5f}, {0.f, 470.f}, {1400.f, 60.f}),
                        Engine::TextDef{.text = Foundation::Utils::LocalizeString("RetraceTitle", "UI_Strings"), .fontSize = 42.f, .wrap = false});
    // The gap runs from centre to centre: 210 against a width of 190 leaves 20 between neighbours.
    constexpr float kW = 190.f, kH = 100.f, kGap = 210.f;
    // Builds one row of cards, centred on the window, and appends them to the given list from left
    // to right. The two flags are stored on each card and pick its colour, where staged outweighs
    // passive. The cards start hidden and without text.
    auto row = [&](const char* name, float y, int count, bool passive, bool staged, std::vector<Engine::Handle<RetracedReward>>& into) {
        const Engine::WidgetStyle style{.background = staged ? Color{0.22f, 0.32f, 0.24f, 1.f}
                                                            : (passive ? Color{0.35f, 0.22f, 0.55f, 1.f} : Color{0.2f, 0.4f, 0.6f, 1.f}),
                                        .fontSize = 24.f};
        for (int i = 0; i < count; ++i) {
            // Centres the row for odd and even counts. Eight cards run from (0 - 3.5) * 210 = -735
            // to 735; three would stand at -210, 0 and 210.
            const float x = (static_cast<float>(i) - (static_cast<float>(count) - 1.f) / 2.f) * kGap;
            Engine::Button& b = Engine::CreateButton(window, std::string(name) + std::to_string(i), RectTransform::At({0.5f, 0.5f}, {x, y}, {kW, kH}),
                                                     "", style);
            auto& card = b.object().AddComponent<RetracedReward>();
            card.isPassive = passive;
            card.staged = staged;
            // The button is created with an empty label, and that label becomes the card's
            // description, so no second text is needed.
            card.description = b.object().GetComponentInChildren<Engine::Text>();
            Engine::Handle<RetracedReward> h(&card);
            b.onClick.AddListener([h] {
                if (RetracedReward* c = h.get()) c->OnClick();
            });
            b.object().SetActive(false);
            into.push_back(&card);
        }
    };
    // Each staged row lies 150 below the row it belongs to, and the two pairs are 190 apart, so
    // with cards 100 high the pairs read as groups. The staged rows take their length from the
    // display's own constant.
    row("Blessing", 330.f, 8, true, false, display.passiveRewards);
    row("StagedBlessing", 180.f, RetracedRewardsDisplay::kStaged, true, true, display.stagedPassives);
    row("StatBoost", -10.f, 8, false, false, display.statsRewards);
    row("StagedStatBoost", -160.f, RetracedRewardsDisplay::kStaged, false, true, display.stagedStats);
    Engine::Handle<RetracedRewardsDisplay> handle(&display);
    Engine::Button& confirm = Engine::CreateButton(window, "RetraceConfirm", RectTransform::At({0.5f, 0.5f}, {0.f, -360.f}, {320.f, 90.f}),
                                                   Foundation::Utils::LocalizeString("RetraceConfirm", "UI_Strings"));
    // This only opens the question; the selection is confirmed by the Yes button below.
    confirm.onClick.AddListener([handle] {
        if (RetracedRewardsDisplay* d = handle.get()) d->OpenConfirmWindow();
    });
    // A child of the window, so hiding the window hides the question too.
    Object& ask = world.CreateObject("ConfirmPanel", &window);
    ask.AddComponent<RectTransform>(RectTransform::At({0.5f, 0.5f}, {0.f, 0.f}, {760.f, 320.f}));
    auto& askGroup = ask.AddComponent<Engine::CanvasGroup>();
    ask.AddComponent<Engine::Image>(Engine::ImageDef{.color = {0.1f, 0.1f, 0.16f, 0.98f}});
    Engine::CreateLabel(ask, "Question", RectTransform::At({0.5f, 0.5f}, {0.f, 70.f}, {700.f, 80.f}),
                        Engine::TextDef{.text = Foundation::Utils::LocalizeString("RetraceConfirmAsk", "UI_Strings"), .fontSize = 32.f});
    Engine::Button& yes = Engine::CreateButton(ask, "Yes", RectTransform::At({0.5f, 0.5f}, {-150.f, -80.f}, {240.f, 90.f}),
                                               Foundation::Utils::LocalizeString("Yes", "UI_Strings"));
    yes.onClick.AddListener([handle] {
        if (RetracedRewardsDisplay* d = handle.get()) d->ConfirmSelection();
    });
    Engine::Button& no = Engine::CreateButton(ask, "No", RectTransform::At({0.5f, 0.5f}, {150.f, -80.f}, {240.f, 90.f}),
                                              Foundation::Utils::LocalizeString("No", "UI_Strings"));
    no.onClick.AddListener([handle] {
        if (RetracedRewardsDisplay* d = handle.get()) d->CloseConfirmWindow();
    });
    // Cancelling the question does the same as No.
    ask.AddComponent<Engine::FocusScope>().onCancel = [handle] {
        if (RetracedRewardsDisplay* d = handle.get()) d->CloseConfirmWindow();
    };
    display.confirmCanvGr = &askGroup;
    // The window itself gets a first focus but no cancel action, so only the question can be
    // cancelled by key.
    window.AddComponent<Engine::FocusScope>().firstFocus = &confirm;
    // The question has its own flag, so showing the window later does not bring it up as well.
    ask.SetActive(false);
    window.SetActive(false);
    return display;
}

}  // namespace Duskreach::UI
