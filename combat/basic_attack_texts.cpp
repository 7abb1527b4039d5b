/*
 * Builds the rich-text blocks for basic attack steps from localized words and the numbers in the
 * step data. ComboDescription writes the plain block, and ComboDataDetails looks a step up and
 * appends its non-zero per-hit bonuses to that block. ComboUpgrades has a layout of its own, since
 * it prints signed differences between two steps. The member functions at the end only supply the
 * entity's step map and, for upgrades, the player's base steps.
 */
#include "combat/basic_attack_texts.h"

#include "combat/projectile_data.h"
#include "combat/combat_entity.h"
#include "combat/condition_parameters.h"
#include "engine/text/format.h"
#include "engine/core/log.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"
#include "combat/player_entity.h"

namespace Duskreach::Combat {
namespace {

using Foundation::Utils;

std::string StatsText(const char* key) { return Utils::LocalizeString(key, Foundation::Settings::statsTableDb); }
std::string Upgrades(const char* key) { return Utils::LocalizeString(key, Foundation::Settings::skillUpgradesTableDb); }
std::string TypeName(DamageType type) { return Utils::LocalizeString(ToString(type), Foundation::Settings::statsTableDb); }

// A step without a projectile counts as destroyed on impact. Callers ask only for ranged steps.
bool DestroysOnImpact(const ComboDataSO& step) { return !step.projectile || step.projectile->destroyOnImpact; }

// Pairs a damage field, held as a pointer to member, with its key in the stats table. Details and
// upgrades both loop over the one list, so a new row appears in both texts, in list order.
struct Bonus {
    float DamageParameters::*field;
    const char* key;
};
constexpr Bonus kBonuses[] = {{&DamageParameters::instanceCritChanceBonus, "CRIT"},
                              {&DamageParameters::instanceCritDamageBonus, "CRITDMG"},
                              {&DamageParameters::instanceDamageBonus, "DMGBONUS"},
                              {&DamageParameters::instancePhysicalDamageBonus, "PHYSDMGBN"},
                              {&DamageParameters::instanceElementalDamageBonus, "MAGDMGBN"}};

}  // namespace

std::string ComboDescription(const ComboDataSO& step) {
    const DamageParameters& d = step.damageParameters;
    // Placeholders are numbered, so a pattern may print its arguments in another order than they
    // are passed; most lines below put the label {1} before the value {0}.
    std::string text = Engine::Format("{0} {1}\n", Upgrades("BasicAttackCombo"), step.comboIndex);
    if (step.rangedCombo)
        text += Engine::Format("({1} <color=#47FF88>{0}</color>)\n", step.projectileRange * 100.f, Upgrades("Ranged"));
    else
        text += Engine::Format("{0}\n", Upgrades("Melee"));
    text += Engine::Format("{1}: {0}\n", TypeName(d.damageType), StatsText("DmgType"));
    text += Engine::Format("{1}: <color=#1E87FF>{0}</color>\n", d.baseDamage, StatsText("BaseDmg"));
    // The multiplier and the variance are stored as fractions: 1.25 is shown as 125%.
    text += Engine::Format("{1}: <color=#FFB51F>{0}%</color>\n", d.multiplier * 100.f, StatsText("Multiplier"));
    text += Engine::Format("{1}: <color=#1E87FF>{0}%</color>\n", d.damageVariance * 100.f, StatsText("Variance"));
    if (step.rangedCombo) text += Upgrades(DestroysOnImpact(step) ? "DestroyOnImpact" : "PiercingProjectile") + "\n";
    text += "\n";
    // The condition part is optional and supplies its own text after the blank line.
    if (step.conditionParameters) text += step.conditionParameters->GetDescription();
    return text;
}

std::string ComboDataDetails(const std::map<int, ComboDataSO>& steps, int index) {
    auto it = steps.find(index);
    if (it == steps.end()) {
        Engine::Log::Error("Combo with index {} not found", index);
        return {};
    }
    std::string text = ComboDescription(it->second);
    for (const Bonus& b : kBonuses) {
        const float value = it->second.damageParameters.*b.field;
        // Bonuses are printed unscaled, unlike the multiplier: a stored 15 reads 15%. Zero bonuses
        // get no line.
        if (value != 0.f) text += Engine::Format("{1}: <color=#FFB51F>{0}%</color>\n", value, StatsText(b.key));
    }
    return text + "\n";
}

std::string ComboUpgrades(const std::map<int, ComboDataSO>& steps, const std::vector<const ComboDataSO*>& baseSteps,
                          int index) {
    auto it = steps.find(index);
    if (it == steps.end()) {
        Engine::Log::Error("Combo with index {} not found", index);
        return {};
    }
    const ComboDataSO* base = nullptr;
    // Null entries are skipped and the first match wins. An empty list simply finds nothing and
    // ends in the logged error below.
    for (const ComboDataSO* step : baseSteps)
        if (step && step->comboIndex == index) {
            base = step;
            break;
        }
    if (!base) {
        Engine::Log::Error("Original combo with index {} not found", index);
        return {};
    }
    const ComboDataSO& now = it->second;
    const DamageParameters& c = now.damageParameters;
    const DamageParameters& b = base->damageParameters;
    const std::string change = Upgrades("Change");
    std::string text = Engine::Format("{0} {1} {2}\n", Upgrades("BasicAttackCombo"), index, change);
    if (now.rangedCombo) {
        // The number format has three parts, for positive, negative and zero. A range of 6 against
        // a base of 5 gives +100, one of 4 gives -100, and an equal range gives 0.
        text += Engine::Format("({2} {3} <color=#47FF88>{0:+#;-#;0}</color>)\n",
                               (now.projectileRange - base->projectileRange) * 100.f, Upgrades("Melee"), Upgrades("Ranged"),
                               change);
        // Both words are passed and the chosen pattern prints one of them.
        text += Engine::Format(DestroysOnImpact(now) ? "{0}\n" : "{1}\n", Upgrades("DestroyOnImpact"),
                               Upgrades("PiercingProjectile"));
    } else {
        text += Engine::Format("{1}\n", Upgrades("Ranged"), Upgrades("Melee"));
        text += "\n";
    }
    // The damage type is the current step's own, not a comparison with the base.
    text += Engine::Format("{1}: {0}\n", TypeName(c.damageType), StatsText("DmgType"));
    text += Engine::Format("{1} {2}: <color=#1E87FF>{0:+#;-#;0}</color>\n", c.baseDamage - b.baseDamage, StatsText("BaseDmg"), change);
    // The subtraction is done on fractions and then scaled: 1.5 against 1.25 reads +25.0%. The
    // line appears even when nothing changed, as 0.0%.
    text += Engine::Format("{1} {2}: <color=#FFB51F>{0:+0.0;-0.0;0.0}%</color>\n", (c.multiplier - b.multiplier) * 100.f,
                           StatsText("Multiplier"), change);
    text += Engine::Format("{1} {2}: <color=#1E87FF>{0:+0.0;-0.0;0.0}%</color>\n",
                           (c.damageVariance - b.damageVariance) * 100.f, StatsText("Variance"), change);
    for (const Bonus& bonus : kBonuses) {
        // Already in percent points, so not scaled by 100. An unchanged bonus subtracts to exactly
        // zero and is left out.
        const float difference = c.*bonus.field - b.*bonus.field;
        if (difference != 0.f)
            text += Engine::Format("{1} {2}: <color=#FFB51F>{0:+0.0;-0.0;0.0}%</color>\n", difference, StatsText(bonus.key), change);
    }
    return text + "\n";
}

std::string ComboDataSO::GetDescription() const { return ComboDescription(*this); }

std::string CombatEntity::GetComboDataDetails(int index) const { return ComboDataDetails(GetComboData(), index); }

std::string CombatEntity::GetComboUpgrades(int index) const {
    const PlayerEntity* character = object().GetComponent<PlayerEntity>();
    // Stands in when the entity is no player or has no base list. It is static so that the
    // reference below has something lasting to bind to, and no list is copied in either case.
    static const std::vector<const ComboDataSO*> none;
    const auto* own = character ? character->BaseAttackCombos() : nullptr;
    const auto& base = own ? *own : none;
    return ComboUpgrades(GetComboData(), base, index);
}

}  // namespace Duskreach::Combat
