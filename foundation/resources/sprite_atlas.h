#pragma once
// A sprite atlas: named sprites that scenes and templates refer to without holding them. Its
// asset ("SpriteAtlas", at the address that is the atlas name) lists the sprites:
//   {"type": "SpriteAtlas", "address": "Atlas_UI", "data": {"sprites": [{"name": "button", ...}]}}
// Atlases are bound late: whoever needs one asks through SpriteAtlases::Request, and the atlas
// manager answers once it is loaded.
#include "engine/core/event.h"
#include "engine/render/sprite.h"

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>

namespace Duskreach::Engine {
class Asset;
}

namespace Duskreach::Foundation {

struct SpriteAtlas {
    static constexpr const char* kAssetType = "SpriteAtlas";
    std::string name;
    std::map<std::string, Engine::Sprite, std::less<>> sprites;

    const Engine::Sprite* GetSprite(std::string_view spriteName) const;
    static std::shared_ptr<const SpriteAtlas> FromAsset(const Engine::Asset& asset);
};

using SpriteAtlasCallback = std::function<void(std::shared_ptr<const SpriteAtlas>)>;

// The late-binding channel.
class SpriteAtlases {
public:
    SpriteAtlases() = delete;
    static inline Engine::Event<const std::string&, const SpriteAtlasCallback&> OnAtlasRequested;
    // Warns when nobody serves atlases.
    static void Request(const std::string& atlasName, const SpriteAtlasCallback& callback);
};

// A picture asset ("Sprite"): its data is one sprite.
std::optional<Engine::Sprite> SpriteFromAsset(const Engine::Asset& asset);

}  // namespace Duskreach::Foundation
