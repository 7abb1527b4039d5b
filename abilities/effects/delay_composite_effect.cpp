/*
 * Waits, then starts a list of child steps with the activation's own data and completion callback.
 * StartEffect hands a snapshot of the list to a routine on the user, so the children can be
 * swapped while a wait is running. The other methods walk the live list and combine what the
 * children offer, and a nested composite is handled through the same interfaces as any other
 * child.
 */
#include "abilities/effects/delay_composite_effect.h"

#include "abilities/ability_data.h"
#include "abilities/ability_factory.h"
#include "combat/health.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "engine/flow/routine_scheduler.h"

namespace Duskreach::Abilities::AbilityEffects {

namespace {

using Children = std::vector<std::shared_ptr<AbilityEffect>>;

// Bound to the user's object: it ends, silently, when the user goes or is switched off.
Engine::Routine StartAfterDelay(std::shared_ptr<const Children> children, std::shared_ptr<AbilityData> data,
                                EffectFinished finished, float seconds) {
    co_await Engine::WaitSeconds(seconds);
    // The user may have gone or died during the wait, so it is looked up again here. Ending at
    // this point calls no callback.
    Engine::Object* user = data->GetUser();
    const Combat::Health* health = user ? user->GetComponent<Combat::Health>() : nullptr;
    if (!health || health->IsDead()) co_return;
    // Each child gets the same callback and reports for itself, which is why GetEffectCount sums
    // the children rather than counting this step as one.
    for (const auto& child : *children)
        if (child) child->StartEffect(data, finished);
}

}  // namespace

void DelayCompositeEffect::ReadFields(const Engine::Json& data) {
    Engine::JsonDetail::ReadMember(data, "secondsToDelay", secondsToDelay);
    // A "delayedEffects" list replaces the present children, and without one they stay as they
    // are.
    if (auto it = data.find("delayedEffects"); it != data.end()) {
        if (!it->is_array()) throw Engine::JsonError("delayedEffects", "expected a list");
        delayedEffects.clear();
        for (const auto& entry : *it) delayedEffects.push_back(AbilityFactory::ReadEffectEntry(entry, "delayedEffects"));
    }
}

void DelayCompositeEffect::StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) {
    Engine::Object* user = data->GetUser();
    if (!user) return;
    // The comparison is by pointer, slot by slot. After a swap a new list is made, while routines
    // already waiting keep the old one and start the children they were given.
    if (!startedChildren_ || *startedChildren_ != delayedEffects)
        startedChildren_ = std::make_shared<const Children>(delayedEffects);
    Engine::Routines::Start(*user, StartAfterDelay(startedChildren_, data, std::move(finished), secondsToDelay),
                            {.killOnDisable = true});
}

// Empty slots add nothing. Two plain children that count 1 each and a nested composite that counts
// 2 give 4.
int DelayCompositeEffect::GetEffectCount() const {
    int count = 0;
    for (const auto& child : delayedEffects)
        if (child) count += child->GetEffectCount();
    return count;
}

// When several children have an element, the last in the list wins. The conditions below follow
// the same rule.
const Combat::Element* DelayCompositeEffect::GetElement() const {
    const Combat::Element* element = nullptr;
    for (const auto& child : delayedEffects)
        if (const auto* mods = dynamic_cast<const IAbilityMods*>(child.get()))
            if (const Combat::Element* e = mods->GetElement()) element = e;
    return element;
}

std::shared_ptr<const Combat::ConditionParameters> DelayCompositeEffect::GetConditionParameters() const {
    std::shared_ptr<const Combat::ConditionParameters> conditions;
    for (const auto& child : delayedEffects)
        if (const auto* mods = dynamic_cast<const IAbilityMods*>(child.get()))
            if (auto c = mods->GetConditionParameters()) conditions = std::move(c);
    return conditions;
}

// Puts the swapper into every slot whose key equals its own, so several slots may end up sharing
// one effect. A nested composite is recognised by its fixed key and searches its own children
// instead of being replaced. Children with an empty key are left alone.
void DelayCompositeEffect::SwapEffects(const std::shared_ptr<AbilityEffect>& swapper) {
    const auto* swapping = dynamic_cast<const IEffectSwappable*>(swapper.get());
    if (!swapping) return;
    const std::string key = swapping->Swappable();
    for (auto& child : delayedEffects) {
        auto* swappable = dynamic_cast<IEffectSwappable*>(child.get());
        if (!swappable) continue;
        const std::string own = swappable->Swappable();
        if (own == kDelayedComposite)
            swappable->SwapEffects(swapper);
        else if (!own.empty() && own == key)
            child = swapper;
    }
}

// Damage children are asked first, and buff children only when no damage child has a key. Within a
// group the last key wins: damage keys "a" and "b" with a buff key "c" give "b".
std::string DelayCompositeEffect::Upgradable() const {
    std::string key;
    for (const auto& child : delayedEffects)
        if (const auto* up = dynamic_cast<const IEffectUpgradeable<DamageSkillData>*>(child.get()))
            if (std::string k = up->Upgradable(); !k.empty()) key = std::move(k);
    if (!key.empty()) return key;
    for (const auto& child : delayedEffects)
        if (const auto* up = dynamic_cast<const IEffectUpgradeable<Combat::BuffParameters>*>(child.get()))
            if (std::string k = up->Upgradable(); !k.empty()) key = std::move(k);
    return key;
}

// An upgrade reaches only the children that accept its type and carry the chosen key, so children
// with other keys stay unchanged.
template <class T>
void DelayCompositeEffect::Forward(const T& upgrade) {
    const std::string key = Upgradable();
    if (key.empty()) return;
    for (const auto& child : delayedEffects)
        if (auto* up = dynamic_cast<IEffectUpgradeable<T>*>(child.get()))
            if (up->Upgradable() == key) up->UpgradeEffect(upgrade);
}

void DelayCompositeEffect::UpgradeEffect(const DamageSkillData& upgrade) { Forward(upgrade); }
void DelayCompositeEffect::UpgradeEffect(const Combat::BuffParameters& upgrade) { Forward(upgrade); }
void DelayCompositeEffect::UpgradeEffect(const float& upgrade) { Forward(upgrade); }

// The texts are joined without a separator, so each child has to bring its own line breaks.
std::string DelayCompositeEffect::GetDescription() const {
    std::string text;
    for (const auto& child : delayedEffects)
        if (const auto* describes = dynamic_cast<const UI::IDescriptionGetter*>(child.get())) text += describes->GetDescription();
    return text;
}

void DelayCompositeEffect::PreloadPoolableObjects() {
    for (const auto& child : delayedEffects)
        if (auto* preload = dynamic_cast<Utility::IPreloadablePoolObject*>(child.get())) preload->PreloadPoolableObjects();
}

}  // namespace Duskreach::Abilities::AbilityEffects
