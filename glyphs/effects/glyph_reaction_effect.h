#pragma once
// A node that answers an elemental reaction: on the character a buff, a heal and a strike back
// at the one who set it off; on an enemy a delayed hit.
#include "combat/buff_parameters.h"
#include "combat/damage_parameters.h"
#include "glyphs/effects/glyph_effect_so.h"
#include "glyphs/effects/glyph_listening_component.h"

#include <optional>

namespace Duskreach::Combat {
class Reaction;
class EntityStats;
}  // namespace Duskreach::Combat

namespace Duskreach::Glyphs::Effects {

class GlyphReactionEffect : public GlyphEffectSO {
public:
    bool onSelf = true;
    float cooldown = 0.f;
    bool buffOnReaction = false;
    std::optional<Combat::BuffParameters> buffs;
    bool healOnReaction = false;
    float healPercent = 0.f;
    bool retaliateOnReaction = false;
    Combat::DamageParameters retaliateDamage;
    bool damageOnReaction = false;
    Combat::DamageParameters damageParam;
    std::string healForKey;

    void ApplyGlyphEffect(Engine::Object& anchor, int level) const override;
    std::string GetEffectDescription(int level) const override;
};

class GlyphReactionComponent : public GlyphListeningComponent {
public:
    const GlyphReactionEffect* _effect = nullptr;

    void InitializeComponent(const GlyphReactionEffect& effect);
    void HandleReaction(const Combat::Reaction* reaction, Combat::EntityStats* applier, Combat::EntityStats* target);
};

void from_json(const Engine::Json& json, GlyphReactionEffect& effect);

}  // namespace Duskreach::Glyphs::Effects
