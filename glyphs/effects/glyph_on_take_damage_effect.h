#pragma once
// A node that answers a hit the character takes, on a chance: part of it reflected, a strike
// back, a buff, and conditions on the attacker.
#include "combat/buff_parameters.h"
#include "combat/condition_parameters.h"
#include "combat/damage_parameters.h"
#include "foundation/shared/damage_result.h"
#include "glyphs/effects/glyph_effect_so.h"
#include "glyphs/effects/glyph_listening_component.h"

#include <optional>

namespace Duskreach::Glyphs::Effects {

class GlyphOnTakeDamageEffect : public GlyphEffectSO {
public:
    float cooldown = 0.f;
    float chanceToTrigger = 0.f;
    bool reflect = false;
    float reflectPercent = 0.f;
    bool retaliate = false;
    Combat::DamageParameters retaliateDamage;
    bool buffSelf = false;
    std::optional<Combat::BuffParameters> buffSelfParameters;
    bool debuffAttacker = false;
    std::optional<Combat::ConditionParameters> attackerConditions;
    std::string onTakeDamageKey, reflectKey, retaliateKey, buffSelfKey;

    void ApplyGlyphEffect(Engine::Object& anchor, int level) const override;
    std::string GetEffectDescription(int level) const override;
};

class GlyphOnTakeDamageComponent : public GlyphListeningComponent {
public:
    const GlyphOnTakeDamageEffect* _effect = nullptr;

    void InitializeComponent(const GlyphOnTakeDamageEffect& effect);
    void HandleTakeDamage(float healthPercent, int currentHealth, const Combat::DamageResult& hit);
};

void from_json(const Engine::Json& json, GlyphOnTakeDamageEffect& effect);

}  // namespace Duskreach::Glyphs::Effects
