#pragma once
// A node that answers the character's own low health: evasion, a buff and a shield paid from
// mana, then a rest.
#include "combat/buff_parameters.h"
#include "engine/flow/routine.h"
#include "glyphs/effects/glyph_effect_so.h"
#include "glyphs/effects/glyph_listening_component.h"

#include <optional>

namespace Duskreach::Glyphs::Effects {

class GlyphLowHpEffect : public GlyphEffectSO {
public:
    float hpPercentThreshold = 0.f;
    float effectCd = 0.f;
    bool gainEvasion = false;
    float evasionDuration = 0.f;
    bool gainBuff = false;
    std::optional<Combat::BuffParameters> buffParameters;
    bool manaShield = false;
    float manaShieldDuration = 0.f;
    // Percent of the current mana.
    float manaPercentValue = 0.f;
    std::string manaShieldKey;

    void ApplyGlyphEffect(Engine::Object& anchor, int level) const override;
    std::string GetEffectDescription(int level) const override;
};

class GlyphLowHpComponent : public GlyphListeningComponent {
public:
    const GlyphLowHpEffect* _effect = nullptr;
    Engine::RoutineHandle _manaShieldCoroutine;
    float _hpThreshold = 0.f;
    float _mpPercentValue = 0.f;

    void InitializeComponent(const GlyphLowHpEffect& effect, int level);
    void HandleHpChanged(float healthPercent, int currentHealth);

protected:
    void End() override;
};

void from_json(const Engine::Json& json, GlyphLowHpEffect& effect);

}  // namespace Duskreach::Glyphs::Effects
