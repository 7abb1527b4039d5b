#pragma once
// A node that answers an element landing, on the character itself or on any other entity: a
// buff, a heal, and (on others) a delayed hit.
#include "combat/buff_parameters.h"
#include "combat/damage_parameters.h"
#include "combat/element_type.h"
#include "glyphs/effects/glyph_effect_so.h"
#include "glyphs/effects/glyph_listening_component.h"

#include <optional>

namespace Duskreach::Combat {
class Element;
class ElementHandler;
class EntityStats;
}  // namespace Duskreach::Combat

namespace Duskreach::Glyphs::Effects {

class GlyphElementEffect : public GlyphEffectSO {
public:
    bool onSelf = false;
    // None: any element.
    Combat::ElementType element = Combat::ElementType::None;
    float cooldown = 0.f;
    bool applyBuff = false;
    std::optional<Combat::BuffParameters> buffParameters;
    bool heal = false;
    float healthPercent = 0.f;
    bool applyDamage = false;
    Combat::DamageParameters damageParameters;
    std::string elementKey, healKey, damageKey;

    void ApplyGlyphEffect(Engine::Object& anchor, int level) const override;
    std::string GetEffectDescription(int level) const override;
};

class GlyphElementComponent : public GlyphListeningComponent {
public:
    const GlyphElementEffect* _glyphElementEffect = nullptr;

    void InitializeComponent(const GlyphElementEffect& effect, int level);
    void HandleElementApplied(const Combat::Element* element, Combat::ElementHandler* target, Combat::EntityStats* applier);
};

void from_json(const Engine::Json& json, GlyphElementEffect& effect);

}  // namespace Duskreach::Glyphs::Effects
