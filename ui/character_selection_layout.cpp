/*
 * Builds the whole object tree in one pass and gives the screen component, the cards and the
 * details texts handles to the widgets they drive. BuildCard makes both the cards of the row and
 * the sliding card of the details view. No class data is filled in here: names, trait fills and
 * prices stay blank until a CharacterSelectorUI draws a class. Clicks go through listeners that
 * hold handles and test them, so a click after its component is gone does nothing. The card row
 * and the slide row must share one rectangle, because a clicked card reports its anchored position
 * within its row.
 */
#include "ui/character_selection_layout.h"

#include "engine/canvas/focus_scope.h"
#include "engine/canvas/layout_group.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/world.h"
#include "foundation/shared/utils.h"
#include "ui/character_details_ui.h"
#include "ui/character_selection_canvas.h"
#include "ui/character_selector_ui.h"

#include <functional>

namespace Duskreach::UI {

namespace {

using Engine::Color;
using Engine::RectTransform;
using Engine::Vec2;
using Combat::ElementType;
using Combat::Stats;

constexpr int kSortingOrder = 40;
constexpr Vec2 kCardSize{285.f, 600.f};
// Holds exactly six cards: 6 x 285 plus five gaps of 18 is 1710 + 90 = 1800. Seven would need 1995
// + 108 = 2103, so the card size, the spacing and this width have to change together.
constexpr Vec2 kRowSize{1800.f, 600.f};
constexpr float kCardSpacing = 18.f;

// Looks a key up in the character table. Only the Close button takes its text from another table,
// UI_Strings.
std::string Txt(const char* key) { return Foundation::Utils::LocalizeString(key, "Table_Characters"); }

// An element without a case, such as None, comes out white. The four that BuildCard uses each have
// a colour.
Color ElementColor(ElementType element) {
    switch (element) {
        case ElementType::Ignis: return {0.9f, 0.35f, 0.2f, 1.f};
        case ElementType::Aqua: return {0.25f, 0.55f, 0.95f, 1.f};
        case ElementType::Terra: return {0.6f, 0.45f, 0.2f, 1.f};
        case ElementType::Venti: return {0.45f, 0.85f, 0.55f, 1.f};
        default: return Color::White();
    }
}

// A card: the whole card opens the details; the unlock button sits inside it.
CharacterSelectorUI& BuildCard(Engine::Object& parent, const std::string& name, const std::string& classId, bool details) {
    // Placed by its centre from the parent's upper left corner: {142.5, -300} puts the card's
    // corner on the corner of its row.
    Engine::Button& body = Engine::CreateButton(parent, name, RectTransform::At({0.f, 1.f}, {kCardSize.x / 2, -kCardSize.y / 2}, kCardSize),
                                                "", Engine::WidgetStyle{.background = {0.16f, 0.14f, 0.24f, 1.f}});
    Engine::Object& card = body.object();
    // The details view's card only shows.
    if (details) body.SetInteractable(false);
    CharacterSelectorUI& ui = card.AddComponent<CharacterSelectorUI>();
    // Empty for the details card. That makes it keep whatever class it was last given, and redraw
    // itself when that class is unlocked.
    ui.characterId = classId;
    ui.characterName = &Engine::CreateLabel(card, "Name", RectTransform::At({0.5f, 1.f}, {0.f, -40.f}, {260.f, 56.f}),
                                            {.fontSize = 38.f, .wrap = false});
    ui.characterIcon = &Engine::CreatePanel(card, "Figure", RectTransform::At({0.5f, 1.f}, {0.f, -150.f}, {120.f, 140.f}),
                                            {0.7f, 0.7f, 0.8f, 1.f});
    const char* traits[] = {"Trait_Offense", "Trait_Defense", "Trait_Sustainability", "Trait_Versatility", "Trait_Mobility"};
    // Paired with traits by index, so the two arrays must keep the same order. The pointers let
    // the loop store each fill in its own handle field.
    Engine::Handle<Engine::Image>* bars[] = {&ui.offenseTraitBar, &ui.defenseTraitBar, &ui.sustainabilityTraitBar,
                                             &ui.versatilityTraitBar, &ui.mobilityTraitBar};
    for (int i = 0; i < 5; ++i) {
        // The rows run from -240 down to -400, which leaves room for the element icons at -435.
        const float y = -240.f - 40.f * static_cast<float>(i);
        Engine::CreateLabel(card, traits[i], RectTransform::At({0.5f, 1.f}, {-70.f, y}, {130.f, 36.f}),
                            {.text = Txt(traits[i]), .fontSize = 20.f, .alignment = Engine::TextAnchor::MiddleLeft, .wrap = false});
        Engine::Image& back = Engine::CreatePanel(card, std::string(traits[i]) + "Back",
                                                  RectTransform::At({0.5f, 1.f}, {70.f, y}, {120.f, 16.f}), {0.1f, 0.1f, 0.12f, 1.f});
        // Starts at a fill of 0, so the bar looks empty until the card is first drawn.
        Engine::Image& fill = back.object().world().CreateObject("Fill", &back.object()).AddComponent<Engine::Image>(
            Engine::ImageDef{.color = {0.95f, 0.75f, 0.25f, 1.f}, .type = Engine::ImageType::Filled, .fillAmount = 0.f,
                             .raycastTarget = false});
        fill.object().AddComponent<RectTransform>(RectTransform::Stretch());
        *bars[i] = &fill;
    }
    // Each card gets all four icons, at x = -75, -25, 25 and 75, so they sit evenly about its
    // middle. Each is stored with its element, which lets SetElements show just those the class
    // has.
    constexpr ElementType elements[] = {ElementType::Ignis, ElementType::Aqua, ElementType::Terra, ElementType::Venti};
    for (int i = 0; i < 4; ++i) {
        Engine::Image& icon = Engine::CreatePanel(card, "Element" + std::to_string(i),
                                                  RectTransform::At({0.5f, 1.f}, {-75.f + 50.f * static_cast<float>(i), -435.f}, {36.f, 36.f}),
                                                  ElementColor(elements[i]));
        ui.classElements.push_back({elements[i], &icon.object()});
    }
    Engine::Handle<CharacterSelectorUI> self = &ui;
    Engine::Button& unlock = Engine::CreateButton(card, "UnlockWithRozuvov", RectTransform::At({0.5f, 0.f}, {0.f, 50.f}, {250.f, 70.f}),
                                                  "", Engine::WidgetStyle{.background = {0.55f, 0.35f, 0.1f, 1.f}, .fontSize = 26.f});
    unlock.onClick.AddListener([self] {
        if (CharacterSelectorUI* c = self.get()) c->UnlockWithRozuvovRequest();
    });
    ui.unlockWithRozuvovButton = &unlock;
    // The price sits on the button, after the word.
    if (Engine::Object* label = unlock.object().FindChild("Label"))
        if (Engine::Text* text = label->GetComponent<Engine::Text>()) text->SetText(Txt("Unlock"));
    ui.rozuvovPrice = &Engine::CreateLabel(card, "Price", RectTransform::At({0.5f, 0.f}, {0.f, 112.f}, {250.f, 34.f}),
                                           {.fontSize = 24.f, .color = {1.f, 0.85f, 0.4f, 1.f}, .wrap = false});
    // Takes the same rectangle as the unlock button. Draw shows one of the two and hides the
    // other, so they are not seen on top of each other.
    Engine::Image& badge = Engine::CreatePanel(card, "Unlocked", RectTransform::At({0.5f, 0.f}, {0.f, 50.f}, {250.f, 70.f}),
                                               {0.2f, 0.45f, 0.3f, 1.f});
    // Keeps the badge image out of pointer hits, as it lies over the card's own button.
    badge.SetRaycastTarget(false);
    Engine::CreateLabel(badge.object(), "Label", RectTransform::Stretch(), {.text = Txt("Unlocked"), .fontSize = 26.f});
    ui.unlockedButton = &badge.object();
    // The details card gets no listener, so it cannot ask for the details it already shows. Its
    // unlock button is wired above all the same.
    if (!details)
        body.onClick.AddListener([self] {
            if (CharacterSelectorUI* c = self.get()) c->SeeCharacterDetails();
        });
    return ui;
}

}  // namespace

// The tree is canvas, holder, window, and inside the window the cards and the details side by
// side. The screen component sits on the holder, outside the window, so switching the window off
// leaves the component active. An empty classIds gives a row without cards, but the details view
// and both buttons are still built.
CharacterSelectionCanvas& BuildCharacterSelection(Engine::Object& parent, const std::vector<std::string>& classIds) {
    Engine::World& world = parent.world();
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, "CharacterSelectionCanvas", kSortingOrder);
    canvas.object().SetParent(&parent, false);
    Engine::Object& holder = world.CreateObject("CharacterSelection", &canvas.object());
    holder.AddComponent<RectTransform>(RectTransform::Stretch());

