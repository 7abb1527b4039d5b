#pragma once
// Reading helpers for designer records that hold colours and sprites. Colours are "#RRGGBB",
// "#RRGGBBAA" or [r, g, b(, a)] in 0..1; a sprite is a sprite description, or "" / null for none.
// A missing member keeps its value; a bad one fails the read, naming the member.
#include "engine/save/json.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"

#include <optional>

namespace Duskreach::Foundation::ResourceJson {

void ReadColor(const Engine::Json& json, const char* name, Engine::Color& color);
void ReadSprite(const Engine::Json& json, const char* name, std::optional<Engine::Sprite>& sprite);

}  // namespace Duskreach::Foundation::ResourceJson
