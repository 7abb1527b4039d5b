/*
 * Runs one piece of gear: level and stat values follow from its experience and the definition's
 * cumulative level table, and affixes are drawn from the GearingManager's templates.
 * GainGearExperience drives the growth, stepping through the levels, refreshing the stats, adding
 * or upgrading affixes at set levels and raising an event for each level. Levels are stored from 0
 * and shown from 1. ExtractAffix and ImbueAffix exchange affixes with a holder outside the piece,
 * and the Stage methods preview a gain without applying it.
 */
#include "gear/gear_instance.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/save/json.h"
#include "foundation/shared/game_static_events.h"
#include "gear/gearing_manager.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Gear {

using Foundation::GameStaticEvents;

namespace {

const std::vector<float>& NoLevels() {
    static const std::vector<float> none;
    return none;
}

std::string StatName(Combat::Stats stat) { return Engine::EnumName(stat); }

}  // namespace

GearInstance::GearInstance(std::string instanceGuid, std::shared_ptr<const GearDefinition> definition, float exp,
                           bool limitBroken, StatProgression primary, StatProgression secondary)
    : GearInstance(Restoring{}, std::move(instanceGuid), std::move(definition), exp, limitBroken, std::move(primary),
                   std::move(secondary)) {
    // A new piece starts with one affix if a template suits it. The draw needs rarity, Primary and
    // Secondary, so it follows the delegated constructor; Restore skips it, or loaded pieces would
    // gain an extra affix.
    AddGearBonus(GetSuitableBonus());
}

GearInstance::GearInstance(Restoring, std::string instanceGuid, std::shared_ptr<const GearDefinition> definition, float exp,
                           bool limitBroken, StatProgression primary, StatProgression secondary)
    : gearInstanceGuid(std::move(instanceGuid)), gear(std::move(definition)), isLevelLimitBroken(limitBroken),
      Primary(std::move(primary)), Secondary(std::move(secondary)) {
    // Negative, infinite or NaN experience counts as 0. The level is worked out from the
    // experience and the stats from the level, so these steps keep their order.
    gearProgressionExp = std::isfinite(exp) && exp > 0.f ? exp : 0.f;
    gearSetType = gear ? gear->gearSet : GearSetType::None;
    GearLevel = CalculateGearLevel(gearProgressionExp);
    UpdateGearStats();
}

GearInstance GearInstance::Restore(std::string instanceGuid, std::shared_ptr<const GearDefinition> definition, float exp,
                                   bool limitBroken, StatProgression primary, StatProgression secondary,
                                   std::vector<GearBonusInstance> affixes) {
    GearInstance piece(Restoring{}, std::move(instanceGuid), std::move(definition), exp, limitBroken, std::move(primary),
                       std::move(secondary));
    piece.gearBonuses = std::move(affixes);
    return piece;
}

const std::vector<float>& GearInstance::levels() const { return gear ? gear->gearLevels : NoLevels(); }

int GearInstance::CapLevel() const {
    // An empty table makes last -1, and the outer max turns that into level 0.
    const int last = static_cast<int>(levels().size()) - 1;
    return std::max(0, std::min(isLevelLimitBroken ? kBrokenCapLevel : kCapLevel, last));
}

float GearInstance::CapThreshold() const {
    const std::vector<float>& table = levels();
    if (table.empty()) return 0.f;
    return table[static_cast<std::size_t>(CapLevel())];
}

int GearInstance::CalculateGearLevel(float exp) const {
    const std::vector<float>& table = levels();
    const int cap = CapLevel();
    // The first threshold above exp gives the level. With {100, 250, 450}, 99 is level 0, 100 is
    // level 1, and 450 is past them all, which gives the last index, 2, if the cap allows.
    // Thresholds lose their fraction, so 100.7 is passed at 100.
    for (std::size_t i = 0; i < table.size(); ++i)
        if (std::trunc(table[i]) > exp) return std::min(static_cast<int>(i), cap);
    return std::min(std::max(0, static_cast<int>(table.size()) - 1), cap);
}

void GearInstance::UpdateGearStats() {
    PrimaryStatValue = GetStatValue(Primary.stat, Primary.levels);
    SecondaryStatValue = GetStatValue(Secondary.stat, Secondary.levels);
}

