/*
 * Carries a skill from press to cooldown in stages that meet through shared state. ActivateSkill
 * reserves the slot in inputBufferSet_ and starts the aim, InputBufferTick takes finished aims
 * from inputBuffer_ and starts their effects, and the executed event charges the mana and moves
 * the phase. ResetPhase, reached from that event or from the end of a recast window, starts the
 * cooldown that Tick runs down. InitializeSkillSet has to fill slots_ first: until then look-ups
 * find no skill and presses do nothing. The remaining handlers adjust modifiers, refund cooldowns
 * and free reserved slots.
 */
#include "player/character_skill_manager.h"

#include "abilities/ability.h"
#include "abilities/ability_data.h"
#include "abilities/effect_interfaces.h"
#include "combat/character_events.h"
#include "combat/combat_entity.h"
#include "combat/combat_events.h"
#include "combat/entity_stats.h"
#include "combat/mana.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "player/animate_character.h"
#include "player/character.h"
#include "player/character_crowd_control_states.h"
#include "player/character_details_so.h"
#include "player/character_skill_so.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Player {

using Abilities::Ability;
using Abilities::AbilityData;
using Foundation::GameStaticEvents;

namespace {

// Round half to even, as every integer amount taken from a real number.
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

// Appends to the list without clearing it, so one list can gather the effects of several
// abilities. The shared pointers keep the effects alive along with the list.
void CollectMotionEffects(const Ability& ability, std::vector<std::shared_ptr<Abilities::AbilityEffects::AbilityEffect>>& into) {
    for (const auto& effect : ability.GetAbilityEffects())
        if (dynamic_cast<Abilities::AbilityEffects::IMotionEffect*>(effect.get())) into.push_back(effect);
}

}  // namespace

// ---- lifecycle -------------------------------------------------------------------------------

void CharacterSkillManager::OnCreate() { character_ = object().GetComponent<Character>(); }

void CharacterSkillManager::OnEnable() {
    Subscribe();
    // Started on every enable, not once: a book switched off and on again must go on casting.
    inputBufferRoutine_.Kill();
    inputBufferRoutine_ = Engine::Routines::Start(*this, InputBufferTick(this));
}

// Stops only the queue routine. Commands already queued and their reserved slots stay, and since
// ageing happens inside that routine, their waiting time stands still until the next enable.
void CharacterSkillManager::OnDisable() {
    inputBufferRoutine_.Kill();
    inputBufferRoutine_.Reset();
}

void CharacterSkillManager::OnDestroy() { OnDisable(); }

void CharacterSkillManager::Subscribe() {
    Character* c = character_.get();
    // An empty handle is looked up once more here, so enabling does not depend on OnCreate having
    // found the character. Without a character only the static events below are subscribed.
    if (!c) c = (character_ = object().GetComponent<Character>()).get();
    if (c) {
        if (CharacterEvents* events = c->characterEvents.get()) {
            Keep(events->OnSkillCooldownChanged.Subscribe(this, &CharacterSkillManager::OnSkillCooldownChanged));
            Keep(events->OnCooldownsRefunded.Subscribe(this, &CharacterSkillManager::OnCooldownRefunded));
            Keep(events->OnAbilityCostChanged.Subscribe(this, &CharacterSkillManager::OnAbilityCostChanged));
            Keep(events->OnStatsValueUpdated.Subscribe(this, &CharacterSkillManager::OnStatsValueUpdated));
            Keep(events->OnCrowdControlApplied.Subscribe(this, &CharacterSkillManager::OnCrowdControlApplied));
            Keep(events->OnDodgeInitiated.Subscribe(this, &CharacterSkillManager::OnDodgeInitiated));
            SubscribeUpgrades(*events);
        }
    }
    Keep(GameStaticEvents::OnAbilityExecuted.Subscribe(this, &CharacterSkillManager::OnAbilityExecutedHandler));
    Keep(GameStaticEvents::OnToggleableAbilityActivated.Subscribe(this, &CharacterSkillManager::OnToggleAbilityActivatedHandler));
    Keep(GameStaticEvents::OnAbilityToggledOff.Subscribe(this, &CharacterSkillManager::OnAbilityToggledOffHandler));
}

