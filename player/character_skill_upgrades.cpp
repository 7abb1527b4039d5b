// The skill book's second half: skill points, the upgrade and modification offers, and what a
// chosen card does to its slot.
#include "abilities/ability.h"
#include "abilities/effect_interfaces.h"
#include "abilities/targeting/direction_spread_targeted.h"
#include "combat/buff_parameters.h"
#include "combat/character_events.h"
#include "combat/damage_skill_data.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "foundation/resources/game_resources.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/item_rarity_so.h"
#include "foundation/audio/sound_effect_manager.h"
#include "foundation/resources/sound_effect_so.h"
#include "foundation/shared/w_random_selector.h"
#include "player/character.h"
#include "player/character_skill_manager.h"
#include "player/character_skill_so.h"
#include "player/skill_modification_so.h"
#include "player/skill_upgrade_so.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace Duskreach::Player {

using Foundation::GameStaticEvents;

namespace {

// Loaded by the first draw that finds no malusTable set; DrawSkillUpgrades then keeps the result.
constexpr const char* kMalusTableAddress = "Skills/UpgradeMalus";
// Draws before an offer settles for the distinct types it found; far more than a table that
// meets the data limits ever needs.
constexpr int kMaxUpgradeDraws = 256;

// In the default rounding mode nearbyint sends halves to the even neighbour, so 2.5 gives 2 and
// 3.5 gives 4, where std::round would give 3 and 4.
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

// Serves the log messages; a value outside the four slots reads as None.
std::string SlotName(SkillAction slot) {
    switch (slot) {
        case SkillAction::A: return "A";
        case SkillAction::B: return "B";
        case SkillAction::C: return "C";
        case SkillAction::D: return "D";
        default: return "None";
    }
}

// SelectedUpgrades and SelectedModifications return references, so their empty answers need
// vectors that outlive the call.
const std::vector<SkillUpgrade> kNoUpgrades;
const std::vector<const SkillModificationSO*> kNoModifications;

}  // namespace

// The two Selected events close the loop that UpgradeSkill opens: it shows an offer, the player's
// pick comes back through one of them, and the handler pays the point, applies the card and draws
// new offers. The glyph events bypass points and offers and change the slot's abilities directly.
void CharacterSkillManager::SubscribeUpgrades(CharacterEvents& events) {
    Keep(events.OnLevelUp.Subscribe(this, &CharacterSkillManager::OnLevelUpHandler));
    Keep(events.OnSkillUpgradeSelected.Subscribe(this, &CharacterSkillManager::CharacterEvents_OnSkillUpgradeSelected));
    Keep(events.OnSkillModificationSelected.Subscribe(this, &CharacterSkillManager::CharacterEvents_OnSkillModificationSelected));
    Keep(events.OnGlyphValueUpgradeable.Subscribe(this, &CharacterSkillManager::OnGlyphValueUpgradeableEventHandler));
    Keep(events.OnGlyphSkillUpgradeable.Subscribe(this, &CharacterSkillManager::OnGlyphSkillUpgradeableEventHandler));
    Keep(events.OnGlyphBuffUpgradeable.Subscribe(this, &CharacterSkillManager::OnGlyphBuffUpgradeableEventHandler));
}

// Created on first use and found again through the handle. When the handle yields nothing, a new
// anchor is made, so callers should ask here each time instead of storing the reference.
Engine::Object& CharacterSkillManager::SkillEffectsAnchor() {
    if (Engine::Object* anchor = skillEffectsAnchor_.get()) return *anchor;
    Engine::Object& anchor = object().world().CreateObject("SkillEffects", &object());
    anchor.SetLocalPosition({});
    skillEffectsAnchor_ = Engine::ObjectHandle(&anchor);
    return anchor;
}

// Fills the id table that LoadRunSkillData uses to turn saved ids back into cards. It stores bare
// pointers, so the cards must outlive the table. An id met twice keeps the later card, and the
// skill's own modification list is read after the cards reached through upgrades.
void CharacterSkillManager::RegisterModifications(const CharacterSkillSO& skill) {
    auto add = [this](const SkillModificationSO* modification, const std::string& assetName) {
        if (!modification) return;
        // An empty id and one made only of whitespace both end here; neither could be told apart
        // in a saved record.
        if (modification->modificationID.find_first_not_of(" \t\r\n") == std::string::npos) {
            Engine::Log::Warning("Modification ID is null: {}", assetName);
            return;
        }
        skillModsDictionary_[modification->modificationID] = modification;
    };
    // The range test depends on ModificationUpgrade01 to 04 staying next to each other in the
    // enum. These upgrade cards carry a modification of their own, which must be registered too
    // because it is saved by id like the others.
    for (const auto& upgrade : skill.skillUpgrades)
        if (upgrade && upgrade->type >= SkillUpgradeType::ModificationUpgrade01 && upgrade->type <= SkillUpgradeType::ModificationUpgrade04)
            if (const SkillModificationSO* modification = upgrade->GetModification()) add(modification, modification->name);
    for (const auto& modification : skill.skillModifications)
        if (modification) add(modification.get(), modification->name);
}