    Engine::Image& backdrop = Engine::CreatePanel(holder, "CharacterSelectionWindow", RectTransform::Stretch(), {0.07f, 0.07f, 0.12f, 1.f});
    Engine::Object& window = backdrop.object();
    // The window starts transparent as well as inactive, so switching it on shows nothing until
    // its alpha is raised.
    window.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f});
    Engine::CreateLabel(window, "Title", RectTransform::At({0.5f, 1.f}, {0.f, -60.f}, {900.f, 80.f}),
                        {.text = Txt("CharacterSelectionTitle"), .fontSize = 52.f});

    CharacterSelectionCanvas& screen = holder.AddComponent<CharacterSelectionCanvas>();
    screen.screen = &window;
    Engine::Handle<CharacterSelectionCanvas> self = &screen;
    // Turns a member function of the screen into a click listener. The listener copies the handle
    // and the function pointer, so it stays valid after this function returns.
    auto call = [self](void (CharacterSelectionCanvas::*op)()) {
        return [self, op] {
            if (CharacterSelectionCanvas* s = self.get()) (s->*op)();
        };
    };

    // The cards.
    Engine::Object& cards = world.CreateObject("Cards", &window);
    cards.AddComponent<RectTransform>(RectTransform::Stretch());
    screen.selectorCanvasGroup = &cards.AddComponent<Engine::CanvasGroup>();
    Engine::Object& row = world.CreateObject("CardRow", &cards);
    row.AddComponent<RectTransform>(RectTransform::At({0.5f, 0.5f}, {0.f, -10.f}, kRowSize));
    // The group places the cards itself, so the position set in BuildCard counts only for the
    // details card, whose row has no group.
    row.AddComponent<Engine::LayoutGroup>(
        Engine::LayoutGroupDef{.axis = Engine::LayoutAxis::Horizontal, .spacing = kCardSpacing, .expandCrossAxis = false});
    // Cards join the row and the list in the order of classIds. Each keeps its id in characterId,
    // so it can later look up its class when told only whether it is unlocked.
    for (const std::string& id : classIds) screen.characterSelectors.push_back(&BuildCard(row, "Card" + id, id, false));
    Engine::Button& close = Engine::CreateButton(cards, "Close", RectTransform::At({0.5f, 0.f}, {0.f, 90.f}, {260.f, 72.f}),
                                                 Foundation::Utils::LocalizeString("Close", "UI_Strings"),
                                                 Engine::WidgetStyle{.fontSize = 32.f});
    close.onClick.AddListener(call(&CharacterSelectionCanvas::Hide));

    // The details view: the card slides along a row placed like the cards' row.
    Engine::Object& details = world.CreateObject("Details", &window);
    details.AddComponent<RectTransform>(RectTransform::Stretch());
    screen.detailsCanvasGroup = &details.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f});
    Engine::Object& slide = world.CreateObject("SlideRow", &details);
    // The same anchor, offset and size as the card row. An anchored position read from a card
    // there therefore marks the same spot here, and the slide can start where the clicked card
    // was.
    slide.AddComponent<RectTransform>(RectTransform::At({0.5f, 0.5f}, {0.f, -10.f}, kRowSize));
    CharacterSelectorUI& shown = BuildCard(slide, "SelectedCard", "", true);
    screen.selectedUI = &shown;
    screen.characterSelected = &shown.object().AddComponent<Engine::CanvasGroup>();
    // 142.5, the centre of a card resting against the left end of the slide row.
    screen.endPositionX = kCardSize.x / 2;

    // Reaches from -530 to 850 about the middle (160 minus and plus 690). The card at rest covers
    // -900 to -615, which leaves a gap of 85 between them.
    Engine::Image& panel = Engine::CreatePanel(details, "DetailsPanel", RectTransform::At({0.5f, 0.5f}, {160.f, -10.f}, {1380.f, 600.f}),
                                               {0.12f, 0.11f, 0.19f, 1.f});
    // The panel has a group of its own, as the sliding card does, so each can have its own alpha
    // within the details view.
    screen.selectedDetailsCanvas = &panel.object().AddComponent<Engine::CanvasGroup>();
    CharacterDetailsUI& text = panel.object().AddComponent<CharacterDetailsUI>();
    screen.characterDetails = &text;
    Engine::Handle<CharacterDetailsUI> texts = &text;
    struct Entry {
        const char* key;
        void (CharacterDetailsUI::*see)();
        Engine::Handle<Engine::Image>* icon;
    };
    // One line per entry button, from left to right. The last member points at the handle that
    // receives the button's picture; it is null for the attacks, which have no icon handle here.
    const Entry entries[] = {{"Entry_Attacks", &CharacterDetailsUI::SeeAttacksDetails, nullptr},
                             {"Entry_Passive", &CharacterDetailsUI::SeePassiveDetails, &text.passiveIcon},
                             {"Entry_SkillA", &CharacterDetailsUI::SeeSkillADetails, &text.abilityAIcon},
                             {"Entry_SkillB", &CharacterDetailsUI::SeeSkillBDetails, &text.abilityBIcon},
                             {"Entry_SkillC", &CharacterDetailsUI::SeeSkillCDetails, &text.abilityCIcon},
                             {"Entry_Dodge", &CharacterDetailsUI::SeeDodgeSkillDetails, &text.dodgeAbilityIcon}};
    Engine::Button* firstEntry = nullptr;
    for (int i = 0; i < 6; ++i) {
        Engine::Button& entry = Engine::CreateButton(panel.object(), entries[i].key,
                                                     RectTransform::At({0.f, 1.f}, {120.f + 205.f * static_cast<float>(i), -50.f}, {190.f, 64.f}),
                                                     Txt(entries[i].key), Engine::WidgetStyle{.fontSize = 24.f});
        if (!firstEntry) firstEntry = &entry;
        // The function pointer is copied into the listener because entries is a local array and is
        // gone once the screen is built.
        entry.onClick.AddListener([texts, see = entries[i].see] {
            if (CharacterDetailsUI* t = texts.get()) (t->*see)();
        });
        // The button's own Image serves as the icon, so a sprite set through the handle changes
        // the face of the button itself.
        if (entries[i].icon) *entries[i].icon = entry.object().GetComponent<Engine::Image>();
    }
    text.abilityName = &Engine::CreateLabel(panel.object(), "EntryName", RectTransform::At({0.f, 1.f}, {330.f, -130.f}, {620.f, 50.f}),
                                            {.fontSize = 34.f, .color = {1.f, 0.85f, 0.5f, 1.f}, .alignment = Engine::TextAnchor::MiddleLeft,
                                             .wrap = false});
    text.abilityDescription = &Engine::CreateLabel(panel.object(), "EntryDescription",
                                                   RectTransform::At({0.f, 1.f}, {330.f, -340.f}, {620.f, 360.f}),
                                                   {.fontSize = 24.f, .alignment = Engine::TextAnchor::UpperLeft});
    // The order here is the order on screen from top to bottom, and the loop's count of 10 must
    // match it.
    constexpr Stats rows[] = {Stats::HP, Stats::MP, Stats::ATK, Stats::MAG, Stats::DEF, Stats::RES,
                              Stats::CRIT, Stats::CRIT_DMG, Stats::HP_REGEN, Stats::MP_REGEN};
    for (int i = 0; i < 10; ++i) {
        // The rows run from -130 to -544. At a height of 40 the last ends at -564, inside the
        // panel's 600; an eleventh would end at -610 and stick out.
        const float y = -130.f - 46.f * static_cast<float>(i);
        CharacterDetailsUI::BaseStatRow stat;
        stat.stat = rows[i];
        stat.statName = &Engine::CreateLabel(panel.object(), "StatName" + std::to_string(i), RectTransform::At({0.f, 1.f}, {850.f, y}, {360.f, 40.f}),
                                             {.fontSize = 24.f, .alignment = Engine::TextAnchor::MiddleLeft, .wrap = false});
        stat.statValue = &Engine::CreateLabel(panel.object(), "StatValue" + std::to_string(i),
                                              RectTransform::At({0.f, 1.f}, {1180.f, y}, {340.f, 40.f}),
                                              {.fontSize = 24.f, .alignment = Engine::TextAnchor::MiddleRight, .wrap = false});
        // Added last because the list gets a copy: handles set on the local row afterwards would
        // not reach it.
        text.baseStats.push_back(stat);
    }
    Engine::Button& back = Engine::CreateButton(details, "Back", RectTransform::At({0.5f, 0.f}, {0.f, 90.f}, {260.f, 72.f}), Txt("Back"),
                                                Engine::WidgetStyle{.fontSize = 32.f});
    back.onClick.AddListener(call(&CharacterSelectionCanvas::CloseCharacterDetails));

    // Escape (the east button) steps back: from the details to the cards, from the cards out.
    Engine::FocusScope& keys = window.AddComponent<Engine::FocusScope>();
    keys.onCancel = [self] {
        CharacterSelectionCanvas* s = self.get();
        if (!s) return;
        if (s->detailsOpen())
            s->CloseCharacterDetails();
        else
            s->Hide();
    };
    // Both are switched off separately, so turning the window on brings back the cards while the
    // details stay hidden until they are opened.
    window.SetActive(false);
    details.SetActive(false);
    return screen;
}

}  // namespace Duskreach::UI
