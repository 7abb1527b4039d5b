#pragma once
// A node that turns a share of one stat into another, growing with each level-up and never
// going down.
#include "foundation/shared/stats.h"
#include "glyphs/effects/glyph_effect_so.h"
#include "glyphs/effects/glyph_listening_component.h"

namespace Duskreach::Glyphs::Effects {

class GlyphStatConversionEffect : public GlyphEffectSO {
public:
    Combat::Stats fromStat = Combat::Stats::NONE;
    Combat::Stats toStat = Combat::Stats::NONE;
    float conversionRate = 0.f;
    std::string statConversionKey;

    void ApplyGlyphEffect(Engine::Object& anchor, int level) const override;
    std::string GetEffectDescription(int level) const override;
};

class GlyphStatConversionComponent : public GlyphListeningComponent {
public:
    const GlyphStatConversionEffect* _effect = nullptr;
    float _currentConvertedStat = 0.f;

    void InitializeComponent(const GlyphStatConversionEffect& effect);
    void Recompute();
};

void from_json(const Engine::Json& json, GlyphStatConversionEffect& effect);

}  // namespace Duskreach::Glyphs::Effects
