#pragma once
// One card of the reward selection window: it shows a reward the architect offers, rolls the
// amounts that come as a range when the offer is made, and grants the reward when the player
// picks it, announcing the pick only when the grant took place.
#include "dungeon/architect_reward_so.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Duskreach::Engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace Duskreach::Engine

namespace Duskreach::Items {
class InventoryUnit;
class SoulBinder;
}  // namespace Duskreach::Items

namespace Duskreach::UI {

class RewardSelectionDisplay;

class ArchitectReward : public Engine::Component {
public:
    Engine::Color passiveColor{0.35f, 0.22f, 0.55f, 1.f};
    Engine::Color statBoostColor{0.2f, 0.4f, 0.6f, 1.f};
    Engine::Color skillPointColor{0.7f, 0.55f, 0.15f, 1.f};
    Engine::Color passiveBreakColor{0.6f, 0.2f, 0.3f, 1.f};
    Engine::Color statsBreakColor{0.2f, 0.5f, 0.35f, 1.f};
    Engine::Handle<Engine::Image> rarityBackground, rewardIcon;
    Engine::ObjectHandle rewardSparkles;
    Engine::Handle<Engine::Text> rewardName, rewardRarity, rewardGrade, rewardDescription;
    std::string passiveLimitBreakId = "AbilityLimitBreak";
    std::string statsLimitBreakId = "StatLimitBreak";
    Engine::Handle<RewardSelectionDisplay> rewardSelectionDisplay;

    void InitialiseReward(const Dungeon::ArchitectRewardSO* chestReward, std::uint8_t index);
    // The card's button: grants the reward while the window lets the player pick.
    void PickReward();

    const Dungeon::ArchitectRewardSO* reward() const { return reward_; }
    std::uint8_t RewardIndex() const { return index_; }
    Engine::CanvasGroup* RewardCanvas() const;
    int rozuvovAmount() const { return rozuvovAmount_; }
    int rewardQty() const { return rewardQty_; }
    bool sparkles() const;
    // The affix the card's soul binder shows; empty without one.
    std::string soulbinderAffix() const;

private:
    bool GrantReward();
    bool GrantItem();
    bool GrantSoulbinder();
    void FillPassive(const Dungeon::ArchitectRewardSO& reward);
    void Fill(Engine::Color background, const std::string& title, const std::string& rarity, const std::string& grade,
              const std::string& description, bool sparkles, Engine::Color sparkleTint = {});
    void BagFull(const std::string& message);

    const Dungeon::ArchitectRewardSO* reward_ = nullptr;
    std::uint8_t index_ = 0;
    int rozuvovAmount_ = 0;
    int rewardQty_ = 0;
    std::shared_ptr<const Items::InventoryUnit> limitBreaker_;
    std::shared_ptr<Items::SoulBinder> soulbinder_;
};

}  // namespace Duskreach::UI