// ---- set-up ----------------------------------------------------------------------------------

void CharacterSkillManager::InitializeSkillSet(const std::vector<std::shared_ptr<const CharacterSkillSO>>& skillSet) {
    skillSet_.clear();
    // Running recast windows have to end before the slots go. SkillPhaseTimer finds its slot by
    // key, so a surviving timer would reset the phase of the new skill in that slot and start its
    // cooldown.
    for (auto& [slot, skill] : slots_) skill.phaseWindow.Kill();
    slots_.clear();
    motionEffects_.clear();
    inputBuffer_.clear();
    inputBufferSet_.clear();
    skillModsDictionary_.clear();
    for (const auto& skill : skillSet) {
        if (!skill || !skill->baseAbility) continue;
        const SkillAction slot = skill->skillAction;
        // The first skill listed for a slot wins. The test sees entries added earlier in this same
        // loop because slots_ was emptied above.
        if (HasSkill(slot)) {
            Engine::Log::Error("Skill set: a second skill for slot {} is left out.", static_cast<int>(slot));
            continue;
        }
        skillSet_.push_back(skill);
        SkillSlot& s = slots_[slot];
        s.ability = skill->baseAbility->Copy();
        s.phases = skill->AbilityPhases();
        s.upgradeLevel = 1;
        s.modificationPhase = ModificationPhase::Start;
        RegisterModifications(*skill);
        s.modificationChoices = skill->modificationChoices;
        s.mpCost = skill->baseAbility->cost;
        s.cooldown = skill->baseAbility->cooldownTime;
        s.upgrades = CharacterSkillUpgrade{};
        // Gathered from the slot's own ability and its recasts, the objects ExecuteEffects later
        // starts, so that a dodge stops the effects that are really running.
        CollectMotionEffects(*s.ability, motionEffects_);
        for (const SkillPhase& phase : s.phases) CollectMotionEffects(*phase.ability, motionEffects_);
    }
    Engine::Routines::Start(*this, PreloadPoolableObjects(this));
}

// Waits one frame, then preloads the first casts of all slots before any recast. The handle is
// tested after the wait because the component may be gone by then; nothing suspends after that, so
// one test is enough.
Engine::Routine CharacterSkillManager::PreloadPoolableObjects(Engine::Handle<CharacterSkillManager> self) {
    co_await Engine::NextFrame();
    if (!self) co_return;
    for (const auto& [slot, skill] : self->slots_)
        if (skill.ability) skill.ability->PreloadPoolableObjects();
    for (const auto& [slot, skill] : self->slots_)
        for (const SkillPhase& phase : skill.phases) phase.ability->PreloadPoolableObjects();
}

// ---- costs and queries -----------------------------------------------------------------------

const SkillSlot* CharacterSkillManager::Skill(SkillAction slot) const {
    // An entry without an ability counts as no skill, so callers that get a pointer may use its
    // ability unchecked. The pointer stays valid until slots_ is cleared, as map nodes do not
    // move.
    auto it = slots_.find(slot);
    return it == slots_.end() || !it->second.ability ? nullptr : &it->second;
}

SkillSlot* CharacterSkillManager::Skill(SkillAction slot) {
    auto it = slots_.find(slot);
    return it == slots_.end() || !it->second.ability ? nullptr : &it->second;
}

bool CharacterSkillManager::IsSkillOnCooldown(SkillAction slot) const {
    const SkillSlot* skill = Skill(slot);
    // The presence of a value decides, not its size: a slot with 0 seconds left still counts as
    // cooling down until Tick or a refund removes the value.
    return skill && skill->cooldownLeft;
}

// Recasts are stored from index 0, so Second reads phases[0] and Third reads phases[1]. A phase
// with no stored recast falls back to the base ability; null means the slot has no skill.
Ability* CharacterSkillManager::PhaseAbility(SkillAction slot, SkillPhaseIndex phase) const {
    const SkillSlot* skill = Skill(slot);
    if (!skill) return nullptr;
    if (phase != SkillPhaseIndex::Base) {
        const std::size_t index = phase == SkillPhaseIndex::Second ? 0 : 1;
        if (index < skill->phases.size()) return skill->phases[index].ability.get();
    }
    return skill->ability.get();
}

