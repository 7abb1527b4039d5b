/*
 * Passes a dodge upgrade to the character as one event at the moment the node is applied, with no
 * component and no lasting subscription of its own. The reader resolves the damage asset and
 * builds the added effects beforehand, so applying only hands over what is already loaded.
 */
#include "glyphs/effects/glyph_dodge_skill_upgrade_effect.h"

#include "abilities/ability_factory.h"
#include "combat/character_events.h"
#include "combat/damage_skill_data.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/text/format.h"
#include "glyphs/effects/glyph_effect_rules.h"
#include "player/character.h"

namespace Duskreach::Glyphs::Effects {

void GlyphDodgeSkillUpgradeEffect::ApplyGlyphEffect(Engine::Object& anchor, int) const {
    Player::Character* character = CurrentCharacter(anchor);
    if (!character || !character->characterEvents) return;
    // The damage upgrade may be null here, for a node that only adds effects, so listeners must
    // accept that. The raw pointer stays owned by this effect.
    character->characterEvents->InvokeDodgeSkillUpgradedEvent(upgradeable, damageUpgrade.get(), abilityEffects);
}

std::string GlyphDodgeSkillUpgradeEffect::GetEffectDescription(int) const {
    std::string text = GlyphText("Glyphs_DodgeUpgrade") + "\n";
    // The placeholders are swapped: the label is argument 1 and comes first, the damage text is
    // argument 0.
    if (damageUpgrade) text += Engine::Format("{1}:\n{0}", damageUpgrade->damageParameters.GetDescription(), GlyphText("DamageUpgrade"));
    for (const std::string& kind : abilityEffectNames) text += Engine::Format("\nAdd effect: {0}", kind);
    return text;
}

void from_json(const Engine::Json& json, GlyphDodgeSkillUpgradeEffect& effect) {
    effect.ReadGlyphFields(json);
    Engine::JsonDetail::ReadMember(json, "upgradeable", effect.upgradeable);
    std::string address;
    Engine::JsonDetail::ReadMember(json, "damageUpgrade", address);
    // An empty address means the node has no damage upgrade and is no error. An address that fails
    // to load is logged, and reading goes on with a null upgrade.
    if (!address.empty()) {
        effect.damageUpgrade = Engine::Assets::Load(address).As<Abilities::DamageSkillData>();
        if (!effect.damageUpgrade) Engine::Log::Error("Glyph dodge upgrade: no damage skill at {}", address);
    }
    if (auto it = json.find("abilityEffects"); it != json.end() && it->is_array())
        for (const Engine::Json& item : *it)
            if (auto made = Abilities::AbilityFactory::ReadAbilityEffect(item)) {
                // Both lists grow together, so the same index names the same effect; an item the
                // factory cannot make enters neither.
                effect.abilityEffects.push_back(std::move(made));
                effect.abilityEffectNames.push_back(item.value("type", std::string()));
            }
}

}  // namespace Duskreach::Glyphs::Effects
