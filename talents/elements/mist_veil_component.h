/*
 * Holds the settings of a talent that refunds skill cooldown, and the handler that
 * ApplyTalentEffect subscribes to element applications.
 */
#pragma once
// The player's element takes seconds off a skill slot's running cooldown.
#include "combat/element_type.h"
#include "engine/core/object.h"
#include "foundation/shared/skill_action.h"
#include "talents/shown_talent.h"

namespace Duskreach::Combat {
class Element;
class ElementHandler;
class EntityStats;
}  // namespace Duskreach::Combat

namespace Duskreach::Glyphs::Effects {

class MistVeilComponent : public ShownTalent {
public:
    Combat::ElementType elementType = Combat::ElementType::None;
    // The slot named in the refund event; it stays None until set.
    Player::SkillAction skillCooldownRefund = Player::SkillAction::None;
    float cooldownRefunded = 0.f;
    // The talent's own wait between refunds, separate from the cooldown of the refunded skill.
    float effectCooldown = 0.f;
    Engine::ObjectHandle visualEffect;

    void ApplyTalentEffect(int level) override;

protected:
    float DisplayedCooldown() const override { return effectCooldown; }

private:
    void HandleElementApplied(const Combat::Element* element, Combat::ElementHandler* target, Combat::EntityStats* applier);
};

}  // namespace Duskreach::Glyphs::Effects
