#pragma once
// Keeps the run record of the run scene: fills it on "03", makes it invalid when the run is
// over, and restores a run from it when the account is loaded in the run scene.
#include "engine/core/handle.h"
#include "engine/flow/tween.h"
#include "foundation/shared/singleton.h"
#include "assembly/tower_save_data.h"

#include <string_view>

namespace Duskreach::Items {
class PotionStore;
}

namespace Duskreach::Foundation {

class PlayerAccountManager;

class TowerSaveManager : public Singleton<TowerSaveManager> {
public:
    Engine::Handle<Items::PotionStore> hpPotionStore;
    Engine::Handle<Items::PotionStore> mpPotionStore;
    // The save indicator shown briefly after each fill; may be absent.
    Engine::ObjectHandle savedText;
    Engine::Handle<PlayerAccountManager> _pam;

    // The floor index written by the last fill; -1 before the first.
    int LastSavedFloor = -1;
    // This run scene goes on with a run restored from its record.
    bool continuedRun() const { return continued_; }

    // Fills the record from the run.
    void SaveData();
    // Restores the run from a valid record.
    void LoadTowerData(const TowerSaveData& record);
    // The current record, as the account writes it in the run scene.
    const TowerSaveData& SaveTowerData() const { return _towerSaveData; }
    // The run's seed: the continued run's, else drawn from the engine's random source once.
    std::uint32_t RunSeed();
    // The save indicator's alpha while it shows.
    float savedTextAlpha() const { return savedTextAlpha_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void HandleGameEvent(std::string_view name);
    void CloseRun();
    void ShowSavedText();

    TowerSaveData _towerSaveData;
    // The run is over (lost, quit, won or ended): the record stays invalid from here on.
    bool closed_ = false;
    bool continued_ = false;
    Engine::Connection gameEvent_;
    float savedTextAlpha_ = 0.f;
    Engine::Sequence savedTextSequence_;
};

}  // namespace Duskreach::Foundation
