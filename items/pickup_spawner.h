#pragma once
// The drops of one enemy body. Each spawn hands it the kind's drop table, the level and the
// tier; at death it rolls the table and arms pickups from the pools. Materials, consumables,
// catalysts and soul binders drop freely, one draw per row; gear, blueprints and rows without
// an item or effect share a budget of five per death, tried in a shuffled order. Every pickup
// of a death carries the same experience and Rozuvov.
#include "combat/drop.h"
#include "combat/enemy_tier.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Duskreach::Combat {
class CombatEvents;
class EntityStats;
}  // namespace Duskreach::Combat

namespace Duskreach::Items {

class PickupSpawner : public Engine::Component {
public:
    static constexpr const char* kPickupPoolKey = "_PickupPrefab";
    static constexpr const char* kGearPickupPoolKey = "_GearPickupPrefab";
    static constexpr int kCountedDropBudget = 5;

    std::shared_ptr<const DropConfigSO> dropConfig;
    // A test level used instead of the entity's.
    bool testDrop = false;
    int level = 1;

    // The draw in [0, 100] each row is tested against; the shared random source unless set.
    static inline std::function<float()> drawForTests;

    // The Rozuvov each pickup of a death carries: the tier's factor x level, rounded.
    static int RozuvovFor(Enemies::EnemyTier tier, int level);

    void SetDropConfig(std::shared_ptr<const DropConfigSO> config, int dropLevel);
    // Rolls the table and spawns the pickups at the body.
    void DropItems();

    int dropLevel() const { return dropLevel_; }
    int expPoints() const { return expPoints_; }
    int rozuvov() const { return rozuvov_; }
    const std::vector<Drop>& countedDrops() const { return counted_; }
    const std::vector<Drop>& uncountedDrops() const { return uncounted_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

private:
    void SplitDrops();
    void ReadExperience();
    void DropPickup(const Drop& row);
    static float Draw();

    Engine::Handle<Combat::CombatEvents> combatEvents_;
    Engine::Handle<Combat::EntityStats> entityStats_;
    std::optional<Enemies::EnemyTier> tier_;
    std::vector<Drop> counted_;
    std::vector<Drop> uncounted_;
    std::vector<const Drop*> order_;  // reused for the shuffle of each death
    int dropLevel_ = 1;
    int expPoints_ = 0;
    int rozuvov_ = 0;
};

}  // namespace Duskreach::Items
