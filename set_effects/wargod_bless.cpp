/*
 * Keeps a stack of stat boosts on the player alive while hits keep landing. Install creates the
 * component, gives it the boost lists and limits and announces it; in a run, OnEnemyDamaged then
 * adds a stack while below the cap and restarts StackTimer. AddChange records in statBoostChanges_
 * what it applies, and Withdraw takes exactly those entries back, either when the timer runs out
 * or when UndoEffect removes the set.
 */
#include "set_effects/wargod_bless.h"

#include "combat/entity_stats.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/resources/resource_lookups.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "gear/gear_set_stacking_buffs.h"
#include "player/character.h"
#include "set_effects/set_effect_asset.h"

namespace Duskreach::SetEffects {

namespace {
const SetEffectCard& Card() {
    // Static, because Install passes out the card's address and it must outlive the call.
    static const SetEffectCard card = [] {
        SetEffectCard c;
        c.passiveName = GearWargodBlessComponent::kIdentifier;
        c.passiveID = Gear::GearSetStackingBuffs::kKind;
        c.passiveType = Passives::PassiveType::Stacking;
        return c;
    }();
    return card;
}

std::string BoostLine(const Combat::StatBoost& boost) {
    using Foundation::Utils;
    const bool perSecond = boost.stat == Combat::Stats::MP_REGEN || boost.stat == Combat::Stats::HP_REGEN;
    // Regeneration is shown per second and other stats as a percentage: 5 reads +5/s, 2.5 reads
    // +2.5%.
    return Foundation::GetStatText(boost.stat, Utils::StatPercentage(boost.stat)) + ": <color=#FFB51F>" +
           Engine::Format(perSecond ? "{0:+#;-#;0}/s" : "{0:+0.0;-0.0;0.0}%", boost.boostValue) + "</color>\n";
}
}  // namespace

Gear::IGearSetRemovable* GearWargodBlessComponent::Install(Engine::Object& holder, const Gear::GearSetStackingBuffs& buffs) {
    auto& component = holder.AddComponent<GearWargodBlessComponent>();
    component.InitializeComponent(buffs.stackableStatBoost, buffs.fullStacksBoost, buffs.stackDuration, buffs.maxStacks);
    Foundation::GameStaticEvents::InvokePassiveDisplayEvent(&component, &Card());
    return &component;
}

void GearWargodBlessComponent::InitializeComponent(const std::vector<Combat::StatBoost>& stackable, const std::vector<Combat::StatBoost>& full,
                                                   float stackDuration, int maxStacks) {
    // Copied before the run test, so GetDescription has its lists and limits outside a run too.
    stackable_ = stackable;
    full_ = full;
    stackDuration_ = stackDuration;
    maxStacks_ = maxStacks;
    if (!Foundation::Utils::InRunScene()) return;
    inRun_ = true;
    character_ = Foundation::Utils::Character();
    currentStacks_ = 0;
    currentStackTimer_ = 0.f;
    Keep(Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(this, &GearWargodBlessComponent::OnEnemyDamaged));
}

void GearWargodBlessComponent::AddChange(const Combat::StatBoost& boost) {
    Combat::EntityStats* stats = playerStats();
    // Without stats nothing is recorded either, so the map holds no change that was not applied.
    if (!stats) return;
    Combat::StatChange change(boost.stat, boost.boostValue, stackDuration_);
    statBoostChanges_[boost.stat].push_back(change);
    stats->AddStackableStatChange(change);
}

void GearWargodBlessComponent::OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult&, Combat::ReactionType,
                                              Player::PassiveCategory, Player::SkillAction) {
    if (maxStacks_ <= 0) return;
    // With a cap of 3, hits one to three each add the stack boosts, the third also adds the
    // full-stacks boosts, and a fourth just restarts the timer.
    if (currentStacks_ < maxStacks_) {
        currentStacks_ = std::min(currentStacks_ + 1, maxStacks_);
        for (const Combat::StatBoost& boost : stackable_) AddChange(boost);
        if (currentStacks_ == maxStacks_)
            for (const Combat::StatBoost& boost : full_) AddChange(boost);
    }
    // The old timer must go first, or both would count the shared currentStackTimer_ down and the
    // stacks would fall early.
    stackTimer_.Kill();
    stackTimer_ = Engine::Routines::Start(*this, StackTimer(this));
}

void GearWargodBlessComponent::Withdraw() {
    // One map holds both lists' changes, so a stat in both is withdrawn whole either way.
    if (Combat::EntityStats* stats = playerStats())
        for (auto& [stat, changes] : statBoostChanges_)
            for (const Combat::StatChange& change : changes) stats->DeductStackableStatChange(change);
    // Emptied so that a second call does not deduct the same changes twice.
    statBoostChanges_.clear();
    currentStacks_ = 0;
}

Engine::Routine GearWargodBlessComponent::StackTimer(Engine::Handle<GearWargodBlessComponent> self) {
    self->currentStackTimer_ = self->stackDuration_;
    while (self && self->currentStackTimer_ > 0.f) {
        co_await Engine::NextFrame();
        if (self) self->currentStackTimer_ -= Engine::Time::deltaTime();
    }
    if (self) self->Withdraw();
}

void GearWargodBlessComponent::UndoEffect() {
    stackTimer_.Kill();
    // Outside a run nothing was subscribed, so there are no stacks to take back.
    if (inRun_) Withdraw();
}

std::string GearWargodBlessComponent::GetDescription() {
    using Foundation::Utils;
    sb_ = Engine::Format(Utils::LocalizeString("GS_WargodBless_01", "Table_GearSets"), stackDuration_, maxStacks_) + "\n";
    for (const Combat::StatBoost& boost : stackable_) sb_ += BoostLine(boost);
    sb_ += Engine::Format(Utils::LocalizeString("GS_WargodBless_02", "Table_GearSets"), maxStacks_) + "\n";
    for (const Combat::StatBoost& boost : full_) sb_ += BoostLine(boost);
    sb_ += Utils::LocalizeString("GS_WargodBless_03", "Table_GearSets");
    return sb_;
}

}  // namespace Duskreach::SetEffects
