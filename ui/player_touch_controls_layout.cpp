/*
 * Builds the touch canvas and binds its widgets to PlayerTouchControls. The cancel button comes
 * first, because each aiming button needs its rectangle to tell when a drag is over it. Each skill
 * and the dash get an AbilityDisplay that receives the handles of the icon, knob and other parts
 * made for it, and a TouchButton whose events go to the controls. Widgets meant for touch alone
 * are listed in touchOnlyWidgets, while the skill buttons get a pair of positions, and
 * SetTouchMode later applies both lists.
 */
#include "ui/player_touch_controls_layout.h"

#include "engine/canvas/joystick.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/world.h"
#include "foundation/shared/utils.h"
#include "ui/player_touch_controls.h"
#include "ui/ability_display.h"
#include "ui/touch_button.h"

#include <array>
#include <string>

namespace Duskreach::UI {

namespace {

using Engine::Color;
using Engine::Image;
using Engine::ImageDef;
using Engine::Object;
using Engine::RectTransform;
using Engine::Shape;
using Engine::Sprite;
using Engine::Vec2;
using Player::SkillAction;

// On the 1920 x 1080 design, from the lower right corner.
constexpr Vec2 kAttackAt{-230.f, 230.f};
// Sizes are full widths: half the attack button plus half a skill button is 120 + 75 = 195, the
// least distance at which the two discs do not overlap.
constexpr float kAttackSize = 240.f;
constexpr float kSkillSize = 150.f;
// An arc round the attack button, about 290 to 300 from its centre. A lies 290 straight to its
// left; B is off by (-238, 166), which is again about 290. Neighbours are about 175 apart, so
// discs 150 wide keep a gap of some 25.
constexpr std::array<Vec2, 4> kSkillAt{{{-520.f, 230.f}, {-468.f, 396.f}, {-329.f, 502.f}, {-155.f, 520.f}}};
// The skill bar when touch is not the input.
constexpr std::array<Vec2, 4> kSkillBarAt{{{-700.f, 150.f}, {-520.f, 150.f}, {-340.f, 150.f}, {-160.f, 150.f}}};
// This overlaps A's place in the skill bar, {-700, 150}. The two never show together, since
// SetTouchMode hides the dash button in the same call that moves the skills into the bar.
constexpr Vec2 kDashAt{-740.f, 120.f};
constexpr float kDashSize = 170.f;
constexpr Vec2 kCancelAt{-760.f, 560.f};
constexpr Vec2 kJoystickAt{270.f, 270.f};
constexpr float kJoystickSize = 330.f;

const Color kBase{0.12f, 0.13f, 0.18f, 0.55f};
const Color kFace{0.36f, 0.42f, 0.62f, 0.9f};
const Color kOutline{0.9f, 0.92f, 1.f, 0.8f};
const Color kShade{0.f, 0.f, 0.f, 0.62f};
// How far the aiming knob goes from the button's centre.
constexpr float kKnobTravel = 70.f;

Sprite Disc(std::string name, Color colour, Color outline = kOutline) {
    return {.name = std::move(name), .shape = Shape::Circle, .size = {1.f, 1.f}, .color = colour, .outlineColor = outline,
            .outlineWidth = 0.04f};
}

// Makes a square child. The anchor is a fraction of the parent and the position an offset from it,
// so anchor {1, 0} with {-230, 230} lies 230 left of and 230 above the lower right corner.
Object& Widget(Object& parent, std::string name, Vec2 anchor, Vec2 at, float size) {
    Object& o = parent.world().CreateObject(std::move(name), &parent);
    o.AddComponent<RectTransform>(RectTransform::At(anchor, at, {size, size}));
    return o;
}

// Pass raycast as false for a disc that lies on another control, so that it does not take the
// press meant for the control below.
Image& DiscImage(Object& o, std::string name, Color colour, bool raycast = true) {
    return o.AddComponent<Image>(ImageDef{.sprite = Disc(std::move(name), colour), .raycastTarget = raycast});
}

Engine::Text& Label(Object& parent, std::string name, const Engine::RectTransformDef& rect, std::string text, float size,
                    Color colour = Color::White()) {
    return Engine::CreateLabel(parent, std::move(name), rect,
                               Engine::TextDef{.text = std::move(text), .fontSize = size, .color = colour, .wrap = false});
}

// A button that also aims: its press, drag value, drag and release go to the controls; a drag
// onto the cancel button tints the aim for a cancel.
TouchButton& AimButton(Object& o, Engine::Handle<PlayerTouchControls> controls, void (PlayerTouchControls::*down)(),
                       void (PlayerTouchControls::*read)(Vec2), Engine::Handle<RectTransform> cancelRect) {
    auto& button = o.AddComponent<TouchButton>();
    Engine::Handle<TouchButton> self(&button);
    button.onDown.AddListener([controls, down] {
        if (PlayerTouchControls* c = controls.get()) (c->*down)();
    });
    // Looked up once, here, so the AbilityDisplay must be on the object before AimButton is
    // called.
    Engine::Handle<AbilityDisplay> display(o.GetComponent<AbilityDisplay>());
    button.onValue.AddListener([controls, read, display](Vec2 value) {
        if (PlayerTouchControls* c = controls.get()) (c->*read)(value);
        // The aiming knob follows the drag inside its ring.
        const AbilityDisplay* d = display.get();
        // Read at each drag, not when binding, because Joystick creates the knob after AimButton
        // has run. Without a knob the aim still reaches the controls.
        Image* knob = d ? d->joystickKnob.get() : nullptr;
        if (RectTransform* rect = knob ? knob->object().GetComponent<RectTransform>() : nullptr) {
            const float length = value.Magnitude();
            // Keeps the knob on its ring without changing the aim, which was passed on unclamped
            // above. A value of (1.2, 1.6) has length 2, is cut to (0.6, 0.8) and puts the knob at
            // (42, 56), exactly 70 from the centre.
            const Vec2 inRing = length > 1.f ? value * (1.f / length) : value;
            rect->SetAnchoredPosition(inRing * kKnobTravel);
        }
    });
    button.onDrag.AddListener([controls, self, cancelRect] {
        PlayerTouchControls* c = controls.get();
        const TouchButton* b = self.get();
        if (!c || !b) return;
        const RectTransform* rect = cancelRect.get();
        // A hidden cancel button does not count, so a drag across its place while nothing is aimed
        // cancels nothing.
        const bool over = rect && rect->object().activeInHierarchy() && rect->ContainsScreenPoint(b->pointer());
        // Acts only on entering or leaving the button, so the aim is not tinted again on every
        // drag event.
        if (over && !c->isOnCancelButton())
            c->OnCancelButtonPressed();
        else if (!over && c->isOnCancelButton())
            c->OnCancelButtonReleased();
        // Sent after the cancel state is brought up to date, so listeners to the drag see the
        // state that belongs to this pointer position.
        c->OnDragEvent();
    });
    // One release handler serves all the aiming buttons, since the controls remember which slot
    // was pressed.
    button.onUp.AddListener([controls] {
        if (PlayerTouchControls* c = controls.get()) c->OnPointerUp();
    });
    return button;
}

// The ability's icon in the middle of its button.
Image& Icon(Object& button) {
    Object& o = button.world().CreateObject("Icon", &button);
    o.AddComponent<RectTransform>(RectTransform::At({0.5f, 0.5f}, {0.f, 6.f}, {88.f, 88.f}));
    // Starts fully transparent, so a button with no ability yet shows no blank white patch.
    return o.AddComponent<Image>(ImageDef{.color = {1.f, 1.f, 1.f, 0.f}, .raycastTarget = false});
}

// A ring round the button with a bead on it, spun while its toggleable skill is on.
void ToggleMark(Object& button, AbilityDisplay& display) {
    // The ring is 172 wide, which is 11 beyond a skill button on each side. The dash button, 170
    // wide, gets the same ring with 1 to spare.
    const float size = kSkillSize + 22.f;
    Object& mark = button.world().CreateObject("ToggleMark", &button);
    mark.AddComponent<RectTransform>(RectTransform::At({0.5f, 0.5f}, {0.f, 0.f}, {size, size}));
    const Color glow{0.5f, 1.f, 0.6f, 0.9f};
    mark.AddComponent<Image>(ImageDef{.sprite = Sprite{.name = "ToggleRing", .shape = Shape::Ring, .color = glow, .ringThickness = 0.07f},
                                      .raycastTarget = false});
    // A child of the ring, so turning the ring carries the bead round with it.
    Object& bead = button.world().CreateObject("ToggleBead", &mark);
    bead.AddComponent<RectTransform>(RectTransform::At({0.5f, 1.f}, {0.f, -8.f}, {26.f, 26.f}));
    bead.AddComponent<Image>(ImageDef{.sprite = Disc("ToggleBead", glow), .raycastTarget = false});
    display.toggleableEffect = &mark;
}

// The aiming joystick over the button: a ring and a knob that follows the drag.
void Joystick(Object& button, AbilityDisplay& display) {
    Object& ring = button.world().CreateObject("AimJoystick", &button);
    // The base is 2 * 70 + 90 = 230 wide, a radius of 115. At full travel the outer edge of the
    // knob reaches 70 + 35 = 105, so it stays inside.
    ring.AddComponent<RectTransform>(RectTransform::At({0.5f, 0.5f}, {0.f, 0.f}, {2.f * kKnobTravel + 90.f, 2.f * kKnobTravel + 90.f}));
    const Color well{0.06f, 0.06f, 0.1f, 0.5f};
    display.joystickBackground = &ring.AddComponent<Image>(
        ImageDef{.sprite = Disc("AimJoystickBase", well, {1.f, 0.9f, 0.5f, 0.9f}), .color = well, .raycastTarget = false});
    // A child of the button, not of the ring, so hiding the ring does not hide the knob; the two
    // have to be switched separately, as below.
    Object& knob = button.world().CreateObject("AimKnob", &button);
    knob.AddComponent<RectTransform>(RectTransform::At({0.5f, 0.5f}, {0.f, 0.f}, {70.f, 70.f}));
    display.joystickKnob = &knob.AddComponent<Image>(ImageDef{.sprite = Disc("AimKnob", {1.f, 0.9f, 0.5f, 0.95f}), .raycastTarget = false});
    ring.SetActive(false);
    knob.SetActive(false);
}

// Builds one skill button with its cooldown, recast, key, cost and name parts, and hands their
// handles to the AbilityDisplay. The parts start empty or unfilled, apart from the cost badge's
// disc and the toggle mark.
void SkillButton(Object& root, PlayerTouchControls& controls, SkillAction slot, Engine::Handle<RectTransform> cancelRect) {
    static constexpr const char* kNames[] = {"A", "B", "C", "D"};
    static constexpr void (PlayerTouchControls::*kDown[])() = {&PlayerTouchControls::OnPointerDown_A, &PlayerTouchControls::OnPointerDown_B,
                                                               &PlayerTouchControls::OnPointerDown_C, &PlayerTouchControls::OnPointerDown_D};
    static constexpr void (PlayerTouchControls::*kRead[])(Vec2) = {
        &PlayerTouchControls::ReadJoystrickValueA, &PlayerTouchControls::ReadJoystrickValueB,
        &PlayerTouchControls::ReadJoystrickValueC, &PlayerTouchControls::ReadJoystrickValueD};
    // Indexes the four-entry tables above and the two position arrays, so A to D must have the
    // values 0 to 3. A slot outside that range would read past their ends.
    const int i = static_cast<int>(slot);
    Object& o = Widget(root, std::string("Skill") + kNames[i], {1.f, 0.f}, kSkillAt[i], kSkillSize);
    // The button is created at its touch position; this entry lets SetTouchMode move it between
    // the arc and the bar. A skill button missing here would stay where it was made.
    controls.placements.push_back({o.GetComponent<RectTransform>(), kSkillAt[i], kSkillBarAt[i]});
    auto& display = o.AddComponent<AbilityDisplay>();
    display.skill = slot;
    display.face = &DiscImage(o, std::string("SkillFace") + kNames[i], kFace);
    display.abilityIcon = &Icon(o);
    // Comes after the display is added, because AimButton looks it up on the object.
    AimButton(o, &controls, kDown[i], kRead[i], cancelRect);

    // The images laid over the button from here on take no raycasts, so a press on them still
    // reaches the face, which shares its object with the TouchButton.
    Object& ring = o.world().CreateObject("RecastRing", &o);
    ring.AddComponent<RectTransform>(RectTransform::Stretch());
    display.recastRing = &ring.AddComponent<Image>(ImageDef{
        .sprite = Sprite{.name = "Recast", .shape = Shape::Ring, .color = {1.f, 0.8f, 0.3f, 1.f}, .ringThickness = 0.12f},
        .color = {1.f, 1.f, 1.f, 0.f}, .raycastTarget = false});
    // The recast window running out, a pale sweep over the button.
    Object& window = o.world().CreateObject("RecastWindow", &o);
    window.AddComponent<RectTransform>(RectTransform::Stretch());
    const Color spent{1.f, 0.8f, 0.3f, 0.3f};
    // Filled radially from an amount of 0, so nothing of it shows until the amount is raised. The
    // cooldown sweep below starts the same way.
    display.skillPhaseOverlay = &window.AddComponent<Image>(ImageDef{.sprite = Disc("RecastWindow", spent, Color::Clear()),
                                                                     .color = spent,
                                                                     .type = Engine::ImageType::Filled,
                                                                     .fillMethod = Engine::FillMethod::Radial360,
                                                                     .fillAmount = 0.f,
                                                                     .fillOrigin = 2,
                                                                     .raycastTarget = false});

    Object& sweep = o.world().CreateObject("Cooldown", &o);
    sweep.AddComponent<RectTransform>(RectTransform::Stretch());
    display.abilityOverlay = &sweep.AddComponent<Image>(ImageDef{.sprite = Disc("CooldownSweep", kShade, Color::Clear()),
                                                               .color = kShade,
                                                               .type = Engine::ImageType::Filled,
                                                               .fillMethod = Engine::FillMethod::Radial360,
                                                               .fillAmount = 0.f,
                                                               .fillOrigin = 2,
                                                               .raycastTarget = false});
    display.cooldownTimer = &Label(o, "CooldownText", RectTransform::Stretch(), "", 46.f);
    display.cooldownTimer->object().SetAsLastSibling();
    // The key that casts it, after the device used last: Q, E, R, T or the gamepad's LB, RB, RT.
    display.keyText = &Label(o, "Key", RectTransform::At({0.f, 1.f}, {22.f, -14.f}, {64.f, 40.f}), "", 28.f, {1.f, 1.f, 0.85f, 0.95f});
    Object& badge = Widget(o, "Cost", {0.5f, 0.f}, {0.f, 4.f}, 54.f);
    badge.AddComponent<Image>(ImageDef{.sprite = Disc("CostBadge", {0.16f, 0.36f, 0.85f, 0.95f}), .raycastTarget = false});
    // The number is a child of its badge, so switching the badge off hides both.
    display.costText = &Label(badge, "CostText", RectTransform::Stretch(), "", 24.f);
    display.nameText = &Label(o, "Name", RectTransform::At({0.5f, 0.f}, {0.f, -30.f}, {220.f, 34.f}), "", 22.f,
                              {1.f, 1.f, 1.f, 0.85f});
    ToggleMark(o, display);
    Joystick(o, display);
}

}  // namespace

PlayerTouchControls& BuildPlayerTouchControls(Engine::World& world) {
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, "TouchControls", 5);
    Object& root = canvas.object();
    // On a child: a scene singleton at the top of the tree would outlive its scene.
    auto& controls = world.CreateObject("PlayerTouchControls", &root).AddComponent<PlayerTouchControls>();
    // The listeners below keep this handle and look the controls up at each event, so one that
    // fires after the controls are gone does nothing.
    Engine::Handle<PlayerTouchControls> handle(&controls);

