#pragma once
// The gear refresh as the benchmarks time it: 7 equipped pieces of two sets switch on 7 tiers
// (set A 4 pieces, tiers at 1..4; set B 3 pieces, tiers at 1..3; three tiers carry two effects),
// 10 set effects in all; each refresh removes every effect and installs them afresh, and the
// frame ends (removed objects go). Aim <= 50 us.
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "gear/gear_component.h"
#include "gear/gear_test_kit.h"
#include "gear/gearing_manager.h"

#include <benchmark/benchmark.h>

#include "support/allocation_count.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Duskreach::Bench {

// Gives the manager the tiers, the effect `entry(i)` for the i-th of the 10, and the 7 pieces.
inline void EquipSevenPiecesTenEffects(const std::function<Gear::GearSetAbilityEntry(int)>& entry) {
    auto fake = std::make_shared<Gear::Testing::FakeInventories>();
    Gear::GearingManager::inventories = fake;
    Gear::GearingManager& manager = Gear::GearingManager::Instance();
    manager.gearInventoryClasses.clear();
    std::vector<Gear::GearSetSO> tiers;
    int effects = 0;
    for (auto [set, pieces] : {std::pair{Gear::GearSetType::ArcanumCalamity, 4}, std::pair{Gear::GearSetType::AzureSet, 3}})
        for (int p = 1; p <= pieces; ++p) {
            Gear::GearSetSO tier;
            tier.gearSetType = set;
            tier.rarity = Gear::Rarity::Epic;
            tier.requiredPieces = p;
            const int count = effects < 6 && p <= 3 && set == Gear::GearSetType::ArcanumCalamity ? 2 : 1;
            for (int e = 0; e < count; ++e) tier.gearSetAbility.push_back(entry(effects++));
            tiers.push_back(std::move(tier));
        }
    manager.SetGearSets(std::move(tiers));
    for (int i = 1; i <= 7; ++i) {
        const std::string name = "Slot" + std::to_string(i);
        manager.gearInventoryClasses.push_back({name, i});
        const Gear::GearSetType set = i <= 4 ? Gear::GearSetType::ArcanumCalamity : Gear::GearSetType::AzureSet;
        auto gear = Gear::Testing::Definition("Item" + std::to_string(i), Gear::Rarity::Epic, set, i);
        fake->database[gear->itemId] = gear;
        const std::string id = "piece" + std::to_string(i);
        manager.AcquireGear(id, gear);
        fake->equipped.push_back({name, id, gear});
    }
}

// Gives the player its gear, settles the first refresh, then times refresh and frame; the
// manager lets the fake inventories go at the end.
inline void TimeRefreshes(benchmark::State& state, Engine::World& world, Engine::Object& player) {
    Gear::GearingManager& manager = Gear::GearingManager::Instance();
    Gear::GearComponent& component = player.AddComponent<Gear::GearComponent>();
    world.StepFrames(4, 0.016f);
    manager.RefreshEquippedGears();
    world.Step(0.016f);

    const long before = AllocationCount();
    for (auto _ : state) {
        manager.RefreshEquippedGears();
        world.Step(0.016f);
    }
    state.counters["effects"] = static_cast<double>(component.ActiveGearSets().size());
    state.counters["tiers"] = static_cast<double>(manager.sets.activeSets.size());
    state.counters["allocs/refresh"] = benchmark::Counter(static_cast<double>(AllocationCount() - before),
                                                          benchmark::Counter::kAvgIterations);
    state.SetLabel("aim: <= 50 us");
    Gear::GearingManager::inventories.reset();
}

}  // namespace Duskreach::Bench
