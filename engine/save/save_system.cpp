#include "engine/save/save_system.h"

#include "engine/core/log.h"
#include "engine/save/file_lock.h"
#include "engine/save/files.h"
#include "engine/save/save_participant.h"
#include "engine/save/user_folder.h"
#include "engine/core/world.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

namespace Duskreach::Engine {
namespace {

struct State {
    std::filesystem::path file;  // empty: the default in the player's folder
    std::unique_ptr<SaveStore> store;
    // Held while this process uses the store; another game on the same folder has it otherwise.
    FileLock lock;
    bool lockedElsewhere = false;
    bool loadFailed = false;
    bool saving = false;
    bool loading = false;
    bool saveAfterLoad = false;
    bool writeFailing = false;
    bool unreadableReported = false;
    std::string recordText;  // each record is written here first; kept between saves
    // Kept between saves, so that a save stops allocating once they have grown: the participants
    // asked, and the section and identifier of each record written so far ("section\0id").
    std::vector<SaveParticipant*> asked;
    std::vector<std::string> written;
    std::size_t writtenCount = 0;
    std::string scene;
    std::vector<SaveProblem> problems;
};

State& S() {
    static State s;
    return s;
}

Event<const std::string&>& Channel() {
    static Event<const std::string&> channel;
    return channel;
}

void Report(SaveProblem problem) {
    State& s = S();
    if (problem.kind == SaveProblem::Kind::StoreUnreadable) {
        if (s.unreadableReported) return;
        s.unreadableReported = true;
    }
    s.problems.push_back(std::move(problem));
}

// The system's own words at the end of a message ("...: No space left on device").
std::string Reason(const std::string& error) {
    const std::size_t colon = error.rfind(": ");
    return colon == std::string::npos ? error : error.substr(colon + 2);
}

// What a read of the store found, for the screen as well as the log.
bool ReadStore(SaveStore& store, std::string* error) {
    const SaveStore::ReadResult result = store.Read(error);
    if (result == SaveStore::ReadResult::Broken) {
        Report({.kind = SaveProblem::Kind::StoreUnreadable, .file = store.file(), .reason = *error});
        return false;
    }
    if (result == SaveStore::ReadResult::RestoredFromBackup)
        Report({.kind = SaveProblem::Kind::StoreRestored, .file = store.file(),
                .keptAs = Files::Exists(store.brokenCopyFile()) ? store.brokenCopyFile() : std::filesystem::path(),
                .reason = *error});
    return true;
}

SaveStore& CurrentStore() {
    State& s = S();
    std::filesystem::path file = SaveSystem::File();
    if (!s.store || s.store->file() != file) {
        s.store = std::make_unique<SaveStore>(file);
        std::string error;
        s.lockedElsewhere = false;
        s.lock.Unlock();
        if (!file.empty()) switch (s.lock.TryLock(file.string() + ".lock", &error)) {
            case FileLock::Result::Locked:
                // The only game on the folder: temporaries still there are from one that was killed.
                Files::RemoveTemporaries(file);
                Files::RemoveTemporaries(s.store->backupFile());
                break;
            case FileLock::Result::HeldElsewhere:
                s.lockedElsewhere = true;
                Report({.kind = SaveProblem::Kind::LockedElsewhere, .file = file, .reason = error});
                Log::Error("The game is already running on the save folder {} ({}); this one goes on without saving.",
                           file.parent_path().string(), error);
                break;
            case FileLock::Result::Failed: Log::Warning("The save store is not locked: {}", error); break;
        }
    }
    return *s.store;
}

std::string ActiveScene() {
    World* world = World::TryCurrent();
    return world ? world->scenes().activeSceneName() : std::string();
}

void DoSave() {
    State& s = S();
    if (s.loading) {
        // Records not restored yet would be written over with their defaults: save afterwards.
        s.saveAfterLoad = true;
        return;
    }
    if (s.saving) return;
    if (s.loadFailed) {
        Log::Warning("Save skipped: a saved record failed to load, so the store is kept as it is until the game restarts.");
        return;
    }
    SaveStore& store = CurrentStore();
    if (s.lockedElsewhere) {
        Log::Warning("Save skipped: the game is already running on this save folder.");
        return;
    }
    if (!store.loaded()) {
        std::string error;
        if (!ReadStore(store, &error)) {
            Log::Error("Save skipped: {}", error);
            SaveSystem::Raise(SaveSystem::kLoadFailed);
            return;
        }
    }
    s.saving = true;
    s.scene = ActiveScene();
    s.writtenCount = 0;
    // A participant made or destroyed by another's save is not asked this time.
    s.asked.assign(SaveParticipant::Live().begin(), SaveParticipant::Live().end());
    for (SaveParticipant* p : s.asked) {
        if (!SaveParticipant::IsLive(p) || !p->ShouldBeSaved()) continue;
        const std::string id = p->GetGuid();
        if (id.empty()) {
            Log::Error("A save participant has no identifier; its record is not saved.");
            continue;
        }
        const std::string_view section = p->IsSceneIndependent() ? std::string_view(SaveStore::kSceneIndependent) : s.scene;
        if (section.empty()) {
            Log::Warning("Record '{}' belongs to a scene but none is active; it is not saved.", id);
            continue;
        }
        if (s.writtenCount == s.written.size()) s.written.emplace_back();
        std::string& key = s.written[s.writtenCount];
        key.assign(section);
        key.push_back('\0');
        key.append(id);
        if (std::find(s.written.begin(), s.written.begin() + static_cast<std::ptrdiff_t>(s.writtenCount), key) !=
            s.written.begin() + static_cast<std::ptrdiff_t>(s.writtenCount)) {
            // The older one is the one in charge (a persistent manager, say); keep its record.
            Log::Warning("Two live participants save under '{}' in '{}'; the first one's record is kept.", id, section);
            continue;
        }
        ++s.writtenCount;
        try {
            p->OnSaveInto(s.recordText);
            store.SetCopy(section, id, s.recordText);
        } catch (const std::exception& e) {
            Log::Error("Record '{}' could not be saved ({}); its last saved version is kept.", id, e.what());
        }
    }
    std::string error;
    if (store.Write(&error)) {
        s.writeFailing = false;
    } else {
        Log::Error("The game could not be saved: {}", error);
        // Once on screen until a save works again: every later save would say the same.
        if (!s.writeFailing) Report({.kind = SaveProblem::Kind::WriteFailed, .file = store.file(), .reason = Reason(error)});
        s.writeFailing = true;
    }
    s.saving = false;
}

void DoLoad() {
    State& s = S();
    if (s.loading) return;
    SaveStore& store = CurrentStore();
    std::string error;
    if (!ReadStore(store, &error)) {
        Log::Error("Load failed: {}", error);
        SaveSystem::Raise(SaveSystem::kLoadFailed);
        return;
    }
    s.loading = true;
    const std::string scene = ActiveScene();
    const std::vector<SaveParticipant*> live = SaveParticipant::Live();
    for (SaveParticipant* p : live) {
        if (!SaveParticipant::IsLive(p)) continue;
        std::string id = p->GetGuid();
        std::optional<std::string> text = store.Get(p->IsSceneIndependent() ? SaveStore::kSceneIndependent : scene, id);
        if (!text) continue;
        try {
            p->OnLoad(*text);
        } catch (const std::exception& e) {
            Log::Error("Record '{}' could not be loaded: {}", id, e.what());
            SaveSystem::Raise(SaveSystem::kLoadFailed);
        }
    }
    s.loading = false;
    if (s.saveAfterLoad) {
        s.saveAfterLoad = false;
        DoSave();
    }
}

}  // namespace

void SaveSystem::Raise(std::string_view name) {
    if (name == kSave) {
        DoSave();
    } else if (name == kLoad) {
        DoLoad();
    } else if (name == kLoadFailed && !S().loadFailed) {
        S().loadFailed = true;
        // A store that cannot be read is on screen already; this is a record inside one that can.
        if (!S().unreadableReported) Report({.kind = SaveProblem::Kind::RecordUnreadable, .file = SaveSystem::File()});
        Log::Error("A saved record failed to load; nothing is saved any more until the game restarts.");
    }
    Channel().Invoke(std::string(name));
}

Event<const std::string&>& SaveSystem::OnStoreEvent() { return Channel(); }

bool SaveSystem::loadFailed() { return S().loadFailed; }

const std::vector<SaveProblem>& SaveSystem::problems() { return S().problems; }

bool SaveSystem::lockedElsewhere() {
    CurrentStore();
    return S().lockedElsewhere;
}

std::filesystem::path SaveSystem::File() {
    const State& s = S();
    return s.file.empty() ? UserFolder::File(kFileName) : s.file;
}

void SaveSystem::SetFile(std::filesystem::path file) { S().file = std::move(file); }

const SaveStore& SaveSystem::Store() {
    SaveStore& store = CurrentStore();
    if (!store.loaded() && !store.blocked()) {
        std::string error;
        ReadStore(store, &error);
    }
    return store;
}

void SaveSystem::Reset() {
    State& s = S();
    s.store.reset();
    s.lock.Unlock();
    s.lockedElsewhere = false;
    s.loadFailed = false;
    s.saving = false;
    s.loading = false;
    s.saveAfterLoad = false;
    s.writeFailing = false;
    s.unreadableReported = false;
    s.problems.clear();
}

}  // namespace Duskreach::Engine