// The first skill with the slot wins if two share it. DrawSkillUpgrades and GetSkillModifications
// both find their cards through this lookup.
const CharacterSkillSO* CharacterSkillManager::SkillOf(SkillAction slot) const {
    for (const auto& skill : skillSet_)
        if (skill->skillAction == slot) return skill.get();
    return nullptr;
}

// ---- points ----------------------------------------------------------------------------------

void CharacterSkillManager::GainSkillUpgrade() {
    const Foundation::SoundEffectSO& sound = Foundation::GameResources::Instance().levelUpSoundEffect;
    if (Foundation::SoundEffectManager* sfx = Foundation::SoundEffectManager::Instance()) sfx->PlaySoundEffect(&sound);
    // The count stops at the largest int instead of overflowing.
    if (availableSkillUpgrades_ < std::numeric_limits<int>::max()) ++availableSkillUpgrades_;
    // Offers are redrawn before the event goes out, so a listener that reads them sees the ones
    // that match the new count.
    SelectUpgrades();
    const Character* c = character_.get();
    if (CharacterEvents* events = c ? c->characterEvents.get() : nullptr) events->InvokeSkillPointGainedEvent(1);
}

void CharacterSkillManager::GainSkillUpgrade(int amount) {
    // Adds no more than the room left below the largest int. Zero or a negative amount leaves the
    // count alone, but the offers are still redrawn and the event still carries the amount as
    // given.
    if (amount > 0) availableSkillUpgrades_ += std::min(amount, std::numeric_limits<int>::max() - availableSkillUpgrades_);
    SelectUpgrades();
    const Character* c = character_.get();
    if (CharacterEvents* events = c ? c->characterEvents.get() : nullptr) events->InvokeSkillPointGainedEvent(amount);
}

// Uses find and not operator[], so asking about a slot does not create one. A missing slot and an
// unset level both count as 0.
int CharacterSkillManager::GetSkillUpgradeLevel(SkillAction slot) const {
    auto it = slots_.find(slot);
    return it == slots_.end() ? 0 : it->second.upgradeLevel.value_or(0);
}

ModificationPhase CharacterSkillManager::GetModificationPhase(SkillAction slot) const {
    auto it = slots_.find(slot);
    return it == slots_.end() ? ModificationPhase::Start : it->second.modificationPhase.value_or(ModificationPhase::Start);
}

// Modifications come up at levels 0, 4, 8 and so on, as long as a point is free and the slot has a
// modification step left. At level 5 the slot gets ordinary upgrades until it reaches 8.
bool CharacterSkillManager::IsSkillModifiable(SkillAction slot) const {
    if (!HasSkill(slot)) return false;
    return availableSkillUpgrades_ > 0 && GetModificationPhase(slot) != ModificationPhase::FullyModified &&
           GetSkillUpgradeLevel(slot) % 4 == 0;
}

// Sums every slot, C included, although CanUpgradeSkill holds C itself to a separate limit. The
// wide total keeps large restored levels from overflowing an int.
bool CharacterSkillManager::SkillLimitReached() const {
    long long total = 0;
    for (const auto& [slot, skill] : slots_) total += skill.upgradeLevel.value_or(0);
    return total >= kSkillLevelLimit;
}

bool CharacterSkillManager::CanUpgradeSkill(SkillAction slot) const {
    // Every slot needs a point to spend, C too: without one its upgrades would drive the count
    // below zero.
    if (!HasSkill(slot) || availableSkillUpgrades_ <= 0) return false;
    // C returns before the shared limit is looked at, so it can still rise when the other slots
    // have used that limit up.
    if (slot == SkillAction::C) return GetSkillUpgradeLevel(slot) < kSlotCLevelLimit;
    return !SkillLimitReached();
}

// Only shows the stored offer; it neither draws cards nor spends a point, so opening it twice
// gives the same choices. The test for which kind to show is the one SelectUpgrades used when it
// filled the lists.
void CharacterSkillManager::UpgradeSkill(SkillAction slot) {
    const Character* c = character_.get();
    CharacterEvents* events = c ? c->characterEvents.get() : nullptr;
    if (!events) return;
    if (IsSkillModifiable(slot))
        events->InvokeShowSkillModificationsEvent(slot, SelectedModifications(slot));
    else
        events->InvokeShowSkillUpgradesEvent(slot, SelectedUpgrades(slot));
}

// The reference points at the slot's own offer list, which the next SelectUpgrades clears and
// refills. Copy a card that has to survive that.
const std::vector<SkillUpgrade>& CharacterSkillManager::SelectedUpgrades(SkillAction slot) const {
    const SkillSlot* skill = Skill(slot);
    return skill ? skill->offeredUpgrades : kNoUpgrades;
}

