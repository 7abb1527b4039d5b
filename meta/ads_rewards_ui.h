#pragma once
// The reward wheel of the town: a ring of reward slots drawn by rarity, and an outline that runs
// round it, speeds up, slows down and stops on the slot whose reward is granted. The first four
// spins of a two-hour period are free, then each costs twice the one before. The count, the
// period's start and the ring's set are kept in the town's "AdsRewards" record.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "engine/save/save_participant.h"
#include "meta/ads_reward_so.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Duskreach::Engine {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace Duskreach::Engine

namespace Duskreach::Meta {

class AdsRewardSlotUI;

struct AdsRewardsDef {
    struct RarityRewards {
        Gear::Rarity rarity = Gear::Rarity::Common;
        std::vector<AdsRewardSO> rewards;
    };
    struct RarityWeight {
        Gear::Rarity rarity = Gear::Rarity::Common;
        int weight = 1;
    };
    int incrementalCost = 100;
    int numberSpinsToReset = 3;  // a new set every this many spins
    float initialSpeed = 900.f;  // outline speeds, canvas units per second
    float maxSpeed = 2600.f;
    float initialTime = 1.f;  // the three phases of a spin, seconds
    float cruiseTime = 1.5f;
    float endTime = 1.5f;
    std::vector<RarityRewards> rewards;
    std::vector<RarityWeight> rarityWeights;
    std::string rollCountKey = "RollCount";
    std::string rollCostKey = "RollCost";
};
DUSKREACH_RECORD(AdsRewardsDef::RarityRewards, rarity, rewards)
DUSKREACH_RECORD(AdsRewardsDef::RarityWeight, rarity, weight)
DUSKREACH_RECORD(AdsRewardsDef, incrementalCost, numberSpinsToReset, initialSpeed, maxSpeed, initialTime, cruiseTime, endTime,
                 rewards, rarityWeights, rollCountKey, rollCostKey)

class AdsRewardsUI : public Engine::Component, public Engine::SaveParticipant {
public:
    static constexpr const char* kRecordKey = "AdsRewards";
    static constexpr std::int64_t kPeriodSeconds = 7200;
    static constexpr const char* kVideoPlacement = "spin-rewards";

    Engine::ObjectHandle window;
    Engine::Handle<Engine::CanvasGroup> adsRewardsCanvasGroup;
    Engine::Handle<Engine::Button> spinButton, watchButton;
    Engine::Handle<Engine::Text> spinsText, costText, refreshTimerText;
    std::vector<Engine::Handle<AdsRewardSlotUI>> adsRewardSlots;
    Engine::Handle<Engine::RectTransform> outlineTr;

    // The designer values; builds the reward look-ups.
    void Configure(AdsRewardsDef def);
    const AdsRewardsDef& definition() const { return def_; }

    // The cost of the spin after `spins` spins of a period; it saturates instead of wrapping.
    static int SpinCost(int spins, int incrementalCost);

    void OpenAdsRewardsWindow();
    // Refused (false) while a spin runs.
    bool CloseAdsRewardsWindow();
    void SpinRewards();
    // A spin paid by a rewarded video instead of Rozuvov: it starts once the video has been
    // watched to its end; a skipped or failed video grants nothing and says so.
    void WatchAdAndSpin();
    bool PayCost();
    void StartSpinSequence();
    void UpdateSpinText();
    void ResetSpins();
    std::vector<AdsRewardSO> SelectRewards() const;
    void CheckFadeBurnEnd();

    int currentSpins() const { return currentSpins_; }
    int currentCost() const { return currentCost_; }
    bool spinning() const { return spinning_; }
    int currentIndex() const { return currentIndex_; }
    const std::vector<AdsRewardSO>& rewards() const { return rewards_; }
    std::int64_t lastSpinTime() const { return lastSpinTime_; }

    std::string GetGuid() const override { return kRecordKey; }
    std::string OnSave() override;
    void OnLoad(const std::string& text) override;
    bool ShouldBeSaved() const override { return true; }
    bool IsSceneIndependent() const override { return false; }

protected:
    void OnStart() override;

private:
    void SelectShowRewardsAndSpin();
    void RevealAll();
    static Engine::Routine SpinOutline(Engine::Handle<AdsRewardsUI> self);
    static Engine::Routine TimerTick(Engine::Handle<AdsRewardsUI> self);
    static Engine::Routine Fade(Engine::Handle<AdsRewardsUI> self, float to, bool deactivate);
    void PlaceOutline();

    AdsRewardsDef def_;
    std::map<Gear::Rarity, std::vector<AdsRewardSO>> rewardsByRarity_;
    std::map<std::string, AdsRewardSO> rewardsById_;
    std::vector<AdsRewardSO> rewards_;
    int currentSpins_ = 0;
    int currentCost_ = 0;
    std::int64_t lastSpinTime_ = 0;  // the period's start; 0 (long ago) until the first opening
    int currentIndex_ = 0;
    float outlineSpeed_ = 0.f;
    bool spinning_ = false;
    bool loaded_ = false;
    int fadeBurnCount_ = 0;
    Engine::RoutineHandle spin_, timer_, fade_;
};

}  // namespace Duskreach::Meta
