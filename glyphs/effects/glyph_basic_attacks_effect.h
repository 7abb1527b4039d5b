#pragma once
// A node that adds to the character's basic attacks: a chance of extra damage, a chance of a
// second hit, and a buff and a recovery on the last attack of the combo; then it rests.
#include "combat/buff_parameters.h"
#include "combat/damage_parameters.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"
#include "glyphs/effects/glyph_effect_so.h"
#include "glyphs/effects/glyph_listening_component.h"

#include <optional>

namespace Duskreach::Enemies {
class Enemy;
}

namespace Duskreach::Glyphs::Effects {

class GlyphBasicAttacksEffect : public GlyphEffectSO {
public:
    float cooldown = 0.f;
    bool dealExtraDamage = false;
    float extraDamageChance = 0.f;
    float extraDamageMultiplier = 0.f;
    bool doubleHit = false;
    float chanceToDoubleHit = 0.f;
    Combat::DamageParameters doubleHitParam;
    bool buffOnLastCombo = false;
    std::optional<Combat::BuffParameters> lastComboBuffs;
    bool recoverOnLastCombo = false;
    float recoverHpPercent = 0.f;
    float recoverMpPercent = 0.f;
    std::string extraDamageKey, doubleHitKey, buffKey, recoverHpKey, recoverMpKey;

    void ApplyGlyphEffect(Engine::Object& anchor, int level) const override;
    std::string GetEffectDescription(int level) const override;
};

class GlyphBasicAttacksComponent : public GlyphListeningComponent {
public:
    const GlyphBasicAttacksEffect* _effect = nullptr;

    void InitializeComponent(const GlyphBasicAttacksEffect& effect);
    void HandleEnemyDamaged(Engine::Handle<Enemies::Enemy> enemy, const Combat::DamageResult& hit, Combat::ReactionType reaction,
                            Player::PassiveCategory category, Player::SkillAction action);
};

void from_json(const Engine::Json& json, GlyphBasicAttacksEffect& effect);

}  // namespace Duskreach::Glyphs::Effects
