/*
 * Turns a statistic's value, a variant of single numbers and table pointers, into the text of its
 * line. The statistic's type decides which table kind is expected and which key picks the entry;
 * types without a case of their own are treated as single numbers and follow the line's data
 * format. Nothing is thrown for a value of the wrong kind: the text says so instead, which makes a
 * wrongly set up line visible on screen. The run and the lifetime versions share the helpers but
 * differ in how they treat missing values.
 */
#include "meta/statistic_text.h"

#include "foundation/shared/utils.h"
#include "meta/statistic_keys.h"

#include <algorithm>
#include <limits>

namespace Duskreach::Meta {

using Foundation::Utils;

namespace {

constexpr const char* kNoResults = "No Results";

// Values beyond the int range stop at its ends instead of wrapping: 3,000,000,000 becomes
// 2,147,483,647.
int ToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string Extended(long long v) { return Utils::FormatExtendedNumber(ToInt(v)); }
// Stays in 64 bits, so large damage totals are not clamped as they are in Extended.
std::string Compressed(long long v) { return Utils::FormatNumber100k(static_cast<std::int64_t>(v), 2); }

// The text of a value of any kind, for the "invalid data type" line.
std::string ValueText(const StatisticValue& value) {
    // std::visit needs an overload for each kind the variant can hold, so a new kind needs a line
    // here too. The tables are named without being read, so a null table pointer does no harm.
    struct {
        std::string operator()(std::monostate) const { return "empty"; }
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(float v) const { return std::to_string(v); }
        std::string operator()(const IntTable*) const { return "table of integers"; }
        std::string operator()(const LongTable*) const { return "table of long integers"; }
        std::string operator()(const TimeTable*) const { return "table of times"; }
        std::string operator()(const FloorTimeTable*) const { return "table of floor times"; }
    } visitor;
    return std::visit(visitor, value);
}

std::string Single(DataFormat format, const StatisticValue& value) {
    // One double carries all three number kinds to the formats below. It holds an int exactly, but
    // a 64-bit integer only up to 2^53.
    double number = 0.0;
    if (const int* i = std::get_if<int>(&value)) number = *i;
    else if (const std::int64_t* l = std::get_if<std::int64_t>(&value)) number = static_cast<double>(*l);
    else if (const float* f = std::get_if<float>(&value)) number = *f;
    else return "Invalid data type for: " + ValueText(value);
    switch (format) {
        case DataFormat::ExtendedNumber: return Extended(static_cast<long long>(number));
        case DataFormat::CompressedNumber:
            // Read again from the variant, as the trip through double could round a very large
            // total.
            if (const std::int64_t* l = std::get_if<std::int64_t>(&value)) return Compressed(*l);
            return Compressed(static_cast<long long>(number));
        case DataFormat::Time: return Utils::FormatTimeValue(static_cast<float>(number));
    }
    return "Format not accepted";
}

// The value under key, with the basic attack's line also counting the combo's last hit.
template <class Table>
long long ActionValue(const Table& table, Player::SkillAction action) {
    // Summed in 64 bits, so two large int entries cannot overflow: 2,000,000,000 and 1,000,000,000
    // give 3,000,000,000, which Extended then clamps.
    long long v = table.Get(KeyName(action), 0);
    if (action == Player::SkillAction::NormalAttack) v += table.Get(KeyName(Player::SkillAction::LastComboAttack), 0);
    return v;
}

// A table line: writes the key's entry, "No Results" for an empty table.
template <class Table, class Write>
std::string FromTable(const StatisticValue& value, Write write) {
    // The variant holds a pointer to the table, so get_if gives a pointer to that pointer, and
    // both have to be checked before the table is read. The kind must match exactly: a LongTable
    // is not accepted where an IntTable is expected. An empty variant counts as no results, while
    // a null table or another kind gives the invalid text.
    const Table* const* table = std::get_if<const Table*>(&value);
    if (!table || !*table) {
        if (std::holds_alternative<std::monostate>(value)) return kNoResults;
        return "Invalid data type for: " + ValueText(value);
    }
    if ((*table)->empty()) return kNoResults;
    return write(**table);
}

}  // namespace

std::string RunStatisticText(StatisticType type, const StatisticLineKeys& k, const StatisticValue& value) {
    using S = StatisticType;
    switch (type) {
        case S::FloorClearingTimes: {
            const FloorTimeTable* const* table = std::get_if<const FloorTimeTable*>(&value);
            // A missing table reads the same as one without a cleared floor.
            if (!table || !*table) return "No floor cleared yet.";
            // The average covers only floors with a time above 0, because FillKeySets gives every
            // floor from 0 to 98 an entry of 0. Two floors of 60 and 90 seconds give 75; dividing
            // by all 99 entries would give about 1.5.
            double sum = 0.0;
            int count = 0;
            for (const auto& [floor, seconds] : **table)
                if (seconds > 0.f) sum += seconds, ++count;
            if (count == 0) return "No floor cleared yet.";
            return Utils::FormatTimeValue(static_cast<float>(sum / count));
        }
        case S::BiomeTimes:
            return FromTable<TimeTable>(value, [&](const TimeTable& t) { return Utils::FormatTimeValue(t.Get(KeyName(k.biome), 0.f)); });
        // The totals dealt are 64-bit tables in the compressed format, the highest hits and the
        // damage taken int tables in the extended one. The table cases do not look at dataFormat.
        case S::TotalDamageDealtByType:
            return FromTable<LongTable>(value, [&](const LongTable& t) { return Compressed(t.Get(KeyName(k.damageType), 0)); });
        case S::MaxDamageOutputByType:
        case S::TotalDamageTakenByType:
            return FromTable<IntTable>(value, [&](const IntTable& t) { return Extended(t.Get(KeyName(k.damageType), 0)); });
        case S::ElementApplications:
            return FromTable<IntTable>(value, [&](const IntTable& t) { return Extended(t.Get(KeyName(k.elementType), 0)); });
        case S::ReactionActivations:
        case S::HighestReactionDamageDealt:
            return FromTable<IntTable>(value, [&](const IntTable& t) { return Extended(t.Get(KeyName(k.reactionType), 0)); });
        case S::ReactionDamageDealt:
            return FromTable<LongTable>(value, [&](const LongTable& t) { return Compressed(t.Get(KeyName(k.reactionType), 0)); });
        case S::EnemiesDefeatedByBiome:
            return FromTable<IntTable>(value, [&](const IntTable& t) { return Extended(t.Get(KeyName(k.biome), 0)); });
        case S::PassivePick:
        case S::PassiveTotalDamage:
        case S::PassiveMaxDamage:
            return FromTable<IntTable>(value, [&](const IntTable& t) { return Extended(t.Get(KeyName(k.passiveCategory), 0)); });
        case S::TotalDamageDealtByAction:
            return FromTable<LongTable>(value, [&](const LongTable& t) { return Compressed(ActionValue(t, k.skillAction)); });
        case S::MaxDamageOutputByAction:
            return FromTable<IntTable>(value, [&](const IntTable& t) { return Extended(ActionValue(t, k.skillAction)); });
        // An empty variant that gets here reads "Invalid data type for: empty", not "No Results".
        default: return Single(k.dataFormat, value);
    }
}

std::string PersistentStatisticText(PersistentStatisticType type, const StatisticLineKeys& k, const StatisticValue& value) {
    // Checked before the type is looked at, so single numbers without a value also read "No
    // Results" here, unlike in RunStatisticText.
    if (std::holds_alternative<std::monostate>(value)) return kNoResults;
    // A negative float stands for no result yet; 0 is a real value and goes on to be formatted.
    if (const float* f = std::get_if<float>(&value); f && *f < 0.f) return kNoResults;
    using P = PersistentStatisticType;
    // A passive without an entry gives the invalid text here, where RunStatisticText would show 0.
    // The key is tested first because Get with a fallback of 0 could not tell the two apart.
    const auto passive = [&](const IntTable& t) -> std::string {
        const std::string key = KeyName(k.passiveCategory);
        if (!t.contains(key)) return "Invalid data type for: " + ValueText(value);
        return Utils::FormatNumber100k(t.Get(key, 0), 2);
    };
    switch (type) {
        case P::ATHTotalDamageByType:
            return FromTable<LongTable>(value, [&](const LongTable& t) { return Compressed(t.Get(KeyName(k.damageType), 0)); });
        case P::ATHMaxDamageOutputByType:
        case P::ATHTotalDamageTakenByType:
            return FromTable<IntTable>(value, [&](const IntTable& t) { return Extended(t.Get(KeyName(k.damageType), 0)); });
        case P::ATHElementApplications:
            return FromTable<IntTable>(value, [&](const IntTable& t) { return Extended(t.Get(KeyName(k.elementType), 0)); });
        case P::ReactionActivationsByType:
        case P::ATHReactionActivations:
        case P::ATHHighestDamageByReactions:
            return FromTable<IntTable>(value, [&](const IntTable& t) { return Extended(t.Get(KeyName(k.reactionType), 0)); });
        case P::ATHReactionDamageDealt:
            return FromTable<LongTable>(value, [&](const LongTable& t) { return Compressed(t.Get(KeyName(k.reactionType), 0)); });
        case P::TotalPassivePicks:
        case P::ATHTotalPassiveDamage:
        case P::ATHHighestPassiveDamage: return FromTable<IntTable>(value, passive);
        case P::ATHTotalDamageDealtByAction:
            return FromTable<LongTable>(value, [&](const LongTable& t) { return Compressed(ActionValue(t, k.skillAction)); });
        case P::ATHMaxDamageOutputByAction:
            return FromTable<IntTable>(value, [&](const IntTable& t) { return Extended(ActionValue(t, k.skillAction)); });
        default: return Single(k.dataFormat, value);
    }
}

}  // namespace Duskreach::Meta
