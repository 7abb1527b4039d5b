/*
 * Builds the pause panel and runs it. BuildPauseMenu creates the widgets, stores their handles in
 * the component and binds buttons and sliders to its member functions. OnStart then hides the
 * panel and installs the callback through which the player's pause command toggles it. Open and
 * Resume both go through Ease, which replaces any running easing routine and notes in paused_
 * which way the clock is heading. Stored settings are read afresh at each opening, and slider
 * changes leave as settings events.
 */
#include "ui/pause_menu_ui.h"

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/focus_scope.h"
#include "engine/canvas/slider.h"
#include "engine/canvas/text.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/localization.h"
#include "foundation/settings/game_settings.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/run_controller.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/ui_action_type.h"
#include "player/player_controller.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Duskreach::UI {

using Foundation::GameStaticEvents;
using Foundation::SettingsType;

namespace {

// A function-local static, so the list exists from its first use whatever the start-up order. It
// holds handles, so an entry can outlive its menu and must be tested before use.
std::vector<Engine::Handle<PauseMenuUI>>& Menus() {
    static std::vector<Engine::Handle<PauseMenuUI>> menus;
    return menus;
}

std::string Ui(std::string_view key) { return Engine::Localization::GetString("UI_Strings", key); }

void Write(const Engine::Handle<Engine::Text>& text, int value) {
    if (Engine::Text* t = text.get()) t->SetText(std::to_string(value));
}

// A missing slider reads as 0. The cast drops any fraction, which loses nothing for the sliders
// built below, as they hold whole numbers.
int SliderValue(const Engine::Handle<Engine::Slider>& slider) {
    const Engine::Slider* s = slider.get();
    return s ? static_cast<int>(s->value()) : 0;
}

// Moves the time scale along a quadratic curve, gently at first when easeIn is set, quickly at
// first otherwise. Pausing from 1 to 0, halfway through gives t = 0.5, eased = 0.25 and a scale of
// 0.75; resuming from 0 to 1, the same moment gives eased = 0.75 and again a scale of 0.75.
Engine::Routine EaseTimeScale(float from, float to, bool easeIn) {
    const float start = Engine::Time::unscaledTime();
    while (true) {
        const float t = std::min(1.f, (Engine::Time::unscaledTime() - start) / PauseMenuUI::kEaseSeconds);
        const float eased = easeIn ? t * t : t * (2.f - t);
        Engine::Time::SetTimeScale(from + (to - from) * eased);
        // Tested after the write, so the step with t clamped to 1 still sets the target before the
        // routine ends.
        if (t >= 1.f) co_return;
        co_await Engine::NextFrame();
    }
}

}  // namespace

// Integer division rounds down: 60 gives step 2, and so does 75. The platform default -1 already
// divides to 0; the max catches larger negatives such as -60.
int PauseMenuUI::FpsStepOf(int storedFps) { return std::max(0, storedFps / kFpsStep); }

// Step 2 gives 60. Step 0 and anything below it give -1, so the platform default survives the trip
// to a step and back.
int PauseMenuUI::FpsOfStep(int step) { return step <= 0 ? -1 : step * kFpsStep; }

bool PauseMenuUI::AnyShown() {
    return std::any_of(Menus().begin(), Menus().end(), [](const Engine::Handle<PauseMenuUI>& m) { return m && m->shown(); });
}

// The panel's own active flag is the state; no second flag has to be kept in step with it. A
// missing panel counts as not shown.
bool PauseMenuUI::shown() const {
    const Engine::Object* p = panel.get();
    return p && p->activeSelf();
}

void PauseMenuUI::OnStart() {
    Menus().push_back(this);
    if (Engine::Object* p = panel.get()) p->SetActive(false);
    // The player's pause command (Escape, the gamepad's Start) opens and closes it.
    Player::PlayerController::scenePauseMenu = [self = Engine::Handle<PauseMenuUI>(this)] {
        // The callback can outlive the menu, so it holds a handle; false tells the caller that no
        // menu took the command.
        PauseMenuUI* menu = self.get();
        if (!menu) return false;
        if (menu->shown())
            menu->Resume();
        else
            menu->Open();
        return true;
    };
}

