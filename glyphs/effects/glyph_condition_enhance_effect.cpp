/*
 * Raises the damage of one condition type by sending the type and boost value through the
 * character's combat events, and describes that boost in the condition's own feedback colour.
 */
#include "glyphs/effects/glyph_condition_enhance_effect.h"

#include "combat/combat_events.h"
#include "engine/text/format.h"
#include "foundation/resources/game_resources.h"
#include "glyphs/effects/glyph_effect_rules.h"
#include "player/character.h"

#include <algorithm>

namespace Duskreach::Glyphs::Effects {

void GlyphConditionEnhanceEffect::ApplyGlyphEffect(Engine::Object& anchor, int) const {
    Player::Character* character = CurrentCharacter(anchor);
    if (!character || !character->combatEvents) return;
    character->combatEvents->InvokeEnhanceConditionDamageEvent(conditionType, boostValue);
}

std::string GlyphConditionEnhanceEffect::GetEffectDescription(int) const {
    const Foundation::FeedbackTextSettings& colours = Foundation::GameResources::Instance().feedbackTextConfig;
    Engine::Color colour;
    const char* key = nullptr;
    switch (conditionType) {
        case Combat::ConditionType::Burn: colour = colours.burnDamageColor, key = "Burn"; break;
        case Combat::ConditionType::Poison: colour = colours.poisonDamageColor, key = "Poison"; break;
        case Combat::ConditionType::Bleed: colour = colours.bleedDamageColor, key = "Bleed"; break;
        case Combat::ConditionType::Decay: colour = colours.decayDamageColor, key = "Decay"; break;
        // A type without a colour here has no description, although ApplyGlyphEffect still sends
        // its boost. Returning also keeps a null key from reaching StatsText.
        default: return "";
    }
    // Clamping keeps each channel within two hex digits: 1.5 would otherwise become 382, or 17E,
    // and spoil the colour tag. Channels of 1, 0.2 and 0 give 255, 51 and 0, so FF3300.
    auto channel = [](float v) { return Engine::RoundToInt(static_cast<double>(std::clamp(v, 0.f, 1.f)) * 255.0); };
    const std::string hex = Engine::Format("{0:X2}{1:X2}{2:X2}", channel(colour.r), channel(colour.g), channel(colour.b));
    // The number format has positive, negative and zero sections: 12.5 shows as +12.5%, -3 as
    // -3.0% and 0 as 0.0%.
    return Engine::Format("{2} | {3} <color=#{0}>{1:+0.0;-0.0;0.0}%</color>.\n", hex, boostValue, StatsText(key), StatsText("Damage"));
}

void from_json(const Engine::Json& json, GlyphConditionEnhanceEffect& effect) {
    effect.ReadGlyphFields(json);
    Engine::JsonDetail::ReadMember(json, "conditionType", effect.conditionType);
    Engine::JsonDetail::ReadMember(json, "boostValue", effect.boostValue);
}

}  // namespace Duskreach::Glyphs::Effects
