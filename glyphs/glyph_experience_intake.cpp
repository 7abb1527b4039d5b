/*
 * Clears its connections before subscribing, so enabling it twice cannot credit one run's points
 * twice.
 */
#include "glyphs/glyph_experience_intake.h"

#include "foundation/shared/game_static_events.h"
#include "glyphs/glyph_paths_manager.h"

namespace Duskreach::Glyphs {

void GlyphExperienceIntake::OnEnable() {
    listening_.Clear();
    listening_ += Foundation::GameStaticEvents::OnProcessGlyphExperience.Subscribe(
        [](float points) { GlyphPathsManager::Instance().AddGlyphExp(points); });
}

}  // namespace Duskreach::Glyphs
