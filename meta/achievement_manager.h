#pragma once
// The account's achievements: runtime copies of the designer achievements, moved on by the
// game-wide events, the run's statistics at its end and the run character's fights, and kept in
// their own encrypted file (AchievementsFile), written at every unlock and claim and at quit.
#include "engine/core/connection.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "engine/save/persistent_singleton.h"
#include "gear/gear_set_type.h"
#include "meta/achievement_so.h"
#include "meta/achievements_file.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Player {
class Character;
}

namespace Duskreach::Meta {

class AchievementPopupUI;

class AchievementManager : public Engine::PersistentSingleton<AchievementManager> {
public:
    static constexpr const char* kObjectName = "AchievementManager";
    static constexpr const char* kDataFile = "achievements/achievements.json";
    enum class ProgressType : int { Add = 0, Set = 1 };

    // The account's player id (for the older file); set by the account.
    static inline std::function<std::string()> accountPlayerId;

    std::vector<std::shared_ptr<const AchievementSO>> achievements;
    Engine::Handle<AchievementPopupUI> achievementPopup;
    std::vector<Gear::GearSetType> elementalArmors;
    std::vector<Gear::GearSetType> divineEquip;
    std::string namelessId;

    // The designer data from the data folder; a broken file is logged and leaves the list empty.
    static bool ReadDesignerData(AchievementManager& into, const std::filesystem::path& file);
    // Builds the runtime copies from the designer list (all progress at 0).
    void BuildAchievements();

    AchievementSO* GetAchievement(AchievementType type);
    void UpdateProgress(AchievementType type, int progress, ProgressType kind);
    void UpdateSingleRunAchievements();
    void CheckUniqueCraftAchievements();
    void CheckBagAchievements();
    void FloorAchievementReset();
    void SaveAchievements();
    void LoadAchievements();
    std::string SaveFileName() const { return AchievementsFile::SaveFileName(); }
    AchievementsFile::Paths FilePaths() const;
    bool loadFailed() const { return _loadFailed; }

    // The handlers, public for the hubs that raise them.
    void HandleGameEvent(std::string_view name);
    void HandleAdvanceFloor(int floor);
    void HandleEnemyDefeated(int tier);
    void HandleEnemyDamaged(int damage, int damageType);
    void HandleReactionTriggered(int reactionType);
    void HandleGearLevelUp(int level);
    void HandleRewardPicked(const std::string& blessingName);
    void HandleRozuvovGained(int amount);
    void HandleTakeDamage() { _damageTaken = true; }
    void HandleAction() { _actionDone = true; }
    void HandleCraft(bool gear, bool supreme, bool weapon, int quantity);

protected:
    void OnInstanceCreate() override;
    void OnInstanceDestroy() override;
    void OnApplicationQuit() override;

private:
    void ShowPopup(const AchievementSO* achievement, int index);
    // The titles in the current language, made when a scene's character arrives so that an
    // unlock mid-fight builds no text; made again when the language changed.
    void PrepareTitles();
    const std::string& Title(const AchievementSO& achievement);
    // FilePaths, made again only when the user folder changes.
    const AchievementsFile::Paths& SavePaths();
    void ListenToCharacter();
    bool InRun() const;
    bool InTown() const;
    bool FullyUnlocked(AchievementType type);

    std::map<AchievementType, std::shared_ptr<AchievementSO>> _achievements;
    std::set<Gear::GearSetType> _elementalArmorsAcquired;
    std::set<Gear::GearSetType> _divineEquipAcquired;
    std::set<std::string> _masterSynergist;
    int _floorRewardsPicked = 0;
    int _bossesDefeated = 0;
    int _rewardsPicked = 0;
    int _consecutiveFloors = 0;
    bool _damageTaken = false;
    bool _actionDone = false;
    bool _loadFailed = false;
    Engine::Connections listening_;
    Engine::Connections character_;
    Engine::RoutineHandle renew_;
    std::string saveText_;  // kept between saves
    std::string saveError_;
    std::vector<std::string> titles_;  // by achievement type
    std::string titlesLocale_;
    std::string popupTitle_;
    AchievementsFile::Paths savePaths_;
    std::filesystem::path savePathsRoot_;
};

}  // namespace Duskreach::Meta
