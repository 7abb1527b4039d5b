#pragma once
// One row of a drop table: what can drop, between which levels, and how likely (in percent).
#include <memory>
#include <vector>

namespace Duskreach::Items {

// A pickup definition asset; defined with the items.
class DropData;

struct Drop {
    std::shared_ptr<const DropData> pickup;
    int minDroppableLevel = 1;
    int maxDroppableLevel = 99;
    float baseChance = 0.f;
    float levelScaler = 0.f;  // percent per level

    // clamp(baseChance + levelScaler * level, 0, 100).
    float GetDropChance(int level) const;
    bool IsDroppable(int level) const { return minDroppableLevel <= level && level <= maxDroppableLevel; }
};

// A drop-table asset.
class DropConfigSO {
public:
    std::vector<Drop> drops;
};


// A spawned pickup that can be set up from a pickup definition.
class IDroppable {
public:
    virtual ~IDroppable() = default;
    virtual void InitializeDrop(const DropData* pickup, int expPoints, int rozuvov) = 0;
};

}  // namespace Duskreach::Items
