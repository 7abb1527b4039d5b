/*
 * Builds the statistics window from a fixed table of lines, each giving a caption label and a
 * value label. The canvas object carries the ShowHideUI that opens and closes the window below it.
 * The class dropdown and the two step buttons act on the PersistentStatisticsCanvas, which is
 * handed the panel that holds the lines. Each value label has its own PersistentStatisticsUI, told
 * which statistic to show and in what format; no values are read here. The button callbacks hold
 * handles and test them when they run, so a destroyed screen is skipped.
 */
#include "assembly/statistics_screen_layout.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/focus_scope.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/world.h"
#include "foundation/shared/utils.h"
#include "meta/persistent_statistics_canvas.h"
#include "meta/statistic_panel.h"
#include "meta/statistic_ui.h"
#include "ui/show_hide_ui.h"

#include <string>

namespace Duskreach {

namespace {

using Engine::RectTransform;
using Engine::Vec2;
using Meta::DataFormat;
using P = Meta::PersistentStatisticType;

// One row of the screen. The action matters for a statistic that is kept per skill action, such as
// the basic attack damage, and stays None for the others.
struct Line {
    const char* caption;  // Table_Statistics key
    P type;
    DataFormat format = DataFormat::ExtendedNumber;
    Player::SkillAction action = Player::SkillAction::None;
};

// Table order is screen order: the first ten entries fill the left column from the top, the next
// ten the right one. The caption also names the row's two label objects, so it should stay unique.
constexpr Line kLines[] = {
    {"runAttempts", P::RunAttempts},
    {"successfulRuns", P::SuccessfulRuns},
    {"highestFloorReached", P::HighestFloorReached},
    {"highestCharacterLevel", P::HighestCharacterLevel},
    {"fastestClearRun", P::FastestClearRun, DataFormat::Time},
    {"totalEnemiesDefeated", P::TotalEnemiesDefeated},
    {"athEnemiesDefeated", P::ATHEnemiesDefeated},
    {"totalPropsDestroyed", P::TotalPropsDestroyed},
    {"athRunScore", P::ATHHighRunScore, DataFormat::CompressedNumber},
    {"athRunTotalDamage", P::ATHRunTotalDamage, DataFormat::CompressedNumber},
    {"athMaxDamageOutput", P::ATHMaxDamageOutput},
    {"athBasicAttackDamage", P::ATHTotalDamageDealtByAction, DataFormat::CompressedNumber, Player::SkillAction::NormalAttack},
    {"athTotalDamageTaken", P::ATHTotalDamageTaken},
    {"athTotalHeals", P::ATHTotalHeals},
    {"athTotalShields", P::ATHTotalShields},
    {"athTotalDamageEvaded", P::ATHTotalDamageEvaded},
    {"totalElementApplications", P::TotalElementApplications},
    {"totalReactionActivations", P::TotalReactionActivations},
    {"athLongestActionChainTime", P::ATHLongestActionChainTime, DataFormat::Time},
    {"athLongestReactionChainTime", P::ATHLongestReactionChainTime, DataFormat::Time},
};

// For the window's own words; the captions of the lines come from Table_Statistics instead.
std::string Ui(const char* key) { return Foundation::Utils::LocalizeString(key, "UI_Strings"); }

}  // namespace

Engine::Object& BuildStatisticsScreen(Engine::Object& parent) {
    Engine::World& world = parent.world();
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, "StatisticsCanvas", 40);
    canvas.object().SetParent(&parent, false);
    Engine::Image& panel = Engine::CreatePanel(canvas.object(), "StatisticsWindow", RectTransform::Stretch(),
                                               Engine::Color{0.07f, 0.08f, 0.12f, 1.f});
    Engine::Object& window = panel.object();
    // The window starts transparent as well as inactive, so opening it has to raise this alpha
    // too.
    window.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f});
    // Sits on the canvas object and not on the window, so that switching the window off leaves
    // this component on.
    auto& show = canvas.object().AddComponent<UI::ShowHideUI>();
    show.hudCategory = UI::HudCategory::Statistics;
    show.toggleWindow = &window;
    Engine::Handle<UI::ShowHideUI> self = &show;

    Engine::CreateLabel(window, "Title", RectTransform::At({0.5f, 1.f}, {0.f, -56.f}, {900.f, 80.f}),
                        {.text = Ui("Statistics"), .fontSize = 52.f});
    auto& screen = window.AddComponent<Meta::PersistentStatisticsCanvas>();
    Engine::Handle<Meta::PersistentStatisticsCanvas> statistics = &screen;
    Engine::WidgetStyle style;
    style.background = Engine::Color{0.26f, 0.22f, 0.42f, 1.f};
    style.fontSize = 30.f;
    Engine::Dropdown& classes = Engine::CreateDropdown(window, "ClassChoice", RectTransform::At({0.5f, 1.f}, {0.f, -150.f}, {360.f, 64.f}),
                                                       {.fontSize = 28.f}, style);
    screen.characterClassDropdown = &classes;
    const std::pair<const char*, int> steps[] = {{"<", -1}, {">", 1}};
    Engine::Button* first = nullptr;
    for (const auto& [label, delta] : steps) {
        Engine::Button& step = Engine::CreateButton(window, delta < 0 ? "PreviousClass" : "NextClass",
                                                    RectTransform::At({0.5f, 1.f}, {240.f * static_cast<float>(delta), -150.f}, {90.f, 64.f}),
                                                    label, style);
        // The step is copied into the callback because the steps array is gone by the time of a
        // click.
        step.onClick.AddListener([statistics, d = delta] {
            if (Meta::PersistentStatisticsCanvas* s = statistics.get()) s->Step(d);
        });
        // Keeps the "<" button, which the focus scope below takes as its first focus.
        if (!first) first = &step;
    }

    Engine::Object& lines = world.CreateObject("Lines", &window);
    lines.AddComponent<RectTransform>(RectTransform::Stretch());
    auto& linesPanel = lines.AddComponent<Meta::StatisticPanel>();
    linesPanel.persistentStats = true;
    constexpr int kPerColumn = 10;
    for (int i = 0; i < static_cast<int>(std::size(kLines)); ++i) {
        const Line& line = kLines[i];
        // Entry 12, for example, is in the right column at x 440, in row 12 % 10 = 2, so y is 330
        // - 2 * 64 = 202. A table of more than 20 entries would start again at the top of the
        // right column and cover the rows there.
        const float x = i < kPerColumn ? -440.f : 440.f;
        const float y = 330.f - 64.f * static_cast<float>(i % kPerColumn);
        Engine::CreateLabel(lines, std::string("Caption_") + line.caption, RectTransform::At({0.5f, 0.5f}, {x - 120.f, y}, {560.f, 56.f}),
                            {.text = Foundation::Utils::LocalizeString(line.caption, "Table_Statistics"), .fontSize = 28.f,
                             .alignment = Engine::TextAnchor::MiddleLeft});
        // Created without text: the component added next gets this label to write into.
        Engine::Text& value = Engine::CreateLabel(lines, std::string("Value_") + line.caption,
                                                  RectTransform::At({0.5f, 0.5f}, {x + 250.f, y}, {220.f, 56.f}),
                                                  {.fontSize = 28.f, .alignment = Engine::TextAnchor::MiddleRight});
        auto& ui = value.object().AddComponent<Meta::PersistentStatisticsUI>();
        ui.text = &value;
        ui.statisticType = line.type;
        ui.keys.dataFormat = line.format;
        ui.keys.skillAction = line.action;
    }
    screen.statisticsPanels.emplace_back(&linesPanel);

    Engine::Button& close = Engine::CreateButton(window, "Close", RectTransform::At({0.5f, 0.f}, {0.f, 80.f}, {260.f, 64.f}), Ui("Close"), style);
    close.onClick.AddListener([self] {
        if (UI::ShowHideUI* s = self.get()) s->Hide();
    });
    Engine::FocusScope& keys = window.AddComponent<Engine::FocusScope>();
    keys.firstFocus = first;
    // Cancel takes the same way out as the Close button, through ShowHideUI, so both leave it in
    // the same state.
    keys.onCancel = [self] {
        if (UI::ShowHideUI* s = self.get()) s->Hide();
    };
    // Only the window is switched off; the returned canvas object is left as it is.
    window.SetActive(false);
    return canvas.object();
}

}  // namespace Duskreach
