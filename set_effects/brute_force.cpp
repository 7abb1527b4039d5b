/*
 * Raises the player's damage by a flat bonus for as long as the effect is in force, and by a
 * second bonus while HP is low. The asset is read from JSON and installs a component on the user,
 * which then follows HP changes. Bonuses reach the combat entity as signed differences, so each
 * amount that was added has to be taken off once.
 */
#include "set_effects/brute_force.h"

#include "combat/combat_entity.h"
#include "combat/combat_events.h"
#include "engine/text/format.h"
#include "foundation/shared/utils.h"
#include "player/character.h"

namespace Duskreach::SetEffects {

void GearSetBruteForce::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearBruteForceComponent>(user, "BruteForceGearSet");
    if (!component) return;
    component->InitializeComponent(*this);
    Announce(component, component, Card(kIdentifier, Passives::PassiveType::Constant), true);
}

std::string GearSetBruteForce::GetDescription() const {
    return "\n" + Engine::Format(Foundation::Utils::LocalizeString(descriptionKey, "Table_GearSets"), normalAttackUpgradePercent,
                                 healthPercentThreshold, additionalUpgradePercent);
}

std::shared_ptr<const Gear::GearSetAbility> GearSetBruteForce::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetBruteForce>();
    asset->ReadCommon(data);
    ReadMember(data, "normalAttackUpgradePercent", asset->normalAttackUpgradePercent);
    ReadMember(data, "healthPercentThreshold", asset->healthPercentThreshold);
    ReadMember(data, "additionalUpgradePercent", asset->additionalUpgradePercent);
    return asset;
}

void GearBruteForceComponent::InitializeComponent(const GearSetBruteForce& asset) {
    // Outside a run nothing is applied and inRun_ is not set, which later keeps UndoEffect from
    // taking off a bonus that was never added.
    if (!Foundation::Utils::InRunScene()) return;
    inRun_ = true;
    character_ = Foundation::Utils::Character();
    normalBonus_ = asset.normalAttackUpgradePercent;
    additionalBonus_ = asset.additionalUpgradePercent;
    threshold_ = asset.healthPercentThreshold / 100.f;
    if (Player::Character* c = character(); c && c->combatEvents)
        Keep(c->combatEvents->OnHpChanged.Subscribe(this, &GearBruteForceComponent::OnHpChanged));
    // The HP is not looked at now: the low-HP bonus waits for the next change.
    Update(normalBonus_);
    upgraded_ = false;
}

void GearBruteForceComponent::Update(float bonus) {
    Player::Character* c = character();
    if (c && c->combatEntity) c->combatEntity->UpdateDamageParameters(bonus);
}

void GearBruteForceComponent::OnHpChanged(float hpFraction, int) {
    // upgraded_ remembers whether the extra bonus is on, so it moves only on a crossing. With a
    // threshold of 0.4, the fractions 0.5, 0.4, 0.3 and 0.45 give nothing, +15, nothing and -15.
    if (hpFraction <= threshold_ && !upgraded_) {
        Update(additionalBonus_);
        upgraded_ = true;
    } else if (hpFraction > threshold_ && upgraded_) {
        Update(-additionalBonus_);
        upgraded_ = false;
    }
}

// Takes off exactly what is on: with the default values 25 points while HP is low, 10 otherwise.
// Clearing inRun_ first makes a second call do nothing.
void GearBruteForceComponent::UndoEffect() {
    if (!inRun_) return;
    inRun_ = false;
    if (upgraded_) Update(-additionalBonus_);
    upgraded_ = false;
    Update(-normalBonus_);
}

std::string GearBruteForceComponent::GetDescription() {
    return Engine::Format(Foundation::Utils::LocalizeString("GS_BruteForce_01", "Table_GearSets"), normalBonus_, threshold_ * 100.f,
                          additionalBonus_);
}

}  // namespace Duskreach::SetEffects
