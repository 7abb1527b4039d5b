#include "talents/revive/active_ability_glyph_component.h"

#include "foundation/shared/game_static_events.h"

namespace Duskreach::Glyphs::Effects {

void ActiveAbilityGlyphComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    if (!hasVisualEffectInChildren) return;
    ShowVisual(visualEffectPrefab, false);
    // Overlapping executions each run their own; the first to end hides the visual.
    listening_ += Foundation::GameStaticEvents::OnAbilityExecuted.Subscribe([this](Player::SkillAction skill) {
        if (skill == Player::SkillAction::TalentSkill) ShowVisualFor(visualEffectPrefab, visualEffectDuration);
    });
}

}  // namespace Duskreach::Glyphs::Effects
