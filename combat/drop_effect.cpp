/*
 * Rolls the activation chance once, then goes through the drop table using the applier's level,
 * and takes a pooled pickup to the target's position for each row that succeeds. Rows are
 * independent, so one strike can give several pickups or none.
 */
#include "combat/drop_effect.h"

#include "combat/element_handler.h"
#include "combat/entity_stats.h"
#include "engine/core/object.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/shared/settings.h"

namespace Duskreach::Combat {

void DropEffect::ApplyElementEffect(ElementHandler* applier, ElementHandler* target) const {
    if (!target || target->object().CompareTag(Foundation::Settings::playerTag)) return;
    if (!ChanceSucceeds(activationChance)) return;
    if (!applier) return;
    const auto* applierStats = applier->object().GetComponent<EntityStats>();
    if (!applierStats) return;
    const int level = applierStats->GetLevel();
    for (const Items::Drop& row : dropConfig.drops) {
        // One draw per row, in order, whatever the rows before gave.
        if (!ChanceSucceeds(row.GetDropChance(level)) || !row.IsDroppable(level)) continue;
        auto* pool = Foundation::PoolManager::Instance();
        if (!pool) continue;
        Engine::Component* pickup = pool->GetFromPool(kPickupPoolKey, target->object().position());
        if (!pickup) continue;
        // The definition is handed over before SetActive, so it is already in place when the
        // pickup is switched on.
        if (auto* droppable = pickup->object().GetComponent<Items::IDroppable>()) droppable->InitializeDrop(row.pickup.get(), 0, 0);
        pickup->object().SetActive(true);
    }
}

}  // namespace Duskreach::Combat
