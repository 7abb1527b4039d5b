/*
 * Builds stacks from the hits the player takes and gives a buff when they are full. The component
 * listens to the global character-damaged event; below the maximum a hit raises the count and
 * replaces the stat changes with larger ones. Two routines run apart from each other: StackTimer
 * drops the stacks after a quiet spell, and BuffGate limits how often the full-stack buff is
 * given. Undoing the effect stops both and withdraws the changes.
 */
#include "set_effects/iron_sentinel.h"

#include "combat/entity_stats.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/resources/resource_lookups.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "player/character.h"

#include <algorithm>

namespace Duskreach::SetEffects {

// Regeneration stats are written per second and others as a plain whole number without a percent
// sign: 3 becomes "+3/s" or "+3".
std::string StackBoostLine(const Combat::StatBoost& boost) {
    using Foundation::Utils;
    const bool perSecond = boost.stat == Combat::Stats::MP_REGEN || boost.stat == Combat::Stats::HP_REGEN;
    return Engine::Format("{0}: <color=#FFB51F>{1}</color>\n", Foundation::GetStatText(boost.stat, Utils::StatPercentage(boost.stat)),
                          Engine::Format(perSecond ? "{0:+#;-#;0}/s" : "{0:+0;-0;0}", boost.boostValue));
}

void GearSetIronSentinel::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearIronSentinelComponent>(user, "IronSentinelGearSet");
    if (!component) return;
    component->InitializeComponent(*this);
    Announce(component, component, Card(kIdentifier, Passives::PassiveType::Stacking));
}

std::string GearSetIronSentinel::GetDescription() const {
    using Foundation::Utils;
    std::string text = "\n" + Engine::Format(Utils::LocalizeString("GS_IronSentinel_01", "Table_GearSets"), stackDuration, maxStacks) + "\n";
    for (const Combat::StatBoost& boost : stackableStatBoost) text += StackBoostLine(boost);
    text += Engine::Format(Utils::LocalizeString(descriptionKey, "Table_GearSets"), maxStacks) + "\n";
    return text + fullStacksBuff.GetDescription();
}

std::shared_ptr<const Gear::GearSetAbility> GearSetIronSentinel::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetIronSentinel>();
    asset->ReadCommon(data);
    ReadMember(data, "stackableStatBoost", asset->stackableStatBoost);
    ReadMember(data, "fullStacksBuff", asset->fullStacksBuff);
    ReadMember(data, "maxStacks", asset->maxStacks);
    ReadMember(data, "stackDuration", asset->stackDuration);
    ReadMember(data, "fullStacksCooldown", asset->fullStacksCooldown);
    return asset;
}

void GearIronSentinelComponent::InitializeComponent(const GearSetIronSentinel& asset) {
    // The numbers are copied before the scene test, so the description has real values outside a
    // run too.
    stackableStatBoost_ = asset.stackableStatBoost;
    fullStacksBuff_ = asset.fullStacksBuff;
    maxStacks_ = asset.maxStacks;
    stackDuration_ = asset.stackDuration;
    fullStacksCooldown_ = asset.fullStacksCooldown;
    // Outside a run there is no subscription, and inRun_ stays false so that UndoEffect skips the
    // withdrawal.
    if (!Foundation::Utils::InRunScene()) return;
    inRun_ = true;
    character_ = Foundation::Utils::Character();
    currentStacks_ = 0;
    currentStackTimer_ = 0.f;
    Keep(Foundation::GameStaticEvents::OnCharacterDamaged.Subscribe(this, &GearIronSentinelComponent::OnCharacterDamaged));
}

