/*
 * Turns enum values into the strings that key the statistics tables, and gives a run's tables a 0
 * entry for each key they are expected to hold. Writers and readers of a table must both go
 * through KeyName, since an entry stored under another spelling is not found. The name arrays are
 * indexed by the enum's number, so their order has to follow the enums.
 */
#include "meta/statistic_keys.h"

#include "meta/run_statistic_data.h"

#include <array>
#include <string_view>

namespace Duskreach::Meta {

namespace {
// "None" comes last here and in kReactions, and FillKeySets counts up to it to leave it out.
constexpr std::array<std::string_view, 5> kElements = {"Ignis", "Aqua", "Terra", "Venti", "None"};
constexpr std::array<std::string_view, 13> kReactions = {"Quench",   "Ignite", "Eruption", "Vaporize", "Freeze",
                                                         "Landslide", "Blaze", "Gale",     "Sandstorm", "Melt",
                                                         "Quicksand", "Erode", "None"};
// "None" stands in the middle, at index 22, with real passives after it, so a loop over this table
// has to skip it rather than stop there.
constexpr std::array<std::string_view, 29> kPassives = {
    "EssenceDrainer", "CooldownReduction", "ElementalSpirit", "EtherealSwords",   "Lifeline",
    "ReactionDischarge", "SoulFire",       "Thundershock",    "WraithBlades",     "ArtemisDescent",
    "RadiantOnslaught", "ChainQuake",      "DistortionField", "GuardianAngel",    "ManaEater",
    "TwilightRift",   "WarriorPassive",    "RangerPassive",   "MagePassive",      "PaladinPassive",
    "JuggernautPassive", "BerserkerPassive", "None",          "DiscardDamage",    "UmbralDespair",
    "ChainsOfAgony",  "OathOfTheCorrupted", "PactWithTheForest", "JudgementSwords"};

// An index outside the table becomes its own number as text, so an unnamed value still gets a
// distinct key: 13 in kReactions, which ends at 12, gives "13".
template <std::size_t N>
std::string Pick(const std::array<std::string_view, N>& names, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= N) return std::to_string(index);
    return std::string(names[static_cast<std::size_t>(index)]);
}

// Adds only what is missing, so filling a table that already holds counts does not wipe them.
template <class Table>
void Zero(Table& table, const std::string& key) {
    if (!table.contains(key)) table[key] = 0;
}
}  // namespace

std::string KeyName(Combat::DamageType type) { return Combat::ToString(type); }
std::string KeyName(Player::SkillAction action) {
    const auto& names = Engine::EnumNames<Player::SkillAction>::names;
    // A negative value turns into a huge unsigned one, so the single upper bound check below
    // catches both ends; the fallback then prints the signed number.
    const auto i = static_cast<std::size_t>(action);
    return i < std::size(names) ? std::string(names[i]) : std::to_string(static_cast<int>(action));
}
std::string KeyName(Combat::ElementType type) { return Pick(kElements, static_cast<int>(type)); }
std::string KeyName(Combat::ReactionType type) { return Pick(kReactions, static_cast<int>(type)); }
std::string KeyName(Player::PassiveCategory category) { return Pick(kPassives, static_cast<int>(category)); }
std::string KeyName(Dungeon::Biome biome) { return std::string(Dungeon::BiomeName(biome)); }

void FillKeySets(RunStatisticData& d) {
    // Counts through the enum's numbers up to and including Adaptive, so a type added after it
    // gets no entry until this bound is moved. The action loop ends at Sprint in the same way.
    for (int t = 0; t <= static_cast<int>(Combat::DamageType::Adaptive); ++t) {
        const std::string key = KeyName(static_cast<Combat::DamageType>(t));
        Zero(d.totalDamageDealtByType, key);
        Zero(d.highestDamageDealtByType, key);
        Zero(d.totalDamageTakenByType, key);
    }
    for (int a = 0; a <= static_cast<int>(Player::SkillAction::Sprint); ++a) {
        const std::string key = KeyName(static_cast<Player::SkillAction>(a));
        Zero(d.damageDealtByActions, key);
        Zero(d.highestDamageDealtByActions, key);
    }
    for (int e = 0; e < static_cast<int>(Combat::ElementType::None); ++e)
        Zero(d.elementApplications, KeyName(static_cast<Combat::ElementType>(e)));
    for (int r = 0; r < static_cast<int>(Combat::ReactionType::None); ++r) {
        const std::string key = KeyName(static_cast<Combat::ReactionType>(r));
        Zero(d.reactionsTriggered, key);
        Zero(d.damageDealtByReactions, key);
        Zero(d.highestDamageByReactions, key);
    }
    for (int b = 0; b < Dungeon::kBiomeCount; ++b) Zero(d.enemiesDefeatedByBiome, KeyName(static_cast<Dungeon::Biome>(b)));
    for (int p = 0; p < static_cast<int>(kPassives.size()); ++p) {
        if (p == static_cast<int>(Player::PassiveCategory::None)) continue;
        const std::string key = KeyName(static_cast<Player::PassiveCategory>(p));
        Zero(d.passivePicks, key);
        Zero(d.passiveTotalDamages, key);
        Zero(d.passiveHighestDamages, key);
    }
    // Floors are keyed by number, not by name, and the three tables are checked one by one, as
    // each may already hold different floors.
    for (int f = 0; f < 99; ++f) {
        if (!d.floorsClearTime.contains(f)) d.floorsClearTime[f] = 0.f;
        if (!d.floorsDamageDealt.contains(f)) d.floorsDamageDealt[f] = 0;
        if (!d.floorsDamageTaken.contains(f)) d.floorsDamageTaken[f] = 0;
    }
}

}  // namespace Duskreach::Meta
