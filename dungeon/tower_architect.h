#pragma once
// The tower architect: the figure that hands out rewards and moves the run to the next floor.
// As reward master it stands at the entrance of a new run, in cleared chest rooms and in the
// beaten boss's room and offers a choice of rewards (its rarity drawn by floor, the kinds by the
// rarity's tier and what the player can still take); after a pick in the boss room it comes back
// as floor architect and offers the way up, into the shifted biome too when one was rolled. For a
// run that starts on a later floor it stands by while the skipped floors' rewards are retraced.
// It also keeps the run's passive definitions by id and the once-per-run reward kinds.
#include "dungeon/architect_reward_so.h"
#include "dungeon/architect_settings.h"
#include "dungeon/reward_type.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/flow/routine.h"
#include "engine/save/json.h"
#include "foundation/shared/biome.h"
#include "foundation/shared/rarity.h"
#include "foundation/shared/singleton.h"
#include "foundation/shared/w_random_selector.h"
#include "foundation/resources/sound_effect_so.h"
#include "player/i_passive_catalog.h"
#include "player/i_passive_definition.h"
#include "player/i_passive_offers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Engine {
class CanvasGroup;
class FocusScope;
class Text;
}  // namespace Duskreach::Engine

namespace Duskreach::Dungeon {

class ArchitectAvatar;
class Room;

using PassiveDefinitionRef = std::shared_ptr<const Player::IPassiveDefinition>;

// The catch-up window of a run that starts on a later floor.
class IRetraceWindow {
public:
    virtual ~IRetraceWindow() = default;
    virtual void Show(int floor) = 0;
    virtual void Dispose() = 0;
};

class TowerArchitect : public Foundation::Singleton<TowerArchitect>, public Player::IPassiveCatalog {
public:
    static constexpr const char* kSettingsAddress = "Dungeon/TowerArchitect";
    // Draws a kind or a reward gives up after this many tries; the offer is then shorter.
    static constexpr int kMaxDraws = 64;

    // The figure and its interaction panel.
    Engine::Handle<ArchitectAvatar> architectAvatar;
    Engine::Handle<Engine::CanvasGroup> interactionUI;
    Engine::ObjectHandle rewardMasterButton, floorArchitectButton, floorArchitectBiomeChangeButton;
    Engine::Handle<Engine::Text> biomeText, biomeChangeText;
    // The panel's keys, off until the player asks for them at the figure.
    Engine::Handle<Engine::FocusScope> interactionKeys;
    Engine::Vec2 defaultPosition{0.f, 0.f}, advanceFloorButtonPosition{-170.f, 0.f}, biomChangeButtonPosition{170.f, 0.f};
    // The retrace window, an object carrying an IRetraceWindow; without one the retrace ends at once.
    Engine::ObjectHandle rewardScreen;

    // Designer data; read from "Dungeon/TowerArchitect" at creation unless set before.
    int rewardsNumber = 3;
    std::vector<ArchitectRarity> architectRarities;
    std::vector<RewardTier> rewardTiers;
    std::vector<RewardType> uniqueRewards{RewardType::PassiveLimitBreak, RewardType::StatsLimitBreak};
    std::vector<RewardRef> itemRewards, statBoostRewards, passiveAbilityRewards, rozuvovTiers, soulBinderRewards;
    RewardRef skillPointReward, blessingAbilitiesBreaker, blessingStatsBreaker;
    float passiveRewardWeight = 1.f;
    std::vector<ArchitectAvatarData> architectAvatarData;
    Foundation::SoundEffectSO architectSpawnSfx{"Sfx/ArchitectSpawn", 0.95f, 1.05f, 0.6f, false};
    Foundation::SoundEffectSO architectDespawnSfx{"Sfx/ArchitectDespawn", 0.95f, 1.05f, 0.6f, false};
    Foundation::SoundEffectSO advanceFloorSfx{"Sfx/AdvanceFloor", 0.95f, 1.05f, 0.7f, false};
    Foundation::SoundEffectSO biomeChangeSfx{"Sfx/BiomeChange", 0.95f, 1.05f, 0.7f, false};

    // The item database's rarity of an item id, none when it has no such item; set by the run scene.
    std::function<std::optional<Gear::Rarity>(const std::string&)> itemRarity;
    // The account holds a saved run (a continued run gets no first offer); set by the run scene.
    std::function<bool()> hasSavedRun;

