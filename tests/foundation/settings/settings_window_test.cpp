/*
 * Opens the settings window in a world without a real display and uses it as a player would: it
 * measures the layout on several screen shapes, moves sliders with the pointer, switches the
 * language and cancels out of each window. OpenWindow does the setup, loading the two scenes in
 * turn and raising the event that opens the window. The tests then take controls from the window's
 * references, turn them into screen rectangles with RectOf and aim clicks and wheel steps at
 * those. Click and Wheel each step one frame, so their effect can be read straight afterwards.
 */
#include "foundation/settings/settings_window.h"

#include "engine/canvas/event_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/world.h"
#include "engine/render/headless_graphics.h"
#include "engine/render/render_service.h"
#include "engine/text/localization.h"
#include "foundation/settings/game_settings.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace Duskreach::Foundation {
namespace {

using Engine::Vec2;

// A rectangle in screen pixels with bottom below top, the form in which windows, rows and pointer
// positions are compared.
struct ScreenRect {
    float left = 0.f, bottom = 0.f, right = 0.f, top = 0.f;
    // Containment with half a pixel of slack on every side: a screen 1280 wide still holds a right
    // edge at 1280.4, but not one at 1280.6.
    bool Holds(const ScreenRect& o) const {
        constexpr float kSlack = 0.5f;  // rounding of the canvas scale
        return o.left >= left - kSlack && o.right <= right + kSlack && o.bottom >= bottom - kSlack && o.top <= top + kSlack;
    }
    Vec2 centre() const { return {(left + right) / 2.f, (bottom + top) / 2.f}; }
};

// Lets a failed expectation print the edges of the rectangle.
std::ostream& operator<<(std::ostream& out, const ScreenRect& r) {
    return out << "[" << r.left << ".." << r.right << " x " << r.bottom << ".." << r.top << "]";
}

// Gives the object's rectangle on the screen. Without one it records a failure here and returns
// zeros, because a zero rectangle lies inside the screen and could pass a later Holds check
// unnoticed. The failure does not stop the calling test.
ScreenRect RectOf(const Engine::Object& o) {
    const auto* rect = o.GetComponent<Engine::RectTransform>();
    Vec2 c[4];
    if (!rect || !rect->GetScreenCorners(c)) {
        ADD_FAILURE() << o.name() << " is not on a canvas";
        return {};
    }
    // Corners 0 and 2 are opposite each other, so their minimum and maximum span the whole
    // rectangle whichever of the two is lower or further left.
    return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
}

// The settings window opened in the run scene (its quit buttons and revives line shown), on a
// screen of the given size.
class OpenWindow {
public:
    // The order of the steps matters. The locale is reset first, so a language chosen by an
    // earlier test does not carry over, and the graphics device is set before any scene loads, so
    // the layout starts from the wanted size. The settings are first asked for in the login scene
    // and kept while the main scene replaces it.
    explicit OpenWindow(Engine::IntSize size) {
        Engine::Localization::Reset();
        world_ = std::make_unique<Engine::World>();
        world().GetService<Engine::RenderService>().SetDevice(std::make_unique<Engine::HeadlessGraphics>(size));
        // Both scenes are empty; the names alone are needed to move from one to the other.
        world().scenes().Register("LoginScene", [](Engine::World&) {});
        world().scenes().Register("MainGameScene", [](Engine::World&) {});
        world().scenes().Load("LoginScene");
        settings_ = &GameSettings::Instance();
        world().scenes().Load("MainGameScene");
        Frames(2);
        GameStaticEvents::InvokeGameEvent("OpenSettings");
        // Half a second of frames lets the window finish opening before it is measured or clicked.
        Frames(30);
    }
    ~OpenWindow() {
        // The world goes first, so the locale is reset when its texts no longer exist.
        world_.reset();
        Engine::Localization::Reset();
    }

