/*
 * Splits a skill-answering node into shared data and a listener. The effect holds the node's
 * settings, and a component initialised with it carries the handlers for enemy damage and executed
 * abilities. Both handlers receive the skill action, which Triggers judges without changing the
 * component.
 */
#pragma once
// A node that answers the skills of slots A to C, on their damage or on their cast: spell vamp
// and buffs, then a rest.
#include "combat/buff_parameters.h"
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

class GlyphSkillEffect : public GlyphEffectSO {
public:
    float cooldown = 0.f;
    bool onSkillDamage = false;
    bool spellVamp = false;
    float spellVampPercent = 0.f;
    bool applyBuff = false;
    // Separate from applyBuff: the flag can be set while this is empty, so test both before using
    // it.
    std::optional<Combat::BuffParameters> buffs;

    void ApplyGlyphEffect(Engine::Object& anchor, int level) const override;
    std::string GetEffectDescription(int level) const override;
};

class GlyphSkillComponent : public GlyphListeningComponent {
public:
    // Not owned: the effect has to outlive the component, which reads its settings through this
    // pointer.
    const GlyphSkillEffect* _effect = nullptr;

    void InitializeComponent(const GlyphSkillEffect& effect);
    void HandleEnemyDamaged(Engine::Handle<Enemies::Enemy> enemy, const Combat::DamageResult& hit, Combat::ReactionType reaction,
                            Player::PassiveCategory category, Player::SkillAction action);
    void HandleAbilityExecuted(Player::SkillAction action);

private:
    bool Triggers(Player::SkillAction action) const;
};

void from_json(const Engine::Json& json, GlyphSkillEffect& effect);

}  // namespace Duskreach::Glyphs::Effects
