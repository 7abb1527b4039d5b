/*
 * Chooses an effect class by the "type" text of a node's data and fills a new instance from the
 * same data. One table links each kind name to a reader, and both the lookup and the list of known
 * kinds walk that table, so they cannot drift apart. A new effect class can be read from data only
 * once it has a row there.
 */
#include "glyphs/effects/glyph_effect_factory.h"

#include "engine/core/log.h"
#include "glyphs/effects/glyph_basic_attacks_effect.h"
#include "glyphs/effects/glyph_combo_upgrade_effect.h"
#include "glyphs/effects/glyph_condition_enhance_effect.h"
#include "glyphs/effects/glyph_dodge_effect.h"
#include "glyphs/effects/glyph_dodge_skill_upgrade_effect.h"
#include "glyphs/effects/glyph_element_by_auto_effect.h"
#include "glyphs/effects/glyph_element_effect.h"
#include "glyphs/effects/glyph_enemy_low_hp_effect.h"
#include "glyphs/effects/glyph_game_event_effect.h"
#include "glyphs/effects/glyph_immunity_effect.h"
#include "glyphs/effects/glyph_low_hp_effect.h"
#include "glyphs/effects/glyph_on_take_damage_effect.h"
#include "glyphs/effects/glyph_reaction_effect.h"
#include "glyphs/effects/glyph_skill_effect.h"
#include "glyphs/effects/glyph_skill_upgradeable.h"
#include "glyphs/effects/glyph_stat_conversion_effect.h"
#include "glyphs/effects/glyph_stat_increase_effect.h"

#include <functional>
#include <utility>

namespace Duskreach::Glyphs::Effects {

namespace {

using Reader = std::function<std::shared_ptr<GlyphEffectSO>(const Engine::Json&)>;

// Builds one table row. T needs a default constructor and a from_json overload that takes it by
// reference; the unqualified call picks the overload by the type of the effect, so each class
// keeps its own reader beside it.
template <class T>
std::pair<std::string, Reader> Kind(const char* name) {
    return {name, [](const Engine::Json& json) -> std::shared_ptr<GlyphEffectSO> {
                auto effect = std::make_shared<T>();
                from_json(json, *effect);
                return effect;
            }};
}

// The table is a static inside the function, so it is built on the first call and is ready even if
// another static's initialiser asks for it.
const std::vector<std::pair<std::string, Reader>>& Readers() {
    // The quoted names are what the data must hold, letter for letter. Renaming a class does not
    // require a new name here, and changing a name makes existing data with the old one unknown.
    static const std::vector<std::pair<std::string, Reader>> readers = {
        Kind<GlyphBasicAttacksEffect>("GlyphBasicAttacksEffect"),
        Kind<GlyphDodgeEffect>("GlyphDodgeEffect"),
        Kind<GlyphElementByAutoEffect>("GlyphElementByAutoEffect"),
        Kind<GlyphElementEffect>("GlyphElementEffect"),
        Kind<GlyphEnemyLowHpEffect>("GlyphEnemyLowHpEffect"),
        Kind<GlyphReactionEffect>("GlyphReactionEffect"),
        Kind<GlyphLowHpEffect>("GlyphLowHpEffect"),
        Kind<GlyphSkillEffect>("GlyphSkillEffect"),
        Kind<GlyphStatConversionEffect>("GlyphStatConversionEffect"),
        Kind<GlyphOnTakeDamageEffect>("GlyphOnTakeDamageEffect"),
        Kind<GlyphStatIncreaseEffect>("GlyphStatIncreaseEffect"),
        Kind<GlyphComboUpgradeEffect>("GlyphComboUpgradeEffect"),
        Kind<GlyphConditionEnhanceEffect>("GlyphConditionEnhanceEffect"),
        Kind<GlyphDodgeSkillUpgradeEffect>("GlyphDodgeSkillUpgradeEffect"),
        Kind<GlyphGameEventEffect>("GlyphGameEventEffect"),
        Kind<GlyphImmunityEffect>("GlyphImmunityEffect"),
        Kind<GlyphSkillUpgradeable>("GlyphSkillUpgradeable"),
    };
    return readers;
}

}  // namespace

std::shared_ptr<const GlyphEffectSO> ReadGlyphEffect(const Engine::Json& json, std::string_view nodeName) {
    // Data that is not an object gives an empty kind, which matches no row and ends in the
    // unknown-kind error below.
    const std::string kind = json.is_object() ? json.value("type", std::string()) : std::string();
    for (const auto& [name, read] : Readers()) {
        if (name != kind) continue;
        try {
            std::shared_ptr<GlyphEffectSO> effect = read(json);
            // Runs only when the reader left the name empty. For example, {"type":
            // "GlyphDodgeEffect"} on a node called "Swift" yields an effect named "Swift", while a
            // "name" member in the data wins over the node's.
            if (effect->name.empty()) effect->name = json.value("name", std::string(nodeName));
            return effect;
        } catch (const std::exception& e) {
            // The half-filled effect is released when the exception leaves the try block, so a
            // caller gets a fully read effect or none.
            Engine::Log::Error("Glyph node {}: its {} does not read: {}", nodeName, kind, e.what());
            return nullptr;
        }
    }
    Engine::Log::Error("Glyph node {}: unknown effect kind '{}'", nodeName, kind);
    return nullptr;
}

std::vector<std::string> GlyphEffectKinds() {
    std::vector<std::string> kinds;
    // The names come out in table order.
    for (const auto& reader : Readers()) kinds.push_back(reader.first);
    return kinds;
}

}  // namespace Duskreach::Glyphs::Effects