void GearIronSentinelComponent::OnCharacterDamaged(const Combat::DamageResult&, float, bool) {
    if (maxStacks_ <= 0) return;
    // A hit at full stacks leaves the boosts as they are. It can give the buff again if the gate
    // has opened since, and it renews the countdown.
    if (currentStacks_ == maxStacks_) {
        if (!fullStacksBuffActive_) GiveFullStacksBuff();
        RestartStackTimer();
        return;
    }
    currentStacks_ = std::min(currentStacks_ + 1, maxStacks_);
    if (Combat::EntityStats* stats = playerStats()) {
        for (const Combat::StatBoost& boost : stackableStatBoost_) {
            // One change per stat: a stat listed twice keeps the later entry's.
            if (auto it = statBoostChanges_.find(boost.stat); it != statBoostChanges_.end()) {
                // The old change goes before the new one is added, because the new value already
                // covers all stacks. With a boost of 4, the second hit deducts 4 and adds 8;
                // without the deduction the total would be 12.
                stats->DeductStackableStatChange(it->second);
                statBoostChanges_.erase(it);
            }
            // The value grows with the count: a boost of 4 is 4, 8 and 12 at one, two and three
            // stacks.
            Combat::StatChange change(boost.stat, boost.boostValue * static_cast<float>(currentStacks_), stackDuration_);
            statBoostChanges_.emplace(boost.stat, change);
            stats->AddStackableStatChange(change);
        }
    }
    // Catches the hit that has just filled the stacks, so the buff does not wait for a further
    // hit.
    if (currentStacks_ == maxStacks_ && !fullStacksBuffActive_) GiveFullStacksBuff();
    RestartStackTimer();
}

void GearIronSentinelComponent::GiveFullStacksBuff() {
    if (Player::Character* c = character()) fullStacksBuff_.ActivateEffects(c);
    // The gate starts with the buff, and a previous gate is ended first so that it cannot open
    // this one early.
    cooldown_.Kill();
    cooldown_ = Engine::Routines::Start(*this, BuffGate(this));
}

void GearIronSentinelComponent::RestartStackTimer() {
    // Ending the old countdown leaves a single routine subtracting from currentStackTimer_.
    stackTimer_.Kill();
    stackTimer_ = Engine::Routines::Start(*this, StackTimer(this));
}

Engine::Routine GearIronSentinelComponent::BuffGate(Engine::Handle<GearIronSentinelComponent> self) {
    // Despite its name the flag says that the buff may not be given again yet. It lasts for
    // fullStacksCooldown_, whatever the buff's own length.
    self->fullStacksBuffActive_ = true;
    co_await Engine::WaitSeconds(self->fullStacksCooldown_);
    if (self) self->fullStacksBuffActive_ = false;
}

Engine::Routine GearIronSentinelComponent::StackTimer(Engine::Handle<GearIronSentinelComponent> self) {
    self->currentStackTimer_ = self->stackDuration_;
    while (self && self->currentStackTimer_ > 0.f) {
        co_await Engine::NextFrame();
        if (self) self->currentStackTimer_ -= Engine::Time::deltaTime();
    }
    if (self) self->Withdraw();
}

// Leaves the buff gate alone: stacks that fall and fill again within the cooldown give no second
// buff until it ends. With no stacks held the map is empty and nothing is deducted.
void GearIronSentinelComponent::Withdraw() {
    if (Combat::EntityStats* stats = playerStats())
        for (const auto& [stat, change] : statBoostChanges_) stats->DeductStackableStatChange(change);
    statBoostChanges_.clear();
    currentStacks_ = 0;
}

void GearIronSentinelComponent::UndoEffect() {
    // Both routines end before the withdrawal, so neither acts on the component after its effect
    // is undone.
    stackTimer_.Kill();
    cooldown_.Kill();
    if (inRun_) Withdraw();
}

std::string GearIronSentinelComponent::GetDescription() {
    using Foundation::Utils;
    sb_ = Engine::Format(Utils::LocalizeString("GS_IronSentinel_01", "Table_GearSets"), stackDuration_, maxStacks_) + "\n";
    for (const Combat::StatBoost& boost : stackableStatBoost_) sb_ += StackBoostLine(boost);
    sb_ += Engine::Format(Utils::LocalizeString("GS_IronSentinel_02", "Table_GearSets"), fullStacksCooldown_) + "\n";
    sb_ += fullStacksBuff_.GetDescription();
    return sb_;
}

}  // namespace Duskreach::SetEffects
