// The inventories' saved records over arbitrary text: the manager's record (blueprints and soul
// binder affixes) and one inventory's content. Nothing may crash; a record that reads writes
// text that reads back to the same record; and no stack read is lost on the way back out.
#include "fuzz/fuzz_target.h"

#include "engine/core/world.h"
#include "engine/save/json.h"
#include "items/inventories_manager.h"
#include "items/inventory.h"

namespace Duskreach::Fuzz {
namespace {

// A slot holds a stack when it names a type or an item: an unknown item saved without a type is
// written back as it came, type and all.
int Stacks(const Items::SerializedInventory& saved) {
    int stacks = 0;
    const std::size_t n = std::min(saved.ContentType.size(), saved.ContentInstance.size());
    for (std::size_t i = 0; i < n; ++i) stacks += saved.ContentType[i].empty() && saved.ContentInstance[i].empty() ? 0 : 1;
    return stacks;
}

void ManagerRecord(std::string_view text) {
    Engine::World world;
    Items::InventoriesManager& manager = Items::InventoriesManager::Instance();
    manager.soulBinders = {{"kept", std::nullopt}};
    manager.OnLoad(std::string(text));
    if (manager.loadFailed) {
        DUSKREACH_FUZZ_CHECK(manager.blueprints.empty(), "a failed load keeps blueprints");
        DUSKREACH_FUZZ_CHECK(manager.soulBinders.size() == 1 && manager.soulBinders.contains("kept"),
                             "a failed load changes the binders");
        return;
    }
    const std::string first = manager.OnSave();
    manager.OnLoad(first);
    DUSKREACH_FUZZ_CHECK(!manager.loadFailed, "a written record does not read back");
    DUSKREACH_FUZZ_CHECK(manager.OnSave() == first, "a record changes each time it is written");
}

void InventoryContent(std::string_view text) {
    Items::SerializedInventory saved;
    if (!Engine::FromJsonText(text, saved)) return;
    int readable = 0;
    const std::size_t n = std::min({saved.ContentType.size(), saved.ContentInstance.size(), saved.ContentQuantity.size()});
    for (std::size_t i = 0; i < n; ++i)
        if (!(saved.ContentType[i].empty() && saved.ContentInstance[i].empty()) && saved.ContentQuantity[i] > 0) ++readable;
    Items::Inventory inventory("Bag", "Player1", 8);
    inventory.Fill(saved);
    const Items::SerializedInventory first = inventory.Serialize();
    DUSKREACH_FUZZ_CHECK(Stacks(first) == readable, "a stack was lost or made up");
    Items::Inventory again("Bag", "Player1", 8);
    again.Fill(first);
    DUSKREACH_FUZZ_CHECK(again.Serialize() == first, "the content changes each time it is written");
}

}  // namespace
}  // namespace Duskreach::Fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Duskreach;
    Fuzz::QuietLog();
    const std::string_view text = Fuzz::Text(data, size);
    Fuzz::ManagerRecord(text);
    Fuzz::InventoryContent(text);
    return 0;
}
