#pragma once
// A chest: once enabled it shows its "interact" marker while the player is near, and the player
// opens it by walking into it. An opened chest offers its rewards through the reward window when
// it drew some, else its loot spills out as a broken prop's does (its hub's destroy event). Any
// reward pick closes and disables it.
#include "dungeon/architect_reward_so.h"
#include "dungeon/architect_settings.h"
#include "dungeon/reward_type.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "engine/physics/layer_mask.h"
#include "foundation/shared/rarity.h"

#include <vector>

namespace Duskreach::Engine {
class Animator;
class SpriteRenderer;
}  // namespace Duskreach::Engine

namespace Duskreach::Dungeon {

enum class ChestState : int { Closed = 0, HealthItem = 1, AmmoItem = 2, WeaponItem = 3, Empty = 4 };

class Chest : public Engine::Component {
public:
    static constexpr int kInteractablesBuffer = 4;

    Gear::Rarity chestRarity = Gear::Rarity::Common;
    Engine::Color chestMaterializeColor{1.f, 0.85f, 0.4f, 1.f};
    // Only SkillPoint, InventoryItem, PassiveAbility and StatBoost have a pool.
    std::vector<RewardTypeWeight> rewardTypeWeights;
    std::vector<RarityChance> rarityChances;
    Engine::ObjectHandle uiInteract;
    float interactionRange = 1.5f;
    Engine::LayerMask layerMask = Engine::LayerMask::Everything();

    ChestState chestState = ChestState::Closed;
    // The open and closed looks when there is no animator.
    Engine::Color openColor{0.45f, 0.35f, 0.25f, 1.f};

    void EnableChest();
    void Interact();
    void OpenRewardSelection();
    void InitialiseChest();
    std::vector<RewardRef> GetRandomRewards(int number);

    bool isEnabled() const { return isEnabled_; }
    bool isOpened() const { return isOpened_; }
    const std::vector<RewardType>& rewardTypes() const { return rewardTypes_; }
    const std::vector<RewardRef>& rewards() const { return rewards_; }

    void OnTriggerEnter(Engine::Collider& other) override;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void Close();
    void SetLook(bool open);
    static Engine::Routine Look(Engine::Handle<Chest> self);

    Engine::Handle<Engine::Animator> animator_;
    Engine::Handle<Engine::SpriteRenderer> sprite_;
    Engine::Color closedColor_{};
    Engine::RoutineHandle look_;
    std::vector<RewardType> rewardTypes_;
    std::vector<RewardRef> rewards_;
    bool isEnabled_ = false;
    bool isOpened_ = false;
};

}  // namespace Duskreach::Dungeon
