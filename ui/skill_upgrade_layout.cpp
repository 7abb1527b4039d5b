/*
 * Builds the upgrade window with its cards and the "+" buttons, wires their clicks and returns the
 * component that drives the window. The "+" buttons ask their slot for its upgrades, the cards
 * report a pick, and the close button shuts the window. The returned component lives outside the
 * window object, which starts inactive and is shown and hidden by that component. Click handlers
 * hold handles and test them before each call.
 */
#include "ui/skill_upgrade_layout.h"

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/focus_scope.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/world.h"
#include "foundation/shared/utils.h"
#include "ui/assign_skill_point_ui.h"
#include "ui/card_frame.h"
#include "ui/skill_upgrade_display.h"
#include "ui/skill_upgrader_ui.h"

#include <array>
#include <string>

namespace Duskreach::UI {

namespace {

using Engine::Color;
using Engine::Object;
using Engine::RectTransform;
using Engine::Vec2;

constexpr int kCards = 3;
constexpr float kCardWidth = 400.f;
constexpr float kCardHeight = 540.f;
constexpr float kCardGap = 460.f;
// Above the skill bar, from the lower right corner.
constexpr std::array<Vec2, 4> kPlusAt{{{-700.f, 262.f}, {-520.f, 262.f}, {-340.f, 262.f}, {-160.f, 262.f}}};

// Adds the display to a ready-made frame, connects its widgets and hooks the button to
// UpgradeSkill. The index places the card, while the index that a pick reports comes later with
// the offer.
SkillUpgradeDisplay& Card(Object& window, int index) {
    const CardFrame frame = BuildCardFrame(window, {.name = "UpgradeCard", .index = index, .size = {kCardWidth, kCardHeight},
                                                    .gap = kCardGap});
    Object& card = *frame.card;
    auto& button = *frame.button;
    auto& display = card.AddComponent<SkillUpgradeDisplay>();
    display.backgroundImage = frame.background;
    display.upgradeIcon = frame.icon;
    display.upgradeButton = &button;
    display.upgradeName = &CentredLabel(card, "Name", {0.f, 70.f}, {kCardWidth - 40.f, 50.f}, 34.f, {1.f, 0.85f, 0.45f, 1.f});
    // Read as centres, this label covers 20 down to -140 and so overlaps the upgrade and malus
    // lines below. That works because a card shows either the description or those lines, and the
    // reset hides both sets first.
    display.upgradeDescription = &CentredLabel(card, "Description", {0.f, -60.f}, {kCardWidth - 50.f, 160.f}, 26.f, Color::White(), true);
    display.upgradeDescriptionText = &CentredLabel(card, "UpgradeLine", {0.f, -10.f}, {kCardWidth - 50.f, 40.f}, 26.f);
    display.upgradeValueText = &CentredLabel(card, "UpgradeValue", {0.f, -60.f}, {kCardWidth - 50.f, 60.f}, 48.f, {0.45f, 1.f, 0.5f, 1.f});
    display.malusDescriptionText = &CentredLabel(card, "MalusLine", {0.f, -140.f}, {kCardWidth - 50.f, 40.f}, 24.f, {1.f, 0.6f, 0.6f, 1.f});
    display.malusValueText = &CentredLabel(card, "MalusValue", {0.f, -185.f}, {kCardWidth - 50.f, 50.f}, 36.f, {1.f, 0.4f, 0.4f, 1.f});
    Engine::Handle<SkillUpgradeDisplay> handle(&display);
    button.onClick.AddListener([handle] {
        if (SkillUpgradeDisplay* d = handle.get()) d->UpgradeSkill();
    });
    // Must come after the labels are assigned, since it hides them through these fields.
    display.InitializeSkillUpgrade();
    return display;
}

}  // namespace

SkillUpgraderUI& BuildSkillUpgradeWindow(Engine::World& world) {
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, "SkillUpgrades", 20);
    Object& root = canvas.object();
    // The component is a sibling of the window, so hiding the window leaves this object active.
    // Its Tick is what finds the character and subscribes to the events that open the window.
    auto& upgrader = world.CreateObject("SkillUpgrader", &root).AddComponent<SkillUpgraderUI>();

