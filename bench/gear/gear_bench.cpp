// Gear on its two hot paths.
// 1. A gear refresh, as every equip runs it: 7 equipped pieces switch on 7 tiers (one per piece
//    count of their sets: the most 7 pieces can) carrying 10 set effects; the character removes
//    every effect and installs them afresh, and the frame ends (removed objects go). Aim <= 50 us.
// 2. The account save with 500 pieces of 4 affixes each, through the save store (collect,
//    serialise, atomic write), beside the bare atomic write of the same bytes: aim <= 1.5x the
//    bare write. Loading the gear record alone: aim <= 10 ms.
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/save/files.h"
#include "engine/save/save_system.h"
#include "foundation/shared/game_static_events.h"
#include "gear/gear_component.h"
#include "gear/gear_test_kit.h"
#include "gear/gearing_manager.h"

#include <benchmark/benchmark.h>

#include "support/allocation_count.h"
#include "support/side_by_side.h"

#include <stdlib.h>

#include <filesystem>

namespace Duskreach::Gear {
namespace {

class BenchEffect : public Engine::Component, public IGearSetRemovable {
public:
    std::string id;
    void RemoveEffect() override { object().world().Destroy(object()); }
    std::string PassiveIdentifier() const override { return id; }
};

class BenchAbility : public GearSetAbility {
public:
    void ExecutePassiveAbility(Engine::Object& user) const override {
        Engine::Object* anchor = user.GetComponent<GearComponent>()->GearComponentsAnchor();
        auto& effect = user.world().CreateObject(name, anchor).AddComponent<BenchEffect>();
        effect.id = name;
        Foundation::GameStaticEvents::InvokeGearSetActivatedEvent(&effect);
    }
    std::string GetDescription() const override { return {}; }
};

GearSetAbilityEntry Entry(std::string name) {
    GearSetAbilityEntry entry;
    entry.kind = "BenchEffect";
    entry.name = std::move(name);
    return entry;
}

void BM_GearRefreshSevenPiecesTenEffects(benchmark::State& state) {
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
    Engine::World world;
    GearSetAbilities::Register("BenchEffect", [](const Engine::Json&) { return std::make_shared<BenchAbility>(); });
    auto fake = std::make_shared<Testing::FakeInventories>();
    GearingManager::inventories = fake;
    GearingManager& manager = GearingManager::Instance();
    manager.gearInventoryClasses.clear();
    std::vector<GearSetSO> tiers;
    // Set A: 4 pieces, tiers at 1..4; set B: 3 pieces, tiers at 1..3; three tiers carry two effects.
    int effects = 0;
    for (auto [set, pieces] : {std::pair{GearSetType::ArcanumCalamity, 4}, std::pair{GearSetType::AzureSet, 3}})
        for (int p = 1; p <= pieces; ++p) {
            GearSetSO tier;
            tier.gearSetType = set;
            tier.rarity = Rarity::Epic;
            tier.requiredPieces = p;
            const int count = effects < 6 && p <= 3 && set == GearSetType::ArcanumCalamity ? 2 : 1;
            for (int e = 0; e < count; ++e) tier.gearSetAbility.push_back(Entry("Effect" + std::to_string(effects++)));
            tiers.push_back(std::move(tier));
        }
    manager.SetGearSets(std::move(tiers));
    for (int i = 1; i <= 7; ++i) {
        const std::string name = "Slot" + std::to_string(i);
        manager.gearInventoryClasses.push_back({name, i});
        auto gear = Testing::Definition("Item" + std::to_string(i), Rarity::Epic,
                                        i <= 4 ? GearSetType::ArcanumCalamity : GearSetType::AzureSet, i);
        fake->database[gear->itemId] = gear;
        const std::string id = "piece" + std::to_string(i);
        manager.AcquireGear(id, gear);
        fake->equipped.push_back({name, id, gear});
    }
    Engine::Object& player = world.CreateObject("Player");
    GearComponent& component = player.AddComponent<GearComponent>();
    world.StepFrames(4, 0.016f);
    manager.RefreshEquippedGears();
    world.Step(0.016f);

    const long before = Bench::AllocationCount();
    for (auto _ : state) {
        manager.RefreshEquippedGears();
        world.Step(0.016f);
    }
    state.counters["effects"] = static_cast<double>(component.ActiveGearSets().size());
    state.counters["tiers"] = static_cast<double>(manager.sets.activeSets.size());
    state.counters["allocs/refresh"] =
        benchmark::Counter(static_cast<double>(Bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    state.SetLabel("aim: <= 50 us");
    GearingManager::inventories.reset();
}
BENCHMARK(BM_GearRefreshSevenPiecesTenEffects)->Unit(benchmark::kMicrosecond);

// One frame of an empty world: what the refresh figure carries besides the refresh itself.
void BM_EmptyFrame(benchmark::State& state) {
    Engine::World world;
    for (auto _ : state) world.Step(0.016f);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

struct Account {
    Account() {
        Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
        std::string pattern = (std::filesystem::temp_directory_path() / "duskreach-gear-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        Engine::SaveSystem::SetFile(folder / "save.json");
        Engine::SaveSystem::Reset();
        Engine::SharedRandom::Seed(11);
        GearingManager::inventories = fake;
        fake->database["Sword"] = Testing::Definition("Sword", Rarity::Epic);
        GearingManager& manager = GearingManager::Instance();
        manager.allGearBonuses.clear();
        for (Combat::Stats stat : {Combat::Stats::HP, Combat::Stats::DEF, Combat::Stats::MAG, Combat::Stats::RES, Combat::Stats::MP})
            manager.allGearBonuses.push_back(
                {.stat = stat, .rarity = Rarity::Epic, .baseValue = 1.f, .maxValue = 9.f, .valueIncrements = {0.25f, 0.5f, 0.75f}});
        for (int i = 0; i < 500; ++i) {
            GearInstance* piece = manager.AcquireGear("piece-" + std::to_string(i), fake->FindGear("Sword"));
            piece->GainGearExperience(3100.f + static_cast<float>(i));
        }
        record = manager.OnSave();
        Engine::SaveSystem::Save();
        saved = *Engine::Files::ReadAllText(folder / "save.json");
    }
    ~Account() {
        GearingManager::inventories.reset();
        Engine::SaveSystem::Reset();
        Engine::SaveSystem::SetFile({});
        std::filesystem::remove_all(folder);
    }
    std::shared_ptr<Testing::FakeInventories> fake = std::make_shared<Testing::FakeInventories>();
    Engine::World world;
    std::filesystem::path folder;
    std::string record;
    std::string saved;
};

void BM_AccountSaveWith500Pieces(benchmark::State& state) {
    Account account;
    for (auto _ : state) Engine::SaveSystem::Save();
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(account.saved.size()));
    state.SetLabel("aim: <= 1.5x the bare write");
}
BENCHMARK(BM_AccountSaveWith500Pieces)->Unit(benchmark::kMillisecond);

// The floor: the same bytes written the same kill-safe way, nothing collected or serialised.
void BM_BareAtomicWriteOfTheSameBytes(benchmark::State& state) {
    Account account;
    const auto file = account.folder / "bare.json";
    for (auto _ : state) Engine::Files::WriteAtomically(file, account.saved, account.folder / "bare.bak");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(account.saved.size()));
}
BENCHMARK(BM_BareAtomicWriteOfTheSameBytes)->Unit(benchmark::kMillisecond);

void BM_GearRecordLoadOf500Pieces(benchmark::State& state) {
    Account account;
    GearingManager& manager = GearingManager::Instance();
    for (auto _ : state) manager.OnLoad(account.record);
    state.counters["pieces"] = static_cast<double>(manager.acquiredGears.size());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(account.record.size()));
    state.SetLabel("aim: <= 10 ms");
}
BENCHMARK(BM_GearRecordLoadOf500Pieces)->Unit(benchmark::kMillisecond);

DUSKREACH_SIDE_BY_SIDE("account save, 500 gear pieces", "BM_AccountSaveWith500Pieces", "BM_BareAtomicWriteOfTheSameBytes", 1.5);

}  // namespace
}  // namespace Duskreach::Gear
