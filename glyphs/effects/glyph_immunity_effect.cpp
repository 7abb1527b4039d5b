/*
 * Grants immunities by raising one event per listed element or condition on the current
 * character's combat hub. It works in a single pass when applied, with no component or
 * subscription of its own. Each flag gates its own list of events, and the description is built
 * from the same two lists.
 */
#include "glyphs/effects/glyph_immunity_effect.h"

#include "combat/combat_events.h"
#include "engine/text/format.h"
#include "glyphs/effects/glyph_effect_rules.h"
#include "player/character.h"

#include <algorithm>
#include <cctype>

namespace Duskreach::Glyphs::Effects {

// The returned pointers are string literals, so callers must not free them. A value outside the
// four named elements reads as None.
const char* ElementName(Combat::ElementType type) {
    switch (type) {
        case Combat::ElementType::Ignis: return "Ignis";
        case Combat::ElementType::Aqua: return "Aqua";
        case Combat::ElementType::Terra: return "Terra";
        case Combat::ElementType::Venti: return "Venti";
        default: return "None";
    }
}

void GlyphImmunityEffect::ApplyGlyphEffect(Engine::Object& anchor, int) const {
    Player::Character* character = CurrentCharacter(anchor);
    // Without a character or its hub nothing is raised, and nothing is kept for later.
    if (!character || !character->combatEvents) return;
    Combat::CombatEvents& hub = *character->combatEvents;
    if (immuneToElement)
        for (Combat::ElementType type : elementImmunities) hub.InvokeElementImmunityEvent(type, true);
    if (immuneToCondition)
        for (Combat::ConditionType type : conditionImmunities) hub.InvokeConditionImmunityEvent(type, true);
}

std::string GlyphImmunityEffect::GetEffectDescription(int) const {
    std::string text = "\n";
    const std::string immunity = StatsText("Immunity");
    for (Combat::ElementType type : elementImmunities) {
        std::string upper = ElementName(type);
        // toupper is undefined for most negative values, hence the unsigned char parameter. Ignis
        // becomes IGNIS in this copy; the literal is untouched.
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        // Placeholders go by index: the immunity label, argument 1, prints before the name,
        // argument 0.
        text += Engine::Format("<color=#FF3ED5>{1}: {0}</color>\n", upper, immunity);
    }
    for (Combat::ConditionType type : conditionImmunities)
        text += Engine::Format("<color=#FF3ED5>{1}: {0}</color>\n", StatsText(Combat::ToString(type)), immunity);
    return text;
}

void from_json(const Engine::Json& json, GlyphImmunityEffect& effect) {
    effect.ReadGlyphFields(json);
    Engine::JsonDetail::ReadMember(json, "immuneToElement", effect.immuneToElement);
    Engine::JsonDetail::ReadMember(json, "elementImmunities", effect.elementImmunities);
    Engine::JsonDetail::ReadMember(json, "immuneToCondition", effect.immuneToCondition);
    Engine::JsonDetail::ReadMember(json, "conditionImmunities", effect.conditionImmunities);
}

}  // namespace Duskreach::Glyphs::Effects
