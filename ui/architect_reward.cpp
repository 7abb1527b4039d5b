/*
 * Turns an architect's offer into a card and later into a gain for the player. InitialiseReward
 * must come first: it settles the amounts, the soul binder's affix and the limit break item, and
 * stores them in the card, so that a later pick grants what was shown without rolling again.
 * PickReward checks that the window allows a pick, hands over to GrantReward, and raises the
 * picked event only if that returns true. The card does not own the reward it points to, which
 * therefore has to outlive the offer. A bag that takes no more closes the window and leaves the
 * pick unannounced.
 */
#include "ui/architect_reward.h"

#include "combat/combat_events.h"
#include "dungeon/tower_architect.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "foundation/shared/current_character.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/audio/sound_effect_manager.h"
#include "foundation/shared/utils.h"
#include "items/inventories_manager.h"
#include "items/inventory.h"
#include "items/items.h"
#include "items/soul_binder.h"
#include "passives/passive_ability.h"
#include "passives/player_passives_manager.h"
#include "player/character_skill_manager.h"
#include "ui/reward_selection_display.h"

#include <fmt/format.h>
#include "foundation/resources/resource_lookups.h"

namespace Duskreach::UI {

using Dungeon::ArchitectRewardSO;
using Dungeon::RewardType;
using Foundation::GameStaticEvents;
using Foundation::Utils;

namespace {

// The architect's own stream, so that an offer draws the same whatever else drew this floor.
int Roll(int minInclusive, int maxExclusive) {
    // The upper bound is left out: Roll(2, 5) can give 2, 3 or 4. Without an architect the
    // engine's general generator stands in.
    if (Dungeon::TowerArchitect* architect = Dungeon::TowerArchitect::Instance()) return architect->random().Range(minInclusive, maxExclusive);
    return Engine::Random::Range(minInclusive, maxExclusive);
}

std::string RarityName(Gear::Rarity rarity) {
    // Indexed by the enum's numeric value, so the order here must follow Gear::Rarity. A value
    // outside 0..7 reads as "None". The names serve as keys into the rarity table, not as the
    // final text.
    static constexpr const char* kNames[] = {"Common", "Uncommon", "Rare", "Epic", "Mythic", "Legendary", "Supreme", "None"};
    const int i = static_cast<int>(rarity);
    return Utils::LocalizeString(i >= 0 && i < 8 ? kNames[i] : "None", "Table_Rarity");
}

std::shared_ptr<const Passives::PassiveAbility> PassiveOf(const ArchitectRewardSO& reward) {
    // Null both when the reward carries no passive and when it carries one of another kind;
    // FillPassive and GrantReward each handle that case.
    return std::dynamic_pointer_cast<const Passives::PassiveAbility>(reward.passiveAbility);
}

std::string PassiveDisplayName(const Passives::PassiveAbility& passive) {
    // Passives that carry no translation show their own name.
    if (!passive.localize || passive.passiveNameKey.empty()) return passive.passiveName;
    return Utils::LocalizeString(passive.passiveNameKey, "Table_Blessings");
}

void PlayUseSound(const Items::InventoryUnit& item) {
    // An item without a sound of its own is used silently.
    if (item.useSoundEffect.empty()) return;
    if (Foundation::SoundEffectManager* sfx = Foundation::SoundEffectManager::Instance()) {
        const Foundation::SoundEffectSO sound{item.useSoundEffect, 0.95f, 1.05f, 0.8f, false};
        sfx->PlaySoundEffect(&sound);
    }
}

}  // namespace

// May be null when the card's object has no canvas group, which InitialiseReward allows for.
Engine::CanvasGroup* ArchitectReward::RewardCanvas() const { return object().GetComponent<Engine::CanvasGroup>(); }

bool ArchitectReward::sparkles() const {
    const Engine::Object* s = rewardSparkles.get();
    return s && s->activeSelf();
}

std::string ArchitectReward::soulbinderAffix() const { return soulbinder_ ? soulbinder_->GetDescription() : std::string(); }

void ArchitectReward::Fill(Engine::Color background, const std::string& title, const std::string& rarity, const std::string& grade,
                           const std::string& description, bool sparkles, Engine::Color sparkleTint) {
    if (Engine::Image* b = rarityBackground.get()) b->SetColor(background);
    // Halfway between the background and white, so the icon stands out in the same hue: a channel
    // of 0.2 becomes 0.6, and 0.7 becomes 0.85. Alpha is fixed at 1 whatever the background has.
    if (Engine::Image* icon = rewardIcon.get()) icon->SetColor(Engine::Color{background.r * 0.5f + 0.5f, background.g * 0.5f + 0.5f, background.b * 0.5f + 0.5f, 1.f});
    if (Engine::Text* t = rewardName.get()) t->SetText(title);
    if (Engine::Text* t = rewardRarity.get()) t->SetText(rarity);
    if (Engine::Text* t = rewardGrade.get()) t->SetText(grade);
    if (Engine::Text* t = rewardDescription.get()) t->SetText(description);
    if (Engine::Object* s = rewardSparkles.get()) {
        // Set in both directions, so a card that sparkled for its last reward stops for a plain
        // one. The tint is read only when sparkling, which is why callers passing false leave it
        // out.
        s->SetActive(sparkles);
        if (sparkles)
            if (auto* image = s->GetComponent<Engine::Image>()) image->SetColor(sparkleTint);
    }
}

void ArchitectReward::InitialiseReward(const ArchitectRewardSO* chestReward, std::uint8_t index) {
    reward_ = chestReward;
    index_ = index;
    // A card can be filled again for another offer, so scale and opacity go back to full first.
    object().SetLocalScale({1.f, 1.f, 1.f});
    if (Engine::CanvasGroup* group = RewardCanvas()) group->alpha = 1.f;
    // Everything settled for an earlier offer is dropped before the new one is read; otherwise a
    // branch that returns early could leave an old amount or soul binder to be granted.
    limitBreaker_.reset();
    soulbinder_.reset();
    rozuvovAmount_ = rewardQty_ = 0;
    // The log lists the architect's reward types to help trace the gap. With reward_ null,
    // PickReward refuses the card.
    if (!chestReward) {
        Engine::Log::Error("Reward is null on index: {}", index);
        if (const Dungeon::TowerArchitect* architect = Dungeon::TowerArchitect::Instance())
            for (RewardType type : architect->RewardTypes()) Engine::Log::Error("{}", Dungeon::RewardTypeName(type));
        return;
    }
    const ArchitectRewardSO& r = *chestReward;
    switch (r.rewardType) {
        case RewardType::SkillPoint:
            Fill(skillPointColor, Utils::LocalizeString("ObtainSkPoint", "UI_Strings"), "", "SkillPoint",
                 Utils::LocalizeString("SkillPoint", "UI_Strings"), false);
            break;
        case RewardType::InventoryItem: {
            // Fixed here and granted unchanged by GrantItem. A maximum at or below the quantity
            // means no range, and then nothing is drawn from the stream. With quantity 2 and
            // maxQuantity 5 the card offers 2, 3 or 4.
            rewardQty_ = r.maxQuantity > r.quantity ? Roll(r.quantity, r.maxQuantity) : r.quantity;
            const std::shared_ptr<const Items::InventoryUnit> item = Items::Items::TryGetItem(r.itemId);
            if (!item) {
                Engine::Log::Error("Inventory item with ID {} not found in the item cache.", r.itemId);
                return;
            }
            const Engine::Color colour = Foundation::GetRarityColor(item->itemRarity);
            // The quantity goes under the description as, for example, "x3". Sparkles appear only
            // for a rarity numbered above Epic, in that rarity's own colour.
            Fill(colour, item->DisplayName(), RarityName(item->itemRarity), "InventoryItem",
                 fmt::format("{}\n\nx{}", item->GetDescription(), rewardQty_),
                 static_cast<int>(item->itemRarity) > static_cast<int>(Gear::Rarity::Epic), colour);
            break;
        }
        case RewardType::PassiveAbility:
        case RewardType::StatBoost: FillPassive(r); break;
        case RewardType::Soulbinder: {
            const std::shared_ptr<const Items::InventoryUnit> item = Items::Items::TryGetItem(r.souldbinderId);
            // Casting a null pointer gives null, so an unknown id and an item that is no soul
            // binder end in the same error below.
            const auto* binder = dynamic_cast<const Items::SoulBinder*>(item.get());
            if (!binder) {
                Engine::Log::Error("Soulbinder with ID {} not found in the item cache.", r.souldbinderId);
                return;
            }
            // Each card rolls its own affix, and grants the one it shows.
            soulbinder_ = binder->Clone();
            // Done on the clone, as the looked-up item is const and shared. It has to precede
            // Fill, which takes the description from the clone so that the bound affix is in the
            // text.
            soulbinder_->BindAffix(std::nullopt);
            const Engine::Color colour = Foundation::GetRarityColor(binder->itemRarity);
            Fill(colour, binder->DisplayName(), RarityName(binder->itemRarity), Utils::LocalizeString("Name_Soulbinder", "Table_Items"),
                 soulbinder_->GetDescription(), static_cast<int>(binder->itemRarity) > static_cast<int>(Gear::Rarity::Epic), colour);
            break;
        }
        case RewardType::Rozuvov:
            // Rolled like an item's quantity: 50 to 80 gives 50..79, and equal bounds give the
            // minimum without a draw. GrantReward pays out this stored number.
            rozuvovAmount_ = r.maxRozuvovAmount > r.minRozuvovAmount ? Roll(r.minRozuvovAmount, r.maxRozuvovAmount)
                                                                     : r.minRozuvovAmount;
            Fill(Foundation::GetRarityColor(r.rozuvovTier), "Rozuvov", RarityName(r.rozuvovTier), "",
                 fmt::format("{}: {}", Utils::LocalizeString("ObtainRozuvov", "UI_Strings"), rozuvovAmount_), false);
            break;
        case RewardType::PassiveLimitBreak:
        case RewardType::StatsLimitBreak: {
            const bool blessings = r.rewardType == RewardType::PassiveLimitBreak;
            const std::string& id = blessings ? passiveLimitBreakId : statsLimitBreakId;
            // Unlike the item and soul binder cases, a failed lookup does not end here: the card
            // falls back to a plain title with no description and can still be picked.
            limitBreaker_ = Items::Items::TryGetItem(id);
            if (!limitBreaker_)
                Engine::Log::Error("{} Limit Break item with ID {} not found in the item cache.", blessings ? "Passive" : "Stats", id);
            const std::string title = limitBreaker_ ? limitBreaker_->DisplayName() : (blessings ? "Blessing limit break" : "Stat limit break");
            const std::string text = limitBreaker_ ? limitBreaker_->GetDescription() : "";
            Fill(blessings ? passiveBreakColor : statsBreakColor, title, "", "", text, false);
            break;
        }
    }
}

void ArchitectReward::FillPassive(const ArchitectRewardSO& r) {
    const auto passive = PassiveOf(r);
    const std::string blessing = Utils::LocalizeString("TowerBlessing", "UI_Strings");
    // A passive that is not a PassiveAbility still supplies its name and grade, but no
    // description. With none at all the name is empty and the grade 0.
    const std::string name = passive ? PassiveDisplayName(*passive) : (r.passiveAbility ? r.passiveAbility->PassiveName() : "");
    const int grade = r.passiveAbility ? r.passiveAbility->PassiveGrade() : 0;
    Fill(r.rewardType == RewardType::PassiveAbility ? passiveColor : statBoostColor, blessing + ":\n" + name, blessing,
         std::to_string(grade), passive ? passive->GetDescription() : "", false);
}

void ArchitectReward::PickReward() {
    const RewardSelectionDisplay* display = rewardSelectionDisplay.get();
    // The only null check on reward_ before GrantReward and its helpers dereference it, so they
    // must not be reached by another way without one.
    if (!display || !display->CanPick() || !reward_) return;
    if (GrantReward()) GameStaticEvents::InvokeRewardPickedEvent(reward_, index_);
}

bool ArchitectReward::GrantReward() {
    const ArchitectRewardSO& r = *reward_;
    // Looked up at the moment of the pick, since the character may have changed after the card was
    // filled.
    const Foundation::CurrentCharacter current = Foundation::FindCurrentCharacter();
    switch (r.rewardType) {
        case RewardType::SkillPoint: {
            auto* skills = current.object ? current.object->GetComponentInChildren<Player::CharacterSkillManager>() : nullptr;
            if (!skills) {
                Engine::Log::Error("No skill book to take the skill point.");
                return false;
            }
            skills->GainSkillUpgrade();
            return true;
        }
        case RewardType::InventoryItem: return GrantItem();
        case RewardType::PassiveAbility:
        case RewardType::StatBoost: {
            auto* passives = current.object ? current.object->GetComponentInChildren<Passives::PlayerPassivesManager>() : nullptr;
            const auto passive = PassiveOf(r);
            // FillPassive can show a card whose passive fails the cast; granting it needs the real
            // PassiveAbility, so here the pick fails and is not announced.
            if (!passives || !passive) {
                Engine::Log::Error("The passive of reward {} cannot be granted.", r.rewardID);
                return false;
            }
            passives->AddPassive(passive);
            return true;
        }
        case RewardType::Soulbinder: return GrantSoulbinder();
        case RewardType::Rozuvov:
            GameStaticEvents::InvokeRozuvovPickedEvent(rozuvovAmount_);
            // Cleared once paid, so picking the same card again cannot pay the amount a second
            // time.
            rozuvovAmount_ = 0;
            return true;
        case RewardType::PassiveLimitBreak:
        case RewardType::StatsLimitBreak:
            // The item only lends the card its look and sound: the cap is raised without it too.
            if (r.rewardType == RewardType::PassiveLimitBreak)
                GameStaticEvents::InvokePassiveAbilityLimitBreakEvent();
            else
                GameStaticEvents::InvokePassiveStatLimitBreakEvent();
            if (limitBreaker_) PlayUseSound(*limitBreaker_);
            return true;
    }
    // Reached only by a value outside the cases above; it counts as not granted.
    return false;
}

void ArchitectReward::BagFull(const std::string& message) {
    // The window closes first, then the message is spawned through the character's own combat
    // events. Without a character the window still closes, only without a message.
    if (RewardSelectionDisplay* display = rewardSelectionDisplay.get()) display->CloseSelectionWindow();
    const Foundation::CurrentCharacter current = Foundation::FindCurrentCharacter();
    if (auto* events = current.object ? current.object->GetComponentInChildren<Combat::CombatEvents>() : nullptr)
        events->InvokeSpawnFeedbackTextEvent(message);
}

bool ArchitectReward::GrantItem() {
    // Fetched again by id, because the card keeps only the rolled quantity and not the item.
    const std::shared_ptr<const Items::InventoryUnit> item = Items::Items::TryGetItem(reward_->itemId);
    if (!item) {
        Engine::Log::Error("Item with ID {} not found in the item cache.", reward_->itemId);
        return false;
    }
    Items::InventoriesManager* inventories = &Items::InventoriesManager::Instance();
    if (!inventories) {
        Engine::Log::Error("No inventories to take {}.", reward_->itemId);
        return false;
    }
    Items::Inventory& bag = inventories->BagInventory();
    // Straight into the account's bag: the same inventories every other pick reaches.
    if (!Items::InventoriesManager::CanPickItemInInventory(&bag, item.get()) || !bag.AddItem(*item, rewardQty_)) {
        // Covers both a bag that refuses the item beforehand and one whose AddItem fails; the
        // second is tried only if the first check passes.
        BagFull(Utils::LocalizeString("BagIsFull", "UI_Strings"));
        return false;
    }
    return true;
}

bool ArchitectReward::GrantSoulbinder() {
    Items::InventoriesManager* inventories = &Items::InventoriesManager::Instance();
    if (!soulbinder_ || !inventories || inventories->BagInventory().IsFull()) {
        BagFull(Utils::LocalizeString("BagIsFull", "UI_Strings"));
        return false;
    }
    // A separate copy goes to the player, so the card keeps its own soul binder intact if adding
    // fails further down.
    std::shared_ptr<Items::SoulBinder> copy = soulbinder_->Clone();
    // Must come before the registration below, which files the affix under this id; sharing the
    // card's id would tie two soul binders to one entry.
    copy->AssignNewInstanceId();
    // The affix shown on the card is bound explicitly, so the player receives that one and not a
    // new roll.
    if (soulbinder_->BindedAffix()) copy->Soulbind(*soulbinder_->BindedAffix());
    // Registered ahead of the item, so the affix is already on record when the item enters the
    // inventory. The price of this order is the removal below if the item cannot be added, which
    // keeps an entry without an item from staying behind.
    inventories->AddSoulbinder(copy->InstanceID, copy->BindedAffix());
    if (!inventories->AddItem(*copy, 1)) {
        inventories->RemoveSoulbinder(copy->InstanceID);
        BagFull(Utils::LocalizeString("BagIsFull", "UI_Strings"));
        return false;
    }
    // Released only after success; from here on the card has no soul binder left to grant, and
    // soulbinderAffix returns an empty text.
    soulbinder_.reset();
    return true;
}

}  // namespace Duskreach::UI
