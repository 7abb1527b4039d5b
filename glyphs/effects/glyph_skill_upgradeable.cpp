/*
 * Announces a skill upgrade on the current character's event hub instead of changing the skill
 * itself. The upgrade type picks one of three events, each carrying the target's name, the skill
 * slot and its own payload: damage data, buff parameters or a number. The payloads are filled when
 * the node is read from JSON, so applying it loads nothing.
 */
#include "glyphs/effects/glyph_skill_upgradeable.h"

#include "combat/character_events.h"
#include "combat/damage_skill_data.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "glyphs/effects/glyph_effect_rules.h"
#include "player/character.h"

#include <array>

namespace Duskreach::Glyphs::Effects {

namespace {

// Indexed by the enum's numeric value, so the names must stay in the enum's order.
constexpr std::array<const char*, 15> kTypeNames = {
    "None",          "ModifyAbility",     "AddEffects",        "SwapTargeting",    "InvokeEvent",
    "SwapEffect",    "ModifyRange",       "AddInstances",      "UpgradeDamageEffect", "UpgradeBuffEffect",
    "UpgradeBasicAttack", "UpgradeCostEffect", "AddAbilityPhase", "InvokeDamageUpgradeEvent", "UpgradeValueEffect"};

std::string TypeName(Player::SkillModificationType type) {
    const int i = static_cast<int>(type);
    // A value outside the table is printed as its number, so 15 gives "15" instead of reading past
    // the end.
    return i >= 0 && i < static_cast<int>(kTypeNames.size()) ? kTypeNames[i] : std::to_string(i);
}

}  // namespace

void GlyphSkillUpgradeable::ApplyGlyphEffect(Engine::Object& anchor, int) const {
    Player::Character* character = CurrentCharacter(anchor);
    if (!character || !character->characterEvents) return;
    const Player::CharacterEvents& events = *character->characterEvents;
    switch (upgradeType) {
        case Player::SkillModificationType::UpgradeDamageEffect:
            // The pointer is null when no damage skill was named or its load failed; the event is
            // still sent.
            events.InvokeGlyphSkillUpgradeableEvent(upgradeable, skill, damageUpgrade.get());
            break;
        case Player::SkillModificationType::UpgradeBuffEffect:
            // Listeners get a pointer into this effect, or null when the data holds no buff.
            events.InvokeGlyphBuffUpgradeableEvent(upgradeable, skill, buffUpgrade ? &*buffUpgrade : nullptr);
            break;
        case Player::SkillModificationType::UpgradeValueEffect:
            events.InvokeGlyphValueUpgradeableEvent(upgradeable, skill, upgradeValue);
            break;
        default: Engine::Log::Error("Unknown upgrade type: {}", TypeName(upgradeType)); break;
    }
}

std::string GlyphSkillUpgradeable::GetEffectDescription(int) const { return GlyphText(descriptionKey); }

void from_json(const Engine::Json& json, GlyphSkillUpgradeable& effect) {
    using Engine::JsonDetail::ReadMember;
    effect.ReadGlyphFields(json);
    ReadMember(json, "upgradeable", effect.upgradeable);
    ReadMember(json, "skill", effect.skill);
    ReadMember(json, "upgradeType", effect.upgradeType);
    ReadMember(json, "upgradeValue", effect.upgradeValue);
    ReadMember(json, "buffUpgrade", effect.buffUpgrade);
    std::string address;
    ReadMember(json, "damageUpgrade", address);
    // A blank address means no damage upgrade and is no error; only a named asset that fails to
    // load is logged.
    if (!address.empty()) {
        effect.damageUpgrade = Engine::Assets::Load(address).As<Abilities::DamageSkillData>();
        if (!effect.damageUpgrade) Engine::Log::Error("Glyph skill upgrade: no damage skill at {}", address);
    }
}

}  // namespace Duskreach::Glyphs::Effects
