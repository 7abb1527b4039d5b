/*
 * Finds the JSON assets under the data folder, loads them on request and hands them out through
 * handles that share one State. Index maps addresses to entries, and Indexed rebuilds that map
 * when the data folder's generation changes. A request is queued by Start and carried out by
 * Finish, either from CompletePending at the start of a frame or at once from WaitForCompletion.
 * LoadEntry keeps what it has read, so later requests share one Asset. Assets registered by code
 * lie over files with the same address and survive a rebuild of the index.
 */
#include "engine/assets/assets.h"

#include "engine/core/data_folder.h"
#include "engine/core/detail/small_blocks.h"
#include "engine/save/files.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/service.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>

namespace Duskreach::Engine {

// Shared by the copies of a handle and by the queue. released and done are independent: a state
// released before its turn still becomes done, but without results.
struct AssetHandle::State {
    enum class Kind { Address, Label };
    Kind kind = Kind::Address;
    std::string key;
    std::string type;  // empty: any type
    bool released = false;
    bool done = false;
    std::vector<AssetRef> results;
    std::vector<AssetCallback> callbacks;
};

namespace {

struct Entry {
    std::string type;
    std::string address;
    std::vector<std::string> labels;
    std::string guid;
    bool blankGuid = false;  // the file's guid is "" and has not been filled yet
    std::filesystem::path file;
    bool resource = false;
    AssetRef registered;
};

// Lets a lookup by address take a string_view without making a string of it.
struct AddressHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view address) const noexcept { return std::hash<std::string_view>{}(address); }
};

// byAddress holds positions in entries, so entries may be appended or replaced in place, but not
// erased or reordered without a rebuild. Index leaves registered, pending and completing as they
// are.
struct Database {
    std::uint64_t generation = 0;
    std::vector<Entry> entries;
    std::unordered_map<std::string, std::size_t, AddressHash, std::equal_to<>> byAddress;
    std::vector<Entry> registered;
    // Kept once read: play loads the same designer files room after room, and reading one again
    // would parse it and rebuild what was made from it.
    std::unordered_map<std::string, AssetRef> loaded;
    std::unordered_map<std::string, AssetRef> resources;
    std::vector<std::shared_ptr<AssetHandle::State>> pending;
    std::vector<std::shared_ptr<AssetHandle::State>> completing;
    bool completingNow = false;
};

Database& Db() {
    static Database db;
    return db;
}

// Load states are recycled: a cached asset is asked for by address again and again in play, and
// a kept state keeps the room of its key and lists. The pool is never destroyed, as handles may
// outlive every other static.
struct StatePool {
    std::vector<AssetHandle::State*> free;
};

StatePool& Pool() {
    static StatePool* pool = new StatePool;
    return *pool;
}

struct ReturnState {
    // Runs when the last handle or queue lets go of the state. Clearing drops the assets and
    // callbacks but keeps the vectors' storage; the flags are set again by NewState, and kind, key
    // and type by Start.
    void operator()(AssetHandle::State* state) const noexcept {
        state->results.clear();
        state->callbacks.clear();
        Pool().free.push_back(state);
    }
};

std::shared_ptr<AssetHandle::State> NewState() {
    StatePool& pool = Pool();
    AssetHandle::State* state;
    if (pool.free.empty()) {
        state = new AssetHandle::State;
    } else {
        state = pool.free.back();
        pool.free.pop_back();
        state->released = false;
        state->done = false;
    }
    return std::shared_ptr<AssetHandle::State>(state, ReturnState{}, Detail::SmallBlockAllocator<AssetHandle::State>{});
}

// Engine service: completes the loads at the start of each frame.
class AssetPump final : public Service {
public:
    explicit AssetPump(World&) {}
    int order() const override { return -1000; }
    void BeginFrame() override { Assets::CompletePending(); }
};

