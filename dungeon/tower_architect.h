#pragma once
// The floor architect: after a run that starts on a later floor it hands out the rewards of the
// skipped floors, then lets the run begin; it also opens the way to the next floor. It keeps the
// run's passive definitions by id, the once-per-run reward kinds, and decides which passives and
// reward kinds the player can be offered.
#include "dungeon/reward_type.h"
#include "engine/core/object.h"
#include "engine/save/json.h"
#include "foundation/shared/rarity.h"
#include "foundation/shared/singleton.h"
#include "player/i_passive_catalog.h"
#include "player/i_passive_definition.h"
#include "player/i_passive_offers.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Dungeon {

using PassiveDefinitionRef = std::shared_ptr<const Player::IPassiveDefinition>;

class TowerArchitect : public Foundation::Singleton<TowerArchitect>, public Player::IPassiveCatalog {
public:
    bool interactable = true;
    // The screen that offers the skipped floors' rewards and calls FinishRetrace when they are
    // taken; without one the retrace ends at once.
    Engine::ObjectHandle rewardScreen;
    // The kinds a run may take once; read when the architect is created.
    std::vector<RewardType> uniqueRewards{RewardType::PassiveLimitBreak, RewardType::StatsLimitBreak};
    // The rarity of the reward master on offer.
    Gear::Rarity architectRarity = Gear::Rarity::None;
    bool retracing() const { return retracing_; }

    // The retraced rewards were all taken: the run plays on from here with the controls on.
    void FinishRetrace();
    // Start the next floor, in the same biome or in the announced one.
    void AdvanceFloor();
    void AdvanceToBiomeChangedFloor();

    // The run scene hands in every passive grade of the data folder; a second grade with an id
    // already held is refused with an error and the first kept.
    void AddPassiveAbility(const PassiveDefinitionRef& passive);
    PassiveDefinitionRef GetPassiveAbility(const std::string& passiveID) const override;
    std::size_t PassiveCount() const { return passiveDictionary_.size(); }

    // Only kinds listed as unique have a flag; others are left alone.
    void SetUniqueReward(RewardType type, bool value);
    // True once a unique kind was taken this run; false for kinds that are not unique.
    bool UniqueRewardTaken(RewardType type) const { return uniqueRewardCollection_.Get(type, false); }
    void RestoreLimitBreaks(bool passiveLimitBroken, bool statLimitBroken) override;

    // Whether the player can be offered this grade now: not taken yet, a free slot of its kind
    // or its name already held, and exactly the grade after the one held (grade 1 when none).
    bool FilterPassiveAbility(const Player::IPassiveDefinition& passive) const;
    // Whether a kind has anything to offer the player now.
    bool FilterRewardTypes(RewardType type) const;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void HandleGameEvent(std::string_view name);
    // A limit break is spent whoever grants it.
    void OnPassiveLimitBroken() { SetUniqueReward(RewardType::PassiveLimitBreak, true); }
    void OnStatLimitBroken() { SetUniqueReward(RewardType::StatsLimitBreak, true); }
    const Player::IPassiveOffers* PlayerPassives() const;
    bool retracing_ = false;
    Engine::OrderedMap<RewardType, bool> uniqueRewardCollection_;
    Engine::OrderedMap<std::string, PassiveDefinitionRef> passiveDictionary_;
};

}  // namespace Duskreach::Dungeon
