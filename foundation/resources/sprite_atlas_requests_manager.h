#pragma once
// Serves sprite atlases and loading-screen pictures by name. An atlas is loaded from the
// address that is its name, kept, and let go by kind: Characters, Town and Biome atlases on
// every scene change, Enemies atlases also on every floor change; Items and UI atlases stay.
// The first load of the interface atlas "Atlas_UI" announces "UIAtlasLoaded", which the title
// scene waits for. One instance for the whole process; its designer rows come from the asset
// "SpriteAtlasRequestsManager" when there is one.
#include "foundation/shared/biome.h"
#include "engine/assets/assets.h"
#include "engine/save/persistent_singleton.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/resources/sprite_atlas.h"
#include "foundation/resources/sprite_atlas_type.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Duskreach::Foundation {

class SpriteAtlasRequestsManager : public Engine::PersistentSingleton<SpriteAtlasRequestsManager> {
public:
    static constexpr const char* kObjectName = "SpriteAtlasRequestsManager";
    static constexpr const char* kConfigAddress = "SpriteAtlasRequestsManager";
    static constexpr const char* kUiAtlas = "Atlas_UI";

    struct AtlasType {
        SpriteAtlasType type = SpriteAtlasType::UI;
        std::vector<std::string> atlasNames;
    };
    struct LoadingScreen {
        std::string name;
        std::string address;
    };

    std::vector<AtlasType> atlasTypes;
    std::vector<LoadingScreen> loadingScreens;
    std::string uiAtlas = kUiAtlas;

    void OnAtlasRequestedHandler(const std::string& atlasName, const SpriteAtlasCallback& callback);
    void OnLoadScreenRequestHandler(const std::string& screenName, const LoadScreenCallback& callback);
    void OnLoadScreenReleaseHandler(const std::string& screen);
    void OnAdvanceFloorHandler(int floor, Dungeon::Biome biome);
    void OnGameEventHandler(std::string_view gameEvent);
    void UnloadAllSpriteAtlases();
    void UnloadAtlases(SpriteAtlasType type);

    // The designer rows again (after a change of atlasTypes or loadingScreens).
    void BuildDictionaries();
    bool HasAtlasHandle(const std::string& atlasName) const { return atlasHandles_.count(atlasName) != 0; }
    bool HasLoadingScreenHandle(const std::string& screen) const { return loadingScreenHandles_.count(screen) != 0; }
    // The atlas has arrived (its announcement may lie in an earlier scene).
    bool AtlasLoaded(const std::string& atlasName) const;

protected:
    void OnInstanceCreate() override;
    void OnInstanceDestroy() override;

private:
    struct AtlasEntry {
        Engine::AssetHandle handle;
        std::shared_ptr<const SpriteAtlas> atlas;
    };
    struct PictureEntry {
        Engine::AssetHandle handle;
        std::shared_ptr<const Engine::Sprite> picture;
    };
    void ReadConfig();
    void Release(AtlasEntry& entry);

    std::map<SpriteAtlasType, std::vector<std::string>> atlasDictionary_;
    std::map<std::string, std::string> loadingScreenDictionary_;
    // Shared with the completion steps, which may outlive a release.
    std::map<std::string, std::shared_ptr<AtlasEntry>> atlasHandles_;
    std::map<std::string, std::shared_ptr<PictureEntry>> loadingScreenHandles_;
};

}  // namespace Duskreach::Foundation