std::vector<std::string> ReadLabels(const Json& root, const std::filesystem::path& file) {
    std::vector<std::string> labels;
    auto it = root.find("labels");
    if (it == root.end() || it->is_null()) return labels;
    if (!it->is_array()) {
        Log::Error("Asset file {}: \"labels\" is not a list; the labels are ignored.", file.string());
        return labels;
    }
    for (const Json& label : *it) {
        if (label.is_string())
            labels.push_back(label.get<std::string>());
        else
            Log::Error("Asset file {}: a label is not a text and is ignored.", file.string());
    }
    return labels;
}

void Index(Database& db) {
    db.entries.clear();
    db.byAddress.clear();
    db.loaded.clear();
    db.resources.clear();
    db.generation = DataFolder::Generation();

    const std::filesystem::path& root = DataFolder::Path();
    std::vector<std::filesystem::path> files;
    // The error_code forms make an unreadable folder end the walk with a log instead of an
    // exception; the files found until then are still indexed.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        if (it->is_directory(ec) && it.depth() == 0 && p.filename() == "strings") {
            it.disable_recursion_pending();  // string tables are not assets
            continue;
        }
        if (it->is_regular_file(ec) && p.extension() == ".json") files.push_back(p);
    }
    if (ec) Log::Error("The data folder {} cannot be read completely: {}", root.string(), ec.message());
    // Directory order is unspecified, so sorting makes it repeatable which of two files with one
    // address is kept, and in what order a label load gives its results.
    std::sort(files.begin(), files.end());

    for (const auto& file : files) {
        std::string error;
        std::optional<std::string> text = Files::ReadAllText(file, &error);
        if (!text) {
            Log::Error("Asset file {} cannot be read: {}", file.string(), error);
            continue;
        }
        std::optional<Json> json = ParseJson(*text, &error);
        if (!json) {
            Log::Error("Asset file {} is not valid JSON: {}", file.string(), error);
            continue;
        }
        if (!json->is_object()) continue;
        auto type = json->find("type");
        auto address = json->find("address");
        if (type == json->end() && address == json->end()) continue;  // a data file, not an asset
        if (type == json->end() || !type->is_string() || type->get_ref<const std::string&>().empty()) {
            Log::Error("Asset file {} has no \"type\" text.", file.string());
            continue;
        }
        if (address == json->end() || !address->is_string() || address->get_ref<const std::string&>().empty()) {
            Log::Error("Asset file {} has no \"address\" text.", file.string());
            continue;
        }
        Entry e;
        e.type = type->get<std::string>();
        e.address = address->get<std::string>();
        e.labels = ReadLabels(*json, file);
        if (auto guid = json->find("guid"); guid != json->end() && guid->is_string()) {
            e.guid = guid->get<std::string>();
            // Only a "guid" that is present and empty is marked for filling; a file without one is
            // left alone.
            e.blankGuid = e.guid.empty();
        }
        e.file = file;
        std::filesystem::path relative = file.lexically_relative(root);
        // The first folder below the root decides: resources/ui/icon.json is a resource,
        // ui/resources/icon.json is not.
        e.resource = !relative.empty() && *relative.begin() == "resources";
        if (auto seen = db.byAddress.find(e.address); seen != db.byAddress.end()) {
            Log::Error("Asset address '{}' is used by both {} and {}; the first one is kept.", e.address,
                       db.entries[seen->second].file.string(), file.string());
            continue;
        }
        db.byAddress[e.address] = db.entries.size();
        db.entries.push_back(std::move(e));
    }
    // Laid over the files last, so a code-made asset wins. It takes the file's position in
    // entries, which keeps the other positions in byAddress right.
    for (const Entry& r : db.registered) {
        if (auto seen = db.byAddress.find(r.address); seen != db.byAddress.end())
            db.entries[seen->second] = r;
        else {
            db.byAddress[r.address] = db.entries.size();
            db.entries.push_back(r);
        }
    }
}

Database& Indexed() {
    Database& db = Db();
    // A rebuild replaces the entries, so no Entry reference or position may be kept across a call
    // of this function.
    if (db.generation != DataFolder::Generation()) Index(db);
    return db;
}

