/*
 * Builds the two screens on one canvas, fills the text handles of their components with the labels
 * it creates, and returns pointers to the screens and buttons. The helpers share one placing rule,
 * offsets from the centre of the parent, and take the captions from the localization tables. Each
 * screen is put together while its object is active and switched off at the end, so showing one
 * later means activating its object.
 */
#include "meta/run_end_layout.h"

#include "engine/canvas/focus_scope.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/world.h"
#include "engine/text/localization.h"
#include "gear/gear_results_layout.h"
#include "meta/run_results_screen.h"
#include "meta/run_statistics_screen.h"

#include <string>

namespace Duskreach::Meta {

namespace {

using Engine::Color;
using Engine::Object;
using Engine::RectTransform;
using Engine::Vec2;

// Over the HUD (4), the touch controls (5) and the panels of a floor (8: the architect's
// buttons, the skill details) that stay up when the statistics are opened during the run; under
// the fade layer (10) that the end of the run fades through.
constexpr int kSortingOrder = 9;
constexpr Color kScreen{0.05f, 0.04f, 0.09f, 1.f};
constexpr Color kPanel{0.12f, 0.1f, 0.19f, 1.f};
constexpr Color kGold{1.f, 0.85f, 0.45f, 1.f};
// A row is two labels of half this width: 450 each, centred at -225 and 225, so together they
// cover -450 to 450 and meet in the middle.
constexpr float kRowWidth = 900.f;

std::string Text(const char* table, const char* key) { return Engine::Localization::GetString(table, key); }

// The position is an offset from the parent's centre with y growing upwards: a title at 350 is
// near the top of a panel 860 tall, whose edge is at 430. Wrapping is off, so a long text stays on
// one line and is not broken to fit the size.
Engine::Text& Label(Object& parent, std::string name, Vec2 at, Vec2 size, float fontSize, std::string text = {},
                    Color colour = Color::White(), Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter) {
    return Engine::CreateLabel(parent, std::move(name), RectTransform::At({0.5f, 0.5f}, at, size),
                               Engine::TextDef{.text = std::move(text), .fontSize = fontSize, .color = colour,
                                               .alignment = alignment, .wrap = false});
}

// A statistic's name on the left and its value, returned, on the right.
Engine::Text& Row(Object& panel, const char* key, float y) {
    // The key serves both as the string to look up and as the base of the object names: "gameTime"
    // gives "gameTimeName" and "gameTimeValue". It therefore has to match an entry of the
    // statistics table.
    Label(panel, std::string(key) + "Name", {-kRowWidth / 4.f, y}, {kRowWidth / 2.f, 56.f}, 34.f, Text("Table_Statistics", key),
          {0.8f, 0.8f, 0.9f, 1.f}, Engine::TextAnchor::MiddleLeft);
    // Created empty; the screen component writes the value through the handle that the caller
    // stores.
    return Label(panel, std::string(key) + "Value", {kRowWidth / 4.f, y}, {kRowWidth / 2.f, 56.f}, 34.f, {}, Color::White(),
                 Engine::TextAnchor::MiddleRight);
}

// A full-screen opaque screen with its panel; it takes every tap so nothing under it is reached.
Object& Screen(Object& root, const char* name, Vec2 panelSize) {
    Engine::Image& screen = Engine::CreatePanel(root, name, RectTransform::Stretch(), kScreen);
    Engine::CreatePanel(screen.object(), "Panel", RectTransform::At({0.5f, 0.5f}, {0.f, 0.f}, panelSize), kPanel);
    // Returns the full screen and not the panel. What the builder adds next becomes a later
    // sibling of the panel and is drawn over it, and since both share a centre the same offsets
    // fit.
    return screen.object();
}

Engine::Button& ScreenButton(Object& parent, const char* name, Vec2 at, const char* key, Color background) {
    return Engine::CreateButton(parent, name, RectTransform::At({0.5f, 0.5f}, at, {340.f, 96.f}), Text("UI_Strings", key),
                                Engine::WidgetStyle{.background = background, .fontSize = 36.f});
}

}  // namespace

RunEndScreens BuildRunEndScreens(Engine::World& world) {
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, "RunEndScreens", kSortingOrder);
    Object& root = canvas.object();
    RunEndScreens built;

