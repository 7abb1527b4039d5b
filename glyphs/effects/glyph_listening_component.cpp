/*
 * Gives listening effects a fresh start, a timed rest and a way to run routines tied to the
 * component.
 */
#include "glyphs/effects/glyph_listening_component.h"

#include "engine/flow/routine_scheduler.h"
#include "glyphs/effects/glyph_effect_rules.h"
#include "player/character.h"

namespace Duskreach::Glyphs::Effects {

void GlyphListeningComponent::Begin() {
    _character = CurrentCharacter(object());
    _onCooldown = false;
    // Dropping old subscriptions here keeps a second initialisation from handling each event
    // twice.
    listening_.Clear();
}

void GlyphListeningComponent::StartCooldown(float seconds) {
    Run(CooldownRoutine(Engine::Handle<GlyphListeningComponent>(this), seconds));
}

void GlyphListeningComponent::Run(Engine::Routine routine) { Engine::Routines::Start(*this, std::move(routine)); }

}  // namespace Duskreach::Glyphs::Effects
