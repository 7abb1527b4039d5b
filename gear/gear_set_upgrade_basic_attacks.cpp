/*
 * Announces a list of combo steps to the character as an upgrade, and announces the same list as a
 * downgrade when the installed effect is undone. The steps are assets that Register's factory
 * loads by address and the ability holds by shared pointer. Raise sends both events, and
 * GetDescription lists the non-zero damage values of the steps for the player.
 */
#include "gear/gear_set_upgrade_basic_attacks.h"

#include "combat/character_events.h"
#include "combat/combo_data_so.h"
#include "combat/condition_parameters.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/text/format.h"
#include "foundation/shared/utils.h"
#include "gear/gear_set_installed_effect.h"
#include "player/character.h"

namespace Duskreach::Gear {

namespace {

using Combos = std::vector<std::shared_ptr<const Combat::ComboDataSO>>;

// The event takes plain pointers, borrowed from `steps`, which keeps the assets alive during the
// call. A character without an events component gets nothing.
void Raise(Player::Character& character, const Combos& steps, bool upgrade) {
    Player::CharacterEvents* events = character.characterEvents.get();
    if (!events) return;
    Player::CharacterEvents::Combos raw;
    for (const auto& step : steps) raw.push_back(step.get());
    if (upgrade)
        events->InvokeBasicAttackUpgradedEvent(raw);
    else
        events->InvokeBasicAttackDowngradedEvent(raw);
}

}  // namespace

void GearSetUpgradeBasicAttacks::ExecutePassiveAbility(Engine::Object& user) const {
    Player::Character* character = user.GetComponent<Player::Character>();
    if (!character) {
        Engine::Log::Error("User does not have a Character component");
        return;
    }
    Raise(*character, comboUpgrades, true);
    // Copying the list copies the shared pointers, so the assets live as long as the callback and
    // the downgrade names the very same step objects as the upgrade.
    const Combos steps = comboUpgrades;
    GearSetInstalledEffect::Install(user, name, [steps] {
        // The character is looked up again at withdrawal, since the one that received the upgrade
        // may be gone by then; with no character there is nothing to undo.
        if (Player::Character* current = Foundation::Utils::Character()) Raise(*current, steps, false);
    });
}

std::string GearSetUpgradeBasicAttacks::HexFromValue(float change) {
    return Foundation::Utils::HexFromValue(change, "#FFFFFF", "#FFB51F", "#D20003");
}

std::string GearSetUpgradeBasicAttacks::GetDescription() const {
    using Foundation::Utils;
    std::string text;
    const auto label = [](const char* key) { return Utils::LocalizeString(key, "Table_Stats"); };
    for (const auto& step : comboUpgrades) {
        // The factory refuses missing steps, but the list is public and can be filled elsewhere,
        // so a null is passed over here.
        if (!step) continue;
        text += Engine::Format("\n---Combo {0}", step->comboIndex);
        if (step->conditionParameters) text += step->conditionParameters->GetDescription();
        const Combat::DamageParameters& d = step->damageParameters;
        if (d.baseDamage != 0.f)
            text += Engine::Format("\n{2}: <color={1}>{0:+#;-#;0}</color>", d.baseDamage,
                                   Utils::HexFromValue(d.baseDamage, "#FFFFFF", "#1E87FF", "#D20003"), label("BaseDmg"));
        // The multiplier is a fraction and is scaled for display, so 0.25 reads 25%. The colour is
        // taken from the unscaled value.
        if (d.multiplier != 0.f)
            text += Engine::Format("\n{2}: <color={1}>{0}%</color>", d.multiplier * 100.f, HexFromValue(d.multiplier), label("Multiplier"));
        // These values are shown unscaled, as percent points: 5 reads "+5.0%". Zero rows are left
        // out, so the text holds only what the step changes.
        const std::pair<const char*, float> rows[] = {
            {"DMGBONUS", d.instanceDamageBonus},           {"PHYSDMGBN", d.instancePhysicalDamageBonus},
            {"MAGDMGBN", d.instanceElementalDamageBonus},  {"CRIT", d.instanceCritChanceBonus},
            {"CRITDMG", d.instanceCritDamageBonus},        {"ReagentDmg", d.instanceReagentDamageBonus},
            {"ReactionDmg", d.instanceReactionDamageBonus}, {"HpDmgPer", d.instanceHpPercentDamage},
        };
        for (const auto& [key, value] : rows)
            if (value != 0.f)
                text += Engine::Format("\n{2}: <color={1}>{0:+0.0;-0.0;0.0}%</color>", value, HexFromValue(value), label(key));
    }
    return text;
}

void GearSetUpgradeBasicAttacks::Register() {
    GearSetAbilities::Register(kKind, [](const Engine::Json& data) -> std::shared_ptr<const GearSetAbility> {
        auto ability = std::make_shared<GearSetUpgradeBasicAttacks>();
        try {
            // A missing list is read as an empty one and gives an ability without steps; it is not
            // an error.
            for (const Engine::Json& entry : data.value("comboUpgrades", Engine::Json::array())) {
                const std::string address = entry.get<std::string>();
                auto step = Engine::Assets::Exists(address) ? Engine::Assets::Load(address).As<Combat::ComboDataSO>() : nullptr;
                // One bad address rejects the whole ability: the throw ends in the catch below,
                // which logs it and returns null, so no shortened combo is handed out.
                if (!step) throw std::runtime_error("no combo step at " + address);
                ability->comboUpgrades.push_back(std::move(step));
            }
        } catch (const std::exception& e) {
            Engine::Log::Error("GearSetUpgradeBasicAttacks: {}", e.what());
            return nullptr;
        }
        return ability;
    });
}

}  // namespace Duskreach::Gear