const std::vector<const SkillModificationSO*>& CharacterSkillManager::SelectedModifications(SkillAction slot) const {
    const SkillSlot* skill = Skill(slot);
    return skill ? skill->offeredModifications : kNoModifications;
}

// ---- the offers ------------------------------------------------------------------------------

void CharacterSkillManager::SelectUpgrades() {
    // Every slot is cleared, including those whose skill is no longer in skillSet_, so no old
    // offer stays on display.
    for (auto& [slot, skill] : slots_) {
        skill.offeredUpgrades.clear();
        skill.offeredModifications.clear();
    }
    // The draw reads the slot's level, its modification step and the free points, so callers must
    // update all of these before coming here. Upgrades are drawn even for a modifiable slot, and
    // the modification list stays empty for a slot that is not modifiable.
    for (const auto& skill : skillSet_) {
        const SkillAction slot = skill->skillAction;
        SkillSlot& offers = slots_[slot];
        DrawSkillUpgrades(slot, offers.offeredUpgrades);
        if (IsSkillModifiable(slot)) offers.offeredModifications = GetSkillModifications(slot);
    }
}

// Draws a separate offer and leaves the slot's stored one untouched.
std::vector<SkillUpgrade> CharacterSkillManager::GetSkillUpgrades(SkillAction slot) const {
    std::vector<SkillUpgrade> accepted;
    DrawSkillUpgrades(slot, accepted);
    return accepted;
}

// Fills accepted with up to kOfferSize cards of different types, picked by weight at the slot's
// current level. The list is cleared before anything else, so a slot without a skill ends with an
// empty offer.
void CharacterSkillManager::DrawSkillUpgrades(SkillAction slot, std::vector<SkillUpgrade>& accepted) const {
    accepted.clear();
    const CharacterSkillSO* skill = SkillOf(slot);
    if (!skill) return;
    const Items::ItemRaritySO& rarities = itemRarities ? *itemRarities : Foundation::GameResources::Instance().itemRarities;
    if (!malusTable) {
        auto table = Engine::Assets::Load(kMalusTableAddress).As<SkillUpgradeMalusSO>();
        // An empty table stands in when the load fails, so the pointer can be used below and the
        // load is not tried again at each draw. The cast is needed because this const method fills
        // the cache.
        const_cast<CharacterSkillManager*>(this)->malusTable = table ? table : std::make_shared<SkillUpgradeMalusSO>();
    }
    const int level = GetSkillUpgradeLevel(slot);
    // One selector is reused by every draw to save allocations. It still holds the previous slot's
    // cards at this point, so it must be cleared before use.
    Foundation::WRandomSelector<const SkillUpgradeSO*>& selector = upgradeSelector_;
    selector.Clear();
    selector.items.reserve(skill->skillUpgrades.size());
    selector.weights.reserve(skill->skillUpgrades.size());
    std::size_t drawable = 0;  // distinct types among the cards that can come
    for (const auto& upgrade : skill->skillUpgrades) {
        if (!upgrade) continue;
        const float weight = upgrade->GetUpgradeRarityChance(level, rarities);
        // A card that cannot come is left out: an all-zero selector would hand out its first card.
        if (weight <= 0.f) continue;
        const SkillUpgradeType type = upgrade->type;
        auto sameType = [type](const SkillUpgradeSO* card) { return card->type == type; };
        // Counts a type once however many cards share it: two Cooldown cards and one MpCost card
        // give 2. All three cards still go into the selector with their own weights.
        if (std::none_of(selector.items.begin(), selector.items.end(), sameType)) ++drawable;
        selector.AddItem(upgrade.get(), weight);
    }
    // A skill with fewer than three drawable types offers what it has instead of drawing forever.
    const std::size_t wanted = std::min<std::size_t>(kOfferSize, drawable);
    accepted.reserve(wanted);
    // Rolls one concrete card from an asset: its value, then a malus picked by rarity and type,
    // which may be null. The card keeps a pointer to the asset, not a copy of it.
    auto build = [this](const SkillUpgradeSO& asset) {
        SkillUpgrade card;
        card.upgradeSO = &asset;
        card.upgradeValue = asset.RollValue();
        card.malus = malusTable->GetRandomMalus(asset.rarity, asset.type);
        if (card.malus) {
            card.malusValue = Engine::Random::Range(card.malus->malusValueMin, card.malus->malusValueMax);
            // A base damage malus is made a whole number here, so the card shows the same amount
            // that ProcessMalus later takes off.
            if (card.malus->malusType == SkillUpgradeType::BaseDamage) card.malusValue = static_cast<float>(RoundHalfEven(card.malusValue));
        }
        return card;
    };
    auto taken = [&accepted](SkillUpgradeType type) {
        return std::any_of(accepted.begin(), accepted.end(), [type](const SkillUpgrade& card) { return card.upgradeSO->type == type; });
    };
    for (int draws = 0; accepted.size() < wanted && draws < kMaxUpgradeDraws; ++draws) {
        const SkillUpgradeSO* asset = selector.GetRandomItem();
        // The card is built before the duplicate test, so a rejected draw goes through its rolls
        // as well. Moving the test up would change the sequence of random numbers.
        SkillUpgrade card = build(*asset);
        if (!taken(asset->type)) accepted.push_back(card);
    }
    // Weights so uneven that the draws ran out: the missing types come in list order.
    for (const SkillUpgradeSO* asset : selector.items)
        if (accepted.size() < wanted && !taken(asset->type)) accepted.push_back(build(*asset));
}

