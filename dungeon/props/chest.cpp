/*
 * Runs a chest from drawing its rewards to closing again. InitialiseChest should come before the
 * player can open it, because Interact treats an empty reward list as a loot chest; EnableChest
 * then arms it and starts the marker routine. Rewards are drawn in two stages, first a kind for
 * each slot, then a reward from that kind's pool, with the architect able to veto passive ones.
 */
#include "dungeon/props/chest.h"

#include "combat/combat_events.h"
#include "dungeon/props/chest_rewards_manager.h"
#include "dungeon/tower_architect.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/shared/current_character.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/w_random_selector.h"
#include "player/i_passive_offers.h"

#include <algorithm>
#include <array>

namespace Duskreach::Dungeon {

using Foundation::GameStaticEvents;

namespace {

// Null when there is no current character or it carries no passives; the draw then skips its bonus
// for owned passives.
const Player::IPassiveOffers* PlayerPassives() {
    const Foundation::CurrentCharacter current = Foundation::FindCurrentCharacter();
    return current.object ? current.object->GetComponentInChildren<Player::IPassiveOffers>() : nullptr;
}

// The chest's kind filter: the passive families only while the player can still take grades.
bool KindAllowed(RewardType type) {
    // Other kinds pass without asking the architect, and with no architect everything passes.
    if (type != RewardType::StatBoost && type != RewardType::PassiveAbility) return true;
    const TowerArchitect* architect = TowerArchitect::Instance();
    return !architect || architect->FilterRewardTypes(type);
}

// Refusing a reward without a passive also lets GetRandomRewards dereference passiveAbility once
// this has returned true.
bool PassiveAllowed(const ArchitectRewardSO& reward) {
    if (!reward.passiveAbility) return false;
    const TowerArchitect* architect = TowerArchitect::Instance();
    return !architect || architect->FilterPassiveAbility(*reward.passiveAbility);
}

}  // namespace

// The closed colour is taken from the sprite before SetLook can change it, so closing restores the
// look it was placed with.
void Chest::OnCreate() {
    animator_ = object().GetComponent<Engine::Animator>();
    sprite_ = object().GetComponentInChildren<Engine::SpriteRenderer>();
    if (const Engine::SpriteRenderer* s = sprite_.get()) closedColor_ = s->color();
    if (Engine::Object* marker = uiInteract.get()) marker->SetActive(false);
}

void Chest::OnEnable() {
    Keep(GameStaticEvents::OnRewardPicked.Subscribe([this](const ArchitectRewardSO*, std::uint8_t) { Close(); }));
}

// chestState is left alone: a reward chest is still Closed and can be opened again after
// EnableChest, while a spilled loot chest stays Empty for good.
void Chest::Close() {
    isOpened_ = false;
    SetLook(false);
    isEnabled_ = false;
    if (Engine::Object* marker = uiInteract.get()) marker->SetActive(false);
    look_.Kill();
}

void Chest::SetLook(bool open) {
    if (Engine::Animator* anim = animator_.get(); anim && anim->hasController()) {
        // The opposite flag is cleared first, so the two are not both set.
        anim->SetBool(open ? "Close" : "Open", false);
        anim->SetBool(open ? "Open" : "Close", true);
    }
    if (Engine::SpriteRenderer* s = sprite_.get()) s->SetColor(open ? openColor : closedColor_);
}

void Chest::EnableChest() {
    // Ends an earlier routine, so that enabling twice does not leave two of them driving the
    // marker.
    look_.Kill();
    look_ = Engine::Routines::Start(object(), Look(this));
    isEnabled_ = true;
}

// Checks once a second whether the player is in range, so the marker can lag by up to a second. It
// is static and holds a handle because the chest may be destroyed during the wait; the loop then
// ends.
Engine::Routine Chest::Look(Engine::Handle<Chest> self) {
    std::array<Engine::Collider*, kInteractablesBuffer> near{};
    while (self) {
        Engine::Object& o = self->object();
        const int n = o.world().GetService<Engine::Physics>().OverlapCircle(o.position().xy(), self->interactionRange, near, self->layerMask);
        bool player = false;
        for (int i = 0; i < n; ++i) player |= near[static_cast<std::size_t>(i)]->CompareTag(Foundation::Settings::playerTag);
        if (Engine::Object* marker = self->uiInteract.get()) marker->SetActive(player && !self->isOpened_);
        co_await Engine::WaitSeconds(1.f);
    }
}

void Chest::OnTriggerEnter(Engine::Collider& other) {
    // Only a solid player collider opens the chest; the player's trigger colliders are ignored.
    if (!other.isTrigger() && other.CompareTag(Foundation::Settings::playerTag)) Interact();
}

// Opens the chest at most once until Close resets it. The flags and look are set before the event
// goes out, so if a reward is picked during that event, Close's reset is not overwritten here.
void Chest::Interact() {
    if (!isEnabled_ || chestState != ChestState::Closed || isOpened_) return;
    isOpened_ = true;
    SetLook(true);
    if (Engine::Object* marker = uiInteract.get()) marker->SetActive(false);
    if (!rewards_.empty()) {
        GameStaticEvents::InvokeShowArchitectRewardsEvent();
        return;
    }
    // A loot chest: it spills its drop table, once.
    chestState = ChestState::Empty;
    if (Combat::CombatEvents* hub = object().GetComponent<Combat::CombatEvents>()) hub->InvokeDestroyEvent(false, 0);
}

void Chest::OpenRewardSelection() { GameStaticEvents::InvokeShowArchitectRewardsEvent(); }

void Chest::InitialiseChest() {
    const ChestRewardsManager* pools = ChestRewardsManager::Instance();
    // Without a rewards manager the count is 0, so nothing is drawn and the chest acts as a loot
    // chest.
    rewards_ = GetRandomRewards(pools ? pools->rewardsNumber : 0);
}

// May return fewer rewards than asked: a slot whose pool has nothing left is logged and dropped,
// so 3 slots with one exhausted pool give 2.
std::vector<RewardRef> Chest::GetRandomRewards(int number) {
    rewardTypes_.clear();
    std::vector<RewardRef> chosen;
    Foundation::WRandomSelector<RewardType> kinds;
    for (const RewardTypeWeight& w : rewardTypeWeights)
        if (w.weight > 0 && KindAllowed(w.rewardType)) kinds.AddItem(w.rewardType, static_cast<float>(w.weight));
    if (kinds.Count() == 0) return chosen;
    for (int i = 0; i < number; ++i) rewardTypes_.push_back(kinds.GetRandomItem());

    const ChestRewardsManager* pools = ChestRewardsManager::Instance();
    const Player::IPassiveOffers* passives = PlayerPassives();
    for (RewardType type : rewardTypes_) {
        // Skill points skip the pool and the duplicate check, so two such slots yield the same
        // reward twice.
        if (type == RewardType::SkillPoint) {
            if (pools && pools->skillPointReward) chosen.push_back(pools->skillPointReward);
            continue;
        }
        const std::vector<RewardRef>* pool = nullptr;
        if (pools) {
            if (type == RewardType::InventoryItem) pool = &pools->itemRewards;
            if (type == RewardType::PassiveAbility) pool = &pools->passiveAbilityRewards;
            if (type == RewardType::StatBoost) pool = &pools->statBoostRewards;
        }
        Foundation::WRandomSelector<RewardRef> selector;
        if (pool)
            for (const RewardRef& r : *pool) {
                if (!r || r->rewardType != type || pools->Taken(r->rewardID)) continue;
                // Compares ids, not pointers, so a reward is neither offered twice nor given
                // double odds by being listed twice in the pool.
                const auto same = [&](const RewardRef& c) { return c && c->rewardID == r->rewardID; };
                if (std::any_of(chosen.begin(), chosen.end(), same) ||
                    std::any_of(selector.items.begin(), selector.items.end(), same))
                    continue;
                float weight = r->rewardWeight;
                if (type == RewardType::PassiveAbility || type == RewardType::StatBoost) {
                    if (!PassiveAllowed(*r)) continue;
                    // Favours passives the player already has: a weight of 10 becomes 20 once the
                    // grade is above 0.
                    if (passives && passives->CheckPassiveGrade(*r->passiveAbility) > 0) weight *= 2.f;
                }
                selector.AddItem(r, weight);
            }
        if (selector.Count() == 0) {
            Engine::Log::Error("No item has been selected for reward type {}", RewardTypeName(type));
            continue;
        }
        chosen.push_back(selector.GetRandomItem());
    }
    return chosen;
}

}  // namespace Duskreach::Dungeon
