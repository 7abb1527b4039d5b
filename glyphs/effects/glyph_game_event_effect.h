#pragma once
// A node that raises a named game event, which a class passive listens for.
#include "glyphs/effects/glyph_effect_so.h"

#include <string>

namespace Duskreach::Glyphs::Effects {

class GlyphGameEventEffect : public GlyphEffectSO {
public:
    std::string gameEvent;

    void ApplyGlyphEffect(Engine::Object& anchor, int level) const override;
    std::string GetEffectDescription(int) const override { return OwnDescription(); }
};

void from_json(const Engine::Json& json, GlyphGameEventEffect& effect);

}  // namespace Duskreach::Glyphs::Effects
