/*
 * Builds the skill and stats panel once and returns the display component that runs it. The
 * function creates the widgets and stores handles to them in the display's public fields, so the
 * display's own methods can later fill the text and icons. The buttons call back into the display
 * through a handle that is tested on each click. The panel is left inactive at the end, and the
 * HUD button's Toggle call is the way in from here.
 */
#include "ui/skill_details_layout.h"

#include "engine/canvas/focus_scope.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/text/localization.h"
#include "ui/skill_details_display.h"
#include "ui/stat_display.h"

namespace Duskreach::UI {

namespace {

using Engine::RectTransform;

// The stats the panel lists, in reading order.
constexpr Combat::Stats kListed[] = {
    Combat::Stats::HP,         Combat::Stats::MP,           Combat::Stats::ATK,           Combat::Stats::MAG,
    Combat::Stats::DEF,        Combat::Stats::RES,          Combat::Stats::CRIT,          Combat::Stats::CRIT_DMG,
    Combat::Stats::DMG_BONUS,  Combat::Stats::PHYS_DMG_BONUS, Combat::Stats::MAG_DMG_BONUS, Combat::Stats::REACTION_DMG_BONUS,
    Combat::Stats::HP_REGEN,   Combat::Stats::MP_REGEN,     Combat::Stats::ATK_SPEED,     Combat::Stats::MOVE_SPEED,
    Combat::Stats::CD_REDUCTION, Combat::Stats::SKILL_COST_REDUCTION, Combat::Stats::LIFESTEAL, Combat::Stats::DMG_REDUCTION,
};

// The string is looked up once, while the panel is being built, and the widgets receive the
// resulting text rather than the key.
std::string Ui(const char* key) { return Engine::Localization::GetString("UI_Strings", key); }

}  // namespace

SkillDetailsDisplay& BuildSkillDetailsPanel(Engine::World& world) {
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, "SkillDetails", 8);
    Engine::Object& root = canvas.object();
    // The display sits on its own object beside the panel, not on the panel itself. Deactivating
    // the panel therefore leaves the display's object active, and Toggle can still be called on
    // it.
    SkillDetailsDisplay& display = world.CreateObject("SkillDetailsDisplay", &root).AddComponent<SkillDetailsDisplay>();
    // The click handlers capture this handle instead of a reference, and each checks get() for
    // null before calling, so a click after the component is gone does nothing.
    Engine::Handle<SkillDetailsDisplay> self(&display);

    // The HUD's button, under the passives.
    Engine::Button& open = Engine::CreateButton(root, "SkillDetailsButton", RectTransform::At({0.f, 1.f}, {90.f, -420.f}, {150.f, 70.f}),
                                                Ui("SkillDetails"));
    open.onClick.AddListener([self] {
        if (SkillDetailsDisplay* d = self.get()) d->Toggle();
    });

