/*
 * Turns atlas and picture assets into sprites, and passes atlas requests on to whatever is
 * subscribed to the request event. Request loads nothing itself: the answer reaches the caller
 * through the callback handed to the subscriber. An asset without a sprite array gives an empty
 * atlas, not a null one.
 */
#include "foundation/resources/sprite_atlas.h"

#include "engine/assets/assets.h"
#include "engine/core/log.h"

#include <nlohmann/json.hpp>

namespace Duskreach::Foundation {
namespace {
// Converts by writing the value out as text and parsing it again, so the cost grows with the size
// of the entry.
nlohmann::json Plain(const Engine::Json& data) { return nlohmann::json::parse(data.dump()); }
}  // namespace

const Engine::Sprite* SpriteAtlas::GetSprite(std::string_view spriteName) const {
    auto it = sprites.find(spriteName);
    return it == sprites.end() ? nullptr : &it->second;
}

std::shared_ptr<const SpriteAtlas> SpriteAtlas::FromAsset(const Engine::Asset& asset) {
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->name = asset.address;
    auto list = asset.data.find("sprites");
    if (list != asset.data.end() && list->is_array())
        for (const Engine::Json& entry : *list) {
            // Sprites are found by name: one without a text name cannot be, so it is left out.
            auto name = entry.find("name");
            if (!entry.is_object() || name == entry.end() || !name->is_string()) {
                Engine::Log::Error("Sprite atlas {}: a sprite has no text \"name\" and was skipped.", asset.address);
                continue;
            }
            Engine::Sprite sprite = Engine::SpriteFromJson(Plain(entry));
            // A repeated name overwrites: of two sprites called "button", the later one in the
            // list stays.
            atlas->sprites[sprite.name] = sprite;
        }
    return atlas;
}

void SpriteAtlases::Request(const std::string& atlasName, const SpriteAtlasCallback& callback) {
    // The callback is not run in this case, so a caller must not count on being answered.
    if (OnAtlasRequested.empty()) {
        Engine::Log::Warning("Sprite atlas {} was asked for, but nothing serves atlases.", atlasName);
        return;
    }
    OnAtlasRequested.Invoke(atlasName, callback);
}

std::optional<Engine::Sprite> SpriteFromAsset(const Engine::Asset& asset) {
    if (!asset.data.is_object()) return std::nullopt;
    return Engine::SpriteFromJson(Plain(asset.data));
}

}  // namespace Duskreach::Foundation