    // The cancel button, shown while a skill aims.
    Object& cancel = Widget(root, "CancelButton", {1.f, 0.f}, kCancelAt, 130.f);
    DiscImage(cancel, "Cancel", {0.75f, 0.2f, 0.22f, 0.85f});
    Label(cancel, "CancelText", RectTransform::Stretch(), "X", 56.f);
    // Still active at this point; the controls hide it in OnStart and show it again when targeting
    // starts.
    controls.cancelButton = &cancel;
    Engine::Handle<RectTransform> cancelRect(cancel.GetComponent<RectTransform>());

    // The movement joystick.
    Object& stick = Widget(root, "MovementJoystick", {0.f, 0.f}, kJoystickAt, kJoystickSize);
    DiscImage(stick, "JoystickBase", kBase);
    Object& knob = Widget(stick, "Handle", {0.5f, 0.5f}, {0.f, 0.f}, kJoystickSize * 0.4f);
    // The handle takes no raycasts, so a press on it goes to the joystick base underneath.
    DiscImage(knob, "JoystickHandle", kFace, false);
    auto& joystick = stick.AddComponent<Engine::Joystick>(Engine::JoystickDef{.deadZone = 0.f, .handleRange = 0.6f});
    joystick.SetHandle(knob.GetComponent<RectTransform>());
    Engine::Handle<Engine::Joystick> stickHandle(&joystick);
    joystick.onValueChanged.AddListener([handle, stickHandle](Vec2 value) {
        PlayerTouchControls* c = handle.get();
        const Engine::Joystick* j = stickHandle.get();
        if (!c || !j) return;
        // A change that arrives while the stick is no longer held is the release, and it stops the
        // movement. Tick covers the stick that is held without changing.
        if (j->isHeld())
            c->TouchMovementInput(value);
        else
            c->MovementPointerUp();
    });
    controls.movementJoystick = stickHandle;
    controls.touchOnlyWidgets.push_back(&stick);

