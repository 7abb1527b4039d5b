/*
 * Loads atlases and loading-screen pictures on request, keeps them by name and answers later
 * requests from what it holds. On creation it reads the designer rows, subscribes to the events
 * and builds its lookup tables from the rows. A request is answered from a finished load, joins
 * one in progress or starts a new one. Game events release atlases by kind through the table of
 * names, while a picture goes when its own release event arrives. Whatever is still held is
 * released on destruction.
 */
#include "foundation/resources/sprite_atlas_requests_manager.h"

#include "engine/assets/designer_field.h"
#include "engine/core/log.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"

namespace Duskreach::Foundation {

void SpriteAtlasRequestsManager::OnInstanceCreate() {
    ReadConfig();
    Keep(SpriteAtlases::OnAtlasRequested.Subscribe(this, &SpriteAtlasRequestsManager::OnAtlasRequestedHandler));
    Keep(GameStaticEvents::OnLoadScreenRequest.Subscribe(this, &SpriteAtlasRequestsManager::OnLoadScreenRequestHandler));
    Keep(GameStaticEvents::OnLoadScreenRelease.Subscribe(this, &SpriteAtlasRequestsManager::OnLoadScreenReleaseHandler));
    Keep(GameStaticEvents::OnAdvanceFloor.Subscribe(this, &SpriteAtlasRequestsManager::OnAdvanceFloorHandler));
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &SpriteAtlasRequestsManager::OnGameEventHandler));
    // Has to come after ReadConfig, which fills the rows that these tables are built from.
    BuildDictionaries();
}

void SpriteAtlasRequestsManager::OnInstanceDestroy() {
    for (auto& [name, entry] : atlasHandles_) Release(*entry);
    atlasHandles_.clear();
    for (auto& [name, entry] : loadingScreenHandles_)
        if (entry->handle.valid()) entry->handle.Release();
    loadingScreenHandles_.clear();
}

void SpriteAtlasRequestsManager::ReadConfig() {
    // The asset is optional: without it the row lists stay as they are.
    if (!Engine::Assets::Exists(kConfigAddress)) return;
    Engine::AssetHandle handle = Engine::Assets::Load(kConfigAddress);
    const Engine::Asset* asset = handle.result();
    if (!asset) return;
    const Engine::Json& data = asset->data;
    // An exception ends the reading at that point. Rows already added stay in use, and uiAtlas,
    // which is read last, keeps the value it had.
    try {
        if (auto rows = data.find("atlasTypes"); rows != data.end())
            for (const Engine::Json& row : *rows)
                atlasTypes.push_back({Engine::DesignerField(row, "type", SpriteAtlasType::UI),
                                      Engine::DesignerField(row, "atlasNames", std::vector<std::string>{})});
        if (auto rows = data.find("loadingScreens"); rows != data.end())
            for (const Engine::Json& row : *rows)
                loadingScreens.push_back({Engine::DesignerField(row, "name", std::string()), Engine::DesignerField(row, "address", std::string())});
        uiAtlas = Engine::DesignerField(data, "uiAtlas", uiAtlas);
    } catch (const std::exception& e) {
        Engine::Log::Error("The atlas rows of {} cannot be read: {}", kConfigAddress, e.what());
    }
    // Released only here because data refers into the loaded asset and is used up to this point.
    handle.Release();
}

void SpriteAtlasRequestsManager::BuildDictionaries() {
    atlasDictionary_.clear();
    loadingScreenDictionary_.clear();
    // Rows of the same type are not merged: the later row's names replace those of the earlier
    // one.
    for (const AtlasType& row : atlasTypes) atlasDictionary_[row.type] = row.atlasNames;
    for (const LoadingScreen& row : loadingScreens) loadingScreenDictionary_[row.name] = row.address;
}

void SpriteAtlasRequestsManager::OnAtlasRequestedHandler(const std::string& atlasName, const SpriteAtlasCallback& callback) {
    // While a name is in the map, further requests for it read or wait on that one load and start
    // no other.
    if (auto it = atlasHandles_.find(atlasName); it != atlasHandles_.end()) {
        std::shared_ptr<AtlasEntry> entry = it->second;
        if (entry->handle.valid() && entry->handle.succeeded()) {
            if (callback) callback(entry->atlas);
            return;
        }
        // Still loading, or finished without success.
        entry->handle.OnCompleted([entry, atlasName, callback](const Engine::AssetHandle& h) {
            if (!h.succeeded()) {
                Engine::Log::Error("Failed to load atlas: {}", atlasName);
                return;
            }
            // The atlas is filled in by the step given to LoadAsync, so this step relies on that
            // one having run first.
            if (callback) callback(entry->atlas);
        });
        return;
    }
    auto entry = std::make_shared<AtlasEntry>();
    atlasHandles_[atlasName] = entry;
    // Stored before the load starts, so that a request meanwhile waits for this load.
    entry->handle = Engine::Assets::LoadAsync(SpriteAtlas::kAssetType, atlasName,
                                              [entry, atlasName, callback](const Engine::AssetHandle& h) {
                                                  // The step reads h and not entry->handle, which is
                                                  // assigned only after LoadAsync returns and would
                                                  // still be unset if the load finished within the
                                                  // call.
                                                  if (!h.succeeded()) {
                                                      Engine::Log::Error("Failed to load atlas: {}", atlasName);
                                                      return;
                                                  }
                                                  entry->atlas = SpriteAtlas::FromAsset(*h.result());
                                                  // The requester has its atlas before the event goes
                                                  // out. Requests answered from the map announce
                                                  // nothing, so a late listener has to ask
                                                  // AtlasLoaded.
                                                  if (callback) callback(entry->atlas);
                                                  if (atlasName == kUiAtlas)
                                                      GameStaticEvents::InvokeGameEvent(Settings::uiAtlasLoaded);
                                              });
}

