#pragma once
// Designer assets: JSON files under the data folder (any subfolder), one asset per file:
//     {"type": "EntityStatsProgressionSO", "address": "Stats/Warrior", "labels": ["Stats"],
//      "guid": "", "data": { ...the asset's fields... }}
// Loads by address or by label are asynchronous: the handle completes on the main thread at the
// start of a later frame (or at once through WaitForCompletion), and its callback runs then.
// A blank guid gets a new one, written back into the file when the data folder is writable.
// An unknown address or a broken file logs an error naming it and fails the load; it never
// throws. Assets are read-only, shared and kept: every loader of an address gets the same one.
#include "engine/assets/designer_field.h"
#include "engine/save/json.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Duskreach::Engine {

class Asset {
public:
    std::string type;
    std::string address;
    std::vector<std::string> labels;
    std::string guid;
    Json data;
    std::filesystem::path file;  // empty for assets registered from code

    bool HasLabel(std::string_view label) const;

    // The data read as T (through its from_json), made once and shared by every caller; none,
    // with the error logged, when the data does not read as T.
    template <class T>
    std::shared_ptr<const T> As() const {
        auto key = std::type_index(typeid(T));
        if (auto it = typed_.find(key); it != typed_.end()) return std::static_pointer_cast<const T>(it->second);
        auto value = std::make_shared<T>();
        DesignerFileScope reading(*this);
        std::string error;
        if (!FromJson(data, *value, &error)) {
            LogReadFailure(typeid(T).name(), error);
            return nullptr;
        }
        typed_[key] = value;
        return value;
    }

private:
    void LogReadFailure(const char* typeName, const std::string& error) const;
    mutable std::unordered_map<std::type_index, std::shared_ptr<const void>> typed_;
};

// A field of the asset's own data, naming the asset's file when it cannot be used.
template <class T>
T DesignerField(const Asset& asset, std::string_view key, T fallback) {
    DesignerFileScope reading(asset);
    return DesignerField(asset.data, key, fallback);
}

using AssetRef = std::shared_ptr<const Asset>;

class AssetHandle;
using AssetCallback = std::function<void(const AssetHandle&)>;

// One load. Copies share it; Release by any copy ends it for all.
class AssetHandle {
public:
    AssetHandle() = default;
    struct State;  // defined by the loader

    // A load was started and has not been released.
    bool valid() const;
    bool isDone() const;
    // Done, and at least one asset came.
    bool succeeded() const;
    // The asset (the first one of a label load); none before completion or on failure.
    const Asset* result() const;
    AssetRef shared() const;
    const std::vector<AssetRef>& results() const;
    template <class T>
    std::shared_ptr<const T> As() const {
        const Asset* asset = result();
        return asset ? asset->As<T>() : nullptr;
    }

    // Finishes the load now; its callback runs before this returns.
    void WaitForCompletion();
    // Runs at completion (at once when already done).
    void OnCompleted(AssetCallback callback);
    // The handle lets its assets go (they stay loaded until Reset); a pending load's callback never runs.
    void Release();

private:
    friend class Assets;
    explicit AssetHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

class Assets {
public:
    static AssetHandle LoadAsync(std::string_view address, AssetCallback completed = {});
    // Also checks the asset's type: an asset of another type fails the load.
    static AssetHandle LoadAsync(std::string_view type, std::string_view address, AssetCallback completed = {});
    // Every asset that carries the label, in file order.
    static AssetHandle LoadByLabelAsync(std::string_view label, AssetCallback completed = {});
    // A load finished at once.
    static AssetHandle Load(std::string_view address);

    static bool Exists(std::string_view address);
    static std::vector<std::string> AddressesOfType(std::string_view type);
    static std::vector<std::string> AddressesWithLabel(std::string_view label);

    // An asset made by code (tests, generated data); it takes the place of a file asset of the
    // same address.
    static void Register(Asset asset);
    // Completes every load requested before this call; the engine does it at each frame start.
    static void CompletePending();
    // Forgets the index and the loaded assets; the next use reads the data folder again.
    static void Reset();

private:
    friend class AssetHandle;
    static AssetHandle Start(int kind, std::string_view key, std::string_view type, AssetCallback completed);
    static void Finish(const std::shared_ptr<AssetHandle::State>& state);
};

// Built-in resources: the assets under data/resources/, loaded by name at once and kept.
class Resources {
public:
    static AssetRef Load(std::string_view name);
    template <class T>
    static std::shared_ptr<const T> Load(std::string_view name) {
        AssetRef asset = Load(name);
        return asset ? asset->As<T>() : nullptr;
    }
};

}  // namespace Duskreach::Engine
