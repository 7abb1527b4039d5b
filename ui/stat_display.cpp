/*
 * Keeps one stat line in step with the player's stats. Each refresh first looks for the player's
 * hubs, so a line enabled before the character exists can pick them up later. Once the event hub
 * is found, its two events lead back to UpdateStats, which reads the total from the stats hub and
 * writes it with sign and unit.
 */
#include "ui/stat_display.h"

#include "combat/character_events.h"
#include "combat/entity_stats.h"
#include "engine/core/object.h"
#include "engine/text/format.h"
#include "foundation/resources/resource_lookups.h"
#include "foundation/shared/utils.h"
#include "player/character.h"

namespace Duskreach::UI {

using Foundation::Utils;

std::string StatDisplay::FormatTotal(Combat::Stats stat, float value) {
    if (stat == Combat::Stats::MP_REGEN || stat == Combat::Stats::HP_REGEN) return Engine::Format("{0:+0.0;-0.0;0.0}/s", value);
    if (Utils::StatPercentage(stat)) return Engine::Format("{0:+0.0;-0.0;0.0}%", value);
    // The three sections serve positive, negative and zero values: 12 reads "+12", -3 reads "-3"
    // and 0 a bare "0".
    return Engine::Format("{0:+#;-#;0}", value);
}

std::string StatDisplay::StatText(Combat::Stats stat) { return Foundation::GetStatText(stat, Utils::StatPercentage(stat)); }

void StatDisplay::TakeHubs() {
    if (!characterEvents || !entityStats)
        if (Player::Character* character = Utils::Character()) {
            if (!characterEvents) characterEvents = character->characterEvents;
            if (!entityStats) entityStats = character->entityStats;
        }
    // One round of subscribing per enabling; OnDisable clears the mark so that the next enabling
    // subscribes afresh.
    if (listening_ || !isActiveAndEnabled()) return;
    if (Player::CharacterEvents* events = characterEvents.get()) {
        listening_ = true;
        Keep(events->OnStatsValueUpdated.Subscribe([this] { UpdateStats(); }));
        Keep(events->OnStatBoostAcquired.Subscribe([this](const std::vector<Combat::StatBoost>&) { UpdateStats(); }));
    }
}

void StatDisplay::OnEnable() {
    TakeHubs();
    // Before OnStart has run the refresh is left to it.
    if (!isStart_) UpdateStats();
}

void StatDisplay::OnDisable() { listening_ = false; }

void StatDisplay::OnStart() {
    isStart_ = false;
    if (Engine::Text* name = statName.get()) name->SetText(StatText(stat));
    UpdateStats();
}

void StatDisplay::UpdateStats() {
    TakeHubs();
    const Combat::EntityStats* stats = entityStats.get();
    if (Engine::Text* total = totalField.get(); total && stats) total->SetText(FormatTotal(stat, stats->StatValue(stat)));
}

}  // namespace Duskreach::UI
