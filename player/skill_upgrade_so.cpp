/*
 * Weighs, rolls and loads the upgrade cards of a skill. GetUpgradeRarityChance gives a card's
 * weight at a level; its type then decides whether RollValue supplies a number or GetModification
 * a modification, and GetRandomMalus finds a drawback row to go with it. Cards and table are not
 * changed by these calls: a rolled value is returned and not stored, so the caller has to keep it.
 * The from_json overloads fill cards and table, and reading a card also loads its modifications.
 */
#include "player/skill_upgrade_so.h"

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "foundation/shared/item_rarity_so.h"
#include "player/skill_modification_so.h"

#include <algorithm>

namespace Duskreach::Player {

using Engine::JsonDetail::ReadMember;

// The pointer is borrowed from the card's shared pointer, so it must not outlive that ownership.
// It can be null for a modification type too, when the slot's address was blank or gave no card.
const SkillModificationSO* SkillUpgradeSO::GetModification() const {
    switch (type) {
        case SkillUpgradeType::ModificationUpgrade01: return modification.get();
        case SkillUpgradeType::ModificationUpgrade02: return modification02.get();
        case SkillUpgradeType::ModificationUpgrade03: return modification03.get();
        case SkillUpgradeType::ModificationUpgrade04: return modification04.get();
        default: return nullptr;
    }
}

// With 40 in the item table and 2 on the card, level 10 gives 40 + (2 - 40) * 10 / 25 = 24.8 and
// level 25 gives 2. Level 30 would give -5.6 and is raised to 0.
float SkillUpgradeSO::GetUpgradeRarityChance(int level, const Items::ItemRaritySO& itemRarities) const {
    // A rarity without an entry counts as 0, so its chance falls from the item table's value to 0
    // at level 25. The lookup uses find because operator[] would insert an entry and cannot be
    // called in a const method.
    auto it = chances.find(rarity);
    const float c = it == chances.end() ? 0.f : it->second;
    const float b = itemRarities.GetRarityChance(rarity);
    // Past level 25 a card rarer in the item table than its own chance would go negative.
    return std::max(0.f, b + (c - b) * static_cast<float>(level) / 25.f);
}

float SkillUpgradeSO::RollValue() const {
    using Engine::Random;
    switch (type) {
        // The whole-number draw leaves out its maximum: 3 to 6 gives 3, 4 or 5. A range with no
        // room, such as 5 to 5, skips the draw and returns the minimum.
        case SkillUpgradeType::BaseDamage:
            return static_cast<float>(baseDamageIncrementMax > baseDamageIncrementMin
                                          ? Random::Range(baseDamageIncrementMin, baseDamageIncrementMax)
                                          : baseDamageIncrementMin);
        case SkillUpgradeType::Cooldown: return Random::Range(cdReductionMin, cdReductionMax);
        case SkillUpgradeType::MpCost: return Random::Range(mpCostReductionMin, mpCostReductionMax);
        case SkillUpgradeType::CriticalChance: return Random::Range(critChanceIncrementMin, critChanceIncrementMax);
        case SkillUpgradeType::CriticalDamage: return Random::Range(critDamageIncrementMin, critDamageIncrementMax);
        case SkillUpgradeType::DamageBonus: return Random::Range(damageBonusIncrementMin, damageBonusIncrementMax);
        case SkillUpgradeType::PhysicalDamageBonus: return Random::Range(physicalDamageBonusIncrementMin, physicalDamageBonusIncrementMax);
        // The range of this type is kept in the fields named elemental; there is no separate
        // elemental type.
        case SkillUpgradeType::MagicDamageBonus: return Random::Range(elementalDamageBonusIncrementMin, elementalDamageBonusIncrementMax);
        case SkillUpgradeType::ReactionDamageBonus: return Random::Range(reactionDamageIncrementMin, reactionDamageIncrementMax);
        case SkillUpgradeType::ReagentDamageBonus: return Random::Range(reagentDamageIncrementMin, reagentDamageIncrementMax);
        // None and the modification types carry no number; what the latter give comes from
        // GetModification.
        default: return 0.f;
    }
}

// The result points into malusSet, so it is valid only while the table lives and its rows are not
// added to or removed.
const SkillUpgradeMalus* SkillUpgradeMalusSO::GetRandomMalus(Gear::Rarity rarity, SkillUpgradeType notThisType) const {
    // Counted, then the drawn one found by a second pass: a draw lists nothing.
    auto fits = [&](const SkillUpgradeMalus& row) { return row.rarity == rarity && row.malusType != notThisType; };
    const auto count = std::count_if(malusSet.begin(), malusSet.end(), fits);
    // This has to come before the draw, since a range from 0 to 0 holds no row to pick.
    if (count == 0) {
        Engine::Log::Error("No malus found for rarity: {} and type: {}", static_cast<int>(rarity), static_cast<int>(notThisType));
        return nullptr;
    }
    // The upper bound is excluded, so three fitting rows give 0, 1 or 2.
    int drawn = Engine::Random::Range(0, static_cast<int>(count));
    // The counter drops only on rows that fit, because && stops before it on the others. With
    // drawn at 1 and rows that fit, do not fit and fit, the first lowers it to 0, the second
    // leaves it and the third is returned.
    for (const SkillUpgradeMalus& row : malusSet)
        if (fits(row) && drawn-- == 0) return &row;
    return nullptr;
}

// The ranges of all value types are read whatever the card's type is; RollValue later uses just
// the pair that belongs to the type.
void from_json(const Engine::Json& json, SkillUpgradeSO& u) {
    Engine::JsonDetail::ExpectObject(json);
    ReadMember(json, "icon", u.icon);
    ReadMember(json, "upgradeName", u.upgradeName);
    ReadMember(json, "upgradeNameKey", u.upgradeNameKey);
    ReadMember(json, "hasMalusEffect", u.hasMalusEffect);
    ReadMember(json, "rarity", u.rarity);
    ReadMember(json, "type", u.type);
    ReadMember(json, "baseDamageIncrementMin", u.baseDamageIncrementMin);
    ReadMember(json, "baseDamageIncrementMax", u.baseDamageIncrementMax);
    ReadMember(json, "cdReductionMin", u.cdReductionMin);
    ReadMember(json, "cdReductionMax", u.cdReductionMax);
    ReadMember(json, "mpCostReductionMin", u.mpCostReductionMin);
    ReadMember(json, "mpCostReductionMax", u.mpCostReductionMax);
    ReadMember(json, "critChanceIncrementMin", u.critChanceIncrementMin);
    ReadMember(json, "critChanceIncrementMax", u.critChanceIncrementMax);
    ReadMember(json, "critDamageIncrementMin", u.critDamageIncrementMin);
    ReadMember(json, "critDamageIncrementMax", u.critDamageIncrementMax);
    ReadMember(json, "damageBonusIncrementMin", u.damageBonusIncrementMin);
    ReadMember(json, "damageBonusIncrementMax", u.damageBonusIncrementMax);
    ReadMember(json, "physicalDamageBonusIncrementMin", u.physicalDamageBonusIncrementMin);
    ReadMember(json, "physicalDamageBonusIncrementMax", u.physicalDamageBonusIncrementMax);
    ReadMember(json, "elementalDamageBonusIncrementMin", u.elementalDamageBonusIncrementMin);
    ReadMember(json, "elementalDamageBonusIncrementMax", u.elementalDamageBonusIncrementMax);
    ReadMember(json, "reactionDamageIncrementMin", u.reactionDamageIncrementMin);
    ReadMember(json, "reactionDamageIncrementMax", u.reactionDamageIncrementMax);
    ReadMember(json, "reagentDamageIncrementMin", u.reagentDamageIncrementMin);
    ReadMember(json, "reagentDamageIncrementMax", u.reagentDamageIncrementMax);
    // Keys and slots run in parallel: the entry at index i of one belongs to index i of the other,
    // so a new modification needs a line in both and a higher loop bound.
    const char* keys[] = {"modification", "modification02", "modification03", "modification04"};
    std::shared_ptr<const SkillModificationSO>* slots[] = {&u.modification, &u.modification02, &u.modification03, &u.modification04};
    for (int i = 0; i < 4; ++i) {
        // Declared inside the loop so that a missing key cannot take over the address of the slot
        // before it.
        std::string address;
        ReadMember(json, keys[i], address);
        *slots[i] = address.empty() ? nullptr : LoadSkillModification(address);
    }
}

void from_json(const Engine::Json& json, SkillUpgradeMalus& m) {
    Engine::JsonDetail::ExpectObject(json);
    ReadMember(json, "malusType", m.malusType);
    ReadMember(json, "rarity", m.rarity);
    ReadMember(json, "upgradeName", m.upgradeName);
    ReadMember(json, "upgradeNameKey", m.upgradeNameKey);
    ReadMember(json, "malusValueMin", m.malusValueMin);
    ReadMember(json, "malusValueMax", m.malusValueMax);
}

// The rows of malusSet are read by the overload above, and their order has no effect on how likely
// each is to be drawn.
void from_json(const Engine::Json& json, SkillUpgradeMalusSO& table) {
    Engine::JsonDetail::ExpectObject(json);
    ReadMember(json, "malusSet", table.malusSet);
}

// Hands out the card as the asset gives it, without the copy and the completed fields that
// LoadSkillModification adds.
std::shared_ptr<const SkillUpgradeSO> LoadSkillUpgrade(std::string_view address) {
    return Engine::Assets::Load(address).As<SkillUpgradeSO>();
}

}  // namespace Duskreach::Player