    // The attack button.
    Object& attack = Widget(root, "AttackButton", {1.f, 0.f}, kAttackAt, kAttackSize);
    DiscImage(attack, "Attack", {0.62f, 0.3f, 0.28f, 0.9f});
    Label(attack, "AttackText", RectTransform::Stretch(), "ATK", 44.f);
    auto& attackButton = attack.AddComponent<TouchButton>();
    // Press and release are bound separately, not as one click, so the attack lasts as long as the
    // button is held.
    attackButton.onDown.AddListener([handle] {
        if (PlayerTouchControls* c = handle.get()) c->StartAttack();
    });
    attackButton.onUp.AddListener([handle] {
        if (PlayerTouchControls* c = handle.get()) c->StopAttack();
    });
    controls.touchOnlyWidgets.push_back(&attack);

    // The dash button.
    Object& dash = Widget(root, "DashButton", {1.f, 0.f}, kDashAt, kDashSize);
    // Added before AimButton, as for the skills, so that the knob can follow the drag. The dash
    // gets no cooldown, recast or cost parts, and no entry in placements, because it is hidden
    // outside touch mode instead of being moved.
    auto& dodge = dash.AddComponent<AbilityDisplay>();
    dodge.isDash = true;
    dodge.skill = SkillAction::Dodge;
    dodge.face = &DiscImage(dash, "Dash", {0.3f, 0.55f, 0.45f, 0.9f});
    dodge.abilityIcon = &Icon(dash);
    Label(dash, "DashText", RectTransform::At({0.5f, 0.f}, {0.f, 26.f}, {160.f, 40.f}), "DASH", 28.f);
    // The dash takes the same path as a skill: its press dodges at once if the character can,
    // while drag and release go out as events for the Dodge slot.
    AimButton(dash, handle, &PlayerTouchControls::OnPointerDown_Dash, &PlayerTouchControls::ReadJoystickValueDash, cancelRect);
    ToggleMark(dash, dodge);
    Joystick(dash, dodge);
    controls.touchOnlyWidgets.push_back(&dash);

