/*
 * Runs one use of an ability from announcement to completion. CreateContext makes the AbilityData
 * and announces it on the user's combat hub, the targeting strategy aims, and RunEffects starts
 * the effects, whose callbacks go through Report until the last expected unit ends the activation.
 * Progress lives in pooled Activation records held by counted references, while the Ability itself
 * holds its configuration and the toggle flag. On the two-step path StartEffects takes the context
 * that Activate handed out. The remaining methods copy, alter and describe an ability.
 */
#include "abilities/ability.h"

#include "abilities/ability_data.h"
#include "abilities/effects/add_combat_event.h"
#include "combat/combat_events.h"
#include "combat/condition_parameters.h"
#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"

#include <algorithm>
#include <fmt/format.h>
#include <utility>
#include <vector>

namespace Duskreach::Abilities {

using Foundation::GameStaticEvents;
using Player::SkillAction;

namespace {

// The state of one activation: the context, what completion needs of the ability (copied, so a
// copy replaced while its effects run still completes), and the effects' completion counts.
// Records are recycled: every attack makes one or two, and a recycled record keeps the capacity
// of its lists. A record lives while a callback of its activation does.
struct Activation {
    // A plain int beside a plain free list, so records and their references must stay on one
    // thread.
    int refs = 0;
    Activation* nextFree = nullptr;
    std::shared_ptr<AbilityData> data;
    SkillAction skill = SkillAction::None;
    bool invokeActionPerformed = false;
    bool executionBeforeEffects = false;
    int effectsCompleted = 0;
    int numberOfEffects = 0;
    bool completed = false;
    std::vector<Ability::Effect> effects;
    std::vector<int> unitsLeft;  // per effect: the reports it may still make
    Ability::TargetAcquired onTargetAcquired;
};

// Never destroyed: callbacks still held at exit must find their list.
Activation*& FreeActivations() {
    static Activation* head = nullptr;
    return head;
}

// A counted reference to a record; small and cheap to copy, so the callbacks that hold one stay
// inside their inline callback.
class ActivationRef {
public:
    // Takes the most recently recycled record, or allocates one when the list is empty. Either way
    // the fields hold their defaults, because Recycle resets them; a new field of Activation must
    // be reset there too.
    static ActivationRef Make() {
        Activation*& head = FreeActivations();
        Activation* record = head;
        if (record)
            head = record->nextFree;
        else
            record = new Activation();
        record->nextFree = nullptr;
        return ActivationRef(record);
    }
    ActivationRef(const ActivationRef& other) noexcept : record_(other.record_) {
        if (record_) ++record_->refs;
    }
    ActivationRef(ActivationRef&& other) noexcept : record_(std::exchange(other.record_, nullptr)) {}
    ActivationRef& operator=(const ActivationRef&) = delete;
    ActivationRef& operator=(ActivationRef&&) = delete;
    ~ActivationRef() {
        if (record_ && --record_->refs == 0) Recycle(record_);
    }
    Activation* operator->() const { return record_; }
    Activation& operator*() const { return *record_; }

private:
    explicit ActivationRef(Activation* record) : record_(record) { ++record_->refs; }
    static void Recycle(Activation* record) {
        // Cleared before it goes back: what it held may end now (the context, the effects).
        std::shared_ptr<AbilityData> data = std::move(record->data);
        record->effects.clear();
        record->unitsLeft.clear();
        record->onTargetAcquired = nullptr;
        record->skill = SkillAction::None;
        record->invokeActionPerformed = record->executionBeforeEffects = record->completed = false;
        record->effectsCompleted = record->numberOfEffects = 0;
        // The local still holds the context here, so if that is the last reference, its destructor
        // runs after the record is fully reset and linked.
        record->nextFree = FreeActivations();
        FreeActivations() = record;
    }
    Activation* record_;
};

// Announces an executed skill of the player. It stays silent for SkillAction::None, for a missing
// user and for a user without the player tag, so an enemy's move is not announced here.
void RaiseExecuted(const AbilityData& data, SkillAction skill) {
    const Engine::Object* user = data.GetUser();
    if (skill == SkillAction::None || !user || !user->CompareTag(Foundation::Settings::playerTag)) return;
    GameStaticEvents::InvokeAbilityExecutedEvent(skill);
}

// One report of one effect. Each effect's reports count up to the units it announced, and the
// activation completes once: surplus reports would otherwise complete it before the other
// effects are done, or announce the execution again (a second mana cost, a skipped phase).
void Report(Activation& activation, std::size_t effect) {
    int& unitsLeft = activation.unitsLeft[effect];
    if (unitsLeft <= 0 || activation.completed) {
        Engine::Log::Warning("An ability effect reported completion more often than it counts; ignored");
        return;
    }
    --unitsLeft;
    activation.effectsCompleted = std::clamp(activation.effectsCompleted + 1, 0, activation.numberOfEffects);
    // The target is the sum of units, not the number of effects: with effects counting 1 and 3 it
    // is 4, so three reports return here in whatever order they come and the fourth goes on.
    if (activation.effectsCompleted < activation.numberOfEffects) return;
    // Marked before the events go out, so a listener that causes another report finds the
    // activation closed.
    activation.completed = true;
    AbilityData& data = *activation.data;
    if (activation.invokeActionPerformed)
        if (Combat::CombatEvents* hub = data.userCombatEvents.get()) hub->InvokeEnemyActionPerformedEvent();
    if (!activation.executionBeforeEffects) RaiseExecuted(data, activation.skill);
    data.Unsubscribe();
}

// Starts every effect of a fresh record in list order; each effect's callback counts its units.
void RunEffects(const ActivationRef& activation) {
    Activation& a = *activation;
    a.unitsLeft.resize(a.effects.size());
    // The counts are summed before the first effect starts. An instant effect may report inside
    // StartEffect, and against a partial total of 1 instead of 4 that report would complete the
    // activation at once.
    for (std::size_t i = 0; i < a.effects.size(); ++i) {
        a.unitsLeft[i] = a.effects[i]->GetEffectCount();
        a.numberOfEffects += a.unitsLeft[i];
    }
    if (a.executionBeforeEffects) RaiseExecuted(*a.data, a.skill);
    // Each callback holds its own reference, which keeps the record alive after the caller's is
    // gone, and its effect's index, so that Report charges the right counter.
    for (std::size_t i = 0; i < a.effects.size(); ++i)
        a.effects[i]->StartEffect(a.data, [activation, i]() { Report(*activation, i); });
}

}  // namespace

// Announces the activation before aiming begins, so listeners hear of it even when the aim is
// cancelled later. Without a combat hub it returns null and both Activate overloads stop there.
std::shared_ptr<AbilityData> Ability::CreateContext(Engine::Object& user, SkillAction skill) const {
    auto data = MakeAbilityData(&user);
    Combat::CombatEvents* hub = data->UserCombatEvents();
    if (!hub) return nullptr;
    hub->InvokeAbilityActivatedEvent(this, targetingStrategy.get(), skill);
    return data;
}

void Ability::Activate(Engine::Object& user, SkillAction skill) const {
    DUSKREACH_ASSERT(targetingStrategy, "an ability needs a targeting strategy");
    std::shared_ptr<AbilityData> data = CreateContext(user, skill);
    if (!data) return;
    // Done before aiming, so the strategy already receives the element and conditions; on the
    // two-step path StartEffects fills them in afterwards.
    SetAbilityModsInEffects(*data);
    // The record keeps what it starts, so the activation runs even if this ability goes.
    ActivationRef aim = ActivationRef::Make();
    aim->data = data;
    aim->skill = skill;
    aim->invokeActionPerformed = invokeActionPerformed;
    aim->executionBeforeEffects = executionBeforeEffects;
    aim->effects.assign(abilityEffects.begin(), abilityEffects.end());
    targetingStrategy->StartTargeting(data, skill, [aim]() {
        if (aim->data->cancelled) return;
        // Each start of the effects counts on a record of its own.
        ActivationRef run = ActivationRef::Make();
        run->data = aim->data;
        run->skill = aim->skill;
        run->invokeActionPerformed = aim->invokeActionPerformed;
        run->executionBeforeEffects = aim->executionBeforeEffects;
        // Copied, not moved: if the strategy calls back again, the aiming record must still have
        // its list.
        run->effects.assign(aim->effects.begin(), aim->effects.end());
        RunEffects(run);
    });
}

// The first of two steps: it aims and hands over the context without starting an effect. Switching
// an active toggleable ability off is the whole action, so no context is made and the callback is
// not called.
void Ability::Activate(Engine::Object& user, SkillAction skill, TargetAcquired onTargetAcquired) {
    DUSKREACH_ASSERT(targetingStrategy, "an ability needs a targeting strategy");
    if (toggleable && isActive) {
        ToggleOff(skill);
        return;
    }
    std::shared_ptr<AbilityData> data = CreateContext(user, skill);
    if (!data) return;
    ActivationRef aim = ActivationRef::Make();
    aim->data = data;
    aim->skill = skill;
    // Neither the effects nor the two flags are stored, because StartEffects reads them from the
    // ability when the context comes back.
    aim->onTargetAcquired = std::move(onTargetAcquired);
    targetingStrategy->StartTargeting(data, skill, [aim]() {
        if (aim->onTargetAcquired) aim->onTargetAcquired(aim->data, aim->skill);
    });
}

// Runs the effects the ability lists now, not those it had while aiming, so a swap made in between
// counts.
void Ability::StartEffects(const std::shared_ptr<AbilityData>& data, SkillAction skill) {
    if (!data || data->cancelled) return;
    SetAbilityModsInEffects(*data);
    // The ability becomes active here and not in Activate, so a cancelled aim leaves it off. One
    // that is already active raises no second event.
    if (toggleable && !isActive) {
        isActive = true;
        GameStaticEvents::InvokeToggleableAbilityEvent(toggleableAbility, true, skill);
    }
    // The list is copied: an effect may swap the ability's effects while it starts.
    ActivationRef run = ActivationRef::Make();
    run->data = data;
    run->skill = skill;
    run->invokeActionPerformed = invokeActionPerformed;
    run->executionBeforeEffects = executionBeforeEffects;
    run->effects.assign(abilityEffects.begin(), abilityEffects.end());
    RunEffects(run);
}

// Collects from the effects that implement IAbilityMods. The first non-null element in list order
// wins, while conditions accumulate. Both results are written even when nothing was found, so they
// replace whatever the context held.
void Ability::SetAbilityModsInEffects(AbilityData& data) const {
    const Combat::Element* element = nullptr;
    std::shared_ptr<const Combat::ConditionParameters> conditions;
    for (const Effect& effect : abilityEffects) {
        const auto* mods = dynamic_cast<const AbilityEffects::IAbilityMods*>(effect.get());
        if (!mods) continue;
        if (!element) element = mods->GetElement();
        std::shared_ptr<const Combat::ConditionParameters> more = mods->GetConditionParameters();
        // The first set is shared as it is. Each later one is merged into a new object, so sets a,
        // b and c end as a merged with b, then with c.
        if (!conditions)
            conditions = std::move(more);
        else if (more)
            conditions = std::make_shared<const Combat::ConditionParameters>(conditions->Merge(more.get()));
    }
    data.abilityElement = element;
    data.conditions = std::move(conditions);
}

void Ability::ToggleOn(SkillAction skill) {
    if (isActive) return;
    isActive = true;
    GameStaticEvents::InvokeToggleableAbilityEvent(toggleableAbility, true, skill);
}

// Has no early return like ToggleOn, so the event goes out even when the ability is already off.
void Ability::ToggleOff(SkillAction skill) {
    isActive = false;
    GameStaticEvents::InvokeToggleableAbilityEvent(toggleableAbility, false, skill);
}

std::shared_ptr<Ability> Ability::Copy() const {
    auto copy = std::make_shared<Ability>();
    copy->abilitySprite = abilitySprite;
    copy->abilityName = abilityName;
    copy->abilityDescription = abilityDescription;
    copy->localized = localized;
    copy->abilityNameKey = abilityNameKey;
    copy->abilityDescriptionKey = abilityDescriptionKey;
    copy->invokeActionPerformed = invokeActionPerformed;
    copy->executionBeforeEffects = executionBeforeEffects;
    // SwapTargeting clones; sharing the pointer instead would let ModifyRange on the copy change
    // the original's range too.
    if (targetingStrategy) copy->SwapTargeting(*targetingStrategy);
    copy->SwapEffects(abilityEffects);
    copy->cooldownTime = cooldownTime;
    copy->cost = cost;
    copy->toggleable = toggleable;
    copy->toggleableAbility = toggleableAbility;
    return copy;
}

void Ability::AddEffects(const std::vector<Effect>& effects) {
    abilityEffects.insert(abilityEffects.end(), effects.begin(), effects.end());
}

// Adds to the current values, so calls accumulate: a range of 10 becomes 14 after two calls with
// 2.
void Ability::ModifyRange(float range, float width) {
    if (!targetingStrategy) return;
    targetingStrategy->targetingRange += range;
    targetingStrategy->targetingWidth += width;
}

void Ability::HandleSwappableEffects(const Effect& swapper) {
    const auto* swapping = dynamic_cast<const AbilityEffects::IEffectSwappable*>(swapper.get());
    if (!swapping) return;
    const std::string key = swapping->Swappable();
    if (key.empty()) return;
    for (Effect& place : abilityEffects) {
        auto* swappable = dynamic_cast<AbilityEffects::IEffectSwappable*>(place.get());
        if (!swappable) continue;
        const std::string own = swappable->Swappable();
        // The composite decides what to swap among its own effects, so the replacement and the
        // preload below are skipped for it.
        if (own == AbilityEffects::IEffectSwappable::kDelayedComposite) {
            swappable->SwapEffects(swapper);
            continue;
        }
        // The assignment may release the old effect, so swappable must not be used after this
        // line.
        if (!own.empty() && own == key) place = swapper;
        if (auto* preload = dynamic_cast<Utility::IPreloadablePoolObject*>(place.get())) preload->PreloadPoolableObjects();
    }
}

void Ability::PreloadPoolableObjects() const {
    for (const Effect& effect : abilityEffects)
        if (auto* preload = dynamic_cast<Utility::IPreloadablePoolObject*>(effect.get())) preload->PreloadPoolableObjects();
}

// Only the first effect counts: an AddCombatEvent further down the list does not make the ability
// a dodge.
bool Ability::TestDodgeAbility() const {
    if (abilityEffects.empty()) return false;
    const auto* first = dynamic_cast<const AbilityEffects::AddCombatEvent*>(abilityEffects.front().get());
    return first && first->IsDodge();
}

void Ability::LogEmptyUpgradeKey() { Engine::Log::Error("Upgradeable string is empty"); }

// Puts each part on its own line in a fixed order: the description, the effects that can describe
// themselves, the strategy, then the figures. A dodge shows its cost in stamina and no cooldown.
std::string Ability::GetDescription() const {
    std::string text;
    text += (localized ? abilityDescriptionKey.GetText() : abilityDescription) + "\n";
    for (const Effect& effect : abilityEffects)
        if (const auto* describes = dynamic_cast<const UI::IDescriptionGetter*>(effect.get()))
            text += describes->GetDescription() + "\n";
    if (const auto* describes = dynamic_cast<const UI::IDescriptionGetter*>(targetingStrategy.get()))
        text += describes->GetDescription() + "\n";
    const std::string activationCost = Foundation::Utils::LocalizeString("ActivationCost", "Table_SkillUpgrades");
    if (!TestDodgeAbility()) {
        text += fmt::format("{}: {}s\n", Foundation::Utils::LocalizeString("Cooldown", "Table_Stats"), cooldownTime);
        text += fmt::format("{}: {}\n", activationCost, cost);
    } else {
        text += fmt::format("{}: {} {}\n", activationCost, cost, Foundation::Utils::LocalizeString("Stamina", "Table_Stats"));
    }
    return text;
}

}  // namespace Duskreach::Abilities