// Picks different cards at random for the slot's current modification step, without changing the
// step or the slot.
std::vector<const SkillModificationSO*> CharacterSkillManager::GetSkillModifications(SkillAction slot) const {
    const CharacterSkillSO* skill = SkillOf(slot);
    if (!skill) return {};
    const ModificationPhase phase = GetModificationPhase(slot);
    std::vector<const SkillModificationSO*> candidates = skill->GetPhaseModifications(phase);
    std::size_t wanted = 0;
    if (const SkillSlot* s = Skill(slot)) {
        const auto index = static_cast<std::size_t>(phase);
        // modificationChoices is indexed by the step's number. A step past the end of the list, or
        // a negative entry, leaves wanted at 0 and gives an empty offer.
        if (index < s->modificationChoices.size()) wanted = static_cast<std::size_t>(std::max(0, s->modificationChoices[index]));
    }
    // With 2 cards for 3 places both are returned in list order, since the loop below could never
    // find a third.
    if (candidates.size() < wanted) {
        Engine::Log::Warning("Not enough modifications for skill: {}", SlotName(slot));
        return candidates;
    }
    std::vector<const SkillModificationSO*> picked;
    while (picked.size() < wanted) {
        const SkillModificationSO* candidate = candidates[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(candidates.size())))];
        // A card already picked is dropped and the loop draws again, so the offer shows no card
        // twice.
        if (std::find(picked.begin(), picked.end(), candidate) == picked.end()) picked.push_back(candidate);
    }
    return picked;
}

// ---- choosing --------------------------------------------------------------------------------

void CharacterSkillManager::CharacterEvents_OnSkillUpgradeSelected(SkillAction slot, SkillUpgrade card, std::uint8_t) {
    // The card arrives by value, which matters because SelectUpgrades below clears the offer lists
    // it may have been taken from.
    if (!card.upgradeSO || card.upgradeSO->type == SkillUpgradeType::None || !HasSkill(slot)) return;
    // A choice without a point to pay for it is refused; the count never goes below zero.
    if (availableSkillUpgrades_ <= 0) return;
    SkillSlot& skill = *Skill(slot);
    // Level and count change before SelectUpgrades, which weighs cards by the level and offers
    // modifications only while a point is left. From level 3 with 2 points, the slot moves to
    // level 4 with 1 point, so a modification can be offered next.
    skill.upgradeLevel = skill.upgradeLevel.value_or(0) + 1;
    --availableSkillUpgrades_;
    ProcessUpgrade(slot, card);
    SelectUpgrades();
}

// Does for a modification what the upgrade handler does for a card, and also moves the slot to its
// next modification step.
void CharacterSkillManager::CharacterEvents_OnSkillModificationSelected(SkillAction slot, const SkillModificationSO* modification,
                                                                        std::uint8_t) {
    if (!modification || !HasSkill(slot) || availableSkillUpgrades_ <= 0) return;
    if (GetModificationPhase(slot) == ModificationPhase::FullyModified) return;
    SkillSlot& skill = *Skill(slot);
    // A modification counts as a level too. That takes the slot off the multiple of four, from 4
    // to 5 for example, so upgrades follow it.
    skill.upgradeLevel = skill.upgradeLevel.value_or(0) + 1;
    // Adding one relies on the steps being consecutive in the enum with FullyModified last; the
    // check above keeps the value from running past it. Modifications that come from upgrade cards
    // do not pass here and leave the step as it is.
    skill.modificationPhase = static_cast<ModificationPhase>(static_cast<int>(GetModificationPhase(slot)) + 1);
    --availableSkillUpgrades_;
    ProcessModification(slot, *modification);
    SelectUpgrades();
}

