/*
 * Announces a list of upgraded combos to the current character through its character events. The
 * combos are loaded while the effect is read from JSON and shared by the effect from then on, so
 * applying it loads nothing.
 */
#include "glyphs/effects/glyph_combo_upgrade_effect.h"

#include "combat/character_events.h"
#include "combat/combo_data_so.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "glyphs/effects/glyph_effect_rules.h"
#include "player/character.h"

namespace Duskreach::Glyphs::Effects {

void GlyphComboUpgradeEffect::ApplyGlyphEffect(Engine::Object& anchor, int) const {
    Player::Character* character = CurrentCharacter(anchor);
    if (!character || !character->characterEvents) return;
    Player::CharacterEvents::Combos combos;
    // The event carries raw pointers; the combos stay alive through the shared pointers held in
    // comboUpgrade.
    for (const auto& combo : comboUpgrade) combos.push_back(combo.get());
    character->characterEvents->InvokeBasicAttackUpgradedEvent(combos);
}

std::string GlyphComboUpgradeEffect::GetEffectDescription(int) const {
    if (useDefaultDescription) return OwnDescription();
    std::string text;
    for (const auto& combo : comboUpgrade) text += combo->GetDescription();
    return text;
}

// Only combos that loaded are added, which is why the other methods use the entries without a null
// check. They are appended, so reading into a filled effect keeps its earlier combos.
void from_json(const Engine::Json& json, GlyphComboUpgradeEffect& effect) {
    effect.ReadGlyphFields(json);
    std::vector<std::string> addresses;
    Engine::JsonDetail::ReadMember(json, "comboUpgrade", addresses);
    for (const std::string& address : addresses) {
        Engine::AssetHandle handle = Engine::Assets::Load(address);
        if (auto combo = handle.As<Combat::ComboDataSO>())
            effect.comboUpgrade.push_back(std::move(combo));
        else
            Engine::Log::Error("Glyph combo upgrade: no combo at {}", address);
    }
}

}  // namespace Duskreach::Glyphs::Effects