// Fills a blank "guid" of the file's text; the rest of the text stays as the designer wrote it.
std::string WithGuid(const std::string& text, const Json& root, const std::string& guid) {
    std::size_t at = 0;
    // The key may also occur deeper in the file, so a replacement is accepted only if the new text
    // parses to the expected tree. In {"data": {"guid": ""}, "guid": ""} filling the first match
    // changes the wrong member, the comparison fails, and the search goes on to the second, which
    // passes.
    while ((at = text.find("\"guid\"", at)) != std::string::npos) {
        std::size_t i = at + 6;
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i < text.size() && text[i] == ':') {
            ++i;
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
            if (text.compare(i, 2, "\"\"") == 0) {
                std::string updated = text.substr(0, i) + "\"" + guid + "\"" + text.substr(i + 2);
                Json expected = root;
                expected["guid"] = guid;
                std::optional<Json> check = ParseJson(updated);
                if (check && *check == expected) return updated;
            }
        }
        at += 6;
    }
    Json rewritten = root;
    rewritten["guid"] = guid;
    return rewritten.dump(2) + "\n";
}

void FillGuid(Entry& entry, const std::string& text, const Json& root) {
    // The entry is changed before the write, so after a failed write the GUID still stays the same
    // until the index is rebuilt.
    entry.guid = Guid::NewGuid();
    entry.blankGuid = false;
    std::string error;
    if (Files::WriteAtomically(entry.file, WithGuid(text, root, entry.guid), {}, &error)) {
        Log::Info("Asset '{}' got the GUID {}, written to {}.", entry.address, entry.guid, entry.file.string());
    } else {
        Log::Warning("Asset '{}' got the GUID {} for this session only; {} cannot be written: {}", entry.address,
                     entry.guid, entry.file.string(), error);
    }
}

// A number no float can hold (1e39, an overflowing exponent) would reach the readers as an
// infinity and spread through every sum it joins. Such a member is dropped, so its reader keeps
// the default; an element of a list reads as 0.
bool Unreadable(const Json& value) {
    // Integers need no test: the largest 64-bit value, about 1.8e19, is far below the float limit
    // of about 3.4e38.
    if (!value.is_number_float()) return false;
    const double number = value.get<double>();
    return !std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max();
}

// Where a member sits, as a chain up the walk's stack: the text of a field is only made for the
// error that names it, so that reading a clean file builds no strings.
struct Where {
    const Where* parent = nullptr;
    const std::string* key = nullptr;  // a member's key, else an element's index
    std::size_t index = 0;
};

// Builds the path from the root down: member waves, element 2, member speed gives waves[2].speed.
// The root, a null link, adds nothing.
std::string Describe(const Where* where) {
    if (!where) return {};
    std::string text = Describe(where->parent);
    if (where->key) return text.empty() ? *where->key : text + "." + *where->key;
    return text + "[" + std::to_string(where->index) + "]";
}

void DropUnreadableNumbers(Json& node, const std::filesystem::path& file, const Where* where) {
    if (node.is_object()) {
        std::vector<std::string> dropped;
        for (auto it = node.begin(); it != node.end(); ++it) {
            const Where field{where, &it.key()};
            if (Unreadable(*it)) {
                Log::Error("Asset file {}: \"{}\" is not a finite number; the default is kept.", file.string(), Describe(&field));
                dropped.push_back(it.key());
            } else {
                DropUnreadableNumbers(*it, file, &field);
            }
        }
        // Erased after the loop, because erasing inside it would invalidate the iterator being
        // advanced.
        for (const std::string& key : dropped) node.erase(key);
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) {
            const Where field{where, nullptr, i};
            if (Unreadable(node[i])) {
                Log::Error("Asset file {}: \"{}\" is not a finite number; it reads as 0.", file.string(), Describe(&field));
                // Set to 0 and not removed, so that later elements keep their index: [1, 1e39, 3]
                // becomes [1, 0, 3].
                node[i] = 0;
            } else {
                DropUnreadableNumbers(node[i], file, &field);
            }
        }
    }
}