// Adds the rolled value to the slot's running totals. Damage values go in as rolled, while
// cooldown and cost turn percent points into fractions. The malus comes last, on top of the gain.
void CharacterSkillManager::ProcessUpgrade(SkillAction slot, const SkillUpgrade& card) {
    CharacterSkillUpgrade& upgrade = UpgradesOf(slot);
    Combat::DamageParameters& damage = upgrade.skillDamageParameters;
    const float u = card.upgradeValue;
    switch (card.upgradeSO->type) {
        case SkillUpgradeType::BaseDamage: damage.baseDamage += u; break;
        case SkillUpgradeType::Cooldown:
            // A card value of 15 adds 0.15. UpdateCostAndCd must follow the change, since the new
            // total has to be in place when it runs; the same holds for the cost.
            upgrade.skillCooldownReduction += u * 0.01f;
            UpdateCostAndCd(slot);
            break;
        case SkillUpgradeType::MpCost:
            upgrade.skillMpCostReduction += u * 0.01f;
            UpdateCostAndCd(slot);
            break;
        case SkillUpgradeType::CriticalChance: damage.instanceCritChanceBonus += u; break;
        case SkillUpgradeType::CriticalDamage: damage.instanceCritDamageBonus += u; break;
        case SkillUpgradeType::DamageBonus: damage.instanceDamageBonus += u; break;
        case SkillUpgradeType::PhysicalDamageBonus: damage.instancePhysicalDamageBonus += u; break;
        case SkillUpgradeType::MagicDamageBonus: damage.instanceElementalDamageBonus += u; break;
        case SkillUpgradeType::ReactionDamageBonus: damage.instanceReactionDamageBonus += u; break;
        case SkillUpgradeType::ReagentDamageBonus: damage.instanceReagentDamageBonus += u; break;
        case SkillUpgradeType::ModificationUpgrade01:
        case SkillUpgradeType::ModificationUpgrade02:
        case SkillUpgradeType::ModificationUpgrade03:
        case SkillUpgradeType::ModificationUpgrade04:
            // The modification is applied and recorded just like a chosen one, so it is also saved
            // and replayed with the run.
            if (const SkillModificationSO* modification = card.upgradeSO->GetModification()) ProcessModification(slot, *modification);
            break;
        case SkillUpgradeType::None: break;
    }
    if (card.upgradeSO->hasMalusEffect) ProcessMalus(slot, card);
}

// Mirrors ProcessUpgrade with the signs turned: a malus of 10 on cooldown takes 0.10 off the
// reduction. Nothing stops a total from going below zero, which then makes the cooldown or cost
// penalty outweigh the gains.
void CharacterSkillManager::ProcessMalus(SkillAction slot, const SkillUpgrade& card) {
    if (!card.malus) return;
    CharacterSkillUpgrade& upgrade = UpgradesOf(slot);
    Combat::DamageParameters& damage = upgrade.skillDamageParameters;
    const float m = card.malusValue;
    switch (card.malus->malusType) {
        case SkillUpgradeType::BaseDamage: damage.baseDamage -= m; break;
        case SkillUpgradeType::Cooldown:
            upgrade.skillCooldownReduction -= m * 0.01f;
            UpdateCostAndCd(slot);
            break;
        case SkillUpgradeType::MpCost:
            upgrade.skillMpCostReduction -= m * 0.01f;
            UpdateCostAndCd(slot);
            break;
        case SkillUpgradeType::CriticalChance: damage.instanceCritChanceBonus -= m; break;
        case SkillUpgradeType::CriticalDamage: damage.instanceCritDamageBonus -= m; break;
        case SkillUpgradeType::DamageBonus: damage.instanceDamageBonus -= m; break;
        case SkillUpgradeType::PhysicalDamageBonus: damage.instancePhysicalDamageBonus -= m; break;
        case SkillUpgradeType::MagicDamageBonus: damage.instanceElementalDamageBonus -= m; break;
        case SkillUpgradeType::ReactionDamageBonus: damage.instanceReactionDamageBonus -= m; break;
        case SkillUpgradeType::ReagentDamageBonus: damage.instanceReagentDamageBonus -= m; break;
        default: break;
    }
}

