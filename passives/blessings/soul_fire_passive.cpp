/*
 * Loads one grade of the aura from JSON, applies it to the player and describes it.
 * ExecutePassiveAbility looks for a component already in place before installing one, so a further
 * grade updates the same aura and its souls are kept.
 */
#include "passives/blessings/soul_fire_passive.h"

#include "engine/text/format.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_install.h"
#include "passives/blessings/soul_fire_component.h"
#include "passives/passive_announcer.h"

namespace Duskreach::Passives {

void SoulFirePassive::ExecutePassiveAbility(Engine::Object& user) const {
    SoulFireComponent* component = nullptr;
    // Found at any depth under the anchor, not only among its children.
    if (Player::Character* character = user.GetComponent<Player::Character>()) {
        // If there are several, the first found is used.
        const auto found = PassiveAnchor(*character).GetComponentsInChildren<SoulFireComponent>();
        if (!found.empty()) component = found.front();
    }
    // Reached when the user has no Character or the search finds nothing.
    if (!component) component = FindOrInstallPassive<SoulFireComponent>(user, "SoulFire");
    if (!component) return;
    component->InitialiseSoulFirePassive(*this);
    // Comes after the initialisation, so the component is announced with its numbers set.
    AnnouncePassive(component, this, true);
}

std::string SoulFirePassive::GetDescription() const {
    const std::string key = description.empty() ? std::string("Descr_Soulfire_01") : description;
    // The argument order is fixed by the placeholders in the localised string. The radius is shown
    // times 100, so 1.8 reads as 180.
    return Engine::Format(Foundation::Utils::LocalizeString(key, "Table_Blessings"), soulFireRange * 100.f, baseDamage,
                          baseDamagePerSoul, baseBurnChance, chanceToBurnPerSoul, damageReductionNSouls,
                          soulsRequiredForDamageReduction, maxDamageReduction);
}

void from_json(const Engine::Json& json, SoulFirePassive& passive) {
    using Engine::JsonDetail::ReadMember;
    // Fields shared by the passives are read first, then those of this grade.
    passive.ReadCommonFields(json);
    ReadMember(json, "soulFireRange", passive.soulFireRange);
    ReadMember(json, "baseDamage", passive.baseDamage);
    ReadMember(json, "baseDamagePerSoul", passive.baseDamagePerSoul);
    ReadMember(json, "baseBurnChance", passive.baseBurnChance);
    ReadMember(json, "chanceToBurnPerSoul", passive.chanceToBurnPerSoul);
    ReadMember(json, "soulsRequiredForDamageReduction", passive.soulsRequiredForDamageReduction);
    ReadMember(json, "damageReductionNSouls", passive.damageReductionNSouls);
    ReadMember(json, "maxDamageReduction", passive.maxDamageReduction);
}

}  // namespace Duskreach::Passives
