#pragma once
// Something wrong with the save store that the player must hear about, not only the log: what
// happened, to which file, and the system's own reason.
#include <filesystem>
#include <string>

namespace Duskreach::Engine {

struct SaveProblem {
    enum class Kind {
        LockedElsewhere,   // another game holds the save folder: this one does not save
        StoreUnreadable,   // the store (and any backup) cannot be read: kept, nothing is saved
        StoreRestored,     // the store was broken; its backup was read and the broken file kept aside
        WriteFailed,       // a save could not be written; the last good file stays
        RecordUnreadable,  // a record in the store could not be read: nothing is saved any more
    };
    Kind kind = Kind::StoreUnreadable;
    std::filesystem::path file{};
    // The broken file's copy, for StoreRestored.
    std::filesystem::path keptAs{};
    // The system's reason ("No space left on device"), when there is one.
    std::string reason{};
};

}  // namespace Duskreach::Engine
