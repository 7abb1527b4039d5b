#pragma once
// The save store's own channel: "Save" writes every live record, "Load" restores them, and
// "LoadFailed" reports a record that could not be read. Not the string channel of
// GameStaticEvents: only the account relays "LoadFailed" there.
#include "engine/event.h"

#include <string_view>

namespace Duskreach::Foundation {

class SaveChannel {
public:
    SaveChannel() = delete;

    static inline Engine::Event<std::string_view> OnStoreEvent;
    static void Raise(std::string_view name) { OnStoreEvent.Invoke(name); }
};

}  // namespace Duskreach::Foundation