// Records the card on the slot, then applies it to the slot's own abilities or sends it out as an
// event. Chosen cards, modification upgrades and restored runs all come through here. It leaves
// level, step and points alone, which is what lets a restore replay cards without counting them
// again.
void CharacterSkillManager::ProcessModification(SkillAction slot, const SkillModificationSO& m) {
    // Recorded before it is applied, because ModifyAbility reads this list in
    // AddEffectsToNewAbility. If Skill finds nothing below, the card stays recorded but changes no
    // ability.
    slots_[slot].modifications.push_back(&m);
    SkillSlot* skill = Skill(slot);
    if (!skill) return;
    // A reference to the slot's own pointer, so assigning to base in ModifyAbility replaces the
    // ability the slot casts.
    std::shared_ptr<Abilities::Ability>& base = skill->ability;
    // Runs a change on the first cast and on each recast. Cases that call base directly reach the
    // first cast only.
    auto everyPhase = [&](auto&& apply) {
        apply(*base);
        for (SkillPhase& phase : skill->phases) apply(*phase.ability);
    };
    Character* c = character_.get();
    switch (m.type) {
        case SkillModificationType::ModifyAbility:
            if (!m.ability) break;
            if (c && m.animatorOverride) c->SetRuntimeAnimatorController(m.animatorOverride);
            // A copy is taken so that later changes stay with this character and do not reach the
            // card's ability. The new one starts without the slot's earlier modifications;
            // AddEffectsToNewAbility puts them back.
            base = m.ability->Copy();
            base->PreloadPoolableObjects();
            AddEffectsToNewAbility(slot);
            break;
        case SkillModificationType::AddEffects:
            // Preloading is done once per effect, ahead of everyPhase, since the same effects are
            // then handed to every phase.
            for (const auto& effect : m.abilityEffects)
                if (auto* preload = dynamic_cast<Utility::IPreloadablePoolObject*>(effect.get())) preload->PreloadPoolableObjects();
            everyPhase([&](Abilities::Ability& a) { a.AddEffects(m.abilityEffects); });
            break;
        case SkillModificationType::SwapTargeting:
            if (m.targetingStrategy) base->SwapTargeting(*m.targetingStrategy);
            break;
        // The effect lies outside the slot's abilities. Restoring a run applies saved cards
        // through this method, so the event is sent again then.
        case SkillModificationType::InvokeEvent: GameStaticEvents::InvokeGameEvent(m.gameEvent); break;
        case SkillModificationType::SwapEffect:
            if (dynamic_cast<Abilities::AbilityEffects::IEffectSwappable*>(m.swapper.get())) base->HandleSwappableEffects(m.swapper);
            break;
        case SkillModificationType::ModifyRange:
            everyPhase([&](Abilities::Ability& a) { a.ModifyRange(m.rangeIncrease, m.widthIncrease); });
            break;
        case SkillModificationType::AddInstances:
            // Only a spread targeting can take more instances. With another kind the card logs a
            // warning and does nothing more, though it remains in the slot's list.
            if (auto* spread = dynamic_cast<Abilities::Targeting::DirectionSpreadTargeted*>(base->GetTargetingStrategy()))
                spread->AddInstances(m.instancesToAdd, m.angleStepIncrease);
            else
                Engine::Log::Warning("Skill: {} does not have DirectionSpreadTargeted targeting strategy", SlotName(slot));
            break;
        case SkillModificationType::UpgradeDamageEffect:
            if (m.damageUpgrade) everyPhase([&](Abilities::Ability& a) { a.HandleUpgradeableEffects(m.upgradable, *m.damageUpgrade); });
            break;
        case SkillModificationType::UpgradeBuffEffect:
            if (m.buffUpgrade) everyPhase([&](Abilities::Ability& a) { a.HandleUpgradeableEffects(m.upgradable, *m.buffUpgrade); });
            break;
        case SkillModificationType::UpgradeBasicAttack:
            if (CharacterEvents* events = c ? c->characterEvents.get() : nullptr) events->OnBasicAttackUpgraded.Invoke(m.comboUpgrade);
            break;
        case SkillModificationType::UpgradeCostEffect:
            everyPhase([&](Abilities::Ability& a) { a.HandleUpgradeableEffects(m.upgradable, m.costUpgrade); });
            break;
        case SkillModificationType::AddAbilityPhase:
            if (!m.skillPhase) break;
            // The new phase must be in the list before motionEffects_ is rebuilt, or its own
            // motion effects would be missed.
            skill->phases.emplace_back(*m.skillPhase, m.animatorController);
            skill->phases.back().ability->PreloadPoolableObjects();
            // The list covers every slot, not just this one, so it is emptied and gathered again
            // from all first casts and recasts. Appending instead would list the older effects
            // twice.
            motionEffects_.clear();
            for (const auto& [s, other] : slots_) {
                if (!other.ability) continue;
                for (const auto& effect : other.ability->GetAbilityEffects())
                    if (dynamic_cast<Abilities::AbilityEffects::IMotionEffect*>(effect.get())) motionEffects_.push_back(effect);
                for (const SkillPhase& phase : other.phases)
                    for (const auto& effect : phase.ability->GetAbilityEffects())
                        if (dynamic_cast<Abilities::AbilityEffects::IMotionEffect*>(effect.get())) motionEffects_.push_back(effect);
            }
            break;
        case SkillModificationType::InvokeDamageUpgradeEvent:
            // Unlike UpgradeDamageEffect, this passes a missing damageUpgrade on as a null
            // pointer.
            GameStaticEvents::InvokeDamageUpgradeEvent(m.gameEvent, m.damageUpgrade.get());
            break;
        case SkillModificationType::UpgradeValueEffect:
            everyPhase([&](Abilities::Ability& a) { a.HandleUpgradeableEffects(m.upgradable, m.valueUpgrade); });
            break;
        case SkillModificationType::None: break;
    }
}