SkillPhaseIndex CharacterSkillManager::GetSkillPhase(SkillAction slot) const {
    const SkillSlot* skill = Skill(slot);
    return skill ? skill->phase : SkillPhaseIndex::Base;
}

Ability* CharacterSkillManager::GetCurrentAbility(SkillAction slot) const { return PhaseAbility(slot, GetSkillPhase(slot)); }

int CharacterSkillManager::CostOf(SkillAction slot, float designerCost) const {
    const SkillSlot* skill = Skill(slot);
    // A positive modifier lowers the cost and a negative one raises it. With a designer cost of
    // 40, a slot modifier of 0.25 and a global factor of 0.5, the result is 0.5 * (40 * 0.75) =
    // 15.
    const float slotFactor = 1.f - (skill ? skill->costModifier : 0.f);
    // A cost reduction past 100 % makes the skill free; it never pays mana back.
    return std::max(0, RoundHalfEven(globalCostModifier_ * (designerCost * slotFactor)));
}

// The first cast uses the stored mpCost, which already includes the slot's upgrades; a recast uses
// its own ability's cost. Both then go through CostOf, so slot and global modifiers apply to
// either.
int CharacterSkillManager::PhaseCost(SkillAction slot) const {
    if (!HasSkill(slot)) return 0;
    const SkillPhaseIndex phase = GetSkillPhase(slot);
    if (phase == SkillPhaseIndex::Base) return CostOf(slot, Skill(slot)->mpCost);
    const Ability* ability = PhaseAbility(slot, phase);
    return CostOf(slot, ability ? ability->cost : 0.f);
}

int CharacterSkillManager::GetCurrentAbilityMpCost(SkillAction slot) const { return PhaseCost(slot); }

float CharacterSkillManager::GetCurrentAbilityCd(SkillAction slot) const {
    if (!HasSkill(slot)) return 0.f;
    const SkillPhaseIndex phase = GetSkillPhase(slot);
    const Ability* ability = PhaseAbility(slot, phase);
    const SkillSlot& skill = *Skill(slot);
    // For a recast, cooldownTime is also the length of its window, as UpdateSkillPhase passes it
    // to the timer. The cooldown that starts after the cycle comes from skill.cooldown whatever
    // the phase.
    const float t = phase == SkillPhaseIndex::Base ? skill.cooldown : (ability ? ability->cooldownTime : 0.f);
    return SkillCooldown::Shown(t, skill.cooldownModifier, globalCooldownModifier_);
}

float CharacterSkillManager::GetCDTimeRemaining(SkillAction slot) const {
    const SkillSlot* skill = Skill(slot);
    return skill && skill->cooldownLeft ? *skill->cooldownLeft : 0.f;
}

// The divisor is the stored cooldown before slot and global modifiers: 3 seconds left of a stored
// 12 give 0.25. A stored cooldown of 0 or less returns 0 and so avoids the division.
float CharacterSkillManager::GetCDTimeFraction(SkillAction slot) const {
    const SkillSlot* skill = Skill(slot);
    if (!skill || !skill->cooldownLeft || skill->cooldown <= 0.f) return 0.f;
    return *skill->cooldownLeft / skill->cooldown;
}

std::string CharacterSkillManager::GetBaseSkillIcon(SkillAction slot) const {
    const SkillSlot* skill = Skill(slot);
    return skill ? skill->ability->abilitySprite : std::string();
}

