// The quest panel: a sliding panel at the right edge with one slot shown at a time, its arrows,
// reroll, show and hide controls, the claim pop-up and the notification mark.
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/focus_scope.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "foundation/shared/utils.h"
#include "meta/quest_item_ui.h"
#include "meta/quest_manager.h"

namespace Duskreach::Meta {

namespace {

using Engine::RectTransform;
using Engine::Vec2;

// The text is looked up once, while the panel is being built, and passed on as a plain string;
// nothing in this builder looks it up again later.
std::string Ui(const char* key) { return Foundation::Utils::LocalizeString(key, "UI_Strings"); }

// Sets up the style, creates the button and adds press as its click listener. The handler runs
// long after the builder has returned, so it must hold its own copies of what it needs and not
// references to the builder's locals.
Engine::Button& AddButton(Engine::Object& parent, std::string name, const Engine::RectTransformDef& rect, std::string label,
                          Engine::Color colour, std::function<void()> press) {
    Engine::WidgetStyle style;
    style.background = colour;
    style.fontSize = 24.f;
    Engine::Button& button = Engine::CreateButton(parent, std::move(name), rect, std::move(label), style);
    button.onClick.AddListener(std::move(press));
    return button;
}

const Engine::Color kPanel{0.1f, 0.1f, 0.16f, 0.94f};
const Engine::Color kControl{0.28f, 0.25f, 0.42f, 1.f};
const Engine::Color kClaim{0.24f, 0.42f, 0.26f, 1.f};

}  // namespace

// Builds the whole tree and leaves in the manager the handles to the parts it works with
// afterwards. townSceneHidePos and scrollDistance are read here to place the panel, the viewport
// and the slots, so both must be set before the call. The slots are appended to questItems without
// clearing it, so a second call would add a second set.
void BuildQuestPanel(QuestManager& manager, int slots) {
    Engine::World& world = manager.object().world();
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, "QuestCanvas", 3);  // under the run HUD, the windows and the screens
    canvas.object().SetParent(&manager.object(), false);
    // The handlers capture this handle instead of the manager reference and test get() at each
    // press, so a press that comes when the manager can no longer be reached does nothing.
    Engine::Handle<QuestManager> self = &manager;
    // Turns a QuestManager method without parameters into a click handler. For
    // call(&QuestManager::RerollQuest) the inner lambda keeps its own copies of the handle and the
    // method pointer, because op is a parameter of the outer lambda and is gone by the time of the
    // click.
    auto call = [self](void (QuestManager::*op)()) {
        return [self, op] {
            if (QuestManager* m = self.get()) (m->*op)();
        };
    };

    Engine::Image& panel = Engine::CreatePanel(canvas.object(), "QuestPanel",
                                               RectTransform::At({1.f, 0.5f}, manager.townSceneHidePos, {560.f, 270.f}), kPanel);
    Engine::Object& main = panel.object();
    manager.mainRect = main.GetComponent<RectTransform>();
    Engine::CreateLabel(main, "Title", RectTransform::At({0.5f, 1.f}, {-20.f, -24.f}, {360.f, 40.f}),
                        {.text = Ui("DailyQuests"), .fontSize = 28.f});

