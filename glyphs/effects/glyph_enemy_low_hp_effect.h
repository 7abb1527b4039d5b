/*
 * Splits the effect in two: settings read from data, which apply themselves through const methods,
 * and a component that carries the run-time state of one application. The component points back at
 * the settings and reads them at each hit.
 */
#pragma once
// A node that presses an enemy at low health: extra damage, a condition and an element.
#include "combat/condition_parameters.h"
#include "combat/element_type.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"
#include "glyphs/effects/glyph_effect_so.h"
#include "glyphs/effects/glyph_listening_component.h"

#include <optional>
#include <vector>

namespace Duskreach::Enemies {
class Enemy;
}

namespace Duskreach::Glyphs::Effects {

class GlyphEnemyLowHpEffect : public GlyphEffectSO {
public:
    // Seconds of rest after an answer; zero or less means none.
    float cooldown = 0.f;
    // Percent of the enemy's maximum hit points.
    float damageThreshold = 0.f;
    bool dealExtraDamage = false;
    float extraDamageMultiplier = 0.f;
    bool afflictCondition = false;
    // Empty means no condition was configured; with afflictCondition set, the handler then logs an
    // error and goes on.
    std::optional<Combat::ConditionParameters> conditionParameters;
    bool appliesElement = false;
    // Used when randomElement is off or elementTypes is empty.
    Combat::ElementType elementType = Combat::ElementType::None;
    bool randomElement = false;
    std::vector<Combat::ElementType> elementTypes;
    std::string enemyLowHpKey, afflictConditionKey, appliesElementKey;

    void ApplyGlyphEffect(Engine::Object& anchor, int level) const override;
    std::string GetEffectDescription(int level) const override;
};

class GlyphEnemyLowHpComponent : public GlyphListeningComponent {
public:
    // Not owned, so the settings must outlive the component. The handler returns early while it is
    // null.
    const GlyphEnemyLowHpEffect* _effect = nullptr;

    void InitializeComponent(const GlyphEnemyLowHpEffect& effect);
    void HandleEnemyDamaged(Engine::Handle<Enemies::Enemy> enemy, const Combat::DamageResult& hit, Combat::ReactionType reaction,
                            Player::PassiveCategory category, Player::SkillAction action);
};

void from_json(const Engine::Json& json, GlyphEnemyLowHpEffect& effect);

}  // namespace Duskreach::Glyphs::Effects