float GearInstance::GetStatValue(Combat::Stats stat, std::span<const float> statLevels) const {
    if (stat == Combat::Stats::NONE || statLevels.empty()) return 0.f;
    // Levels beyond the stat's table keep its last value: with three values, level 7 reads index
    // 2.
    return statLevels[static_cast<std::size_t>(std::min<int>(GearLevel, static_cast<int>(statLevels.size()) - 1))];
}

void GearInstance::GainGearExperience(float exp) {
    if (!std::isfinite(exp) || exp < 0.f) {
        Engine::Log::Error("Gear {} refused an experience gain of {}.", gearInstanceGuid, exp);
        return;
    }
    gearProgressionExp = std::min(gearProgressionExp + exp, CapThreshold());
    const int target = CalculateGearLevel(gearProgressionExp);
    // One level at a time, so no milestone in between is skipped. Going from 3 to 9 shows levels 5
    // to 10: an upgrade at 5, then at 10 a new affix and another upgrade, which may land on that
    // affix. The event comes last, so listeners see the finished level.
    while (GearLevel < target) {
        GearLevel = std::min(GearLevel + 1, CapLevel());
        UpdateGearStats();
        const int shown = GearLevel + 1;
        if (shown % 10 == 0) AddGearBonus(GetSuitableBonus());
        if (shown % 5 == 0) IncrementBonusValue();
        GameStaticEvents::InvokeGearLevelUpEvent(gearInstanceGuid, GearLevel);
    }
}

const GearBonusSO* GearInstance::GetSuitableBonus() const {
    const GearingManager* manager = GearingManager::TryInstance();
    const auto suitable = [this](const GearBonusSO& bonus) {
        // Stat and percentage flag count together: a plain and a percentage affix of one stat can
        // share a piece.
        const auto same = [&](Combat::Stats stat, bool percentage) { return bonus.stat == stat && bonus.isPercentage == percentage; };
        if (bonus.rarity != rarity()) return false;
        if (same(Primary.stat, Primary.isPercentage) || same(Secondary.stat, Secondary.isPercentage)) return false;
        return std::none_of(gearBonuses.begin(), gearBonuses.end(),
                            [&](const GearBonusInstance& held) { return same(held.stat, held.isPercentage); });
    };
    // Counted, drawn, then found again: a piece gets its affixes mid-fight, without a list.
    const int count = manager ? static_cast<int>(std::count_if(manager->allGearBonuses.begin(), manager->allGearBonuses.end(), suitable)) : 0;
    if (count == 0) {
        Engine::Log::Info("No suitable bonuses found");
        return nullptr;
    }
    int index = Engine::SharedRandom::Next(0, count);
    // The index drops only at suitable templates, so an index of 2 passes two of them and returns
    // the third. The pointer leads into the manager's list and must not be kept past a change of
    // that list.
    for (const GearBonusSO& bonus : manager->allGearBonuses)
        if (suitable(bonus) && index-- == 0) return &bonus;
    return nullptr;
}

bool GearInstance::AddGearBonus(const GearBonusSO* gearBonus) {
    if (!gearBonus || static_cast<int>(gearBonuses.size()) >= kMaxAffixes) return false;
    gearBonuses.emplace_back(*gearBonus);
    return true;
}

void GearInstance::IncrementBonusValue() {
    const auto upgradable = [](const GearBonusInstance& bonus) { return !bonus.soulBinded; };
    const int count = static_cast<int>(std::count_if(gearBonuses.begin(), gearBonuses.end(), upgradable));
    if (count == 0) {
        Engine::Log::Info("No upgradable bonuses found");
        return;
    }
    int index = Engine::SharedRandom::Next(0, count);
    for (GearBonusInstance& bonus : gearBonuses)
        if (upgradable(bonus) && index-- == 0) {
            bonus.IncrementValue();
            return;
        }
}