void PauseMenuUI::OnDestroy() {
    // Drops this menu's entry and sweeps out entries whose menus are already gone.
    std::erase_if(Menus(), [this](const Engine::Handle<PauseMenuUI>& m) { return !m || m.get() == this; });
    Player::PlayerController::scenePauseMenu = nullptr;
    // A scene left while paused must not leave the next one frozen.
    if (paused_) object().world().clock().timeScale = 1.f;
}

void PauseMenuUI::Open() {
    Engine::Object* p = panel.get();
    // A second Open while the panel is shown would restart the easing and send the Open event
    // twice.
    if (!p || shown()) return;
    p->SetActive(true);
    GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Open);
    Ease(0.f, true);
    Initialize();
}

void PauseMenuUI::Resume() {
    Engine::Object* p = panel.get();
    if (!p || !shown()) return;
    // The panel goes at once, while the clock takes kEaseSeconds to come back up to speed.
    p->SetActive(false);
    GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Close);
    Ease(1.f, false);
}

void PauseMenuUI::Ease(float to, bool easeIn) {
    // Two easing routines alive together would both write the time scale every frame, so the old
    // one ends first.
    easing_.Kill();
    // Set when the easing starts, not when it ends, so that a scene left halfway into the slowdown
    // still gets its clock back in OnDestroy.
    paused_ = to < 1.f;
    // Starts from the current scale, not from a fixed 0 or 1, so turning round in mid-ease makes
    // no jump: resumed at 0.75, the clock climbs from 0.75 to 1.
    easing_ = Engine::Routines::Start(*this, EaseTimeScale(Engine::Time::timeScale(), to, easeIn), {.segment = Engine::RoutineSegment::Unscaled});
}

// The controls take the stored settings without raising changes of their own.
void PauseMenuUI::Initialize() {
    // Without a settings instance the controls fall back to step 0 for the frame rate and 0 for
    // both volumes.
    const Foundation::GameSettings* settings = Foundation::GameSettings::TryInstance();
    const int fps = settings ? settings->GetValueSetting(SettingsType::Fps) : -1;
    const int music = settings ? settings->GetValueSetting(SettingsType::MusicVolume) : 0;
    const int sounds = settings ? settings->GetValueSetting(SettingsType::SoundVolume) : 0;
    if (Engine::Slider* s = fpsSlider.get()) s->SetValueWithoutNotify(static_cast<float>(FpsStepOf(fps)));
    if (Engine::Slider* s = musicSlider.get()) s->SetValueWithoutNotify(static_cast<float>(music));
    if (Engine::Slider* s = soundsSlider.get()) s->SetValueWithoutNotify(static_cast<float>(sounds));
    // The silent slider writes above do not run the Change handlers, so the labels are written
    // here. They read the sliders back and so show what those hold: a stored 75 becomes step 2 and
    // reads 60.
    Write(musicLevelText, SliderValue(musicSlider));
    Write(soundsLevelText, SliderValue(soundsSlider));
    Write(fpsText, SliderValue(fpsSlider) * kFpsStep);
    const Foundation::RunController* run = Foundation::RunController::Current();
    if (Engine::Text* t = revivesText.get()) {
        // Outside a run there are no revives to count, so the whole line is hidden.
        t->object().SetActive(run != nullptr);
        if (run) t->SetText(Ui("RevivesLeft") + std::to_string(run->GetRevivesLeft()));
    }
}

void PauseMenuUI::ChangeMusicVolume() {
    const int value = SliderValue(musicSlider);
    GameStaticEvents::InvokeSettingsValueChangedEvent(SettingsType::MusicVolume, value);
    Write(musicLevelText, value);
}