// Reapplies the slot's recorded modifications to a first-cast ability that has just been replaced.
// The recasts are left out because they were not replaced and still hold their changes; applying
// them again would double a range increase, for example.
void CharacterSkillManager::AddEffectsToNewAbility(SkillAction slot) {
    SkillSlot* skill = Skill(slot);
    // Called from ProcessModification the list is never empty, since the replacing card itself was
    // recorded first.
    if (!skill || skill->modifications.empty()) {
        Engine::Log::Error("No modifications found for skill: {}", SlotName(slot));
        return;
    }
    Abilities::Ability& base = *skill->ability;
    // Goes in the order the cards were taken. After AddEffects, ModifyRange and then
    // ModifyAbility, the new ability gets the effects first and the range second. A second
    // replacement later starts from its own copy and runs through the whole list again.
    for (const SkillModificationSO* m : skill->modifications) {
        switch (m->type) {
            case SkillModificationType::AddEffects:
                for (const auto& effect : m->abilityEffects)
                    if (auto* preload = dynamic_cast<Utility::IPreloadablePoolObject*>(effect.get())) preload->PreloadPoolableObjects();
                base.AddEffects(m->abilityEffects);
                break;
            case SkillModificationType::SwapTargeting:
                if (m->targetingStrategy) base.SwapTargeting(*m->targetingStrategy);
                break;
            case SkillModificationType::SwapEffect:
                if (dynamic_cast<Abilities::AbilityEffects::IEffectSwappable*>(m->swapper.get())) base.HandleSwappableEffects(m->swapper);
                break;
            case SkillModificationType::ModifyRange: base.ModifyRange(m->rangeIncrease, m->widthIncrease); break;
            case SkillModificationType::AddInstances:
                if (auto* spread = dynamic_cast<Abilities::Targeting::DirectionSpreadTargeted*>(base.GetTargetingStrategy()))
                    spread->AddInstances(m->instancesToAdd, m->angleStepIncrease);
                else
                    Engine::Log::Warning("Skill: {} does not have DirectionSpreadTargeted targeting strategy", SlotName(slot));
                break;
            case SkillModificationType::UpgradeDamageEffect:
                if (m->damageUpgrade) base.HandleUpgradeableEffects(m->upgradable, *m->damageUpgrade);
                break;
            case SkillModificationType::UpgradeBuffEffect:
                if (m->buffUpgrade) base.HandleUpgradeableEffects(m->upgradable, *m->buffUpgrade);
                break;
            case SkillModificationType::UpgradeCostEffect: base.HandleUpgradeableEffects(m->upgradable, m->costUpgrade); break;
            case SkillModificationType::UpgradeValueEffect: base.HandleUpgradeableEffects(m->upgradable, m->valueUpgrade); break;
            // The remaining types do not live in the first-cast ability. Events and basic attack
            // upgrades have already been sent, an added phase is still in the slot, and the
            // replacing card has just done its work; repeating any of them would apply it twice.
            default: break;
        }
    }
}

// ---- glyphs ----------------------------------------------------------------------------------

void CharacterSkillManager::OnGlyphValueUpgradeableEventHandler(const std::string& upgradeable, SkillAction slot, float value) {
    // The three glyph handlers write straight into the slot's first cast and its recasts. They do
    // not add to the slot's modifications or upgrade totals, and a slot without a skill is
    // ignored.
    SkillSlot* skill = Skill(slot);
    if (!skill) return;
    skill->ability->HandleUpgradeableEffects(upgradeable, value);
    for (SkillPhase& phase : skill->phases) phase.ability->HandleUpgradeableEffects(upgradeable, value);
}

void CharacterSkillManager::OnGlyphSkillUpgradeableEventHandler(const std::string& upgradeable, SkillAction slot,
                                                                const Abilities::DamageSkillData* data) {
    SkillSlot* skill = Skill(slot);
    // The pointer may be null when it arrives, while HandleUpgradeableEffects takes a reference,
    // so the test has to come before the first call.
    if (!skill || !data) return;
    skill->ability->HandleUpgradeableEffects(upgradeable, *data);
    for (SkillPhase& phase : skill->phases) phase.ability->HandleUpgradeableEffects(upgradeable, *data);
}

void CharacterSkillManager::OnGlyphBuffUpgradeableEventHandler(const std::string& upgradeable, SkillAction slot,
                                                               const Combat::BuffParameters* buff) {
    SkillSlot* skill = Skill(slot);
    if (!skill || !buff) return;
    skill->ability->HandleUpgradeableEffects(upgradeable, *buff);
    for (SkillPhase& phase : skill->phases) phase.ability->HandleUpgradeableEffects(upgradeable, *buff);
}

// ---- the run record --------------------------------------------------------------------------

std::map<SkillAction, std::vector<std::string>> CharacterSkillManager::GetModificationsIds() const {
    std::map<SkillAction, std::vector<std::string>> ids;
    // Ids keep the order in which the cards were applied, and LoadRunSkillData replays them in
    // that order. Slots without modifications are left out of the map.
    for (const auto& skill : skillSet_) {
        auto mods = slots_.find(skill->skillAction);
        if (mods == slots_.end() || mods->second.modifications.empty()) continue;
        auto& list = ids[skill->skillAction];
        for (const SkillModificationSO* m : mods->second.modifications) list.push_back(m->modificationID);
    }
    return ids;
}