std::optional<GearBonusInstance> GearInstance::ExtractAffix(int index) {
    if (index < 0 || index >= static_cast<int>(gearBonuses.size())) return std::nullopt;
    GearBonusInstance old = gearBonuses[static_cast<std::size_t>(index)].Copy();
    // Drawn while the old affix is still held, so the replacement cannot have the same stat and
    // percentage flag.
    const GearBonusSO* replacement = GetSuitableBonus();
    if (!replacement) {
        Engine::Log::Warning("No affix can replace {} on {}: the slot is emptied.", StatName(old.stat), gearInstanceGuid);
        gearBonuses.erase(gearBonuses.begin() + index);
        return old;
    }
    GearBonusInstance rolled(*replacement);
    // The new affix takes over the number of upgrades, not their values: three upgrades mean three
    // fresh draws from its own increments.
    for (int i = 0; i < old.upgradeTimes; ++i) rolled.IncrementValue();
    gearBonuses[static_cast<std::size_t>(index)] = std::move(rolled);
    return old;
}

void GearInstance::ImbueAffix(const GearBonusInstance* bonus, int index) {
    if (!bonus || index < 0 || index >= kMaxAffixes) return;
    // Below kMaxAffixes the affix is appended and index does not choose the place. Only a full
    // piece has a slot replaced, and there the check above is enough to keep index in range.
    if (static_cast<int>(gearBonuses.size()) < kMaxAffixes) {
        gearBonuses.push_back(bonus->Copy());
        Engine::Log::Info("Imbued affix: {} {} Affixes: {}", StatName(bonus->stat), bonus->currentValue, gearBonuses.size());
        return;
    }
    GearBonusInstance& slot = gearBonuses[static_cast<std::size_t>(index)];
    Engine::Log::Info("Replacing affix: {} {} with {} {}", StatName(slot.stat), slot.currentValue, StatName(bonus->stat),
                      bonus->currentValue);
    // A copy: later upgrades of the piece must not reach the binder's own record.
    slot = bonus->Copy();
}

void GearInstance::BreakLevelLimit() {
    // Only the cap moves here; GearLevel and the stats follow with the next experience gain.
    isLevelLimitBroken = true;
    GameStaticEvents::InvokeGearAscendedEvent(gearInstanceGuid);
}

int GearInstance::StageLevel(int xpGain) const {
    return CalculateGearLevel(std::min(gearProgressionExp + static_cast<float>(xpGain), CapThreshold())) + 1;
}

float GearInstance::StageXpProgressionPercentage(int xpGain) const {
    const float exp = gearProgressionExp + static_cast<float>(xpGain);
    // With {100, 250, 450}, 120 held and a gain of 55 give 175: level 1, a band of 150 and 75
    // missing, so 0.5.
    const int level = CalculateGearLevel(exp);
    const int band = GetExpToNextLevel(levels(), level);
    if (band == 0) return 1.f;
    return 1.f - GetMissingExpToLevelUp(levels(), exp, level) / static_cast<float>(band);
}

float GearInstance::GetMissingExpToLevelUp(std::span<const float> table, float exp, int level) const {
    if (level < 0 || level >= static_cast<int>(table.size())) return 0.f;
    if (level <= kCapLevel || (level <= kBrokenCapLevel && isLevelLimitBroken)) {
        // At the cap the experience is held at the threshold, so nothing is missing.
        if (level >= CapLevel() && exp >= CapThreshold()) return 0.f;
        return table[static_cast<std::size_t>(level)] - exp;
    }
    return 0.f;
}

int GearInstance::GetExpToNextLevel(std::span<const float> table, int level) {
    if (level < 0 || level >= static_cast<int>(table.size())) return 0;
    // Level 0 starts at no experience, so its band is the first threshold itself; level 1 in {100,
    // 250} is 150 wide.
    const double width = level == 0 ? table[0] : static_cast<double>(table[static_cast<std::size_t>(level)]) - table[static_cast<std::size_t>(level) - 1];
    return static_cast<int>(std::nearbyint(width));
}

float GearInstance::GetProgressionPercentage() const {
    const int band = GetExpToNextLevel(levels(), GearLevel);
    // A band of 0, as for an empty table, counts as full and keeps the division below from
    // dividing by zero.
    if (band == 0) return 1.f;
    return 1.f - GetMissingExpToLevelUp() / static_cast<float>(band);
}

}  // namespace Duskreach::Gear