void PauseMenuUI::ChangeSoundVolume() {
    const int value = SliderValue(soundsSlider);
    GameStaticEvents::InvokeSettingsValueChangedEvent(SettingsType::SoundVolume, value);
    Write(soundsLevelText, value);
}

void PauseMenuUI::ChangeGameFps() {
    const int frames = SliderValue(fpsSlider) * kFpsStep;
    // Step 0 goes out as -1, the platform default, though its label reads 0; step 3 goes out as
    // 90.
    GameStaticEvents::InvokeSettingsValueChangedEvent(SettingsType::Fps, frames == 0 ? -1 : frames);
    Write(fpsText, frames);
}

void PauseMenuUI::OpenSettings() { GameStaticEvents::InvokeGameEvent(Foundation::Settings::openSettingsMenu); }

void PauseMenuUI::LoadMainMenu() {
    // Ended before the scale is set below, or the routine would pull it away from 1 again on its
    // next step.
    easing_.Kill();
    if (Engine::Object* p = panel.get()) p->SetActive(false);
    Engine::Time::SetTimeScale(1.f);
    // Tells OnDestroy that the clock is already running and needs no reset.
    paused_ = false;
    // An empty std::function throws when called, hence the test. It runs last, once panel and
    // clock are settled, because the scene decides what it does.
    if (quit) quit();
}

