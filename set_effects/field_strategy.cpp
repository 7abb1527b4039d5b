/*
 * Weakens each enemy in proportion to the number of different conditions on it. A routine calls
 * DetectConditions at a fixed interval, and that pass compares the enemies with records_, the list
 * of stat changes this set has in force. A record is added together with its change and dropped
 * together with it in Forget, so the list always tells what has to be taken back. Death of the
 * player stops the checks, and a revive starts them again.
 */
#include "set_effects/field_strategy.h"

#include "combat/condition_damage_handler.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/resources/resource_lookups.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "passives/alive_enemies.h"
#include "set_effects/set_effect_hit.h"

namespace Duskreach::SetEffects {

void GearSetFieldStrategy::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearFieldStrategyComponent>(user, "FieldStrategyGearSet");
    if (!component) return;
    component->InitializeComponent(statDebuff);
    Announce(component, component, Card(kIdentifier, Passives::PassiveType::Constant));
}

std::string GearSetFieldStrategy::StatLine(const Combat::StatBoost& boost) {
    using Foundation::Utils;
    // Regeneration stats are printed as whole numbers per second, the others as a percentage with
    // one decimal: -5 reads as -5/s or as -5.0%. The sign is printed for gains too.
    const bool regen = boost.stat == Combat::Stats::MP_REGEN || boost.stat == Combat::Stats::HP_REGEN;
    return "<color=#FF3ED5>" + Foundation::GetStatText(boost.stat, Utils::StatPercentage(boost.stat)) + ": " +
           Engine::Format(regen ? "{0:+#;-#;0}/s" : "{0:+0.0;-0.0;0.0}%", boost.boostValue) + "</color>";
}

std::string GearSetFieldStrategy::GetDescription() const {
    return "\n" + Foundation::Utils::LocalizeString(descriptionKey, "Table_GearSets") + "\n" + StatLine(statDebuff);
}

std::shared_ptr<const Gear::GearSetAbility> GearSetFieldStrategy::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetFieldStrategy>();
    asset->ReadCommon(data);
    ReadMember(data, "statDebuff", asset->statDebuff);
    return asset;
}

// The loop relies on None being the last condition type. A type known to both the stats and the
// damage handler counts once, and StatDebuff is left out, so a lowered stat does not add to the
// count.
int GearFieldStrategyComponent::CountConditions(const Combat::EntityStats& stats) {
    const Combat::ConditionDamageHandler* damage = stats.conditionDamageHandler.get();
    int n = 0;
    for (int c = 0; c < static_cast<int>(Combat::ConditionType::None); ++c) {
        const auto type = static_cast<Combat::ConditionType>(c);
        if (type == Combat::ConditionType::StatDebuff) continue;
        if (stats.HasCondition(type) || (damage && damage->HasCondition(type))) ++n;
    }
    return n;
}

void GearFieldStrategyComponent::InitializeComponent(const Combat::StatBoost& statDebuff) {
    if (Foundation::Utils::InTownScene()) return;
    // Must be set before the routine starts, since its first pass already uses it.
    statDebuff_ = statDebuff;
    records_.reserve(32);
    Keep(Foundation::GameStaticEvents::OnGameEvent.Subscribe(this, &GearFieldStrategyComponent::OnGameEvent));
    checkRoutine_ = Engine::Routines::Start(*this, CheckEvery(this));
}

void GearFieldStrategyComponent::OnGameEvent(std::string_view message) {
    if (message == "CharacterDeath") {
        checkRoutine_.Kill();
    } else if (message == "Revive") {
        // Killed first so that a revive without a death before it doesn't leave two check routines
        // running.
        checkRoutine_.Kill();
        checkRoutine_ = Engine::Routines::Start(*this, CheckEvery(this));
    }
}

Engine::Routine GearFieldStrategyComponent::CheckEvery(Engine::Handle<GearFieldStrategyComponent> self) {
    while (self) {
        self->DetectConditions();
        co_await Engine::WaitSeconds(kCheckInterval);
    }
}

// Takes back exactly the change stored in the record, then fills the gap with the last record.
// That is quick but changes the order, so an index kept from before the call may point to another
// record.
void GearFieldStrategyComponent::Forget(std::size_t index) {
    Record& record = records_[index];
    if (Combat::EntityStats* stats = record.stats.get()) stats->DeductStackableStatChange(record.change);
    records_[index] = std::move(records_.back());
    records_.pop_back();
}

// The first loop runs from the end because Forget moves the last record into the gap. With A, B
// and C and B dead, C is checked first, then moves into B's place, and A comes last; going upward
// would skip C.
void GearFieldStrategyComponent::DetectConditions() {
    // Enemies gone from the room, or dead, lose what this set put on them.
    for (std::size_t i = records_.size(); i-- > 0;)
        if (!Alive(records_[i].enemy.get())) Forget(i);
    const Passives::AliveEnemies alive;
    for (Combat::EnemyEntity* enemy : alive) {
        Combat::EntityStats* stats = enemy->entityStats.get();
        if (!stats) continue;
        // An index equal to the size means that the enemy has no record yet.
        std::size_t at = records_.size();
        for (std::size_t i = 0; i < records_.size(); ++i)
            if (records_[i].enemy.get() == enemy) at = i;
        const int n = Alive(enemy) ? CountConditions(*stats) : 0;
        if (n == 0) {
            if (at < records_.size()) Forget(at);
            continue;
        }
        // An unchanged count leaves the change in force instead of taking it off and putting it on
        // again.
        if (at < records_.size() && records_[at].count == n) continue;
        if (at < records_.size()) Forget(at);
        // The old change is gone by now, so the new one carries the full amount: with a boost of
        // -5, going from 2 to 3 conditions takes back -10 and adds -15.
        Combat::StatChange change(statDebuff_.stat, statDebuff_.boostValue * static_cast<float>(n), 0.f);
        stats->AddStackableStatChange(change);
        records_.push_back({enemy, stats, n, change});
    }
}

// The checks stop first, so that no later pass of that routine puts back what is removed here.
void GearFieldStrategyComponent::UndoEffect() {
    checkRoutine_.Kill();
    while (!records_.empty()) Forget(records_.size() - 1);
}

std::string GearFieldStrategyComponent::GetDescription() {
    sb_ = Foundation::Utils::LocalizeString("GS_FieldStrategy_01", "Table_GearSets") + "\n-----" +
          Foundation::Utils::LocalizeString("Debuff", "Table_Stats") + "\n" + GearSetFieldStrategy::StatLine(statDebuff_) + "\n";
    return sb_;
}

}  // namespace Duskreach::SetEffects
