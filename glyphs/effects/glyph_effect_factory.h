#pragma once
// Reads a node's effect from its designer data: {"type": "<effect kind>", ...its fields}.
#include "engine/save/json.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Glyphs::Effects {

class GlyphEffectSO;

// None, with the error logged, for an unknown kind or fields that do not read; the node then
// carries no effect.
std::shared_ptr<const GlyphEffectSO> ReadGlyphEffect(const Engine::Json& json, std::string_view nodeName);
// Every kind the reader knows.
std::vector<std::string> GlyphEffectKinds();

}  // namespace Duskreach::Glyphs::Effects