PauseMenuUI& BuildPauseMenu(Engine::Object& root) {
    using Engine::RectTransform;
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(root.world(), "PauseMenuCanvas", 35);
    canvas.object().SetParent(&root, false);
    auto& menu = canvas.object().AddComponent<PauseMenuUI>();
    Engine::Handle<PauseMenuUI> opener = &menu;
    // For the mouse and touch: a pause button in the upper left corner, drawn as two bars.
    Engine::WidgetStyle corner;
    corner.background = Engine::Color{0.1f, 0.09f, 0.18f, 0.85f};
    Engine::Button& pause = Engine::CreateButton(canvas.object(), "PauseButton",
                                                 RectTransform::At({0.f, 1.f}, {40.f, -40.f}, {90.f, 90.f}, {0.f, 1.f}), "", corner);
    // Each bar is 14 wide and centred 14 from the middle, which leaves a gap of 14 between them.
    // They take no raycasts, so a press on a bar reaches the button.
    for (float x : {-14.f, 14.f})
        Engine::CreatePanel(pause.object(), "Bar", RectTransform::At({0.5f, 0.5f}, {x, 0.f}, {14.f, 44.f}), Engine::Color::White())
            .SetRaycastTarget(false);
    pause.onClick.AddListener([opener] {
        if (PauseMenuUI* m = opener.get()) m->Open();
    });
    // A dim cover that takes every click, and the panel on it.
    Engine::Image& cover = Engine::CreatePanel(canvas.object(), "PauseMenu", RectTransform::Stretch(), Engine::Color{0.f, 0.f, 0.f, 0.6f});
    // The handle points at the cover, not the box, so hiding it takes the box and every control
    // with it.
    menu.panel = &cover.object();
    Engine::Object& box =
        Engine::CreatePanel(cover.object(), "Box", RectTransform::At({0.5f, 0.5f}, {0.f, 0.f}, {900.f, 640.f}), Engine::Color{0.1f, 0.09f, 0.18f, 1.f}).object();
    Engine::CreateLabel(box, "Title", RectTransform::At({0.5f, 1.f}, {0.f, -60.f}, {800.f, 70.f}), {.text = Ui("Paused"), .fontSize = 48.f});
    Engine::WidgetStyle style;
    style.background = Engine::Color{0.24f, 0.22f, 0.4f, 1.f};
    style.fontSize = 30.f;
    Engine::Handle<PauseMenuUI> self = opener;
    // Wraps a member function in a closure that looks the menu up at each call, so an event
    // arriving after the menu is gone does nothing.
    auto call = [self](void (PauseMenuUI::*op)()) {
        return [self, op] {
            if (PauseMenuUI* m = self.get()) (m->*op)();
        };
    };
    // The slider and level pointers lead to the menu's own handles, which the loop fills in as it
    // creates each row's widgets.
    struct Row {
        const char* name;
        const char* key;
        float max;
        Engine::Handle<Engine::Slider>* slider;
        Engine::Handle<Engine::Text>* level;
        void (PauseMenuUI::*change)();
    };
    // The last slider counts steps of kFpsStep, so its maximum of 4 means 120 frames per second.
    const Row rows[] = {{"MusicSlider", "MusicVolume", 20.f, &menu.musicSlider, &menu.musicLevelText, &PauseMenuUI::ChangeMusicVolume},
                        {"SoundSlider", "SoundVolume", 20.f, &menu.soundsSlider, &menu.soundsLevelText, &PauseMenuUI::ChangeSoundVolume},
                        {"FpsSlider", "FrameRate", 4.f, &menu.fpsSlider, &menu.fpsText, &PauseMenuUI::ChangeGameFps}};
    // Rows sit 80 apart, at -150, -230 and -310; y then stands at -390 for the revives line.
    float y = -150.f;
    for (const Row& row : rows) {
        Engine::CreateLabel(box, std::string(row.name) + "Name", RectTransform::At({0.f, 1.f}, {60.f, y}, {260.f, 50.f}, {0.f, 0.5f}),
                            {.text = Ui(row.key), .fontSize = 28.f, .alignment = Engine::TextAnchor::MiddleLeft});
        Engine::Slider& slider = Engine::CreateSlider(box, row.name, RectTransform::At({0.f, 1.f}, {340.f, y}, {360.f, 28.f}, {0.f, 0.5f}),
                                                      {.minValue = 0.f, .maxValue = row.max, .wholeNumbers = true}, style);
        // The closure owns its copy of the call, since the rows array ends with this function. The
        // event's float is ignored because the handler reads the slider itself.
        slider.onValueChanged.AddListener([op = call(row.change)](float) { op(); });
        *row.slider = &slider;
        *row.level = &Engine::CreateLabel(box, std::string(row.name) + "Value", RectTransform::At({0.f, 1.f}, {730.f, y}, {120.f, 50.f}, {0.f, 0.5f}),
                                          {.fontSize = 28.f, .alignment = Engine::TextAnchor::MiddleLeft, .wrap = false});
        y -= 80.f;
    }
    menu.revivesText = &Engine::CreateLabel(box, "Revives", RectTransform::At({0.f, 1.f}, {60.f, y}, {700.f, 50.f}, {0.f, 0.5f}),
                                            {.fontSize = 28.f, .alignment = Engine::TextAnchor::MiddleLeft});
    struct Way {
        const char* name;
        const char* key;
        float x;
        void (PauseMenuUI::*press)();
    };
    for (const Way& way : {Way{"Resume", "Resume", -280.f, &PauseMenuUI::Resume}, Way{"Settings", "Settings", 0.f, &PauseMenuUI::OpenSettings},
                           Way{"Quit", "QuitToTitle", 280.f, &PauseMenuUI::LoadMainMenu}}) {
        Engine::Button& b = Engine::CreateButton(box, way.name, RectTransform::At({0.5f, 0.f}, {way.x, 80.f}, {260.f, 80.f}), Ui(way.key), style);
        b.onClick.AddListener(call(way.press));
        // The member pointer singles out the resume button, which the focus scope below takes as
        // its first focus; the loop must therefore run before it.
        if (way.press == &PauseMenuUI::Resume) menu.resumeButton = &b;
    }
    Engine::FocusScope& keys = box.AddComponent<Engine::FocusScope>();
    keys.firstFocus = menu.resumeButton.get();
    keys.onCancel = call(&PauseMenuUI::Resume);
    return menu;
}

}  // namespace Duskreach::UI