AssetRef Read(Entry& entry) {
    std::string error;
    std::optional<std::string> text = Files::ReadAllText(entry.file, &error);
    if (!text) {
        Log::Error("Asset '{}' cannot be loaded: {}", entry.address, error);
        return nullptr;
    }
    std::optional<Json> root = ParseJson(*text, &error);
    if (!root || !root->is_object()) {
        Log::Error("Asset '{}' cannot be loaded: {} is not a valid asset file ({}).", entry.address, entry.file.string(),
                   root ? "not an object" : error);
        return nullptr;
    }
    // The file may have changed since it was indexed, so its address is compared again before an
    // asset is made from it.
    auto address = root->find("address");
    if (address == root->end() || !address->is_string() || address->get_ref<const std::string&>() != entry.address) {
        Log::Error("Asset '{}' cannot be loaded: {} no longer has that address.", entry.address, entry.file.string());
        return nullptr;
    }
    auto asset = std::make_shared<Asset>();
    asset->type = root->value("type", std::string());
    asset->address = entry.address;
    asset->labels = ReadLabels(*root, entry.file);
    asset->file = entry.file;
    if (auto data = root->find("data"); data != root->end()) {
        asset->data = *data;
        // Only the asset's copy is cleaned. root must stay as parsed, because WithGuid compares it
        // with the file's text parsed again.
        DropUnreadableNumbers(asset->data, entry.file, nullptr);
    }
    // The file may have been given a GUID since it was indexed. Then nothing is written,
    // entry.guid is still empty, and the file's value is picked up below.
    if (entry.blankGuid) {
        auto guid = root->find("guid");
        if (guid != root->end() && guid->is_string() && guid->get_ref<const std::string&>().empty())
            FillGuid(entry, *text, *root);
        else
            entry.blankGuid = false;
    }
    asset->guid = entry.guid;
    if (asset->guid.empty()) {
        if (auto guid = root->find("guid"); guid != root->end() && guid->is_string()) asset->guid = guid->get<std::string>();
    }
    return asset;
}

AssetRef LoadEntry(Database& db, const std::string& address, const std::string& type) {
    auto found = db.byAddress.find(address);
    if (found == db.byAddress.end()) {
        Log::Error("Asset '{}' was not found: no asset file under {} has that address.", address,
                   DataFolder::Path().string());
        return nullptr;
    }
    Entry& entry = db.entries[found->second];
    if (!type.empty() && entry.type != type) {
        Log::Error("Asset '{}' in {} is of type {}, not {}.", address, entry.file.string(), entry.type, type);
        return nullptr;
    }
    // Comes before the loaded list, so a file asset kept earlier under this address cannot hide
    // the registered one.
    if (entry.registered) return entry.registered;
    // A failed read leaves a null in the slot, and the next request tries the file again. The
    // reference stays good, since Read adds nothing to loaded.
    AssetRef& kept = db.loaded[address];
    if (!kept) kept = Read(entry);
    return kept;
}

// Loads what the handle asks for; the callbacks are left to the caller.
void LoadFor(AssetHandle::State& state) {
    Database& db = Indexed();
    if (state.kind == AssetHandle::State::Kind::Address) {
        if (AssetRef asset = LoadEntry(db, state.key, state.type)) state.results.push_back(std::move(asset));
        return;
    }
    std::vector<std::string> addresses;
    for (const Entry& e : db.entries)
        if (std::find(e.labels.begin(), e.labels.end(), state.key) != e.labels.end()) addresses.push_back(e.address);
    if (addresses.empty()) Log::Error("No asset carries the label '{}'.", state.key);
    // An asset that fails is left out and the rest still load, so a label load can succeed with
    // fewer results than there are assets carrying the label.
    for (const std::string& address : addresses)
        if (AssetRef asset = LoadEntry(db, address, {})) state.results.push_back(std::move(asset));
}

}  // namespace

