/*
 * Supplies the fallback behaviour of a glyph effect, a log line and the plain description, along
 * with the reading of the fields that glyph effects share.
 */
#include "glyphs/effects/glyph_effect_so.h"

#include "engine/core/log.h"
#include "foundation/shared/utils.h"

namespace Duskreach::Glyphs::Effects {

void GlyphEffectSO::ApplyGlyphEffect(Engine::Object&, int level) const {
    Engine::Log::Info("Applying Talent Effect: {} at level {}", name, level);
}

std::string GlyphEffectSO::GetEffectDescription(int) const { return description; }

std::string GlyphEffectSO::OwnDescription() const {
    // Both conditions matter: with localize set but no key, the plain description is used instead
    // of a lookup with an empty key.
    if (localize && !descriptionKey.empty()) return Foundation::Utils::LocalizeString(descriptionKey, "Table_Glyphs");
    return description;
}

// The name is not read here; ReadGlyphEffect fills it in afterwards if it is still empty.
void GlyphEffectSO::ReadGlyphFields(const Engine::Json& json) {
    ReadCommonFields(json);
    Engine::JsonDetail::ReadMember(json, "useDefaultDescription", useDefaultDescription);
    Engine::JsonDetail::ReadMember(json, "descriptionKey", descriptionKey);
}

}  // namespace Duskreach::Glyphs::Effects
