/*
 * Builds the widget tree of the settings window in code and returns handles to the parts that are
 * driven later. BuildSettingsWindow puts a canvas under the owner and a panel on the canvas, then
 * fills the panel with rows placed by fixed offsets from its edges, using the small helpers above
 * it for the repeated pieces. Nothing here connects a click or a value change, or reads a stored
 * setting, so whoever receives the SettingsWindowControls has to fill and connect the widgets. The
 * panel and both confirmation boxes are left inactive.
 */
#include "foundation/settings_window.h"

#include "engine/canvas/widget_builders.h"
#include "engine/text/localization.h"
#include "engine/core/world.h"
#include "foundation/serialized_settings.h"
#include "foundation/settings_toggles.h"

namespace Duskreach::Foundation {
namespace {

using Engine::Color;
using Engine::RectTransform;
using Engine::RectTransformDef;
using Engine::Vec2;

constexpr Color kPanel{0.10f, 0.09f, 0.17f, 0.97f};
constexpr Color kButton{0.22f, 0.19f, 0.36f, 1.f};

RectTransformDef At(Vec2 anchor, Vec2 position, Vec2 size) { return RectTransform::At(anchor, position, size); }

// The lookup happens at the call, so a widget is given the finished string and not the key.
std::string Text(const char* key) { return Engine::Localization::GetString("UI_Strings", key); }

Engine::Button& SmallButton(Engine::Object& parent, const char* name, RectTransformDef rect, const std::string& label) {
    Engine::WidgetStyle style;
    style.background = kButton;
    style.fontSize = 28.f;
    return Engine::CreateButton(parent, name, rect, label, style);
}

// Lays out one setting at height y: caption, slider and value label. The slider is returned and
// the value label goes out through the label parameter, without text, since the value is not known
// here. With whole numbers, a range of 0 to 20 gives 21 positions.
Engine::Slider& SliderRow(Engine::Object& panel, const char* name, const char* key, float y, float min, float max,
                          Engine::Handle<Engine::Text>& label) {
    Engine::CreateLabel(panel, std::string(name) + "Name", At({0.f, 1.f}, {200.f, y}, {360.f, 48.f}),
                        {.text = Text(key), .fontSize = 28.f, .alignment = Engine::TextAnchor::MiddleLeft});
    Engine::Slider& slider = Engine::CreateSlider(panel, name, At({0.f, 1.f}, {560.f, y}, {340.f, 28.f}),
                                                  {.minValue = min, .maxValue = max, .wholeNumbers = true});
    label = &Engine::CreateLabel(panel, std::string(name) + "Value", At({0.f, 1.f}, {800.f, y}, {120.f, 48.f}),
                                 {.fontSize = 28.f});
    return slider;
}

// Builds a yes/no box in the middle of the panel. The buttons go out through yes and no, and the
// returned object is what has to be activated to ask the question.
Engine::ObjectHandle Confirmation(Engine::Object& panel, const char* name, const char* question,
                                  Engine::Handle<Engine::Button>& yes, Engine::Handle<Engine::Button>& no) {
    Engine::Image& box = Engine::CreatePanel(panel, name, At({0.5f, 0.5f}, {0.f, 0.f}, {760.f, 300.f}), Color{0.16f, 0.14f, 0.26f, 1.f});
    Engine::CreateLabel(box.object(), "Question", At({0.5f, 1.f}, {0.f, -90.f}, {700.f, 120.f}), {.text = Text(question), .fontSize = 30.f});
    yes = &SmallButton(box.object(), "Yes", At({0.5f, 0.f}, {-160.f, 70.f}, {260.f, 72.f}), Text("Yes"));
    no = &SmallButton(box.object(), "No", At({0.5f, 0.f}, {160.f, 70.f}, {260.f, 72.f}), Text("No"));
    box.object().SetActive(false);
    return &box.object();
}

}  // namespace

SettingsWindowControls BuildSettingsWindow(Engine::Object& owner) {
    Engine::World& world = owner.world();
    SettingsWindowControls c;
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, "SettingsCanvas", 40);
    canvas.object().SetParent(&owner, false);
    Engine::Image& window = Engine::CreatePanel(canvas.object(), "SettingsMenu", At({0.5f, 0.5f}, {0.f, 0.f}, {1500.f, 940.f}), kPanel);
    Engine::Object& panel = window.object();
    // The group starts transparent and lets pointer input through. Activating the panel alone
    // therefore shows nothing: alpha and blocksRaycasts have to be raised as well.
    c.settingsMenu = &panel.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f, .blocksRaycasts = false});
    Engine::CreateLabel(panel, "Title", At({0.5f, 1.f}, {0.f, -50.f}, {800.f, 70.f}), {.text = Text("Settings"), .fontSize = 44.f});

    Engine::CreateLabel(panel, "LanguageName", At({0.f, 1.f}, {200.f, -140.f}, {360.f, 48.f}),
                        {.text = Text("Language"), .fontSize = 28.f, .alignment = Engine::TextAnchor::MiddleLeft});
    c.languageDropdown = &Engine::CreateDropdown(panel, "LanguageDropdown", At({0.f, 1.f}, {560.f, -140.f}, {340.f, 56.f}),
                                                 {.fontSize = 26.f});
    // From here the rows go down in steps of 70, from -220 to -430, and the frame rate row follows
    // at -500. A row put in between means moving the offsets below it.
    c.musicSlider = &SliderRow(panel, "MusicSlider", "MusicVolume", -220.f, 0.f, 20.f, c.musicVolumeText);
    c.soundSlider = &SliderRow(panel, "SoundSlider", "SoundVolume", -290.f, 0.f, 20.f, c.soundVolumeText);
    c.bloomSlider = &SliderRow(panel, "BloomSlider", "Bloom", -360.f, 0.f, 5.f, c.bloomText);
    c.playerDamageFilterSlider =
        &SliderRow(panel, "PlayerDamageFilterSlider", "PlayerDamageFilter", -430.f, 0.f, 6.f, c.playerDamageFilterText);

    Engine::CreateLabel(panel, "FrameRateName", At({0.f, 1.f}, {200.f, -500.f}, {360.f, 48.f}),
                        {.text = Text("FrameRate"), .fontSize = 28.f, .alignment = Engine::TextAnchor::MiddleLeft});
    Engine::Object& box = world.CreateObject("FpsBox", &panel);
    box.AddComponent<RectTransform>(At({0.f, 1.f}, {640.f, -500.f}, {500.f, 48.f}));
    auto& group = box.AddComponent<Engine::ToggleGroup>(false);
    // Index i stands for a rate of 30 * (i + 1): i = 0 is 30 at x = 60, and i = 3 is 120 at x =
    // 420. The toggles are pushed in this order, so a position in fpsToggles gives the rate.
    for (int i = 0; i < 4; ++i) {
        Engine::Toggle& t = Engine::CreateToggle(box, "Fps" + std::to_string(30 * (i + 1)),
                                                 At({0.f, 0.5f}, {60.f + 120.f * i, 0.f}, {110.f, 40.f}),
                                                 std::to_string(30 * (i + 1)), false);
        t.SetGroup(&group);
        c.fpsToggles.push_back(&t);
    }
    c.fpsBoxes.push_back(&box);

    Engine::ScrollRect& list = Engine::CreateScrollView(panel, "Toggles", At({1.f, 1.f}, {-330.f, -400.f}, {560.f, 600.f}));
    Engine::Object& rows = list.content()->object();
    for (const SettingsToggle& toggle : kSettingsToggles) {
        // Settings without a window toggle get no widget, and c.toggles is given nothing for them.
        if (!toggle.windowToggle) continue;
        const SettingsType type = toggle.type;
        // Each toggle's text is keyed by its setting's name, as the sliders' are.
        const std::string name(Engine::EnumName(type));
        c.toggles[type] = &Engine::CreateToggle(rows, name, At({0.f, 1.f}, {270.f, 0.f}, {520.f, 40.f}), Text(name.c_str()),
                                                false, {.fontSize = 24.f});
    }

    Engine::Object& revives = world.CreateObject("RevivesInfo", &panel);
    revives.AddComponent<RectTransform>(At({0.f, 0.f}, {300.f, 190.f}, {520.f, 48.f}));
    c.revivesText = &Engine::CreateLabel(revives, "Text", RectTransform::Stretch(),
                                         {.fontSize = 28.f, .alignment = Engine::TextAnchor::MiddleLeft});
    // The wrapper is handed out beside its label, so the line can be switched as a whole.
    c.revivesInfo = &revives;

    c.quitButton = &SmallButton(panel, "QuitRun", At({0.f, 0.f}, {200.f, 80.f}, {300.f, 72.f}), Text("QuitRun"));
    c.closeAppButton = &SmallButton(panel, "CloseApp", At({0.f, 0.f}, {540.f, 80.f}, {340.f, 72.f}), Text("QuitApp"));
    c.closeButton = &SmallButton(panel, "Close", At({1.f, 0.f}, {-200.f, 80.f}, {300.f, 72.f}), Text("Close"));
    c.quitConfirmation = Confirmation(panel, "QuitConfirmation", "QuitRunConfirm", c.quitYes, c.quitNo);
    // The question uses the same key as the CloseApp button, so a change to that text shows in
    // both places.
    c.closeAppConfirmation = Confirmation(panel, "CloseAppConfirmation", "QuitApp", c.closeAppYes, c.closeAppNo);
    // Done last, once the whole tree stands and its handles are collected.
    panel.SetActive(false);
    return c;
}

}  // namespace Duskreach::Foundation
