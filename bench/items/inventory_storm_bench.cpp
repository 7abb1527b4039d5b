// An inventory-change storm: the bag's 40 stacks go to a full warehouse (and so to the fallback)
// and back, with every slot of all eleven inventories watched by a view that re-reads its slot on
// each "InvContChanged". Aim: the storm settles within 1 ms, with no allocation per view. The
// side by side is the same moves and reads on plain arrays, without the event channel or the
// messages: a floor to compare with, not the figure that binds.
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "items/inventories_manager.h"
#include "items/inventory_unit.h"

#include <benchmark/benchmark.h>

#include "support/allocation_count.h"
#include "support/side_by_side.h"

#include <memory>
#include <vector>

namespace Duskreach::Items {
namespace {

using Foundation::GameStaticEvents;
using Foundation::Settings;

struct SlotView {
    const Inventory* inventory = nullptr;
    int index = 0;
    int shown = 0;
    void OnGameEvent(std::string_view name) {
        if (name != Settings::inventoryContentChanged) return;
        const InventoryItem* stack = inventory->Peek(index);
        shown = stack ? stack->Quantity : 0;
    }
};

std::shared_ptr<InventoryUnit> Stack(const std::string& id) {
    auto item = std::make_shared<InventoryUnit>();
    item->ItemID = id;
    item->itemName = id;
    item->MaxStack = 99;
    item->Quantity = 5;
    return item;
}

void Fill(Inventory& inventory, const std::string& prefix, int leaveFree) {
    for (int i = 0; i < inventory.slotCount() - leaveFree; ++i) inventory.AddToFreeSlot(Stack(prefix + std::to_string(i)));
}

void BM_InventoryStormWithEverySlotWatched(benchmark::State& state) {
    Engine::World world;
    InventoriesManager& inventories = InventoriesManager::Instance();
    Inventory& bag = inventories.BagInventory();
    Fill(bag, "Bag", 0);
    Fill(inventories.MainInventory(), "Main", 0);
    Fill(inventories.GearInventory(), "Gear", 0);
    Fill(inventories.FallbackInventory(), "Lost", bag.slotCount());
    std::vector<SlotView> views;
    for (Inventory* inventory : inventories.Inventories())
        for (int i = 0; i < inventory->slotCount(); ++i) views.push_back({inventory, i, 0});
    Engine::Connections listening;
    for (SlotView& view : views) listening += GameStaticEvents::OnGameEvent.Subscribe(&view, &SlotView::OnGameEvent);
    // The full warehouse's message goes to a popup that is not there.
    inventories.fallbackMessageSent = true;

    const long before = Bench::AllocationCount();
    for (auto _ : state) {
        for (int i = 0; i < bag.slotCount(); ++i) inventories.MoveToWarehouse(bag, i);
        Inventory& fallback = inventories.FallbackInventory();
        for (int i = fallback.slotCount() - bag.slotCount(); i < fallback.slotCount(); ++i) fallback.MoveToFirstFree(i, bag);
        benchmark::DoNotOptimize(views.data());
    }
    state.counters["views"] = static_cast<double>(views.size());
    state.counters["allocs/storm"] =
        benchmark::Counter(static_cast<double>(Bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    state.SetLabel("aim: settles in <= 1 ms");
}
BENCHMARK(BM_InventoryStormWithEverySlotWatched)->Unit(benchmark::kMicrosecond);

// The floor: the same 80 changes on arrays of quantities, each read by every view directly.
void BM_PlainArraysStorm(benchmark::State& state) {
    constexpr int kBag = 40;
    const int total = 40 + 256 + 100 + 7 + 256;
    std::vector<int> slots(static_cast<std::size_t>(total), 5);
    std::vector<int> shown(slots.size(), 0);
    const int fallbackStart = total - 256;
    auto changed = [&] {
        for (std::size_t v = 0; v < slots.size(); ++v) shown[v] = slots[v];
    };
    for (auto _ : state) {
        for (int i = 0; i < kBag; ++i) {
            slots[static_cast<std::size_t>(fallbackStart + 256 - kBag + i)] = slots[static_cast<std::size_t>(i)];
            changed();
            slots[static_cast<std::size_t>(i)] = 0;
            changed();
        }
        for (int i = 0; i < kBag; ++i) {
            slots[static_cast<std::size_t>(i)] = slots[static_cast<std::size_t>(fallbackStart + 256 - kBag + i)];
            changed();
            slots[static_cast<std::size_t>(fallbackStart + 256 - kBag + i)] = 0;
            changed();
        }
        benchmark::DoNotOptimize(shown.data());
    }
}
BENCHMARK(BM_PlainArraysStorm)->Unit(benchmark::kMicrosecond);

DUSKREACH_SIDE_BY_SIDE("inventory storm, 80 changes x 659 slot views", "BM_InventoryStormWithEverySlotWatched",
                       "BM_PlainArraysStorm", 100.0);

}  // namespace
}  // namespace Duskreach::Items
