/*
 * Applying the effect raises its gameEvent name once through the static game events; it creates no
 * component and keeps no run-time state.
 */
#include "glyphs/effects/glyph_game_event_effect.h"

#include "foundation/shared/game_static_events.h"

namespace Duskreach::Glyphs::Effects {

void GlyphGameEventEffect::ApplyGlyphEffect(Engine::Object&, int) const { Foundation::GameStaticEvents::InvokeGameEvent(gameEvent); }

void from_json(const Engine::Json& json, GlyphGameEventEffect& effect) {
    effect.ReadGlyphFields(json);
    Engine::JsonDetail::ReadMember(json, "gameEvent", effect.gameEvent);
}

}  // namespace Duskreach::Glyphs::Effects
