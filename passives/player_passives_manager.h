#pragma once
// The passives a run has acquired: every grade taken, the grade held per passive name, the
// grade in use per name for the executable and the stat-boost slots, the slot counts and the
// one-time limit breaks. It executes each grade as it comes, answers the reward offers' checks,
// and writes and restores its tables through the player's run record.
#include "engine/core/component.h"
#include "engine/flow/routine.h"
#include "engine/save/json.h"
#include "passives/i_passive_loadable.h"
#include "passives/passive_ability.h"
#include "player/i_passive_offers.h"
#include "player/i_run_passives.h"

#include <functional>
#include <memory>
#include <string>

namespace Duskreach::Passives {

using PassiveRef = std::shared_ptr<const PassiveAbility>;

class PlayerPassivesManager : public Engine::Component, public Player::IRunPassives, public Player::IPassiveOffers {
public:
    static constexpr int kMaxGrade = 8;

    // Finds a saved grade by id: through the run's floor architect, or the passive assets of the
    // data folder where there is none, unless set.
    std::function<PassiveRef(const std::string&)> resolver;

    void AddPassive(const PassiveRef& passive);
    bool CanAquirePassive(const Player::IPassiveDefinition& passive) const override {
        return !passivesAcquired_.contains(passive.PassiveId());
    }
    int CheckPassiveGrade(const Player::IPassiveDefinition& passive) const override {
        return passiveGrades_.Get(passive.PassiveName(), 0);
    }
    bool CheckExecutablePassiveCount() const override;
    bool CheckStatBoostPassiveCount() const override;
    bool CheckTotalPassiveAbilityGrades() const override;
    bool CheckTotalStaBoostGrades() const override;
    bool CheckPassiveLimitBreak() const { return executablePassiveLimitBroken_; }
    bool CheckStatLimitBreak() const { return statPassiveLimitBroken_; }
    int GetMaxAllowedExecutablePassives() const { return maxAllowedExecutablePassives_; }
    int GetMaxAllowedStatBoostPassives() const { return maxAllowedStatBoostPassives_; }

    Engine::OrderedMap<std::string, std::string> GetPassiveAquiredIds() const;
    Engine::OrderedMap<std::string, std::string> GetCurrentExecutablePassiveIds() const;
    Engine::OrderedMap<std::string, std::string> GetCurrentStatBoostPassiveIds() const;
    Engine::OrderedMap<std::string, PassiveProgress> GetPassiveLoadables() const;
    const Engine::OrderedMap<std::string, int>& PassiveGrades() const { return passiveGrades_; }
    const Engine::OrderedMap<std::string, PassiveRef>& CurrentExecutablePassives() const { return currentExecutablePassives_; }
    const Engine::OrderedMap<std::string, PassiveRef>& CurrentStatBoostPassives() const { return currentStatBoostPassives_; }
    const Engine::OrderedMap<std::string, PassiveRef>& PassivesAcquired() const { return passivesAcquired_; }

    // The restore; the passives run again one frame later.
    void LoadRunPassiveData(const Engine::OrderedMap<std::string, std::string>& allAcquired,
                            const Engine::OrderedMap<std::string, int>& allGrades,
                            const Engine::OrderedMap<std::string, std::string>& currentExecutables,
                            const Engine::OrderedMap<std::string, std::string>& currentStatBoosts, int maxExecutables,
                            int maxStatBoosts, bool execLimitBreak, bool statLimitBreak,
                            const Engine::OrderedMap<std::string, PassiveProgress>& passivesProgress);

    void SavePassives(Player::CharacterRunData& data) const override;
    void LoadPassives(const Player::CharacterRunData& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

private:
    void OnPassiveAbilityLimitBreak();
    void OnPassiveStatLimitBreak();
    static Engine::Routine RestorePassives(Engine::Handle<PlayerPassivesManager> self,
                                           Engine::OrderedMap<std::string, PassiveProgress> progress);

    Engine::OrderedMap<std::string, PassiveRef> passivesAcquired_;
    Engine::OrderedMap<std::string, int> passiveGrades_;
    Engine::OrderedMap<std::string, PassiveRef> currentExecutablePassives_;
    Engine::OrderedMap<std::string, PassiveRef> currentStatBoostPassives_;
    int maxAllowedExecutablePassives_ = 0;
    int maxAllowedStatBoostPassives_ = 0;
    bool executablePassiveLimitBroken_ = false;
    bool statPassiveLimitBroken_ = false;
    bool restored_ = false;
};

}  // namespace Duskreach::Passives