bool Asset::HasLabel(std::string_view label) const {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

void Asset::LogReadFailure(const char* typeName, const std::string& error) const {
    Log::Error("Asset '{}' ({}) does not read as {}: {}", address, file.empty() ? "made by code" : file.string(),
               typeName, error);
}

}  // namespace Duskreach::Engine

namespace Duskreach::Engine {

void Assets::Finish(const std::shared_ptr<AssetHandle::State>& state) {
    if (state->done) return;
    // Set before loading and calling back, so a WaitForCompletion from inside a callback returns
    // at once instead of loading again.
    state->done = true;
    // A released state becomes done without reading a file or running a callback.
    if (state->released) return;
    LoadFor(*state);
    std::vector<AssetCallback> callbacks;
    // Taken out of the state first: a callback may call Release, which clears state->callbacks and
    // would otherwise destroy the function that is running.
    callbacks.swap(state->callbacks);
    AssetHandle handle(state);
    for (auto& callback : callbacks) {
        if (state->released) break;
        if (callback) callback(handle);
    }
    // The list goes back with its room; a callback added meanwhile ran at once, as the load is done.
    callbacks.clear();
    if (state->callbacks.empty()) state->callbacks.swap(callbacks);
}

bool AssetHandle::valid() const { return state_ && !state_->released; }
bool AssetHandle::isDone() const { return state_ && state_->done; }
bool AssetHandle::succeeded() const { return valid() && state_->done && !state_->results.empty(); }

const Asset* AssetHandle::result() const { return succeeded() ? state_->results.front().get() : nullptr; }
AssetRef AssetHandle::shared() const { return succeeded() ? state_->results.front() : nullptr; }

const std::vector<AssetRef>& AssetHandle::results() const {
    static const std::vector<AssetRef> none;
    return valid() ? state_->results : none;
}

void AssetHandle::WaitForCompletion() {
    // Loads and runs the callbacks inside this call. The state stays in pending, and
    // CompletePending later passes over it because it is done.
    if (state_) Assets::Finish(state_);
}

void AssetHandle::OnCompleted(AssetCallback callback) {
    if (!valid() || !callback) return;
    if (state_->done)
        callback(*this);
    else
        state_->callbacks.push_back(std::move(callback));
}

// Copies of a handle share the state, so releasing one makes the others invalid too. An asset
// already read stays in the database's loaded list.
void AssetHandle::Release() {
    if (!state_ || state_->released) return;
    state_->released = true;
    state_->results.clear();
    state_->callbacks.clear();
}

AssetHandle Assets::Start(int kind, std::string_view key, std::string_view type, AssetCallback completed) {
    std::shared_ptr<AssetHandle::State> state = NewState();
    // The number must match the order of the enumerators: 0 is Address, 1 is Label.
    state->kind = static_cast<AssetHandle::State::Kind>(kind);
    state->key.assign(key);
    state->type.assign(type);
    if (completed) state->callbacks.push_back(std::move(completed));
    Db().pending.push_back(state);
    // Without a current world no pump is asked for here; WaitForCompletion or a direct
    // CompletePending can still finish the load.
    if (World* world = World::TryCurrent()) world->GetService<AssetPump>();
    return AssetHandle(state);
}

AssetHandle Assets::LoadAsync(std::string_view address, AssetCallback completed) {
    return Start(0, address, {}, std::move(completed));
}

// The type is compared with the indexed one before the file is read; a mismatch is logged and
// gives no result.
AssetHandle Assets::LoadAsync(std::string_view type, std::string_view address, AssetCallback completed) {
    return Start(0, address, type, std::move(completed));
}

AssetHandle Assets::LoadByLabelAsync(std::string_view label, AssetCallback completed) {
    return Start(1, label, {}, std::move(completed));
}

AssetHandle Assets::Load(std::string_view address) {
    AssetHandle handle = LoadAsync(address);
    handle.WaitForCompletion();
    return handle;
}

bool Assets::Exists(std::string_view address) {
    const Database& db = Indexed();
    return db.byAddress.find(address) != db.byAddress.end();
}

std::vector<std::string> Assets::AddressesOfType(std::string_view type) {
    std::vector<std::string> out;
    for (const Entry& e : Indexed().entries)
        if (e.type == type) out.push_back(e.address);
    return out;
}

std::vector<std::string> Assets::AddressesWithLabel(std::string_view label) {
    std::vector<std::string> out;
    for (const Entry& e : Indexed().entries)
        if (std::find(e.labels.begin(), e.labels.end(), label) != e.labels.end()) out.push_back(e.address);
    return out;
}

void Assets::Register(Asset asset) {
    Database& db = Indexed();
    Entry e;
    e.type = asset.type;
    e.address = asset.address;
    e.labels = asset.labels;
    e.guid = asset.guid;
    e.resource = true;  // code-made assets serve as built-in resources as well
    e.registered = std::make_shared<const Asset>(std::move(asset));
    auto same = [&](const Entry& r) { return r.address == e.address; };
    db.registered.erase(std::remove_if(db.registered.begin(), db.registered.end(), same), db.registered.end());
    db.registered.push_back(e);
    // Resources keeps its own list and would go on returning the asset it found before. loaded
    // needs no such step, as LoadEntry looks at the entry's registered asset first.
    db.resources.erase(e.address);
    if (auto seen = db.byAddress.find(e.address); seen != db.byAddress.end()) {
        db.entries[seen->second] = std::move(e);
    } else {
        db.byAddress[e.address] = db.entries.size();
        db.entries.push_back(std::move(e));
    }
}

void Assets::CompletePending() {
    Database& db = Db();
    if (db.completingNow) {  // called again from a load's callback
        // The outer call is still walking completing, so this one leaves that list alone and
        // finishes only what was requested since the outer call began.
        auto batch = std::move(db.pending);
        db.pending.clear();
        for (const auto& state : batch) Finish(state);
        return;
    }
    // Swapped, not moved out: both lists keep their room, so a frame's loads allocate no list.
    db.completingNow = true;
    // completing is empty here, so pending starts empty again. Loads requested by callbacks wait
    // for the next call, unless a nested one or WaitForCompletion takes them.
    db.completing.swap(db.pending);
    // Walked by position, because Reset moves the list out and back during the walk.
    for (std::size_t i = 0; i < db.completing.size(); ++i) {
        std::shared_ptr<AssetHandle::State> state = db.completing[i];  // a callback may Reset
        Finish(state);
    }
    db.completing.clear();
    db.completingNow = false;
}

void Assets::Reset() {
    Database& db = Db();
    auto pending = std::move(db.pending);
    // A batch being completed goes on, as the loads in it were requested before.
    auto completing = std::move(db.completing);
    const bool completingNow = db.completingNow;
    // Drops the index, the kept assets and the registrations made by code, which must be
    // registered again after a Reset.
    db = Database{};
    db.completing = std::move(completing);
    db.completingNow = completingNow;
    // Handles still waiting turn invalid, and their callbacks are not called.
    for (const auto& state : pending) state->released = true;
}

AssetRef Resources::Load(std::string_view name) {
    // Indexed comes first, as a rebuild empties resources; a hit looked up before it could be out
    // of date.
    Database& db = Indexed();
    std::string key(name);
    if (auto it = db.resources.find(key); it != db.resources.end()) return it->second;
    auto found = db.byAddress.find(key);
    if (found == db.byAddress.end() || !db.entries[found->second].resource) {
        Log::Error("Built-in resource '{}' was not found under {}.", name, (DataFolder::Path() / "resources").string());
        return nullptr;
    }
    AssetRef asset = LoadEntry(db, key, {});
    if (asset) db.resources[key] = asset;
    return asset;
}

}  // namespace Duskreach::Engine