// Starts from the ability's own values each time, so repeated calls do not compound the
// reductions. A cost of 25 with a reduction of 0.5 gives 12.5, stored as 12. A cooldown already
// running keeps its remaining time.
void CharacterSkillManager::UpdateCostAndCd(SkillAction slot) {
    SkillSlot* skill = Skill(slot);
    if (!skill) return;
    if (!skill->upgrades) skill->upgrades.emplace();
    const CharacterSkillUpgrade& upgrade = *skill->upgrades;
    skill->cooldown = SkillCooldown::Upgraded(skill->ability->cooldownTime, upgrade.skillCooldownReduction);
    skill->mpCost = static_cast<float>(std::max(0, RoundHalfEven(skill->ability->cost * (1.f - upgrade.skillMpCostReduction))));
}

// ---- the press and the queue -----------------------------------------------------------------

bool CharacterSkillManager::NotInAction() const {
    const Character* c = character_.get();
    const Combat::CombatEntity* combat = c ? c->combatEntity.get() : nullptr;
    // A character without a combat entity counts as free, so its queue is not held back.
    return !combat || !combat->InAction();
}

void CharacterSkillManager::ShowInsufficientMana() const {
    const Character* c = character_.get();
    if (Combat::CombatEvents* hub = c ? c->combatEvents.get() : nullptr)
        hub->InvokeSpawnFeedbackTextEvent(Foundation::Utils::LocalizeString(kInsufficientMana, "Table_Stats"));
}

// Refusals are silent except for missing mana, which shows a text. The slot, cooldown and buffer
// tests come first, so a press on a busy slot does not show that text.
void CharacterSkillManager::ActivateSkill(SkillAction slot) {
    if (!HasSkill(slot) || IsSkillOnCooldown(slot) || inputBufferSet_.contains(slot)) return;
    Character* c = character_.get();
    if (!c) return;
    // A character without crowd-control states may act, whereas one without a mana component is
    // refused below.
    if (const CharacterCrowdControlStates* cc = c->crowdControlStates.get(); cc && !cc->CanAct()) return;
    const Combat::Mana* mana = c->mana.get();
    if (!mana || !mana->HasEnoughMana(PhaseCost(slot))) {
        ShowInsufficientMana();
        return;
    }
    Ability* ability = GetCurrentAbility(slot);
    if (!ability || !ability->GetTargetingStrategy()) return;
    // The callback holds a handle instead of a raw pointer because the aim can outlive this
    // component; a late result is then dropped.
    ability->Activate(object(), slot, [self = Engine::Handle<CharacterSkillManager>(this)](
                                          const std::shared_ptr<AbilityData>& data, SkillAction skill) {
        if (CharacterSkillManager* book = self.get()) book->EnqueueInputCommand(data, skill);
    });
    // Reserves the slot through aiming and queueing. It is freed when the effects have started,
    // the command expires, crowd control empties the queue or a toggle goes off. No mana has been
    // taken yet.
    inputBufferSet_.insert(slot);
}

// Waiting time starts at 0 here, so the time spent aiming does not count towards
// inputBufferSeconds.
void CharacterSkillManager::EnqueueInputCommand(const std::shared_ptr<AbilityData>& data, SkillAction skill) {
    inputBuffer_.emplace_back(skill, data);
}

void CharacterSkillManager::AgeQueuedCommands(float seconds) {
    // All commands age by the same amount and new ones join at the back, so the front has waited
    // longest and testing it alone is enough. With a limit of 1.5, a wait of exactly 1.5 stays and
    // 1.51 is dropped.
    for (InputCommand& command : inputBuffer_) command.waited += seconds;
    // Cast long after the press, a skill would come as a surprise: it is dropped unpaid.
    while (!inputBuffer_.empty() && inputBuffer_.front().waited > inputBufferSeconds) {
        inputBufferSet_.erase(inputBuffer_.front().input);
        inputBuffer_.pop_front();
    }
}