    // The skill bar: always shown, it carries the cooldowns.
    for (SkillAction slot : {SkillAction::A, SkillAction::B, SkillAction::C, SkillAction::D})
        SkillButton(root, controls, slot, cancelRect);

    // The pause and map commands.
    Engine::Button& pause = Engine::CreateButton(root, "PauseButton", RectTransform::At({1.f, 1.f}, {-80.f, -80.f}, {110.f, 110.f}), "II");
    pause.onClick.AddListener([handle] {
        if (PlayerTouchControls* c = handle.get()) c->OpenPauseMenuUI();
    });
    // Hidden along with the other touch widgets when another device takes over; the map button
    // below is treated alike.
    controls.touchOnlyWidgets.push_back(&pause.object());
    Engine::Button& map = Engine::CreateButton(root, "MapButton", RectTransform::At({1.f, 1.f}, {-210.f, -80.f}, {110.f, 110.f}), "Map");
    map.onClick.AddListener([handle] {
        if (PlayerTouchControls* c = handle.get()) c->OpenDungeonMap();
    });
    controls.touchOnlyWidgets.push_back(&map.object());
    // The run's statistics, for every device: the mouse has no key to press. It sits under the
    // skill panel's button, clear of the minimap.
    Engine::Button& statistics = Engine::CreateButton(root, "StatisticsButton", RectTransform::At({0.f, 1.f}, {120.f, -510.f}, {210.f, 64.f}),
                                                      Foundation::Utils::LocalizeString("Statistics", "UI_Strings"),
                                                      Engine::WidgetStyle{.fontSize = 28.f});
    statistics.onClick.AddListener([handle] {
        if (PlayerTouchControls* c = handle.get()) c->OpenStatisticsCanvas();
    });
    // The component belongs to the canvas's tree, not to the caller. bagInventory is not set here,
    // and until it is, OpenBagInventory returns without doing anything.
    return controls;
}

}  // namespace Duskreach::UI