    Engine::World& world() { return *world_; }
    GameSettings& settings() { return *settings_; }
    const SettingsWindowControls& controls() { return settings_->window(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world().Step(1.f / 60.f);
    }
    void Click(Vec2 screen) {
        world().GetService<Engine::EventSystem>().Click(screen);
        Frames(1);
    }
    // The steps go into the vertical part of the scroll; negative values move down the list.
    void Wheel(Vec2 screen, float steps) {
        world().GetService<Engine::EventSystem>().Scroll(screen, {0.f, steps});
        Frames(1);
    }

private:
    std::unique_ptr<Engine::World> world_;
    GameSettings* settings_ = nullptr;
};

// Walks up the parents starting with the object itself, so an object counts as under itself; the
// walk ends at a root, whose parent is null.
bool Under(const Engine::Object& o, const Engine::Object& ancestor) {
    for (const Engine::Object* p = &o; p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

// Every control and text a person sees lies inside the window and the window inside the screen;
// every toggle of the list lies inside the list, at once on a screen of the designed shape, and
// after scrolling with the wheel on others.
TEST(SettingsWindowTest, EveryRowIsInsideTheWindowAndEveryToggleCanBeBroughtIntoTheList) {
    // Two sizes are 16:9, two are 4:3 and one is much wider, so the window is checked on screens
    // both narrower and wider than its designed shape.
    for (const Engine::IntSize size : {Engine::IntSize{1280, 720}, Engine::IntSize{1920, 1080}, Engine::IntSize{1024, 768},
                                       Engine::IntSize{2560, 1080}, Engine::IntSize{800, 600}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        OpenWindow open(size);
        const SettingsWindowControls& w = open.controls();
        ASSERT_TRUE(open.settings().SettingsOpened());
        const Engine::Object& panel = w.settingsMenu->object();
        const ScreenRect screen{0.f, 0.f, static_cast<float>(size.width), static_cast<float>(size.height)};
        const ScreenRect window = RectOf(panel);
        EXPECT_TRUE(screen.Holds(window)) << window;

        const Engine::Object& list = w.toggleList->object();
        const ScreenRect view = RectOf(list);
        EXPECT_TRUE(window.Holds(view)) << view;
        int rows = 0;
        for (const Engine::RectTransform* rect : panel.GetComponentsInChildren<Engine::RectTransform>()) {
            const Engine::Object& o = rect->object();
            // Whatever belongs to the list is skipped, because it may be scrolled out of view and
            // is checked below. Of the rest, only objects with a control or a text count; plain
            // containers may be any size.
            if (Under(o, list) || !(o.GetComponent<Engine::Selectable>() || o.GetComponent<Engine::Text>())) continue;
            EXPECT_TRUE(window.Holds(RectOf(o))) << o.name() << " " << RectOf(o) << " outside " << window;
            ++rows;
        }
        // Guards the loop above, which would pass without checking a single row if the search
        // found nothing.
        EXPECT_GE(rows, 20) << "the sliders, their names and numbers, the frame rates and the buttons";
        EXPECT_TRUE(w.quitButton->object().activeInHierarchy());
        EXPECT_TRUE(w.revivesInfo->activeInHierarchy());

        // Down the list with the wheel: each toggle is wholly in view at some point.
        std::set<SettingsType> seen;
        // Compared by cross multiplication to stay in whole numbers: 1280 * 9 and 720 * 16 are
        // both 11520, while 1024 * 9 = 9216 differs from 768 * 16 = 12288.
        const bool designShape = size.width * 9 == size.height * 16;
        // The set gathers toggles over all 80 positions, so each one has to be wholly in view at
        // some point, not all of them together. Rectangles are read again in every pass because
        // scrolling moves them.
        for (int step = 0; step < 80; ++step) {
            for (const auto& [type, toggle] : w.toggles)
                if (view.Holds(RectOf(toggle->object()))) seen.insert(type);
            // The first pass runs before the wheel has moved, so it shows what is visible without
            // scrolling.
            if (designShape && step == 0) {
                EXPECT_EQ(seen.size(), w.toggles.size()) << "a 16:9 screen shows the whole list without scrolling";
            }
            // Aimed at the middle of the list, so that the list is what lies under the pointer.
            open.Wheel(view.centre(), -1.f);
        }
        EXPECT_EQ(seen.size(), w.toggles.size()) << "a toggle the list never brings into view";
    }
}

// The number beside a slider is the slider's value as the player moves it with the pointer, and
// it sits on the slider's row, right of it.
TEST(SettingsWindowTest, TheNumberBesideEachSliderFollowsItAsThePlayerMovesIt) {
    OpenWindow open({1280, 720});
    const SettingsWindowControls& w = open.controls();
    // Ties a slider to the text beside it and to the function that turns its value into the
    // expected words.
    struct Row {
        const char* name;
        Engine::Slider* slider;
        Engine::Text* label;
        std::function<std::string(float)> shown;
    };
    auto whole = [](float v) { return std::to_string(static_cast<int>(v)); };
    // The damage filter's slider holds a power of ten: at 2 it stands for 10^2 = 100, at 0 for 1.
    // Rounding comes before the cast, since a result of pow just below a whole number would
    // otherwise lose one.
    const Row rows[] = {
        {"music", w.musicSlider.get(), w.musicVolumeText.get(), whole},
        {"sound", w.soundSlider.get(), w.soundVolumeText.get(), whole},
        {"bloom", w.bloomSlider.get(), w.bloomText.get(), whole},
        {"damage filter", w.playerDamageFilterSlider.get(), w.playerDamageFilterText.get(),
         [](float v) { return Utils::FormatNumber100k(static_cast<int>(std::lround(std::pow(10.0, v))), 2); }},
    };
    // A new settings record: the defaults are shown before anything is touched.
    EXPECT_EQ(w.musicVolumeText->text(), "10");
    EXPECT_EQ(w.soundVolumeText->text(), "14");
    EXPECT_EQ(w.bloomText->text(), "1");
    EXPECT_EQ(w.playerDamageFilterText->text(), "1");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.slider && row.label);
        const ScreenRect track = RectOf(row.slider->object());
        const ScreenRect number = RectOf(row.label->object());
        // One pixel of tolerance, so a number that starts right at the end of the track still
        // counts as being beside it.
        EXPECT_GT(number.left, track.right - 1.f) << "the number is right of its slider";
        EXPECT_NEAR(number.centre().y, track.centre().y, 2.f) << "on the slider's row";
        // The order matters at its end: the last click, close to the left edge, leaves the slider
        // at its minimum, which the checks after this loop and after the outer one rely on.
        for (const float at : {0.8f, 0.3f, 0.995f, 0.005f}) {
            // Takes a fraction of the track's width: with a track from 100 to 300, 0.8 clicks at x
            // = 260.
            open.Click({track.left + (track.right - track.left) * at, track.centre().y});
            EXPECT_EQ(row.label->text(), row.shown(row.slider->value())) << "clicked at " << at;
        }
        EXPECT_FLOAT_EQ(row.slider->value(), row.slider->minValue());
    }
    // The stored setting has to follow the slider as well, not just the text; the last click left
    // the music at its minimum.
    EXPECT_EQ(open.settings().GetValueSetting(SettingsType::MusicVolume), 0);
}

// The window is built once and outlives scenes: a language chosen in it is shown by its own texts
// at once.
TEST(SettingsWindowTest, ItsTextsFollowALanguageChange) {
    OpenWindow open({1280, 720});
    const SettingsWindowControls& w = open.controls();
    // A missing button or text gives an empty string, so the comparison fails with a message
    // instead of the test following a null pointer.
    auto shown = [&](const Engine::Button* button) {
        const Engine::Text* text = button ? button->object().GetComponentInChildren<Engine::Text>(true) : nullptr;
        return text ? text->text() : std::string();
    };
    ASSERT_EQ(shown(w.closeButton.get()), "Close");
    Engine::Localization::SelectLocale("fr");
    // The texts are read after one frame, without closing or reopening the window.
    open.Frames(1);
    EXPECT_EQ(shown(w.closeButton.get()), "Fermer");
    EXPECT_EQ(shown(w.quitNo.get()), "Non") << "the confirmations too";
    EXPECT_EQ(w.toggles.at(SettingsType::ScreenShake)->object().GetComponentInChildren<Engine::Text>()->text(),
              "Tremblement de l'écran");
    // Going back shows that the texts can change more than once and that the first language is
    // still found.
    Engine::Localization::SelectLocale("en");
    open.Frames(1);
    EXPECT_EQ(shown(w.closeButton.get()), "Close");
}

// Escape (the focus scope's cancel) does what the way back of each window does.
TEST(SettingsWindowTest, CancelClosesTheConfirmationsWithNoAndTheWindowAsItsCloseButtonDoes) {
    OpenWindow open({1280, 720});
    const SettingsWindowControls& w = open.controls();
    ASSERT_TRUE(w.menuFocus && w.quitFocus && w.closeAppFocus);
    EXPECT_EQ(w.menuFocus->firstFocus.get(), w.languageDropdown.get());
    EXPECT_EQ(w.quitFocus->firstFocus.get(), w.quitNo.get());
    // Each scope sits on the very object that is shown and hidden as its confirmation.
    EXPECT_EQ(&w.quitFocus->object(), w.quitConfirmation.get());
    EXPECT_EQ(&w.closeAppFocus->object(), w.closeAppConfirmation.get());

    w.quitButton->onClick.Invoke();
    // Has to hold before the cancel, or the check that the confirmation is hidden afterwards would
    // prove nothing.
    ASSERT_TRUE(w.quitConfirmation->activeSelf());
    ASSERT_TRUE(w.quitFocus->onCancel);
    w.quitFocus->onCancel();
    EXPECT_FALSE(w.quitConfirmation->activeSelf());
    EXPECT_TRUE(open.settings().SettingsOpened()) << "No keeps the window open";

    w.closeAppButton->onClick.Invoke();
    ASSERT_TRUE(w.closeAppConfirmation->activeSelf());
    w.closeAppFocus->onCancel();
    EXPECT_FALSE(w.closeAppConfirmation->activeSelf());

    std::vector<std::string> events;
    Engine::Connections listening;
    // Each name is copied into a string, because a view need not stay valid after the handler
    // returns.
    listening += GameStaticEvents::OnGameEvent.Subscribe([&events](std::string_view n) { events.emplace_back(n); });
    w.menuFocus->onCancel();
    // Listening ends before the list is compared, so it holds only what the cancel itself raised.
    listening.Clear();
    EXPECT_EQ(events, (std::vector<std::string>{"CloseSettings"}));
    // Closing gets the same half second as opening before the state is read.
    open.Frames(30);
    EXPECT_FALSE(open.settings().SettingsOpened());
}

}  // namespace
}  // namespace Duskreach::Foundation