std::map<SkillAction, std::vector<const SkillModificationSO*>> CharacterSkillManager::SkillModifications() const {
    std::map<SkillAction, std::vector<const SkillModificationSO*>> all;
    for (const auto& [slot, skill] : slots_)
        if (!skill.modifications.empty()) all[slot] = skill.modifications;
    return all;
}

// Slots whose level was never set are left out, while a level set to 0 is kept. An empty result
// tells LoadRunSkillData to leave the levels it finds in place.
std::map<SkillAction, int> CharacterSkillManager::GetUpgradeLevels() const {
    std::map<SkillAction, int> levels;
    for (const auto& [slot, skill] : slots_)
        if (skill.upgradeLevel) levels[slot] = *skill.upgradeLevel;
    return levels;
}

std::map<SkillAction, ModificationPhase> CharacterSkillManager::GetModificationsPhases() const {
    std::map<SkillAction, ModificationPhase> phases;
    for (const auto& [slot, skill] : slots_)
        if (skill.modificationPhase) phases[slot] = *skill.modificationPhase;
    return phases;
}

// Returns copies, so changing the result does not affect the slots. The reductions in it are
// fractions, the form in which LoadRunSkillData puts them back.
std::map<SkillAction, CharacterSkillUpgrade> CharacterSkillManager::SkillUpgrades() const {
    std::map<SkillAction, CharacterSkillUpgrade> upgrades;
    for (const auto& [slot, skill] : slots_)
        if (skill.upgrades) upgrades[slot] = *skill.upgrades;
    return upgrades;
}

// Creates the totals on first use, so call it only to change them. FindUpgrades is for reading: it
// returns null for a slot without upgrades, which keeps that slot out of SkillUpgrades.
CharacterSkillUpgrade& CharacterSkillManager::UpgradesOf(SkillAction slot) {
    std::optional<CharacterSkillUpgrade>& upgrades = slots_[slot].upgrades;
    if (!upgrades) upgrades.emplace();
    return *upgrades;
}

const CharacterSkillUpgrade* CharacterSkillManager::FindUpgrades(SkillAction slot) const {
    auto it = slots_.find(slot);
    return it == slots_.end() || !it->second.upgrades ? nullptr : &*it->second.upgrades;
}

// Restores in a fixed order: levels and steps, then for each skill its modifications and its
// upgrade totals, and the points last. Every offer drawn at the end therefore sees the finished
// state.
void CharacterSkillManager::LoadRunSkillData(const std::map<SkillAction, std::vector<std::string>>& modifications,
                                             const std::map<SkillAction, CharacterSkillUpgrade>& upgrades,
                                             const std::map<SkillAction, int>& upgradeLevels,
                                             const std::map<SkillAction, ModificationPhase>& modificationPhases, int points) {
    // The record's tables replace the book's whole, when it has them.
    if (!upgradeLevels.empty()) {
        // Old levels are cleared first, so a slot the record does not name falls back to 0 instead
        // of keeping its former level. The steps below go back to Start in the same way.
        for (auto& [slot, skill] : slots_) skill.upgradeLevel.reset();
        for (const auto& [slot, level] : upgradeLevels) slots_[slot].upgradeLevel = level;
    }
    if (!modificationPhases.empty()) {
        for (auto& [slot, skill] : slots_) skill.modificationPhase.reset();
        for (const auto& [slot, phase] : modificationPhases) slots_[slot].modificationPhase = phase;
    }
    for (const auto& skill : skillSet_) {
        const SkillAction slot = skill->skillAction;
        if (auto ids = modifications.find(slot); ids != modifications.end()) {
            for (const std::string& id : ids->second) {
                // Only ids registered by RegisterModifications can be found, so that must have run
                // for the skills beforehand.
                auto it = skillModsDictionary_.find(id);
                if (it == skillModsDictionary_.end()) {
                    Engine::Log::Warning("Saved modification {} of skill {} is unknown; it is skipped.", id, SlotName(slot));
                    continue;
                }
                ProcessModification(slot, *it->second);
            }
        }
        if (auto upgrade = upgrades.find(slot); upgrade != upgrades.end()) {
            // Assigned and not added, because the saved totals are already complete and in
            // fractions: 0.15 stays 0.15. Going through CharacterSkillUpgrade::Upgrade would scale
            // it by 0.01 again.
            UpgradesOf(slot) = upgrade->second;
            // Comes after the modifications, since one of them may have replaced the slot's
            // ability.
            UpdateCostAndCd(slot);
        }
    }
    if (points < 0 || points > kMostSkillUpgrades) {
        Engine::Log::Warning("The run record holds {} skill points; {} are restored.", points,
                             std::clamp(points, 0, kMostSkillUpgrades));
        // A record with -3 points gives 0, and one above kMostSkillUpgrades is cut to that limit.
        points = std::clamp(points, 0, kMostSkillUpgrades);
    }
    // Called even with 0 points, because this is what draws the offers for the restored state. The
    // points are added to those already held.
    GainSkillUpgrade(points);
}

}  // namespace Duskreach::Player
