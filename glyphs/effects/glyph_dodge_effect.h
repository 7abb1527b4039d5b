/*
 * Pairs the designer's data for a dodge reward with the component that acts on it. One effect can
 * serve several components, since the cooldown and the subscription live on the component and the
 * effect is only read through a const pointer.
 */
#pragma once
// A node that rewards a dodge, on a chance: stamina back, a heal, mana, buffs and a second dodge.
#include "combat/buff_parameters.h"
#include "engine/core/math.h"
#include "foundation/shared/skill_action.h"
#include "glyphs/effects/glyph_effect_so.h"
#include "glyphs/effects/glyph_listening_component.h"

#include <optional>

namespace Duskreach::Glyphs::Effects {

class GlyphDodgeEffect : public GlyphEffectSO {
public:
    float chanceToTrigger = 0.f;
    float cooldown = 0.f;
    bool refundStamina = false;
    // A plain amount passed straight to the stamina, while healPercent and recoverMpPercent are
    // shares of the character's maximum.
    float staminaRefundAmount = 0.f;
    bool heal = false;
    float healPercent = 0.f;
    bool recoverMp = false;
    float recoverMpPercent = 0.f;
    bool applyBuffs = false;
    std::optional<Combat::BuffParameters> buffs;
    bool extendDodgeDuration = false;
    float extendedDuration = 0.f;
    std::string dodgeKey, refundStaminaKey, healKey, recoverMpKey, applyBuffsKey;

    void ApplyGlyphEffect(Engine::Object& anchor, int level) const override;
    std::string GetEffectDescription(int level) const override;
};

class GlyphDodgeComponent : public GlyphListeningComponent {
public:
    // Borrowed, not owned; null until InitializeComponent sets it, and the handler ignores skills
    // while it is null.
    const GlyphDodgeEffect* _effect = nullptr;

    void InitializeComponent(const GlyphDodgeEffect& effect);
    void HandlePerformSkill(Player::SkillAction action, Engine::Vec3 position, int index);
};

void from_json(const Engine::Json& json, GlyphDodgeEffect& effect);

}  // namespace Duskreach::Glyphs::Effects