    Object& statistics = Screen(root, "RunStatistics", {1100.f, 860.f});
    auto& stats = statistics.AddComponent<RunStatisticsScreen>();
    Label(statistics, "Title", {0.f, 350.f}, {1000.f, 70.f}, 52.f, Text("UI_Strings", "RunStatistics"), kGold);
    stats.outcomeText = &Label(statistics, "Outcome", {0.f, 270.f}, {1000.f, 64.f}, 44.f);
    // The rows are 56 tall and 70 apart, which leaves 14 between them. The last one is at -110 and
    // the top edge of the button at -272, so one more row at -180 would still fit.
    stats.floorText = &Row(statistics, "floorReached", 170.f);
    stats.timeText = &Row(statistics, "gameTime", 100.f);
    stats.enemiesText = &Row(statistics, "enemiesDefeated", 30.f);
    stats.pointsText = &Row(statistics, "enemyPoints", -40.f);
    stats.rozuvovText = &Row(statistics, "runRozuvovGained", -110.f);
    Engine::Button& proceed = ScreenButton(statistics, "ContinueButton", {0.f, -320.f}, "Continue", {0.2f, 0.45f, 0.3f, 1.f});
    // Gives keyboard and gamepad a button to start from; this screen has just the one.
    statistics.AddComponent<Engine::FocusScope>().firstFocus = &proceed;
    built.statistics = &stats;
    built.continueButton = &proceed;
    statistics.SetActive(false);

    // Later in the tree than the statistics: drawn over them.
    Object& results = Screen(root, "RunResults", {1100.f, 800.f});
    auto& grants = results.AddComponent<RunResultsScreen>();
    Label(results, "Title", {0.f, 340.f}, {1000.f, 70.f}, 52.f, Text("UI_Strings", "RunResults"), kGold);
    Label(results, "ExperienceName", {-kRowWidth / 4.f, 240.f}, {kRowWidth / 2.f, 60.f}, 36.f,
          Text("UI_Strings", "ExperienceGained"), {0.8f, 0.8f, 0.9f, 1.f}, Engine::TextAnchor::MiddleLeft);
    grants.experienceText = &Label(results, "ExperienceValue", {kRowWidth / 4.f, 240.f}, {kRowWidth / 2.f, 60.f}, 40.f, {},
                                   Color::White(), Engine::TextAnchor::MiddleRight);
    // Uses the same table and key as the row on the statistics screen, so both screens name this
    // amount alike.
    Label(results, "RozuvovName", {-kRowWidth / 4.f, 170.f}, {kRowWidth / 2.f, 60.f}, 36.f,
          Text("Table_Statistics", "runRozuvovGained"), {0.8f, 0.8f, 0.9f, 1.f}, Engine::TextAnchor::MiddleLeft);
    grants.rozuvovText = &Label(results, "RozuvovValue", {kRowWidth / 4.f, 170.f}, {kRowWidth / 2.f, 60.f}, 40.f, {}, kGold,
                                Engine::TextAnchor::MiddleRight);
    // The equipped gear takes the run's points as experience.
    Gear::BuildGearResults(results, {0.f, 90.f}, {760.f, 0.f});
    // The buttons are 340 wide with centres at -200 and 200, so they span -370 to -30 and 30 to
    // 370, with 60 between them.
    Engine::Button& skip = ScreenButton(results, "SkipButton", {-200.f, -310.f}, "Skip", {0.25f, 0.23f, 0.36f, 1.f});
    Engine::Button& back = ScreenButton(results, "ReturnButton", {200.f, -310.f}, "ReturnToTown", {0.2f, 0.45f, 0.3f, 1.f});
    // The focus starts on the return button, so a player without a pointer has to move to reach
    // the skip button.
    results.AddComponent<Engine::FocusScope>().firstFocus = &back;
    built.results = &grants;
    built.skipButton = &skip;
    built.returnButton = &back;
    results.SetActive(false);
    // The struct holds plain pointers to parts of the world's object tree, so it owns nothing and
    // must not be used once those objects are destroyed.
    return built;
}

}  // namespace Duskreach::Meta
