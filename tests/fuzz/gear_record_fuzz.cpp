// The gear record over arbitrary text. Nothing may crash; a failed read keeps the pieces held;
// a record that reads holds every entry it named (known items as pieces, unknown ones kept) and
// writes text that reads back to the same record.
#include "fuzz/fuzz_target.h"

#include "engine/core/world.h"
#include "engine/save/json.h"
#include "gear/gear_test_kit.h"
#include "gear/gearing_manager.h"

namespace Duskreach::Fuzz {
namespace {

void GearRecord(std::string_view text) {
    Engine::World world;
    auto fake = std::make_shared<Gear::Testing::FakeInventories>();
    fake->database["Sword"] = Gear::Testing::Definition("Sword");
    fake->database["Ring"] = Gear::Testing::Definition("Ring", Gear::Rarity::Epic, Gear::GearSetType::AzureSet, 7);
    Gear::GearingManager::inventories = fake;
    Gear::GearingManager& manager = Gear::GearingManager::Instance();
    manager.AcquireGear("held", fake->FindGear("Sword"));
    manager.OnLoad(std::string(text));
    if (manager.loadFailed) {
        DUSKREACH_FUZZ_CHECK(manager.acquiredGears.size() == 1 && manager.acquiredGears.contains("held"),
                             "a failed load changes the pieces");
        Gear::GearingManager::inventories.reset();
        return;
    }
    const std::optional<Engine::Json> json = Engine::ParseJson(text);
    DUSKREACH_FUZZ_CHECK(json && json->is_object(), "a load that is not an object succeeded");
    DUSKREACH_FUZZ_CHECK(manager.acquiredGears.size() + manager.keptEntries().size() == json->size(), "an entry was lost");
    for (const auto& [id, piece] : manager.acquiredGears) {
        DUSKREACH_FUZZ_CHECK(piece.gearBonuses.size() <= 4, "more than four affixes");
        DUSKREACH_FUZZ_CHECK(piece.GearLevel >= 0 && piece.GearLevel <= piece.CapLevel(), "a level outside the table");
    }
    const std::string first = manager.OnSave();
    manager.OnLoad(first);
    DUSKREACH_FUZZ_CHECK(!manager.loadFailed, "a written record does not read back");
    DUSKREACH_FUZZ_CHECK(manager.OnSave() == first, "a record changes each time it is written");
    Gear::GearingManager::inventories.reset();
}

}  // namespace
}  // namespace Duskreach::Fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Duskreach;
    Fuzz::QuietLog();
    Fuzz::GearRecord(Fuzz::Text(data, size));
    return 0;
}
