/*
 * Turns a set's stat raises into events and boosts on the character, and later applies the same
 * numbers with the sign turned to take them back. Register's factory reads the entries from JSON,
 * ExecutePassiveAbility grants them and hands GearSetInstalledEffect a callback that withdraws
 * them. Both directions run through Apply, so grant and withdrawal stay mirror images as long as
 * the entries are the same. GetDescription and BoostOf only read the entries.
 */
#include "gear/gear_set_stat_boost.h"

#include "combat/combat_events.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "engine/text/format.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "foundation/shared/utils.h"
#include "gear/gear_set_installed_effect.h"
#include "player/character.h"
#include "foundation/resources/resource_lookups.h"

namespace Duskreach::Gear {

namespace {

// With sign 1 this grants, with -1 it withdraws. A part the character lacks is skipped without a
// word, so one missing component does not stop the others.
void Apply(Player::Character& character, const GearSetStatBoost& boost, float sign) {
    if (Combat::CombatEvents* events = character.combatEvents.get())
        for (const GearStatIncrease& entry : boost.gearStatIncreases) {
            // Flat values and percentages travel as two different events, so an entry must be
            // withdrawn through the same branch that granted it.
            if (entry.additive)
                events->InvokePermanentStatAddedEvent(entry.stat, sign * entry.boostValue);
            else
                events->InvokePermanentStatChangeAppliedEvent(entry.stat, sign * entry.boostValue);
        }
    // The boost is stored in percent points and passed on as a fraction: 15 becomes 0.15 on grant
    // and -0.15 on withdrawal.
    if (boost.healBoost)
        if (Combat::Health* health = character.health.get()) health->AddHealBoost(sign * boost.healBoostValue * 0.01f);
    if (boost.mpRecoverBoost)
        if (Combat::Mana* mana = character.mana.get()) mana->AddMpRecoverBoost(sign * boost.mpRecoverBoostValue * 0.01f);
}

}  // namespace

void GearSetStatBoost::ExecutePassiveAbility(Engine::Object& user) const {
    Player::Character* character = user.GetComponent<Player::Character>();
    // Tested before anything is applied. Apply alone would skip the stat events yet still add the
    // heal and mana boosts, leaving the set half granted.
    if (!character || !character->combatEvents.get()) {
        Engine::Log::Error("CombatEvents component not found on user");
        return;
    }
    Apply(*character, *this, 1.f);
    // The callback runs after this call has returned, so it owns a copy and does not rely on this
    // ability still existing or being unchanged.
    const GearSetStatBoost copy = *this;
    GearSetInstalledEffect::Install(user, name, [copy] {
        // Withdrawn from whoever is the character now.
        if (Player::Character* current = Foundation::Utils::Character()) Apply(*current, copy, -1.f);
    });
}

// Entries of the same stat add up, but flat and percentage ones are kept apart: flat 10 and flat 5
// give 15 for additive, and a 5 percent entry counts only when additive is false. No match gives
// 0.
float GearSetStatBoost::BoostOf(Combat::Stats stat, bool additive) const {
    float sum = 0.f;
    for (const GearStatIncrease& entry : gearStatIncreases)
        if (entry.stat == stat && entry.additive == additive) sum += entry.boostValue;
    return sum;
}

std::string GearSetStatBoost::HexFromValue(float change) {
    return Foundation::Utils::HexFromValue(change, "#FFFFFF", "#FFB51F", "#D20003");
}

std::string GearSetStatBoost::GetDescription() const {
    using Foundation::Utils;
    std::string text = "\n";
    for (const GearStatIncrease& entry : gearStatIncreases) {
        // Regeneration is tested first and reads per second. A flat raise of a plain stat is a
        // signed whole number, so 12 gives "+12"; the rest take one decimal and a percent sign, so
        // 12.5 gives "+12.5%".
        const char* format = entry.stat == Combat::Stats::MP_REGEN || entry.stat == Combat::Stats::HP_REGEN ? "{0:+#;-#;0}/s"
                             : entry.additive && !Utils::StatPercentage(entry.stat)                            ? "{0:+#;-#;0}"
                                                                                                                : "{0:+0.0;-0.0;0.0}%";
        text += Foundation::GetStatText(entry.stat, Utils::StatPercentage(entry.stat)) + ": <color=" + HexFromValue(entry.boostValue) +
                ">" + Engine::Format(format, entry.boostValue) + "</color>\n";
    }
    if (healBoost)
        text += Engine::Format("{0}: <color=#40FF6B>{1:+0.0;-0.0;0.0}%</color>", Utils::LocalizeString("HealBoost", "Table_Stats"),
                               healBoostValue) + "\n";
    if (mpRecoverBoost)
        text += Engine::Format("{0}: <color=#26C9FF>{1:+0.0;-0.0;0.0}%</color>",
                               Utils::LocalizeString("MpRecoveryBoost", "Table_Stats"), mpRecoverBoostValue) + "\n";
    return text;
}

void GearSetStatBoost::Register() {
    GearSetAbilities::Register(kKind, [](const Engine::Json& data) -> std::shared_ptr<const GearSetAbility> {
        auto boost = std::make_shared<GearSetStatBoost>();
        // A missing required field or a wrong type throws, and the catch turns that into a log
        // line and null, so a partly read ability is not handed out.
        try {
            if (auto it = data.find("gearStatIncreases"); it != data.end())
                for (const Engine::Json& entry : *it) {
                    GearStatIncrease increase;
                    const int stat = entry.at("stat").get<int>();
                    // Checked before the cast, so a number outside 0 to kStatCount - 1 cannot
                    // become a Stats value.
                    if (stat < 0 || stat >= Combat::kStatCount) throw std::runtime_error("a stat is out of range");
                    increase.stat = static_cast<Combat::Stats>(stat);
                    increase.boostValue = entry.at("boostValue").get<float>();
                    increase.additive = entry.value("additive", true);
                    boost->gearStatIncreases.push_back(increase);
                }
            boost->healBoost = data.value("healBoost", false);
            boost->healBoostValue = data.value("healBoostValue", 0.f);
            boost->mpRecoverBoost = data.value("mpRecoverBoost", false);
            boost->mpRecoverBoostValue = data.value("mpRecoverBoostValue", 0.f);
        } catch (const std::exception& e) {
            Engine::Log::Error("GearSetStatBoost: {}", e.what());
            return nullptr;
        }
        return boost;
    });
}

}  // namespace Duskreach::Gear
