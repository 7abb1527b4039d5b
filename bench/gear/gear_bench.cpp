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
#include "gear/gear_refresh_rig.h"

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
    Bench::EquipSevenPiecesTenEffects([](int i) { return Entry("Effect" + std::to_string(i)); });
    Bench::TimeRefreshes(state, world, world.CreateObject("Player"));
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