Engine::Routine CharacterSkillManager::InputBufferTick(Engine::Handle<CharacterSkillManager> self) {
    for (;;) {
        // Fetched anew on each pass: the raw pointer must not be used after a wait, during which
        // the component may be destroyed.
        CharacterSkillManager* book = self.get();
        if (!book) co_return;
        // A press during an attack or another skill waits here until the character is free.
        if (book->inputBuffer_.empty() || !book->NotInAction()) {
            co_await Engine::NextFrame();
            if (self) self->AgeQueuedCommands(Engine::Routines::DeltaTime());
            continue;
        }
        // Taken out of the queue before the effects start, because those can raise events whose
        // handlers clear inputBuffer_; a reference into the deque would then dangle.
        InputCommand command = std::move(book->inputBuffer_.front());
        book->inputBuffer_.pop_front();
        book->ExecuteEffects(command.data, command.input);
        // Starting the effects can also destroy this component, so the handle is tested again
        // before its members are touched.
        if (!self) co_return;
        self->inputBufferSet_.erase(command.input);
        // At most one start a frame; the rest of the queue waits out the action just begun.
        do {
            // Waits at least one frame even if the character still looks free, which gives the new
            // action time to register. Ageing goes on meanwhile, so a long action can make the
            // remaining commands expire.
            co_await Engine::NextFrame();
            if (!self) co_return;
            self->AgeQueuedCommands(Engine::Routines::DeltaTime());
        } while (!self->NotInAction());
    }
}

void CharacterSkillManager::ExecuteEffects(const std::shared_ptr<AbilityData>& data, SkillAction slot) {
    if (!HasSkill(slot)) return;
    // The phase is read when the effects start, not at the press, so it is the slot's state at
    // this moment that picks the ability and the animator.
    const SkillPhaseIndex phase = GetSkillPhase(slot);
    Ability* ability = PhaseAbility(slot, phase);
    if (!ability) return;
    Character* c = character_.get();
    // The mana was checked at the press only: when another skill has spent it since, the cast
    // still goes on, and taking the cost at its execution takes nothing.
    if (c) {
        if (phase != SkillPhaseIndex::Base) {
            const auto& phases = Skill(slot)->phases;
            const std::size_t index = phase == SkillPhaseIndex::Second ? 0 : 1;
            if (index < phases.size() && phases[index].animatorController)
                c->SetRuntimeAnimatorController(phases[index].animatorController);
            // A new controller starts from its defaults: the skill state and facing come back.
            if (AnimateCharacter* animate = c->object().GetComponent<AnimateCharacter>()) animate->RebindSkillAnimation();
        } else if (!Skill(slot)->phases.empty() && c->characterDetails && c->characterDetails->combatAnimatorController) {
            // Puts the class's combat controller back for the first cast of a slot that has
            // recasts, since such a recast may have installed its own.
            c->SetRuntimeAnimatorController(c->characterDetails->combatAnimatorController);
        }
    }
    ability->StartEffects(data, slot);
}

// ---- phases and cooldowns --------------------------------------------------------------------

void CharacterSkillManager::OnAbilityExecutedHandler(SkillAction skill) {
    // A dodge is left out, so its execution takes no mana and starts no cooldown here. For other
    // slots, a false result means no recast follows and the cycle ends with the cooldown.
    if (skill == SkillAction::Dodge || !HasSkill(skill)) return;
    if (!SwitchSkillPhase(skill)) ResetPhase(skill);
}

// Charges the cast just executed and opens the next recast window if there is one. Returns false
// when the cycle is over and the caller must run ResetPhase. The slot must hold a skill, as it is
// dereferenced unchecked.
bool CharacterSkillManager::SwitchSkillPhase(SkillAction slot) {
    const Character* c = character_.get();
    if (CharacterEvents* events = c ? c->characterEvents.get() : nullptr) events->InvokeSkillPhaseTimerChangedEvent(slot, 0.f);
    Combat::Mana* mana = c ? c->mana.get() : nullptr;
    // Read before the phase moves on, because PhaseCost prices the current phase; later it would
    // charge for the next recast.
    const int cost = PhaseCost(slot);
    if (mana) mana->ConsumeMana(cost);
    SkillSlot& skill = *Skill(slot);
    const auto& phases = skill.phases;
    SkillPhaseIndex next = SkillPhaseIndex::Second;
    switch (GetSkillPhase(slot)) {
        case SkillPhaseIndex::Base: next = SkillPhaseIndex::Second; break;
        case SkillPhaseIndex::Second: next = SkillPhaseIndex::Third; break;
        case SkillPhaseIndex::Third:
            skill.phaseWindow.Kill();
            // Announces the return to the first cast. The timer this call starts is ended by the
            // caller's ResetPhase, which finds the phase already at Base and so does not announce
            // it twice.
            UpdateSkillPhase(slot, skill.ability.get(), SkillPhaseIndex::Base);
            return false;
    }
    // Uses the enum's number as a count of recasts needed, so Second must be 1 and Third 2 to
    // agree with PhaseAbility. With one recast stored, leaving Second gives index 2, and 1 < 2
    // ends the cycle.
    const std::size_t index = static_cast<std::size_t>(next);
    if (phases.size() < index) return false;
    UpdateSkillPhase(slot, phases[index - 1].ability.get(), next);
    return true;
}