    // The rarity of the reward master on offer.
    Gear::Rarity architectRarity = Gear::Rarity::None;
    bool retracing() const { return retracing_; }

    void ApplySettings(const TowerArchitectSettings& settings);

    // The retraced rewards were all taken: the run plays on from here with the controls on.
    void FinishRetrace();
    // The panel's buttons; each works only while the player stands at the figure.
    void ShowRewards();
    void AdvanceFloor();
    void AdvanceToBiomeChangedFloor();
    void InInteractionRange(bool inRange);
    bool interactable() const { return interactable_; }

    // The run scene hands in every passive grade of the data folder; each becomes a card of the
    // blessing or the stat-boost pool. A second grade with an id already held is refused with an
    // error and the first kept.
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

    // The reward master's rarity for the current floor, stored in architectRarity.
    Gear::Rarity DrawArchitectRarity();
    // Chooses the offer and announces it; never longer than number, shorter when the pools run dry.
    const std::vector<RewardRef>& SelectRewards(int number, bool firstReward);
    const std::vector<RewardType>& RewardTypes() const { return rewardTypes_; }
    const std::vector<RewardRef>& Rewards() const { return rewards_; }

    void SummonArchitect(Engine::Vec3 position, ArchitectType type, Gear::Rarity rarity, bool firstReward);
    ArchitectType architectType() const { return architectType_; }
    bool hasBiomeShifted() const { return hasBiomeShifted_; }
    bool zenithFloor() const { return zenithFloor_; }
    // The stream the offers and their cards draw from.
    Engine::RandomGenerator& random() { return random_; }

    // The retrace of a run started on a later floor: waits for the floor, shows the retrace
    // window beside the figure and lets the run play once it is done.
    Engine::Routine RetraceRewards(int floor);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void Tick() override;

private:
    void HandleGameEvent(std::string_view name);
    void OnDungeonBuilt();
    void OnRoomChanged(Engine::Handle<Room> room);
    void OnRoomCleared(Engine::Handle<Room> room);
    void OnBossCleared();
    void OnRewardPicked(const ArchitectRewardSO* reward, std::uint8_t index);
    // A limit break is spent whoever grants it.
    void OnPassiveLimitBroken() { SetUniqueReward(RewardType::PassiveLimitBreak, true); }
    void OnStatLimitBroken() { SetUniqueReward(RewardType::StatsLimitBreak, true); }
    const Player::IPassiveOffers* PlayerPassives() const;
    template <class T>
    T Draw(const Foundation::WRandomSelector<T>& selector);
    void SelectRewardTypes(int number, bool firstReward);
    RewardRef SelectItemReward();
    RewardRef SelectPassiveAbilityReward(const std::vector<RewardRef>& pool);
    bool InOffer(const ArchitectRewardSO* reward) const;
    const RewardTier* CurrentTier() const;
    // Where the figure stands in a room: its marker, else a step above the player.
    std::optional<Engine::Vec3> SpawnPosition(const Room* room, bool fallBackToPlayer) const;
    void SummonFloorArchitect(std::optional<Engine::Vec3> at);
    void HidePanel();
    void ShowPanel();
    void PlaySfx(const Foundation::SoundEffectSO& sound) const;

    bool retracing_ = false;
    bool interactable_ = false;
    bool playable_ = false, rewardsRetraced_ = false, zenithFloor_ = false;
    bool hasBiomeShifted_ = false;
    Biome shiftingBiome_ = Biome::Castle;
    ArchitectType architectType_ = ArchitectType::RewardMaster;
    // The first offer of a new run waits for the entrance to be placed.
    bool firstOfferPending_ = false;
    float firstOfferWaited_ = 0.f;
    Engine::RoutineHandle retrace_;
    Engine::OrderedMap<RewardType, bool> uniqueRewardCollection_;
    Engine::OrderedMap<std::string, PassiveDefinitionRef> passiveDictionary_;
    std::vector<RewardType> rewardTypes_;
    std::vector<RewardRef> rewards_;
    std::vector<const ArchitectRewardSO*> announced_;
    // The draws' selectors, kept so that an offer mid-floor builds nothing.
    Foundation::WRandomSelector<Gear::Rarity> raritySelector_;
    Foundation::WRandomSelector<RewardType> typeSelector_;
    Foundation::WRandomSelector<RewardRef> itemSelector_, passiveSelector_;
    Engine::RandomGenerator random_{0x5eed};
};

}  // namespace Duskreach::Dungeon
