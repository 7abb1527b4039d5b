/*
 * Each reader finds the member, checks it and only then writes the caller's value, so a rejected
 * colour or sprite leaves the old one in place.
 */
#include "foundation/shared/resource_json.h"

#include <nlohmann/json.hpp>

namespace Duskreach::Foundation::ResourceJson {

void ReadColor(const Engine::Json& json, const char* name, Engine::Color& color) {
    auto it = json.find(name);
    if (it == json.end()) return;
    Engine::Color read;
    if (!Engine::ColorFromJson(nlohmann::json(*it), read)) throw Engine::JsonError(name, "not a colour");
    color = read;
}

void ReadSprite(const Engine::Json& json, const char* name, std::optional<Engine::Sprite>& sprite) {
    auto it = json.find(name);
    if (it == json.end()) return;
    // Null and "" clear the sprite; they are tested before the object check, which would reject
    // them.
    if (it->is_null() || (it->is_string() && it->get<std::string>().empty())) {
        sprite.reset();
        return;
    }
    if (!it->is_object()) throw Engine::JsonError(name, "not a sprite description");
    sprite = Engine::SpriteFromJson(nlohmann::json(*it));
}

}  // namespace Duskreach::Foundation::ResourceJson
