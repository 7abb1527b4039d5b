#pragma once
// The persistence facility: one save store in the player's folder and the global channel of
// store events "Save", "Load" and "LoadFailed".
//
// "Save": every live participant that should be saved puts its record under its identifier, in
// "SceneIndependent" or in the active scene's section; other sections stay as they are, and so
// do the entries of participants that are not alive now (a manager not created yet keeps its
// record). Two live participants with one identifier: the older one's record counts. Then the
// store is written atomically.
// "Load": the store is read from disk and each live participant with an entry in its section
// gets OnLoad; one without an entry is not called.
// "LoadFailed": raised by the store when its file cannot be read and by a participant that
// cannot read its record. After it, nothing is saved any more in this process, so a record
// that failed to load is never overwritten by defaults.
// While a process uses the store it holds an advisory lock on "<store>.lock"; a second game on
// the same save folder logs that the game is already running there and does not save.
// Each of these troubles, and a write that fails, is also kept as a SaveProblem for the screen.
#include "engine/core/event.h"
#include "engine/save/save_problem.h"
#include "engine/save/save_store.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Engine {

class SaveSystem {
public:
    static constexpr const char* kSave = "Save";
    static constexpr const char* kLoad = "Load";
    static constexpr const char* kLoadFailed = "LoadFailed";
    static constexpr const char* kFileName = "save.json";

    // Raises a store event: "Save" and "Load" act on the store first; then every listener of
    // the channel hears the name.
    static void Raise(std::string_view name);
    static void Save() { Raise(kSave); }
    static void Load() { Raise(kLoad); }
    static Event<const std::string&>& OnStoreEvent();

    // A record failed to load in this process: saving is off.
    static bool loadFailed();
    // Another process (a second game) holds the store's lock file, "<store>.lock": this one
    // reads the store but does not write it, so two games never break one store.
    static bool lockedElsewhere();
    // What went wrong with the store in this process, oldest first; a write that keeps failing
    // is there once until a write succeeds again.
    static const std::vector<SaveProblem>& problems();

    // The store file: kFileName in the player's folder unless set (an empty path restores that).
    static std::filesystem::path File();
    static void SetFile(std::filesystem::path file);
    // What the store holds now (read on first use).
    static const SaveStore& Store();

    // Forgets the store and the failure state; listeners and participants stay (tests).
    static void Reset();
};

}  // namespace Duskreach::Engine