    // The "+" buttons come first, so the open window draws over them.
    static constexpr const char* kNames[] = {"A", "B", "C", "D"};
    Object& pointsObject = world.CreateObject("AssignSkillPoints", &root);
    pointsObject.AddComponent<RectTransform>(RectTransform::Stretch());
    auto& points = pointsObject.AddComponent<AssignSkillPointUI>();
    // The loop index picks the name, the position and the slot together, so the letters, kPlusAt
    // and the first four SkillAction values must keep the same order. For example, i = 1 gives
    // "SkillPointB" at x = -520.
    for (int i = 0; i < 4; ++i) {
        Object& holder = world.CreateObject(std::string("SkillPoint") + kNames[i], &points.object());
        holder.AddComponent<RectTransform>(RectTransform::At({1.f, 0.f}, kPlusAt[static_cast<std::size_t>(i)], {64.f, 64.f}));
        auto& point = holder.AddComponent<AssignSkillPoint>();
        point.skillAction = static_cast<Player::SkillAction>(i);
        Engine::Button& plus = Engine::CreateButton(holder, "Plus", RectTransform::Stretch(), "+",
                                                    Engine::WidgetStyle{.background = {0.95f, 0.7f, 0.15f, 1.f}, .fontSize = 44.f});
        Engine::Handle<AssignSkillPoint> pointHandle(&point);
        plus.onClick.AddListener([pointHandle] {
            if (AssignSkillPoint* p = pointHandle.get()) p->ShowSkillUpgrades();
        });
        // The field refers to the button's object and not to the holder, so hiding the "+" leaves
        // the holder with its AssignSkillPoint active.
        point.assignPoint = &plus.object();
        plus.object().SetActive(false);
        points.assignSkillPoints.push_back(&point);
    }
    Object& window = world.CreateObject("SkillUpgraderWindow", &root);
    window.AddComponent<RectTransform>(RectTransform::Stretch());
    // The window's fades set the alpha of this group. Without it SetWindowAlpha does nothing and
    // the window would appear and vanish at once.
    window.AddComponent<Engine::CanvasGroup>();
    // A black sheet at 72% opacity over the whole canvas, which dims the run behind the cards.
    window.AddComponent<Engine::Image>(Engine::ImageDef{.color = {0.f, 0.f, 0.f, 0.72f}});
    Engine::CreateLabel(window, "Title", RectTransform::At({0.5f, 0.5f}, {0.f, 360.f}, {900.f, 70.f}),
                        Engine::TextDef{.text = Foundation::Utils::LocalizeString("ChooseUpgrade", "Table_Stats"), .fontSize = 48.f,
                                        .wrap = false});
    upgrader.skillUpgraderWindow = &window;
    upgrader.openSfx = Foundation::SoundEffectSO{.soundEffectClip = "Sfx/UpgradeOpen", .soundEffectVolume = 0.6f};
    upgrader.closeSfx = Foundation::SoundEffectSO{.soundEffectClip = "Sfx/UpgradeClose", .soundEffectVolume = 0.6f};
    // Offers are dealt to the cards in this vector's order, so the leftmost entry of an offer list
    // belongs to the card built with index 0.
    for (int i = 0; i < kCards; ++i) upgrader.skillUpgradeDisplays.push_back(&Card(window, i));
    Engine::Button& close = Engine::CreateButton(window, "CloseButton", RectTransform::At({1.f, 1.f}, {-110.f, -90.f}, {120.f, 90.f}), "X");
    Engine::Handle<SkillUpgraderUI> handle(&upgrader);
    close.onClick.AddListener([handle] {
        if (SkillUpgraderUI* u = handle.get()) u->CloseUpgraderWindow();
    });
    // The window component shows this object on opening and hides it when the cards are cleared,
    // and the cancel key below depends on that state.
    upgrader.closeButton = &close.object();
    // Keyboards and gamepads pick among the cards; Escape is the close button while it is there.
    Engine::FocusScope& keys = window.AddComponent<Engine::FocusScope>();
    // front() needs at least one card, which kCards guarantees.
    if (SkillUpgradeDisplay* first = upgrader.skillUpgradeDisplays.front().get()) keys.firstFocus = first->upgradeButton.get();
    keys.onCancel = [handle] {
        SkillUpgraderUI* u = handle.get();
        const Engine::Object* closer = u ? u->closeButton.get() : nullptr;
        if (closer && closer->activeInHierarchy()) u->CloseUpgraderWindow();
    };
    // Deactivated last, once its children and focus scope are complete; isOpen reads this same
    // flag and so reports closed from the start.
    window.SetActive(false);

    return upgrader;
}

}  // namespace Duskreach::UI
