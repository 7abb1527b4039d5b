/*
 * Decides which set tiers are switched on for the equipped pieces. Build files the tiers and
 * starts the counts at zero, UpdateGearSetCount adds the pieces, and CheckCompletedGearSets fills
 * activeSets from both. Counts carry over between updates, so ResetGearSetCount has to run before
 * a fresh tally.
 */
#include "gear/gear_set_tables.h"

#include "gear/gear_set_so.h"

namespace Duskreach::Gear {

void GearSetTables::Build(std::span<const GearSetSO> tiers) {
    gearSetMap.clear();
    gearSetCounts.clear();
    activeSets.clear();
    for (const GearSetSO& tier : tiers) {
        gearSetMap[tier.gearSetType][tier.rarity][tier.requiredPieces] = &tier;
        gearSetCounts[tier.gearSetType][tier.rarity] = 0;
    }
}

void GearSetTables::ResetGearSetCount() {
    for (auto& [set, counts] : gearSetCounts)
        for (auto& [rarity, count] : counts) count = 0;
}

// Adds to the counts already held; calling it twice without a reset counts the same pieces twice.
void GearSetTables::UpdateGearSetCount(std::span<const EquippedSetPiece> equipped) {
    for (const EquippedSetPiece& piece : equipped) {
        std::map<Rarity, int>& counts = gearSetCounts[piece.set];
        // A piece also counts for the rarities below its own: one numbered 2 raises the counts of
        // 0, 1 and 2.
        for (int r = 0; r <= static_cast<int>(Rarity::None) && r <= static_cast<int>(piece.rarity); ++r)
            ++counts[static_cast<Rarity>(r)];
    }
    // Must precede the check, which leaves existing entries alone and would otherwise keep
    // outdated tiers.
    activeSets.clear();
    CheckCompletedGearSets();
}

void GearSetTables::CheckCompletedGearSets() {
    for (const auto& [set, counts] : gearSetCounts) {
        if (set == GearSetType::None) continue;
        const auto tiersOfSet = gearSetMap.find(set);
        if (tiersOfSet == gearSetMap.end()) continue;
        // The map is sorted by rarity, so walking it backwards meets the highest first, and the
        // Find test below lets that one win. With one Common and one Rare piece, Rare counts 1 and
        // Common 2, so a two-piece tier comes from Common.
        for (auto it = counts.rbegin(); it != counts.rend(); ++it) {
            const auto [rarity, count] = *it;
            if (count == 0) continue;
            const PiecesMap* tiers = tiersOfSet->second.Find(rarity);
            if (!tiers) continue;
            for (const auto& [pieces, tier] : *tiers)
                if (count >= pieces && !activeSets.Find({set, pieces})) activeSets[{set, pieces}] = tier;
        }
    }
}

const GearSetTables::PiecesMap* GearSetTables::Tiers(GearSetType set, Rarity rarity) const {
    const auto it = gearSetMap.find(set);
    return it == gearSetMap.end() ? nullptr : it->second.Find(rarity);
}

int GearSetTables::Count(GearSetType set, Rarity rarity) const {
    const auto it = gearSetCounts.find(set);
    if (it == gearSetCounts.end()) return 0;
    const auto count = it->second.find(rarity);
    return count == it->second.end() ? 0 : count->second;
}

const GearSetSO* GearSetTables::Active(GearSetType set, int pieces) const {
    const GearSetSO* const* tier = activeSets.Find({set, pieces});
    return tier ? *tier : nullptr;
}

}  // namespace Duskreach::Gear
