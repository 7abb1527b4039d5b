// The save store's reader over arbitrary file text: it reads or refuses, never crashes, and a
// store it read is written as text that reads back to the same sections.
#include "fuzz/fuzz_target.h"

#include "engine/save/save_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Duskreach;
    Fuzz::QuietLog();
    std::string error;
    auto sections = Engine::SaveStore::Parse(Fuzz::Text(data, size), &error);
    if (!sections) {
        DUSKREACH_FUZZ_CHECK(!error.empty(), "a refused store gives no reason");
        return 0;
    }
    Engine::SaveStore store("unused.json");
    for (const auto& [name, section] : *sections)
        for (const auto& [id, text] : section) store.Set(name, id, text);
    const std::string written = store.ToText();
    auto again = Engine::SaveStore::Parse(written, &error);
    DUSKREACH_FUZZ_CHECK(again.has_value(), "a written store does not read back");
    // A store filled through Set has no empty sections; every other one must be there as read.
    for (const auto& [name, section] : *sections) {
        if (section.empty()) continue;
        auto it = again->find(name);
        DUSKREACH_FUZZ_CHECK(it != again->end(), "a section was lost");
        DUSKREACH_FUZZ_CHECK(it->second == section, "a section changed");
    }
    return 0;
}