void CharacterSkillManager::UpdateSkillPhase(SkillAction slot, const Ability* ability, SkillPhaseIndex phase) {
    SkillSlot& skill = *Skill(slot);
    skill.phase = phase;
    const Character* c = character_.get();
    if (CharacterEvents* events = c ? c->characterEvents.get() : nullptr) events->InvokeSkillPhaseChangedEvent(slot, ability);
    Engine::RoutineHandle& window = skill.phaseWindow;
    // The previous window must end first, or its timer would run out during the new phase and
    // reset it early.
    window.Kill();
    window = Engine::Routines::Start(*this, SkillPhaseTimer(this, slot, ability ? ability->cooldownTime : 0.f));
}

// Reports the elapsed share of the window each frame and resets the slot when time runs out: 1
// second of 4 reports 0.25. The end is tested on the following pass, so the last report can be
// slightly above 1. A timer of 0 ends on the first pass.
Engine::Routine CharacterSkillManager::SkillPhaseTimer(Engine::Handle<CharacterSkillManager> self, SkillAction slot, float timer) {
    float elapsed = 0.f;
    for (;;) {
        CharacterSkillManager* book = self.get();
        if (!book) co_return;
        if (elapsed >= timer) {
            // The window ends itself: its handle is let go first so that the reset does not kill
            // the routine that runs it.
            if (SkillSlot* skill = book->Skill(slot)) skill->phaseWindow.Reset();
            book->ResetPhase(slot);
            co_return;
        }
        elapsed += Engine::Routines::DeltaTime();
        const Character* c = book->character_.get();
        if (CharacterEvents* events = c ? c->characterEvents.get() : nullptr)
            events->InvokeSkillPhaseTimerChangedEvent(slot, timer > 0.f ? elapsed / timer : 1.f);
        co_await Engine::NextFrame();
    }
}

// Ends the cycle from any phase. A skill without recasts comes through here as well, already at
// Base, and then only the timer event and the cooldown matter.
void CharacterSkillManager::ResetPhase(SkillAction slot) {
    SkillSlot* skill = Skill(slot);
    if (!skill) return;
    skill->phaseWindow.Kill();
    skill->phaseWindow.Reset();
    const Character* c = character_.get();
    CharacterEvents* events = c ? c->characterEvents.get() : nullptr;
    if (events) events->InvokeSkillPhaseTimerChangedEvent(slot, 0.f);
    // Started before the phase event below, so a listener to that event already finds the slot on
    // cooldown.
    StartCooldown(slot);
    if (skill->phase != SkillPhaseIndex::Base) {
        skill->phase = SkillPhaseIndex::Base;
        if (events) events->InvokeSkillPhaseChangedEvent(slot, skill->ability.get());
    }
}

void CharacterSkillManager::StartCooldown(SkillAction slot) {
    SkillSlot* skill = Skill(slot);
    // A cooldown already running is left alone, so a second reset cannot lengthen it. The
    // modifiers are applied once at the start; later changes to them affect the next cooldown.
    if (!skill || skill->cooldownLeft) return;
    skill->cooldownLeft = SkillCooldown::Started(skill->cooldown, skill->cooldownModifier, globalCooldownModifier_);
}

