/*
 * Shows equipped gear gaining experience while the run's points count down to zero.
 * OnProcessGearExperience starts it: the screen activates and refreshes a row per equipped slot,
 * then starts Drain, which hands the points out in per-frame shares through the gear experience
 * event. The rows never talk to the screen; they listen to that event for their bar and to
 * level-ups for their values, reading the piece afresh from GearingManager each time. The values
 * last shown are kept in each row, and a value is lit when it exceeds its remembered one.
 */
#include "gear/gear_results_ui.h"

#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"
#include "foundation/resources/resource_lookups.h"
#include "gear/gear_tooltip.h"
#include "gear/gearing_manager.h"

#include <algorithm>

namespace Duskreach::Gear {

using Foundation::GameStaticEvents;

namespace {

std::string Value(float value, bool percentage) {
    return percentage ? Engine::Format("+{0:N1}%", value) : Engine::Format("{0:0}", value);
}

void Show(const Engine::Handle<Engine::Text>& text, const std::string& value, bool rose, Engine::Color standard, Engine::Color lit) {
    if (Engine::Text* t = text.get()) {
        t->SetText(value);
        t->SetColor(rose ? lit : standard);
    }
}

}  // namespace

// ---- one row ---------------------------------------------------------------------------------

void GearEndGameResult::OnEnable() {
    // Every row hears every level-up, so the id filters out other pieces; a row whose SetUp failed
    // has an empty id and ignores them all.
    listening_ += GameStaticEvents::OnGearLevelUp.Subscribe([this](const std::string& id, int) {
        if (!gearId_.empty() && id == gearId_) ShowValues();
    });
    listening_ += GameStaticEvents::OnGearExpGained.Subscribe([this](float) { ShowBar(); });
    SetUp();
}

// The subscriptions capture this, so they must end here; otherwise a hidden row would still react,
// and the next OnEnable would subscribe a second time.
void GearEndGameResult::OnDisable() { listening_.Clear(); }

GearInstance* GearEndGameResult::Piece() const {
    GearingManager* manager = GearingManager::TryInstance();
    return manager && !gearId_.empty() ? manager->Find(gearId_) : nullptr;
}

// Takes the piece's present stats as the baseline before the first ShowValues, so nothing is lit
// until a later change. The id is cleared first, which leaves the row inert if the lookup fails.
bool GearEndGameResult::SetUp() {
    gearId_.clear();
    const GearingManager* manager = GearingManager::TryInstance();
    const auto slot = manager ? manager->equippedGears.find(itemClassIdentifier) : std::map<int, std::string>::const_iterator{};
    // The manager test has to come first: without a manager, slot is a default iterator that must
    // not be compared. An equipped id the manager cannot find counts as an empty slot.
    if (!manager || slot == manager->equippedGears.end() || !manager->Find(slot->second)) {
        Engine::Log::Error("GearEndGameResult: Gear not found in equipped or acquired gears.");
        return false;
    }
    gearId_ = slot->second;
    // Piece() looks up gearId_, so the id must be assigned first; the check above has already
    // shown that this lookup succeeds.
    const GearInstance& piece = *Piece();
    oldPrimary_ = piece.PrimaryStatValue;
    oldSecondary_ = piece.Secondary.stat == Combat::Stats::NONE ? 0.f : piece.SecondaryStatValue;
    bonusCount_ = piece.gearBonuses.size();
    for (std::size_t i = 0; i < oldBonus_.size(); ++i) oldBonus_[i] = i < bonusCount_ ? piece.gearBonuses[i].currentValue : 0.f;
    const Engine::Color rarity = Foundation::GetRarityColor(piece.rarity());
    if (Engine::Text* name = gearName.get()) {
        name->SetText(piece.gear ? piece.gear->itemName : std::string());
        name->SetColor(rarity);
    }
    if (Engine::Text* stat = primaryStatName.get())
        stat->SetText(Foundation::GetStatText(piece.Primary.stat, piece.Primary.isPercentageOnUI));
    ShowValues();
    return true;
}

// Each value is compared with its remembered one before that is updated. If the primary stat goes
// from 50 to 55 it is lit and 55 is remembered; a later call that still finds 55 returns it to the
// standard colour.
void GearEndGameResult::ShowValues() {
    const GearInstance* piece = Piece();
    if (!piece) return;
    // GearLevel counts from zero, so level 0 reads "LV 1".
    if (Engine::Text* level = levelValue.get()) level->SetText("LV " + std::to_string(piece->GearLevel + 1));
    Show(primaryValue, Value(piece->PrimaryStatValue, piece->Primary.isPercentageOnUI), piece->PrimaryStatValue > oldPrimary_,
         standardValueColor, newValueColor);
    oldPrimary_ = std::max(oldPrimary_, piece->PrimaryStatValue);
    if (piece->Secondary.stat == Combat::Stats::NONE) {
        Show(secondaryValue, {}, false, standardValueColor, newValueColor);
    } else {
        Show(secondaryValue, Value(piece->SecondaryStatValue, piece->Secondary.isPercentageOnUI),
             piece->SecondaryStatValue > oldSecondary_, standardValueColor, newValueColor);
        oldSecondary_ = std::max(oldSecondary_, piece->SecondaryStatValue);
    }
    // Runs over the four text slots, which oldBonus_ matches in size; bonuses past the fourth are
    // not shown. Slots without a bonus are blanked and their memory reset.
    for (std::size_t i = 0; i < bonusStatValues.size(); ++i) {
        if (i >= piece->gearBonuses.size()) {
            Show(bonusStatValues[i], {}, false, standardValueColor, newValueColor);
            oldBonus_[i] = 0.f;
            continue;
        }
        const GearBonusInstance& affix = piece->gearBonuses[i];
        // A bonus past the previous count is new and lit whatever its value: with two bonuses
        // before and three now, index 2 counts as added. This is why bonusCount_ is updated after
        // the loop.
        const bool added = i >= bonusCount_;
        Show(bonusStatValues[i],
             Foundation::GetStatText(affix.stat, affix.isPercentageOnUI) + " " + Value(affix.currentValue, affix.isPercentageOnUI),
             added || affix.currentValue > oldBonus_[i], standardValueColor, newValueColor);
        oldBonus_[i] = affix.currentValue;
    }
    bonusCount_ = piece->gearBonuses.size();
    ShowBar();
}

void GearEndGameResult::ShowBar() {
    const GearInstance* piece = Piece();
    if (Engine::Image* bar = gearExpBar.get(); bar && piece) bar->SetFillAmount(std::clamp(piece->GetProgressionPercentage(), 0.f, 1.f));
}

// ---- the screen ------------------------------------------------------------------------------

void GearResultsUI::OnEnable() {
    end_ = false;
    listening_ += GameStaticEvents::OnProcessGearExperience.Subscribe(this, &GearResultsUI::ProcessGearExperience);
    listening_ += GameStaticEvents::OnGameEvent.Subscribe([this](std::string_view name) {
        if (name == Foundation::Settings::endExpProcess) end_ = true;
    });
}

void GearResultsUI::OnDisable() { listening_.Clear(); }

void GearResultsUI::ProcessGearExperience(int points) {
    const GearingManager* manager = GearingManager::TryInstance();
    for (const auto& row : gearResults)
        if (GearEndGameResult* r = row.get()) {
            const bool shown = manager && manager->equippedGears.contains(r->itemClassIdentifier);
            // Read before SetActive, because a row being switched on runs SetUp from its own
            // OnEnable. A row that was already active gets no such call and is set up by hand.
            const bool wasShown = r->object().activeSelf();
            r->object().SetActive(shown);
            if (shown && wasShown) r->SetUp();
        }
    if (GearTooltip* shown = tooltip.get()) {
        const GearInstance* first = nullptr;
        // The map is ordered by slot number, so begin() is the lowest equipped slot.
        if (manager && !manager->equippedGears.empty()) first = manager->Find(manager->equippedGears.begin()->second);
        shown->object().SetActive(first != nullptr);
        shown->DisplayGearInstanceDetails(first);
    }
    // One drain at a time: two would both write the same counter. Negative points are treated as
    // zero.
    draining_.Kill();
    draining_ = Engine::Routines::Start(*this, Drain(Engine::Handle<GearResultsUI>(this), static_cast<float>(std::max(0, points))));
}

void GearResultsUI::ShowPoints(float remaining) {
    if (Engine::Text* text = gearExpPoints.get()) text->SetText(Engine::Format("{0:N0}", remaining));
}

// Grants the difference between successive remainders, so the shares add up to the total whatever
// the frame rate. With 200 points over 10 s, 2.5 s elapsed gives t = 0.25 and a remainder of 150,
// so 50 have been granted by then.
Engine::Routine GearResultsUI::Drain(Engine::Handle<GearResultsUI> self, float points) {
    if (GearResultsUI* ui = self.get()) ui->ShowPoints(points);
    float remaining = points;
    float elapsed = 0.f;
    const float duration = points >= kXpPointsThreshold ? kLongDrain : kShortDrain;
    while (true) {
        // The handle is resolved again on each pass because the screen may be destroyed while the
        // routine waits for the next frame.
        GearResultsUI* ui = self.get();
        if (!ui || ui->end_) break;
        elapsed += Engine::Time::deltaTime();
        const float t = std::clamp(elapsed / duration, 0.f, 1.f);
        const float next = points * (1.f - t);
        GameStaticEvents::InvokeGearExpGainedEvent(remaining - next);
        remaining = next;
        ui->ShowPoints(remaining);
        // Nothing to drain: one frame shows it.
        if (elapsed >= duration || points <= 0.f) break;
        co_await Engine::NextFrame();
    }
    GearResultsUI* ui = self.get();
    // After a skip the rest goes out as one grant: stopping with 150 left grants 150. A drain that
    // ran its full time has a remainder of zero and grants nothing more here.
    if (ui && ui->end_ && remaining > 0.f) GameStaticEvents::InvokeGearExpGainedEvent(remaining);
    if (ui) ui->ShowPoints(0.f);
    // Raised however the loop ended, so listeners waiting for the end hear it after a skip too.
    GameStaticEvents::InvokeGameEvent(Foundation::Settings::endExpProcess);
}

}  // namespace Duskreach::Gear