bool SpriteAtlasRequestsManager::AtlasLoaded(const std::string& atlasName) const {
    const auto it = atlasHandles_.find(atlasName);
    // Finding an entry is not enough, since it exists from the start of the load and remains after
    // a failed one.
    return it != atlasHandles_.end() && it->second->handle.valid() && it->second->handle.succeeded();
}

// Follows the same path as an atlas request, except that the name is first turned into an address
// through the designer rows. A name without a row is logged and its callback is not run.
void SpriteAtlasRequestsManager::OnLoadScreenRequestHandler(const std::string& screenName, const LoadScreenCallback& callback) {
    if (auto it = loadingScreenHandles_.find(screenName); it != loadingScreenHandles_.end()) {
        std::shared_ptr<PictureEntry> entry = it->second;
        if (entry->handle.valid() && entry->handle.succeeded()) {
            // The callback gets a bare pointer into a picture the entry owns, so it must not be
            // used after that screen is released.
            if (callback) callback(entry->picture.get());
            return;
        }
        entry->handle.OnCompleted([entry, screenName, callback](const Engine::AssetHandle& h) {
            if (!h.succeeded()) {
                Engine::Log::Error("Failed to load loading screen: {}", screenName);
                return;
            }
            if (callback) callback(entry->picture.get());
        });
        return;
    }
    auto address = loadingScreenDictionary_.find(screenName);
    if (address == loadingScreenDictionary_.end()) {
        Engine::Log::Error("Failed to load loading screen: {} (no such picture in the list)", screenName);
        return;
    }
    auto entry = std::make_shared<PictureEntry>();
    loadingScreenHandles_[screenName] = entry;
    entry->handle = Engine::Assets::LoadAsync(address->second, [entry, screenName, callback](const Engine::AssetHandle& h) {
        // A load can succeed and still give no picture, when the asset's data is not an object.
        // Both cases end in the same error, without a callback.
        std::optional<Engine::Sprite> picture = h.succeeded() ? SpriteFromAsset(*h.result()) : std::nullopt;
        if (!picture) {
            Engine::Log::Error("Failed to load loading screen: {}", screenName);
            return;
        }
        entry->picture = std::make_shared<Engine::Sprite>(*picture);
        if (callback) callback(entry->picture.get());
    });
}

void SpriteAtlasRequestsManager::OnLoadScreenReleaseHandler(const std::string& screen) {
    auto it = loadingScreenHandles_.find(screen);
    if (it == loadingScreenHandles_.end() || !it->second->handle.valid()) return;
    it->second->handle.Release();
    // Erased as well as released, so that the next request starts a new load and does not find the
    // released handle.
    loadingScreenHandles_.erase(it);
}

// Both arguments are ignored: the same atlases go whichever floor or biome comes next.
void SpriteAtlasRequestsManager::OnAdvanceFloorHandler(int, Dungeon::Biome) { UnloadAtlases(SpriteAtlasType::Enemies); }

void SpriteAtlasRequestsManager::OnGameEventHandler(std::string_view gameEvent) {
    if (Utils::Is(gameEvent, Settings::sceneChanging)) UnloadAllSpriteAtlases();
}

void SpriteAtlasRequestsManager::UnloadAllSpriteAtlases() {
    // The kinds are listed by hand, so a new SpriteAtlasType stays loaded across scenes unless it
    // is added here.
    for (SpriteAtlasType type : {SpriteAtlasType::Enemies, SpriteAtlasType::Biome, SpriteAtlasType::Town,
                                 SpriteAtlasType::Characters})
        UnloadAtlases(type);
}

// Works from the names in the designer rows. An atlas that was requested but is named in no row is
// not found here and stays until the manager is destroyed.
void SpriteAtlasRequestsManager::UnloadAtlases(SpriteAtlasType type) {
    auto names = atlasDictionary_.find(type);
    if (names == atlasDictionary_.end()) return;  // a kind without atlases has nothing to let go
    for (const std::string& name : names->second) {
        auto it = atlasHandles_.find(name);
        if (it == atlasHandles_.end()) continue;
        // Comes before the erase, which drops the map's share of the entry being released.
        Release(*it->second);
        atlasHandles_.erase(it);
    }
}

void SpriteAtlasRequestsManager::Release(AtlasEntry& entry) {
    if (entry.handle.valid()) entry.handle.Release();
}

}  // namespace Duskreach::Foundation
