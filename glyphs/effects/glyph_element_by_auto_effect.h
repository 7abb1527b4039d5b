#pragma once
// A node that describes an element carried by basic attacks; its component hears enemy hits and
// leaves them as they are, so the node is a description only.
#include "combat/element_type.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"
#include "glyphs/effects/glyph_effect_so.h"
#include "glyphs/effects/glyph_listening_component.h"

#include <vector>

namespace Duskreach::Enemies {
class Enemy;
}

namespace Duskreach::Glyphs::Effects {

class GlyphElementByAutoEffect : public GlyphEffectSO {
public:
    bool randomElement = false;
    std::vector<Combat::ElementType> elementTypes;
    Combat::ElementType elementType = Combat::ElementType::None;
    float cooldown = 0.f;
    float chanceToApply = 0.f;
    std::string autoElementKey;

    void ApplyGlyphEffect(Engine::Object& anchor, int level) const override;
    std::string GetEffectDescription(int level) const override;
};

class GlyphElementByAutoComponent : public GlyphListeningComponent {
public:
    const GlyphElementByAutoEffect* _effect = nullptr;

    void InitializeComponent(const GlyphElementByAutoEffect& effect);
    void HandleEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult&, Combat::ReactionType, Player::PassiveCategory,
                            Player::SkillAction) {}
};

// The coloured name of an element, "<color=#RRGGBB>Name</color>".
std::string ColouredElementName(Combat::ElementType type);

void from_json(const Engine::Json& json, GlyphElementByAutoEffect& effect);

}  // namespace Duskreach::Glyphs::Effects
