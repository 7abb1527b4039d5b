/*
 * Arms an enemy body with its drop table and turns that table into pickups when the body dies. The
 * spawn event sets the tier, then the table and level, from which experience, Rozuvov and two row
 * lists are prepared ahead of time. The death event only rolls those lists: first the free rows,
 * each on its own, then the budgeted rows in random order. Each winning row takes an object from a
 * pool and initialises it with the values prepared at the spawn.
 */
#include "items/pickup_spawner.h"

#include "combat/combat_events.h"
#include "combat/enemy_details_so.h"
#include "combat/entity_stats.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/text/format.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/shared/stats.h"
#include "foundation/shared/utils.h"
#include "items/drop_data.h"
#include "items/inventories_manager.h"
#include "items/items.h"
#include "items/pickup.h"
#include "items/pickup_effect.h"

namespace Duskreach::Items {

namespace {
// A tier outside the listed ones gives 0, and so no Rozuvov at any level.
float RozuvovFactor(Enemies::EnemyTier tier) {
    switch (tier) {
        case Enemies::EnemyTier::Tier5: return 1.4f;
        case Enemies::EnemyTier::Tier4: return 1.8f;
        case Enemies::EnemyTier::Tier3: return 2.f;
        case Enemies::EnemyTier::Tier2: return 2.5f;
        case Enemies::EnemyTier::Tier1: return 3.2f;
        case Enemies::EnemyTier::Tier0: return 8.f;
    }
    return 0.f;
}

// Decides which list a row joins. A row lacking its pickup, effect or item counts as not free and
// so falls under the budget, as do item classes 1 to 7 and blueprints.
bool DropsFreely(const Drop& row) {
    if (!row.pickup || !row.pickup->pickupEffect) return false;
    const auto item = Items::TryGetRawItem(row.pickup->dropId);
    if (!item) return false;
    const int cls = static_cast<int>(item->itemClass);
    return !(cls >= 1 && cls <= 7) && item->itemClass != ItemClasses::Blueprint;
}

bool IsBlueprint(const Drop& row) {
    if (!row.pickup) return false;
    const auto item = Items::TryGetRawItem(row.pickup->dropId);
    return item && item->itemClass == ItemClasses::Blueprint;
}
}  // namespace

// A Tier4 body at level 3 gives 1.8 x 3 = 5.4, rounded to 5.
int PickupSpawner::RozuvovFor(Enemies::EnemyTier tier, int level) {
    return Engine::RoundToInt(static_cast<double>(RozuvovFactor(tier) * static_cast<float>(level)));
}

float PickupSpawner::Draw() { return drawForTests ? drawForTests() : Engine::Random::Range(0.f, 100.f); }

void PickupSpawner::OnCreate() {
    combatEvents_ = object().GetComponent<Combat::CombatEvents>();
    entityStats_ = object().GetComponent<Combat::EntityStats>();
}

// Without the events component nothing is subscribed, so neither a spawn nor a death reaches this
// spawner.
void PickupSpawner::OnEnable() {
    Combat::CombatEvents* hub = combatEvents_.get();
    if (!hub) return;
    Keep(hub->OnEnemySpawned.Subscribe([this](const Enemies::EnemyDetailsSO* kind) {
        if (!kind) return;
        // The tier must be stored before SetDropConfig, which computes the Rozuvov from it. A body
        // without stats is armed at level 1.
        tier_ = kind->enemyTier;
        const Combat::EntityStats* stats = entityStats_.get();
        SetDropConfig(LoadDropConfig(kind->enemyDropConfig), stats ? stats->GetLevel() : 1);
    }));
    Keep(hub->OnDestroy.Subscribe([this](Combat::CombatEvents*, bool, int) { DropItems(); }));
}

// Also prepares a table that was placed in dropConfig directly, without a spawn event. With no
// stats and no test level, the current drop level is kept.
void PickupSpawner::OnStart() {
    const Combat::EntityStats* stats = entityStats_.get();
    dropLevel_ = testDrop ? level : (stats ? stats->GetLevel() : dropLevel_);
    ReadExperience();
    SplitDrops();
}

void PickupSpawner::ReadExperience() {
    const Combat::EntityStats* stats = entityStats_.get();
    expPoints_ = stats ? Engine::RoundToInt(static_cast<double>(stats->StatValue(Combat::Stats::XP_REWARD))) : 0;
}

void PickupSpawner::SetDropConfig(std::shared_ptr<const DropConfigSO> config, int dropLevel) {
    dropConfig = std::move(config);
    dropLevel_ = testDrop ? level : dropLevel;
    ReadExperience();
    // Until a spawn has given a tier, the Rozuvov amount keeps its earlier value.
    if (tier_) rozuvov_ = RozuvovFor(*tier_, dropLevel_);
    SplitDrops();
}

// Copies each row into exactly one list, in table order. Both lists are emptied before the null
// check, so a missing table leaves nothing from the previous one to drop.
void PickupSpawner::SplitDrops() {
    counted_.clear();
    uncounted_.clear();
    if (!dropConfig) return;
    // Sized once for the whole table: a body is armed at each spawn, mid-fight.
    counted_.reserve(dropConfig->drops.size());
    uncounted_.reserve(dropConfig->drops.size());
    for (const Drop& row : dropConfig->drops) (DropsFreely(row) ? uncounted_ : counted_).push_back(row);
    // Each death puts at most one pointer per counted row in here, so this capacity spares it from
    // growing then.
    order_.reserve(counted_.size());
}

void PickupSpawner::DropItems() {
    const int L = dropLevel_;
    for (const Drop& row : uncounted_) {
        // Every row draws, also one outside its levels.
        const float r = Draw();
        // The comparison is strict: a chance of 25 wins on a draw of 24.9 but not on 25, and a
        // chance of 0 never wins.
        if (row.IsDroppable(L) && r < row.GetDropChance(L)) DropPickup(row);
    }
    // Shuffles pointers instead of copying rows. They point into counted_, which SplitDrops
    // rebuilds, so they are gathered anew at each death. The random order keeps the budget from
    // favouring rows near the top of the table.
    order_.clear();
    for (const Drop& row : counted_) order_.push_back(&row);
    Foundation::Utils::Shuffle(order_);
    InventoriesManager* inventories = InventoriesManager::TryInstance();
    int successes = 0;
    for (const Drop* row : order_) {
        // Only wins use the budget. If eight rows would all win, the first five in shuffled order
        // drop and the other three are not drawn at all.
        if (successes >= kCountedDropBudget) break;
        // A blueprint already owned or already dropped is passed over before the draw, costing
        // neither a draw nor budget. IsBlueprint must come first, since it proves that row->pickup
        // is set before its id is read.
        if (IsBlueprint(*row) && inventories &&
            (inventories->HasBlueprint(row->pickup->dropId) || inventories->DroppedBlueprint(row->pickup->dropId)))
            continue;
        const float r = Draw();
        if (row->IsDroppable(L) && r < row->GetDropChance(L)) {
            DropPickup(*row);
            ++successes;
        }
    }
}

void PickupSpawner::DropPickup(const Drop& row) {
    if (!row.pickup) return;
    Foundation::PoolManager* pools = Foundation::PoolManager::Instance();
    if (!pools) return;
    // Gear comes from its own pool; a row without an effect uses the general one.
    const bool gear = row.pickup->pickupEffect && row.pickup->pickupEffect->IsGearPickup();
    Engine::Component* taken = pools->GetFromPool(gear ? kGearPickupPoolKey : kPickupPoolKey, object().position());
    if (!taken) return;
    // The pooled component may itself be droppable; otherwise the Pickup is looked up on the same
    // object. Either way it gets a plain pointer to the definition, and the row keeps its
    // ownership.
    if (auto* droppable = dynamic_cast<IDroppable*>(taken))
        droppable->InitializeDrop(row.pickup.get(), expPoints_, rozuvov_);
    else if (auto* pickup = taken->object().GetComponent<Pickup>())
        pickup->InitializeDrop(row.pickup.get(), expPoints_, rozuvov_);
}

}  // namespace Duskreach::Items
