/*
 * Builds the whole settings window as a tree of widgets under the owner and hands back handles to
 * its parts. It neither loads nor stores settings: toggles start off and slider numbers empty, and
 * values, language options and handlers are left to the owner. The helpers create a row or button
 * and, along the way, add its text and key to one shared label list. RelabelSettingsWindow later
 * walks that list to follow a language change. The window and its confirmations start hidden.
 */
#include "foundation/settings/settings_window.h"

#include "engine/canvas/layout_group.h"
#include "engine/canvas/widget_builders.h"
#include "engine/text/localization.h"
#include "engine/core/world.h"
#include "foundation/settings/serialized_settings.h"
#include "foundation/settings/settings_toggles.h"

namespace Duskreach::Foundation {
namespace {

using Engine::Color;
using Engine::RectTransform;
using Engine::RectTransformDef;
using Engine::Vec2;

constexpr Color kPanel{0.10f, 0.09f, 0.17f, 0.97f};
constexpr Color kButton{0.22f, 0.19f, 0.36f, 1.f};
constexpr Color kList{0.14f, 0.13f, 0.23f, 1.f};
// Lighter than the list behind them, so that a box that is off still shows.
constexpr Color kBox{0.30f, 0.28f, 0.45f, 1.f};

// The left column: a name, its control, and the control's number.
constexpr float kMargin = 50.f;
// The columns run left to right without overlap: names end at 50 + 380 = 430, controls span 460 to
// 760, numbers 780 to 880, and the toggle list starts at 910.
constexpr float kNameWidth = 380.f;
constexpr float kControlX = 460.f;
constexpr float kControlWidth = 300.f;
constexpr float kValueX = 780.f;
constexpr float kRowHeight = 56.f;
// The toggle list fills the rest of the window, beside the left column and above the buttons.
constexpr float kListLeft = 910.f;
// Leaves room for the title, which ends 100 units down, and with the bottom margin for the
// buttons, which reach 85 + 36 = 121 units up.
constexpr float kListTop = 140.f;
constexpr float kListBottom = 150.f;
constexpr Vec2 kToggleCell{392.f, 44.f};
constexpr float kToggleSpacing = 8.f;

RectTransformDef At(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    return RectTransform::At(anchor, position, size, pivot);
}
// A row of the left column, y from the window's top.
RectTransformDef Left(float x, float y, float width, float height) { return At({0.f, 1.f}, {x, y}, {width, height}, {0.f, 0.5f}); }
// Stretched over the parent, less the given margins.
RectTransformDef Inset(float left, float right, float bottom, float top) {
    RectTransformDef d = RectTransform::Stretch();
    // On a stretched rectangle the size is a difference from the parent's, and the position moves
    // its centre. The toggle list's margins of 910, 50, 150 and 140 give a size of -960 by -290
    // and a shift of 430 by 5: half of 960 plus 430 puts the left edge at 910.
    d.sizeDelta = {-(left + right), -(bottom + top)};
    d.anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    return d;
}

// Looks the key up in the language selected at the time of the call. The returned string does not
// follow a later change, hence the label list.
std::string Text(const std::string& key) { return Engine::Localization::GetString("UI_Strings", key); }

using Labels = std::vector<std::pair<Engine::Handle<Engine::Text>, std::string>>;

// The text of a button, a toggle or a label, kept with its key.
void Keep(Labels& labels, Engine::Object& holder, const std::string& key) {
    // The builders return the button or toggle, so its text is searched for among the children; a
    // holder without one adds nothing.
    if (Engine::Text* text = holder.GetComponentInChildren<Engine::Text>(true)) labels.emplace_back(text, key);
}

Engine::Button& SmallButton(Engine::Object& parent, const char* name, RectTransformDef rect, const char* key, Labels& labels) {
    Engine::WidgetStyle style;
    style.background = kButton;
    style.fontSize = 28.f;
    Engine::Button& button = Engine::CreateButton(parent, name, rect, Text(key), style);
    Keep(labels, button.object(), key);
    return button;
}

void RowName(Engine::Object& panel, const std::string& name, const char* key, float y, Labels& labels) {
    Engine::Text& label = Engine::CreateLabel(panel, name, Left(kMargin, y, kNameWidth, kRowHeight),
                                              {.text = Text(key), .fontSize = 28.f, .alignment = Engine::TextAnchor::MiddleLeft});
    labels.emplace_back(&label, key);
}

// The object names derive from one name: MusicSlider gives MusicSliderName and MusicSliderValue.
// The number's handle comes back through label.
Engine::Slider& SliderRow(Engine::Object& panel, const char* name, const char* key, float y, float min, float max,
                          Engine::Handle<Engine::Text>& label, Labels& labels) {
    RowName(panel, std::string(name) + "Name", key, y, labels);
    Engine::WidgetStyle style;
    style.background = kBox;
    Engine::Slider& slider = Engine::CreateSlider(panel, name, Left(kControlX, y, kControlWidth, 28.f),
                                                  {.minValue = min, .maxValue = max, .wholeNumbers = true}, style);
    // Left out of the label list, since it shows a number that the owner writes and not a fixed
    // text.
    label = &Engine::CreateLabel(panel, std::string(name) + "Value", Left(kValueX, y, 100.f, kRowHeight),
                                 {.fontSize = 28.f, .alignment = Engine::TextAnchor::MiddleLeft, .wrap = false});
    return slider;
}

// A question over the window: a dimmed cover that takes every click, and the box on it.
Engine::ObjectHandle Confirmation(Engine::Object& panel, const char* name, const char* question,
                                  Engine::Handle<Engine::Button>& yes, Engine::Handle<Engine::Button>& no,
                                  Engine::Handle<Engine::FocusScope>& focus, Labels& labels) {
    // The cover is a child of the panel and the parent of the box, so switching it on or off shows
    // or hides the whole question.
    Engine::Image& cover = Engine::CreatePanel(panel, name, RectTransform::Stretch(), Color{0.f, 0.f, 0.f, 0.55f});
    Engine::Image& box = Engine::CreatePanel(cover.object(), "Box", At({0.5f, 0.5f}, {0.f, 0.f}, {760.f, 300.f}),
                                             Color{0.16f, 0.14f, 0.26f, 1.f});
    labels.emplace_back(&Engine::CreateLabel(box.object(), "Question", At({0.5f, 1.f}, {0.f, -90.f}, {700.f, 120.f}),
                                             {.text = Text(question), .fontSize = 30.f}),
                        question);
    yes = &SmallButton(box.object(), "Yes", At({0.5f, 0.f}, {-160.f, 70.f}, {260.f, 72.f}), "Yes", labels);
    no = &SmallButton(box.object(), "No", At({0.5f, 0.f}, {160.f, 70.f}, {260.f, 72.f}), "No", labels);
    Engine::FocusScope& scope = cover.object().AddComponent<Engine::FocusScope>();
    scope.firstFocus = no.get();  // the safe answer
    focus = &scope;
    cover.object().SetActive(false);
    return &cover.object();
}

}  // namespace

SettingsWindowControls BuildSettingsWindow(Engine::Object& owner) {
    Engine::World& world = owner.world();
    SettingsWindowControls c;
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, "SettingsCanvas", 40);
    // Under the owner, so the window stays with it from scene to scene.
    canvas.object().SetParent(&owner, false);
    // Inset from the screen's edges, so that it fits whatever the window's shape.
    Engine::Image& window = Engine::CreatePanel(canvas.object(), "SettingsMenu", Inset(80.f, 80.f, 50.f, 50.f), kPanel);
    Engine::Object& panel = window.object();
    // Transparent and deaf to the pointer at first, and the panel itself is switched off at the
    // end; showing the window means undoing all three.
    c.settingsMenu = &panel.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f, .blocksRaycasts = false});
    c.labels.emplace_back(&Engine::CreateLabel(panel, "Title", At({0.5f, 1.f}, {0.f, -65.f}, {800.f, 70.f}),
                                               {.text = Text("Settings"), .fontSize = 44.f}),
                          "Settings");

    RowName(panel, "LanguageName", "Language", -170.f, c.labels);
    c.languageDropdown = &Engine::CreateDropdown(panel, "LanguageDropdown", Left(kControlX, -170.f, kControlWidth, kRowHeight),
                                                 {.fontSize = 26.f});
    // Rows sit 80 units apart, from -170 to -570, each position being the row's middle.
    c.musicSlider = &SliderRow(panel, "MusicSlider", "MusicVolume", -250.f, 0.f, 20.f, c.musicVolumeText, c.labels);
    c.soundSlider = &SliderRow(panel, "SoundSlider", "SoundVolume", -330.f, 0.f, 20.f, c.soundVolumeText, c.labels);
    c.bloomSlider = &SliderRow(panel, "BloomSlider", "Bloom", -410.f, 0.f, 5.f, c.bloomText, c.labels);
    c.playerDamageFilterSlider =
        &SliderRow(panel, "PlayerDamageFilterSlider", "PlayerDamageFilter", -490.f, 0.f, 6.f, c.playerDamageFilterText, c.labels);

    RowName(panel, "FrameRateName", "FrameRate", -570.f, c.labels);
    Engine::Object& box = world.CreateObject("FpsBox", &panel);
    box.AddComponent<RectTransform>(Left(kControlX, -570.f, 420.f, 48.f));
    auto& group = box.AddComponent<Engine::ToggleGroup>(false);
    Engine::WidgetStyle boxStyle;
    boxStyle.background = kBox;
    // i = 0 to 3 gives Fps30, Fps60, Fps90 and Fps120. Steps of 105 with a width of 100 leave gaps
    // of 5 and end at 315 + 100 = 415, inside the box's 420. The texts are bare numbers, so they
    // have no key and no label entry.
    for (int i = 0; i < 4; ++i) {
        Engine::Toggle& t = Engine::CreateToggle(box, "Fps" + std::to_string(30 * (i + 1)),
                                                 At({0.f, 0.5f}, {105.f * i, 0.f}, {100.f, 40.f}, {0.f, 0.5f}),
                                                 std::to_string(30 * (i + 1)), false, boxStyle);
        t.SetGroup(&group);
        c.fpsToggles.push_back(&t);
    }
    c.fpsBoxes.push_back(&box);

    Engine::WidgetStyle listStyle;
    listStyle.background = kList;
    Engine::ScrollRect& list =
        Engine::CreateScrollView(panel, "Toggles", Inset(kListLeft, kMargin, kListBottom, kListTop), listStyle);
    c.toggleList = &list;
    Engine::Object& rows = list.content()->object();
    // Two columns on a wide screen; one, scrolled, on a narrow one.
    Engine::LayoutGroupDef& grid = rows.GetComponent<Engine::LayoutGroup>()->settings();
    grid.axis = Engine::LayoutAxis::Grid;
    // Two columns need 2 x 392 + 8 = 792 units of list width.
    grid.cellSize = kToggleCell;
    grid.spacing = kToggleSpacing;
    grid.paddingTop = grid.paddingBottom = 6.f;
    Engine::WidgetStyle toggleStyle = boxStyle;
    toggleStyle.fontSize = 24.f;
    for (const SettingsToggle& toggle : kSettingsToggles) {
        // Skips PlayerDamageFilter, which has its slider above.
        if (!toggle.windowToggle) continue;
        const SettingsType type = toggle.type;
        // Each toggle's text is keyed by its setting's name, as the sliders' are.
        const std::string name(Engine::EnumName(type));
        // The grid places the cells, so the position is left at zero. The name comes from the
        // EnumNames table that the saved record also uses: renaming an entry there changes the
        // saved key, the object name and the text key together.
        c.toggles[type] = &Engine::CreateToggle(rows, name, At({0.f, 1.f}, {0.f, 0.f}, kToggleCell), Text(name),
                                                false, toggleStyle);
        Keep(c.labels, c.toggles[type]->object(), name);
    }

    // Both object and text are handed over: one to show or hide the line, the other to write it.
    Engine::Object& revives = world.CreateObject("RevivesInfo", &panel);
    revives.AddComponent<RectTransform>(Left(kMargin, -670.f, 700.f, 48.f));
    c.revivesText = &Engine::CreateLabel(revives, "Text", RectTransform::Stretch(),
                                         {.fontSize = 28.f, .alignment = Engine::TextAnchor::MiddleLeft});
    c.revivesInfo = &revives;

    // QuitRun spans 50 to 350 from the left edge and CloseApp 370 to 730, while Close is anchored
    // to the right edge and grows leftwards.
    c.quitButton = &SmallButton(panel, "QuitRun", At({0.f, 0.f}, {kMargin, 85.f}, {300.f, 72.f}, {0.f, 0.5f}), "QuitRun", c.labels);
    c.closeAppButton =
        &SmallButton(panel, "CloseApp", At({0.f, 0.f}, {kMargin + 320.f, 85.f}, {360.f, 72.f}, {0.f, 0.5f}), "QuitApp", c.labels);
    c.closeButton = &SmallButton(panel, "Close", At({1.f, 0.f}, {-kMargin, 85.f}, {300.f, 72.f}, {1.f, 0.5f}), "Close", c.labels);
    c.quitConfirmation = Confirmation(panel, "QuitConfirmation", "QuitRunConfirm", c.quitYes, c.quitNo, c.quitFocus, c.labels);
    c.closeAppConfirmation =
        Confirmation(panel, "CloseAppConfirmation", "QuitApp", c.closeAppYes, c.closeAppNo, c.closeAppFocus, c.labels);

    // The window's own scope, apart from those of the confirmations; keys and gamepads start on
    // the language list.
    Engine::FocusScope& focus = panel.AddComponent<Engine::FocusScope>();
    focus.firstFocus = c.languageDropdown.get();
    c.menuFocus = &focus;
    panel.SetActive(false);
    return c;
}

// Texts that no longer exist are skipped. The slider numbers and the revives line are not in the
// list, so the owner has to write those again itself where they hold translated words.
void RelabelSettingsWindow(const SettingsWindowControls& controls) {
    for (const auto& [text, key] : controls.labels)
        if (Engine::Text* t = text.get()) t->SetText(Text(key));
}

}  // namespace Duskreach::Foundation