    // The panel hides 50 past its hidden position, which is already mostly off screen: the tab
    // stands far enough left of it to be read whole there (it is hidden while the panel shows).
    manager.showButton = &AddButton(main, "ShowQuests", RectTransform::At({0.f, 0.5f}, {-140.f, 60.f}, {130.f, 64.f}), Ui("Quests"),
                                    kControl, [self] {
                                        // Two calls are needed here, the sound and then the slide,
                                        // so call() does not fit. QuestPanelScreen::Show makes the
                                        // same pair in the same order.
                                        if (QuestManager* m = self.get()) {
                                            m->PlayPopupSfx();
                                            m->ShowQuests();
                                        }
                                    }).object();
    // The mark is a child of the tab and is placed from the tab's top right corner, so it moves
    // along with it.
    Engine::Image& mark = Engine::CreatePanel(*manager.showButton.get(), "Notification",
                                              RectTransform::At({1.f, 1.f}, {-6.f, -6.f}, {22.f, 22.f}), {0.95f, 0.25f, 0.2f, 1.f});
    // The mark starts both transparent and inactive, so showing it takes two steps: activating the
    // object and raising this group's alpha.
    manager.questNotificationCanvGr = &mark.object().AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f});
    mark.object().SetActive(false);

    // The list and its controls fade in once the panel is out.
    Engine::Object& list = world.CreateObject("QuestList", &main);
    list.AddComponent<RectTransform>(RectTransform::Stretch());
    // Alpha 0 alone would leave invisible buttons that still take clicks, so interaction and
    // raycasts start off as well. Whatever fades the list in has to turn both on, or the controls
    // would be visible but dead.
    manager.questCanvGr = &list.AddComponent<Engine::CanvasGroup>(
        Engine::CanvasGroupDef{.alpha = 0.f, .interactable = false, .blocksRaycasts = false});
    // Keyboard and gamepad work the panel while it is out; Escape slides it back.
    auto& focus = list.AddComponent<Engine::FocusScope>();
    // Makes the same two calls as the hide button below, so closing by key and by click sound and
    // behave alike.
    focus.onCancel = [self] {
        if (QuestManager* m = self.get()) {
            m->PlayHideSfx();
            m->HideQuests();
        }
    };
    // Unlike the tab, which hangs on the panel itself, this button belongs to the list and so
    // fades and goes dead with the list's group.
    manager.hideButton = &AddButton(list, "HideQuests", RectTransform::At({1.f, 1.f}, {-34.f, -26.f}, {56.f, 44.f}), ">>", kControl,
                                    [self] {
                                        if (QuestManager* m = self.get()) {
                                            m->PlayHideSfx();
                                            m->HideQuests();
                                        }
                                    }).object();
    // The arrows are children of the list and not of the viewport, so the mask does not clip them
    // and they stay in place while the slots scroll. At 60 tall and 40 above and below the middle
    // they keep a gap of 20.
    AddButton(list, "ScrollUp", RectTransform::At({0.f, 0.5f}, {30.f, 40.f}, {44.f, 60.f}), "^", kControl,
              call(&QuestManager::ScrollQuestListUp));
    AddButton(list, "ScrollDown", RectTransform::At({0.f, 0.5f}, {30.f, -40.f}, {44.f, 60.f}), "v", kControl,
              call(&QuestManager::SrollQuestListDown));
    // AddButton returns the button component, but the manager's handles for the show, hide and
    // reroll controls refer to the objects, hence the object() at the end.
    manager.rerollButton = &AddButton(list, "Reroll", RectTransform::At({0.5f, 0.f}, {-120.f, 30.f}, {180.f, 44.f}), Ui("Reroll"),
                                      kControl, call(&QuestManager::RerollQuest)).object();

    Engine::Object& viewport = world.CreateObject("Viewport", &list);
    // The viewport is as tall as one scroll step, which is what lets a single slot show at a time.
    // It is 470 wide and moved 30 to the right in a panel of 560, so it spans 75 to 545 and leaves
    // the strip at the left free for the arrows.
    viewport.AddComponent<RectTransform>(RectTransform::At({0.5f, 0.5f}, {30.f, 10.f}, {470.f, manager.scrollDistance}));
    // Without the mask the slots stacked below the first would be drawn outside the viewport.
    viewport.AddComponent<Engine::RectMask>();
    Engine::Object& content = world.CreateObject("Quests", &viewport);
    // All slots hang under this rect, so moving it alone scrolls them together while the viewport
    // and its mask stay where they are.
    manager.questListRect = &content.AddComponent<RectTransform>(RectTransform::Stretch());
    for (int k = 0; k < slots; ++k) {
        Engine::Object& slot = world.CreateObject("Quest" + std::to_string(k), &content);
        // Slot k is centred k scroll steps below the first. With a scrollDistance of 200, slots 0,
        // 1 and 2 stand at 0, -200 and -400, each 200 tall, so they touch without a gap, and
        // raising the content by 400 brings slot 2 into the viewport. A slot height that differs
        // from the step would break this.
        slot.AddComponent<RectTransform>(RectTransform::At({0.5f, 0.5f}, {0.f, -manager.scrollDistance * static_cast<float>(k)},
                                                           {470.f, manager.scrollDistance}));
        auto& view = slot.AddComponent<QuestItemUI>();
        // The slots share the manager's own random member by address, so they must not use it
        // after the manager is gone.
        view.random = &manager.random;
        view.canvGr = &slot.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{});
        // The details, progress and reward labels are created without text, unlike the fixed
        // captions: they depend on the quest and are written later through these handles.
        view.questDetailsText = &Engine::CreateLabel(slot, "Details", RectTransform::At({0.5f, 1.f}, {0.f, -30.f}, {450.f, 56.f}),
                                                     {.fontSize = 22.f});
        view.questProgressText = &Engine::CreateLabel(slot, "Progress", RectTransform::At({0.f, 0.5f}, {80.f, 0.f}, {150.f, 36.f}),
                                                      {.fontSize = 22.f, .color = {0.8f, 0.85f, 1.f, 1.f}});
        view.questRewardIcon = &Engine::CreatePanel(slot, "RewardIcon", RectTransform::At({0.5f, 0.5f}, {-30.f, 0.f}, {28.f, 28.f}),
                                                    {1.f, 1.f, 1.f, 1.f});
        view.questRewardText = &Engine::CreateLabel(slot, "Reward", RectTransform::At({0.5f, 0.5f}, {90.f, 0.f}, {200.f, 36.f}),
                                                    {.fontSize = 20.f, .alignment = Engine::TextAnchor::MiddleLeft});
        // The handler does not say which slot was pressed. RaiseClaimRequest has to work that out
        // from the manager's own state, which fits a list that shows one slot at a time.
        view.claimButton = &AddButton(slot, "Claim", RectTransform::At({1.f, 0.f}, {-70.f, 30.f}, {130.f, 44.f}), Ui("Claim"), kClaim,
                                      call(&QuestManager::RaiseClaimRequest));
        Engine::Text& done = Engine::CreateLabel(slot, "Completed", RectTransform::At({0.f, 0.f}, {80.f, 30.f}, {150.f, 36.f}),
                                                 {.text = Ui("QuestDone"), .fontSize = 22.f, .color = {0.45f, 0.95f, 0.5f, 1.f}});
        // The caption is fixed, so the view is given the object to switch on and off and not the
        // text.
        view.questCompleted = &done.object();
        done.object().SetActive(false);
        // Added after the slot's other children and stretched over the whole slot, so that it is
        // drawn over them, the claim button included. Anything added to the slot after it would
        // show above the dimming.
        Engine::Image& blocker = Engine::CreatePanel(slot, "Claimed", RectTransform::Stretch(), {0.05f, 0.05f, 0.08f, 0.7f});
        Engine::CreateLabel(blocker.object(), "Text", RectTransform::Stretch(), {.text = Ui("QuestClaimed"), .fontSize = 28.f});
        view.rewardBlocker = &blocker.object();
        blocker.object().SetActive(false);
        // Each slot tells the manager of its completions.
        Engine::Handle<QuestItemUI> slotView = &view;
        // Both callbacks go through call(), so they have the same handle check as the buttons and,
        // like the claim button, do not say which slot they come from.
        view.onCompletedNotice = call(&QuestManager::QuestCompletedNotice);
        view.onCompleted = call(&QuestManager::UpdateTypesAndCount);
        // Slots are added in order, so in a list that was empty before, index k is the object
        // named "Quest" plus k.
        manager.questItems.push_back(slotView);
    }

    // The claim pop-up, in the middle of the screen.
    Engine::Image& claim = Engine::CreatePanel(canvas.object(), "ClaimPopup", RectTransform::At({0.5f, 0.5f}, {0.f, 0.f}, {640.f, 300.f}),
                                               {0.12f, 0.11f, 0.2f, 0.97f});
    // The pop-up hangs on the canvas and not on the sliding panel, so it stays centred while the
    // panel moves, and as the later child it is drawn over it.
    manager.claimCanvGr = &claim.object().AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f, .interactable = false});
    manager.claimText = &Engine::CreateLabel(claim.object(), "Text", RectTransform::At({0.5f, 1.f}, {0.f, -90.f}, {580.f, 120.f}),
                                             {.fontSize = 30.f});
    auto& claimFocus = claim.object().AddComponent<Engine::FocusScope>();
    claimFocus.onCancel = call(&QuestManager::CloseClaimRequest);
    // A keyboard or gamepad starts on the plain claim, so confirming at once runs
    // ClaimQuestReward. The three buttons are 180 wide with centres 200 apart, which leaves 20
    // between them.
    claimFocus.firstFocus = &AddButton(claim.object(), "ClaimReward", RectTransform::At({0.5f, 0.f}, {-200.f, 60.f}, {180.f, 60.f}),
                                       Ui("Claim"), kClaim, call(&QuestManager::ClaimQuestReward));
    AddButton(claim.object(), "ClaimDouble", RectTransform::At({0.5f, 0.f}, {0.f, 60.f}, {180.f, 60.f}), Ui("ClaimDouble"), kControl,
              call(&QuestManager::ClaimDoubleReward));
    AddButton(claim.object(), "CloseClaim", RectTransform::At({0.5f, 0.f}, {200.f, 60.f}, {180.f, 60.f}), Ui("Close"), kControl,
              call(&QuestManager::CloseClaimRequest));
    // Switched off once its children and handlers are in place. Showing it takes activating the
    // object, raising the alpha and making the group interactable.
    claim.object().SetActive(false);
}

}  // namespace Duskreach::Meta
