/*
 * Adds or takes back the numbers of one damage record through a table of member pointers, and
 * writes a record out as localized, coloured tooltip text.
 */
#include "combat/damage_parameters.h"

#include "engine/text/format.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"

namespace Duskreach::Combat {
void Accumulate(DamageParameters& self, const DamageParameters& other, float sign, std::span<const DamageNumber> numbers) {
    // A field missing from the list is left alone, so a new number has to be entered in
    // kDamageNumbers before upgrades can reach it.
    for (DamageNumber number : numbers) self.*number += sign * other.*number;
}

DamageParameters& DamageParameters::Inject(const DamageParameters& other) {
    Accumulate(*this, other, 1.f);
    return *this;
}

DamageParameters& DamageParameters::Downgrade(const DamageParameters& other) {
    // Nothing is clamped, so taking back a record that was not injected can leave negative
    // numbers.
    Accumulate(*this, other, -1.f);
    return *this;
}

std::string DamageParameters::GetDescription() const {
    using Foundation::Utils;
    const auto label = [](std::string_view key) { return Utils::LocalizeString(key, Foundation::Settings::statsTableDb); };
    std::string text = Engine::Format("\n-----<color=#FF7C21>{0}</color>-----\n", label("DamageParam"));
    text += Engine::Format("{1}: <color=#1E87FF>{0:+#;-#;0}</color>\n", baseDamage, label("BaseDmg"));
    // The multiplier is stored as a fraction, hence the factor of 100: 0.25 shows as +25.0%. The
    // value is argument 0 and the label argument 1, although the label is printed first.
    text += Engine::Format("{1}: <color=#FFB51F>{0:+0.0;-0.0;0.0}%</color>\n", 100.f * multiplier, label("Multiplier"));
    text += Engine::Format("{1}: <color=#1E87FF>{0}%</color>\n", 100.f * damageVariance, label("Variance"));
    text += Engine::Format("{1}: {0}\n", Utils::Localized(ToString(damageType), Foundation::Settings::statsTableDb), label("DmgType"));
    const std::pair<float, const char*> bonuses[] = {
        {instanceCritChanceBonus, "CRIT"},          {instanceCritDamageBonus, "CRITDMG"},
        {instanceDamageBonus, "DMGBONUS"},          {instancePhysicalDamageBonus, "PHYSDMGBN"},
        {instanceElementalDamageBonus, "MAGDMGBN"}, {instanceHpPercentDamage, "HpDmgPer"},
    };
    for (const auto& [value, key] : bonuses) {
        if (value == 0.f) continue;
        // These values are already percent points and are printed without scaling.
        text += Engine::Format("{2}: <color={0}>{1:+0.0;-0.0;0.0}%</color>\n",
                               Utils::HexFromValue(value, "#FFFFFF", "#FFB51F", "#D20003"), value, label(key));
    }
    return text;
}

}  // namespace Duskreach::Combat
