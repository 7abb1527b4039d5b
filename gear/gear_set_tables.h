#pragma once
// The set rule. Tiers are filed by set, rarity and piece count (a later duplicate replaces the
// earlier); equipped pieces are counted per set for every rarity up to their own; then per set,
// from the highest rarity down, each piece count switches on the first tier whose count
// reaches it. So one tier per (set, piece count) at most, the rarest that qualifies.
#include "foundation/shared/rarity.h"
#include "gear/gear_set_type.h"

#include <map>
#include <span>
#include <utility>
#include <vector>

namespace Duskreach::Gear {

struct GearSetSO;

// A small map that keeps insertion order, which is the designer's order of the tiers.
template <class K, class V>
class InsertionMap {
public:
    using Entry = std::pair<K, V>;
    V* Find(const K& key) {
        for (Entry& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    const V* Find(const K& key) const { return const_cast<InsertionMap*>(this)->Find(key); }
    V& operator[](const K& key) {
        if (V* v = Find(key)) return *v;
        return entries_.emplace_back(key, V{}).second;
    }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
};

struct EquippedSetPiece {
    GearSetType set = GearSetType::None;
    Rarity rarity = Rarity::Common;
};

class GearSetTables {
public:
    using PiecesMap = InsertionMap<int, const GearSetSO*>;
    std::map<GearSetType, InsertionMap<Rarity, PiecesMap>> gearSetMap;
    std::map<GearSetType, std::map<Rarity, int>> gearSetCounts;
    // (set, piece count) to the active tier, in activation order.
    InsertionMap<std::pair<GearSetType, int>, const GearSetSO*> activeSets;

    // The tiers must outlive the tables.
    void Build(std::span<const GearSetSO> tiers);
    void ResetGearSetCount();
    // Counts the pieces and applies the rule.
    void UpdateGearSetCount(std::span<const EquippedSetPiece> equipped);
    void CheckCompletedGearSets();

    const PiecesMap* Tiers(GearSetType set, Rarity rarity) const;
    int Count(GearSetType set, Rarity rarity) const;
    const GearSetSO* Active(GearSetType set, int pieces) const;
};

}  // namespace Duskreach::Gear
