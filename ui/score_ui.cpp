/*
 * Writes the run's score and its multiplier into two texts, driven by events rather than per
 * frame. Both chain handlers store their own bonus and then redraw the multiplier from the two
 * stored values, so a change in one chain keeps the other's last bonus in the product.
 */
#include "ui/score_ui.h"

#include "engine/canvas/text.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"

#include <fmt/format.h>

namespace Duskreach::UI {

using Foundation::GameStaticEvents;

std::string ScoreUI::ScoreText(std::int64_t score) {
    return fmt::format("{0}: {1}", Engine::ToUpper(Foundation::Utils::LocalizeString("Score", "Table_Statistics")),
                       Engine::FormatNumber(score, "N0"));
}

// Both bonuses are fractions on top of 1, so no stacks give "x1.00". Three action and two reaction
// stacks give 1.24 * 1.48 = 1.8352, shown as "x1.84".
std::string ScoreUI::MultiplierText(float actionBonus, float reactionBonus) {
    return "x" + Engine::FormatNumber((1.f + actionBonus) * (1.f + reactionBonus), "F2");
}

void ScoreUI::OnEnable() {
    Keep(GameStaticEvents::OnScoreChanged.Subscribe([this](std::int64_t score) {
        if (Engine::Text* t = scoreTextTMP.get()) t->SetText(ScoreText(score));
    }));
    Keep(GameStaticEvents::OnActionChained.Subscribe([this](int stacks) {
        actionChainScoreBonus = static_cast<float>(stacks) * kActionStackBonus;
        ShowMultiplier();
    }));
    Keep(GameStaticEvents::OnReactionChained.Subscribe([this](int stacks) {
        reactionChainScoreBonus = static_cast<float>(stacks) * kReactionStackBonus;
        ShowMultiplier();
    }));
}

void ScoreUI::ShowMultiplier() {
    if (Engine::Text* t = multiplierTextTMP.get()) t->SetText(MultiplierText(actionChainScoreBonus, reactionChainScoreBonus));
}

}  // namespace Duskreach::UI