    Engine::Image& panel = Engine::CreatePanel(root, "SkillDetailsPanel", RectTransform::At({0.5f, 0.5f}, {}, {1700.f, 900.f}),
                                               {0.08f, 0.08f, 0.12f, 0.96f});
    // The group starts at alpha 0, so the panel is transparent even once it is active until
    // something raises the alpha.
    display.skillDetailsCanvas = &panel.object().AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f});
    Engine::Object& p = panel.object();

    // The subjects down the left side.
    struct Subject {
        const char* name;
        std::string label;
        void (SkillDetailsDisplay::*see)();
        // Pointer to the display field that receives the icon; null for a subject that has no
        // icon.
        Engine::Handle<Engine::Image> SkillDetailsDisplay::*icon;
    };
    // One row per button, from top to bottom. A new subject needs only a row here, but each row
    // moves the close button down by another 120 units, and the panel is 900 high.
    const Subject subjects[] = {
        {"AttacksButton", Ui("SkillDetails_Attacks"), &SkillDetailsDisplay::SeeAttacksDetails, nullptr},
        {"PassiveButton", Ui("SkillDetails_Passive"), &SkillDetailsDisplay::SeePassiveDetails, &SkillDetailsDisplay::passiveIcon},
        {"SkillAButton", "A", &SkillDetailsDisplay::SeeSkillADetails, &SkillDetailsDisplay::abilityAIcon},
        {"SkillBButton", "B", &SkillDetailsDisplay::SeeSkillBDetails, &SkillDetailsDisplay::abilityBIcon},
        {"SkillCButton", "C", &SkillDetailsDisplay::SeeSkillCDetails, &SkillDetailsDisplay::abilityCIcon},
        {"DodgeButton", Ui("SkillDetails_Dodge"), &SkillDetailsDisplay::SeeDodgeSkillDetails, &SkillDetailsDisplay::dodgeAbilityIcon},
    };
    Engine::Button* first = nullptr;
    // The buttons are 100 high and 120 apart, which leaves 20 between them. The six subjects land
    // at -70, -190, -310, -430, -550 and -670, so y ends at -790 and the close button goes to
    // -810.
    float y = -70.f;
    for (const Subject& s : subjects) {
        Engine::Button& b = Engine::CreateButton(p, s.name, RectTransform::At({0.f, 1.f}, {130.f, y}, {220.f, 100.f}), s.label);
        // Remembers the top button, which takes the focus when the panel is used with keys or a
        // gamepad.
        if (!first) first = &b;
        if (s.icon) {
            Engine::Image& icon = Engine::CreatePanel(b.object(), "Icon", RectTransform::At({0.f, 0.5f}, {30.f, 0.f}, {44.f, 44.f}),
                                                      Engine::Color::White());
            // The icon lies on top of its button, so it must not catch the pointer, or a click on
            // the icon would miss the button.
            icon.SetRaycastTarget(false);
            display.*(s.icon) = &icon;
        }
        // The member pointer is copied out because s refers to the local array, which is gone by
        // the time a click arrives.
        auto see = s.see;
        b.onClick.AddListener([self, see] {
            if (SkillDetailsDisplay* d = self.get()) (d->*see)();
        });
        y -= 120.f;
    }
    Engine::Button& close = Engine::CreateButton(p, "CloseButton", RectTransform::At({0.f, 1.f}, {130.f, y - 20.f}, {220.f, 90.f}),
                                                 Ui("SkillDetails_Close"));
    close.onClick.AddListener([self] {
        if (SkillDetailsDisplay* d = self.get()) d->Hide();
    });

    // The two blocks in the middle.
    display.abilityName = &Engine::CreateLabel(p, "AbilityName", RectTransform::At({0.f, 1.f}, {640.f, -60.f}, {760.f, 70.f}),
                                               Engine::TextDef{.fontSize = 44.f, .alignment = Engine::TextAnchor::MiddleLeft});
    display.skillDetailsText = &Engine::CreateLabel(p, "SkillDetailsText", RectTransform::At({0.f, 1.f}, {640.f, -310.f}, {760.f, 420.f}),
                                                    Engine::TextDef{.fontSize = 26.f, .alignment = Engine::TextAnchor::UpperLeft});
    display.upgradesTitle = &Engine::CreateLabel(p, "UpgradesTitle", RectTransform::At({0.f, 1.f}, {640.f, -555.f}, {760.f, 50.f}),
                                                 Engine::TextDef{.fontSize = 34.f, .alignment = Engine::TextAnchor::MiddleLeft});
    // Read as centres, the rects stack without overlap: details from -100 to -520, title from -530
    // to -580, upgrades from -580 to -870. A change to one height means moving the blocks below
    // it.
    display.skillUpgradesText = &Engine::CreateLabel(p, "SkillUpgradesText", RectTransform::At({0.f, 1.f}, {640.f, -725.f}, {760.f, 290.f}),
                                                     Engine::TextDef{.fontSize = 20.f, .alignment = Engine::TextAnchor::UpperLeft, .lineSpacing = 0.95f});

    // The stat lines on the right, two columns.
    Engine::CreateLabel(p, "StatsTitle", RectTransform::At({1.f, 1.f}, {-330.f, -60.f}, {600.f, 60.f}),
                        Engine::TextDef{.text = Ui("SkillDetails_Stats"), .fontSize = 40.f});
    int i = 0;
    // Twenty stats at a step of 38 put the last row at -120 - 38 * 19 = -842, close to the panel's
    // lower edge at -900, so there is room for about one more.
    for (Combat::Stats stat : kListed) {
        const float x = -330.f, rowY = -120.f - 38.f * static_cast<float>(i++);
        Engine::Object& row = world.CreateObject(std::string("Stat_") + Combat::ToString(stat), &p);
        row.AddComponent<RectTransform>(RectTransform::At({1.f, 1.f}, {x, rowY}, {600.f, 36.f}));
        StatDisplay& line = row.AddComponent<StatDisplay>();
        // The row only records which stat it shows and where to write it; no text or value is set
        // here.
        line.stat = stat;
        line.statName = &Engine::CreateLabel(row, "Name", RectTransform::At({0.f, 0.5f}, {200.f, 0.f}, {400.f, 36.f}),
                                             Engine::TextDef{.fontSize = 24.f, .alignment = Engine::TextAnchor::MiddleLeft});
        line.totalField = &Engine::CreateLabel(row, "Total", RectTransform::At({1.f, 0.5f}, {-100.f, 0.f}, {200.f, 36.f}),
                                               Engine::TextDef{.fontSize = 24.f, .alignment = Engine::TextAnchor::MiddleRight});
    }

    p.SetActive(false);
    // The scope is added while the panel is inactive, and it is given its first button and its
    // cancel action before the panel can be shown.
    Engine::FocusScope& keys = p.AddComponent<Engine::FocusScope>();
    keys.firstFocus = first;
    keys.onCancel = [self] {
        if (SkillDetailsDisplay* d = self.get()) d->Hide();
    };
    p.SetActive(false);
    return display;
}

}  // namespace Duskreach::UI