void CharacterSkillManager::Tick() {
    const float dt = Engine::Time::deltaTime();
    // Removing the value is what makes the slot ready again, since IsSkillOnCooldown tests for its
    // presence.
    for (auto& [slot, skill] : slots_)
        if (skill.cooldownLeft && SkillCooldown::RunDown(*skill.cooldownLeft, dt)) skill.cooldownLeft.reset();
}

// ---- handlers --------------------------------------------------------------------------------

void CharacterSkillManager::OnCooldownRefunded(float seconds, SkillAction slot) {
    for (auto& [s, skill] : slots_) {
        if (!skill.cooldownLeft) continue;
        // Every running cooldown is looked at: one already at 0 or below ends here too.
        const bool ended = SkillCooldown::RunDown(*skill.cooldownLeft, slot == SkillAction::None || slot == s ? seconds : 0.f);
        if (ended) skill.cooldownLeft.reset();
    }
}

void CharacterSkillManager::OnSkillCooldownChanged(float change, SkillAction slot) {
    // The change is in percent and adds up: 15 adds 0.15, and a later -15 takes it away again.
    if (SkillSlot* skill = Skill(slot)) skill->cooldownModifier += change / 100.f;
}

void CharacterSkillManager::OnAbilityCostChanged(float change, SkillAction slot) {
    // Same percent scale as the cooldown: a change of 20 adds 0.2, which brings the slot factor in
    // CostOf from 1 down to 0.8.
    if (SkillSlot* skill = Skill(slot)) skill->costModifier += change * 0.01f;
}

void CharacterSkillManager::OnStatsValueUpdated() {
    const Character* c = character_.get();
    const Combat::EntityStats* stats = c ? c->entityStats.get() : nullptr;
    if (!stats) return;
    // Both factors are replaced, not accumulated, so repeated updates with the same stats change
    // nothing. A cost reduction of 0.25 gives 0.75, and the cost factor is held at
    // kMinimumGlobalFactor or above.
    globalCooldownModifier_ = SkillCooldown::GlobalFactor(stats->GetCdReduction());
    globalCostModifier_ = std::max(1.f - stats->GetSkillCostReduction(), kMinimumGlobalFactor);
}

// The event's arguments are ignored; the character's current ability to act decides. Without
// crowd-control states the queue is cleared too.
void CharacterSkillManager::OnCrowdControlApplied(Combat::ConditionType, float, bool) {
    const Character* c = character_.get();
    const CharacterCrowdControlStates* cc = c ? c->crowdControlStates.get() : nullptr;
    if (cc && cc->CanAct()) return;
    // Dropped activations never start: no mana, no phase, no cooldown.
    inputBuffer_.clear();
    inputBufferSet_.clear();
}

// Asks each collected effect to stop, whichever skill it belongs to and whether or not it is
// moving the character.
void CharacterSkillManager::OnDodgeInitiated() {
    for (const auto& effect : motionEffects_)
        if (auto* motion = dynamic_cast<Abilities::AbilityEffects::IMotionEffect*>(effect.get())) motion->StopMotion();
}

void CharacterSkillManager::OnToggleAbilityActivatedHandler(const std::string&, bool isOn, SkillAction slot) {
    if (isOn || !HasSkill(slot)) return;
    // Freeing waits a frame because ActivateSkill reserves the slot after Activate returns. If
    // this event is raised inside Activate, erasing at once would be undone by that insert and the
    // slot would stay blocked.
    Engine::Routines::Start(*this, FreeSlotNextFrame(this, slot));
}

Engine::Routine CharacterSkillManager::FreeSlotNextFrame(Engine::Handle<CharacterSkillManager> self, SkillAction slot) {
    co_await Engine::NextFrame();
    if (self) self->inputBufferSet_.erase(slot);
}

void CharacterSkillManager::OnAbilityToggledOffHandler(SkillAction slot) {
    SkillSlot* skill = Skill(slot);
    if (!skill) return;
    // Goes to the slot's base ability whatever the current phase, and the slot is freed at once so
    // that it can be pressed again.
    skill->ability->ToggleOff(slot);
    inputBufferSet_.erase(slot);
}

}  // namespace Duskreach::Player
