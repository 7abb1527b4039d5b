/*
 * Turns basic attacks into timed stacks of stat boosts. The asset reads its numbers from JSON,
 * installs a component on the wearer and hands them over, and the component then listens to the
 * character's auto-attack event. An attack below the maximum applies one change per listed boost,
 * keeps a record of it and restarts a countdown routine. When the countdown runs out, or the
 * effect is undone, Withdraw deducts the recorded changes and sets the stack count back to zero.
 */
#include "set_effects/force_of_nature.h"

#include "combat/combat_events.h"
#include "combat/entity_stats.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/resources/resource_lookups.h"
#include "foundation/shared/utils.h"
#include "player/character.h"

namespace Duskreach::SetEffects {

namespace {
std::string BoostLines(const std::vector<Combat::StatBoost>& boosts) {
    using Foundation::Utils;
    std::string text;
    for (const Combat::StatBoost& boost : boosts) {
        // The two regeneration stats are shown as an amount per second, the rest as a percentage
        // with one decimal: 2 reads "+2/s" for HP_REGEN, while 2.5 on another stat reads "+2.5%".
        const bool perSecond = boost.stat == Combat::Stats::MP_REGEN || boost.stat == Combat::Stats::HP_REGEN;
        text += Engine::Format("{0}: <color=#FFB51F>{1}</color>\n", Foundation::GetStatText(boost.stat, Utils::StatPercentage(boost.stat)),
                               Engine::Format(perSecond ? "{0:+#;-#;0}/s" : "{0:+0.0;-0.0;0.0}%", boost.boostValue));
    }
    return text;
}
}  // namespace

void GearSetForceOfNature::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearForceOfNatureComponent>(user, "ForceOfNatureGearSet");
    if (!component) return;
    // The component takes its numbers before it is announced, so its card is backed by a component
    // that is already set up.
    component->InitializeComponent(*this);
    Announce(component, component, Card(kIdentifier, Passives::PassiveType::Stacking));
}

std::string GearSetForceOfNature::GetDescription() const {
    return "\n" + Engine::Format(Foundation::Utils::LocalizeString(descriptionKey, "Table_GearSets"), stackDuration, maxStacks, maxStacksLifesteal) +
           "\n" + BoostLines(statBoosts);
}

std::shared_ptr<const Gear::GearSetAbility> GearSetForceOfNature::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetForceOfNature>();
    asset->ReadCommon(data);
    ReadMember(data, "statBoosts", asset->statBoosts);
    ReadMember(data, "maxStacks", asset->maxStacks);
    ReadMember(data, "stackDuration", asset->stackDuration);
    ReadMember(data, "maxStacksLifesteal", asset->maxStacksLifesteal);
    return asset;
}

void GearForceOfNatureComponent::InitializeComponent(const GearSetForceOfNature& asset) {
    // Outside a run nothing is subscribed and inRun_ stays false, so UndoEffect later knows there
    // is nothing to withdraw.
    if (!Foundation::Utils::InRunScene()) return;
    inRun_ = true;
    character_ = Foundation::Utils::Character();
    statBoosts_ = asset.statBoosts;
    maxStacks_ = asset.maxStacks;
    stacksDuration_ = asset.stackDuration;
    maxStacksLifesteal_ = asset.maxStacksLifesteal;
    if (Player::Character* c = character(); c && c->combatEvents)
        Keep(c->combatEvents->OnAutoAttack.Subscribe(this, &GearForceOfNatureComponent::OnAutoAttack));
}

void GearForceOfNatureComponent::OnAutoAttack(int, Engine::Vec3, float, bool) {
    Player::Character* c = character();
    Combat::EntityStats* stats = playerStats();
    if (!c || !stats || maxStacks_ <= 0) return;
    // At full stacks an attack renews the time and adds no further boost.
    if (currentStacks_ >= maxStacks_) {
        RestartTimer();
        return;
    }
    const int n = currentStacks_ + 1;
    currentStacks_ = std::min(n, maxStacks_);
    // Holds on the single step that reaches the maximum, with 5 stacks the one from 4 to 5, so
    // life steal is granted once per filling.
    if (n == maxStacks_ && c->combatEvents) c->combatEvents->InvokePermanentStatAddedEvent(Combat::Stats::LIFESTEAL, maxStacksLifesteal_);
    for (const Combat::StatBoost& boost : statBoosts_) {
        Combat::StatChange change(boost.stat, boost.boostValue, stacksDuration_);
        // A copy is kept so that Withdraw can deduct the very same change. A stat gathers one
        // entry per stack: a boost of 2 after three attacks leaves three entries, 6 in all.
        statBoostChanges_[boost.stat].push_back(change);
        stats->AddStackableStatChange(change);
    }
    RestartTimer();
}

void GearForceOfNatureComponent::RestartTimer() {
    // The old countdown must end first, or two routines would both subtract from
    // currentStackTimer_ and the stacks would fall early.
    stackTimer_.Kill();
    stackTimer_ = Engine::Routines::Start(*this, StackTimer(this));
}

void GearForceOfNatureComponent::Withdraw() {
    Player::Character* c = character();
    // Full stacks are judged before the count is zeroed below. The test for more than 0 keeps a
    // maximum of 0 from passing as full and taking away life steal that was not granted.
    if (currentStacks_ >= maxStacks_ && currentStacks_ > 0 && c && c->combatEvents)
        c->combatEvents->InvokePermanentStatAddedEvent(Combat::Stats::LIFESTEAL, -maxStacksLifesteal_);
    if (Combat::EntityStats* stats = playerStats())
        for (auto& [stat, changes] : statBoostChanges_)
            for (const Combat::StatChange& change : changes) stats->DeductStackableStatChange(change);
    statBoostChanges_.clear();
    currentStacks_ = 0;
}

Engine::Routine GearForceOfNatureComponent::StackTimer(Engine::Handle<GearForceOfNatureComponent> self) {
    self->currentStackTimer_ = self->stacksDuration_;
    while (self && self->currentStackTimer_ > 0.f) {
        co_await Engine::NextFrame();
        // The component may be gone after the wait for a frame, so the handle is asked again
        // before the timer is touched.
        if (self) self->currentStackTimer_ -= Engine::Time::deltaTime();
    }
    if (self) self->Withdraw();
}

void GearForceOfNatureComponent::UndoEffect() {
    stackTimer_.Kill();
    if (inRun_) Withdraw();
}

std::string GearForceOfNatureComponent::GetDescription() {
    sb_ = Engine::Format(Foundation::Utils::LocalizeString("GS_ForceOfNature_01", "Table_GearSets"), stacksDuration_, maxStacks_, maxStacksLifesteal_) +
          "\n" + BoostLines(statBoosts_);
    return sb_;
}

}  // namespace Duskreach::SetEffects
