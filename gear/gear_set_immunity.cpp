/*
 * Switches a character's immunities on through its combat events and leaves behind an installed
 * effect that switches the same ones off. Register supplies the factory that reads the lists from
 * designer data, and rejects the whole ability if one value is bad. Execution and undo share
 * Apply, so both walk the same lists under the same flags.
 */
#include "gear/gear_set_immunity.h"

#include "combat/combat_events.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "foundation/shared/utils.h"
#include "gear/gear_set_installed_effect.h"
#include "player/character.h"

#include <algorithm>
#include <cctype>

namespace Duskreach::Gear {

namespace {

// Indexed by the element's numeric value, so the order must follow the enum.
constexpr const char* kElementNames[] = {"Ignis", "Aqua", "Terra", "Venti", "None"};

// A list counts only when its flag is set; entries under a cleared flag raise no events.
void Apply(Combat::CombatEvents& events, const GearSetImmunity& immunity, bool on) {
    if (immunity.immuneToElement)
        for (Combat::ElementType element : immunity.elementImmunities) events.InvokeElementImmunityEvent(element, on);
    if (immunity.immuneToCondition)
        for (Combat::ConditionType condition : immunity.conditionImmunities) events.InvokeConditionImmunityEvent(condition, on);
}

std::string Upper(std::string text) {
    // The unsigned char parameter matters: std::toupper is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

void GearSetImmunity::ExecutePassiveAbility(Engine::Object& user) const {
    Combat::CombatEvents* events = user.GetComponent<Combat::CombatEvents>();
    if (!events) {
        Engine::Log::Error("CombatEvents component not found on user");
        return;
    }
    Apply(*events, *this, true);
    // The undo may run long after this call, so it owns a copy and does not depend on this ability
    // still existing. It also looks the character up when it runs, not keeping a pointer to the
    // user or its events.
    const GearSetImmunity copy = *this;
    GearSetInstalledEffect::Install(user, name, [copy] {
        if (Player::Character* current = Foundation::Utils::Character())
            if (Combat::CombatEvents* now = current->combatEvents.get()) Apply(*now, copy, false);
    });
}

std::string GearSetImmunity::GetDescription() const {
    using Foundation::Utils;
    const std::string label = Utils::LocalizeString("Immunity", "Table_Stats");
    std::string text = "\n";
    for (Combat::ElementType element : elementImmunities) {
        // Clamped to the five names above, so an unexpected value reads as NONE and cannot index
        // past the table.
        const int i = std::clamp(static_cast<int>(element), 0, 4);
        text += "<color=#FF3ED5>" + label + ": " + Upper(kElementNames[i]) + "</color>\n";
    }
    for (Combat::ConditionType condition : conditionImmunities)
        text += "<color=#FF3ED5>" + label + ": " + Utils::LocalizeString(Combat::ToString(condition), "Table_Stats") + "</color>\n";
    return text;
}

void GearSetImmunity::Register() {
    GearSetAbilities::Register(kKind, [](const Engine::Json& data) -> std::shared_ptr<const GearSetAbility> {
        auto immunity = std::make_shared<GearSetImmunity>();
        try {
            immunity->immuneToElement = data.value("immuneToElement", false);
            immunity->immuneToCondition = data.value("immuneToCondition", false);
            if (auto it = data.find("elementImmunities"); it != data.end())
                for (const Engine::Json& e : *it) {
                    const int n = e.get<int>();
                    // Checked before the cast, so 0 to 3 are accepted and 4, the "None" name
                    // above, is refused.
                    if (n < 0 || n > 3) throw std::runtime_error("an element is out of range");
                    immunity->elementImmunities.push_back(static_cast<Combat::ElementType>(n));
                }
            if (auto it = data.find("conditionImmunities"); it != data.end())
                for (const Engine::Json& c : *it) {
                    const int n = c.get<int>();
                    if (n < 0 || n > 17) throw std::runtime_error("a condition is out of range");
                    immunity->conditionImmunities.push_back(static_cast<Combat::ConditionType>(n));
                }
        } catch (const std::exception& e) {
            // Values of the wrong type land here as well as those out of range. The half-filled
            // ability is dropped, and the null result makes the entry's Resolve give up on it.
            Engine::Log::Error("GearSetImmunity: {}", e.what());
            return nullptr;
        }
        return immunity;
    });
}

}  // namespace Duskreach::Gear
