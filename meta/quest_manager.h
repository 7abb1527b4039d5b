#pragma once
// The daily quests: a fixed number of slots, each drawn each calendar day from the designer
// quests (weighted), moved on by the game-wide events and the run character's heals and dodges,
// claimed (doubled after an advertisement) from a sliding panel shown in the town and in runs.
// Each slot may be rerolled three times a day. The record "QuestManager" keeps the slots and the
// time of the last draw; the day is read from the engine's local clock.
#include "engine/core/connection.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"
#include "engine/save/persistent_singleton.h"
#include "engine/save/save_participant.h"
#include "engine/text/local_time.h"
#include "meta/sound_of.h"
#include "meta/quest_data.h"
#include "meta/quest_type_set.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Engine {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace Duskreach::Engine

namespace Duskreach::Meta {

class QuestItemUI;

class QuestManager : public Engine::PersistentSingleton<QuestManager>, public Engine::SaveParticipant {
public:
    static constexpr const char* kObjectName = "QuestManager";
    static constexpr const char* kDataFile = "quests/quests.json";
    static constexpr int kMaxRerolls = 3;
    static constexpr int kDefaultSlots = 3;

    // Stands in for the advertisement service (tests): placement, then the answer (true on success).
    static inline std::function<void(const std::string& placement, std::function<void(bool)> done)> showRewardedVideo;

    std::vector<std::shared_ptr<const QuestData>> questDataList;
    int slotCount = kDefaultSlots;
    std::vector<Engine::Handle<QuestItemUI>> questItems;
    Engine::Handle<Engine::RectTransform> mainRect;
    Engine::Handle<Engine::RectTransform> questListRect;
    Engine::Vec2 townSceneShowPos{-300.f, 150.f};
    Engine::Vec2 townSceneHidePos{300.f, 150.f};
    Engine::Vec2 runSceneShowPos{-300.f, -40.f};
    Engine::Vec2 runSceneHidePos{300.f, -40.f};
    float popupDuration = 0.35f;
    float hideDuration = 0.3f;
    float scrollDuration = 0.2f;
    float scrollDistance = 170.f;
    Engine::Handle<Engine::CanvasGroup> claimCanvGr;
    Engine::Handle<Engine::Text> claimText;
    Engine::Handle<Engine::CanvasGroup> questCanvGr;
    Engine::Handle<Engine::CanvasGroup> questNotificationCanvGr;
    Engine::ObjectHandle rerollButton;
    Engine::ObjectHandle showButton;
    Engine::ObjectHandle hideButton;
    Foundation::SoundEffectSO popupSfx = SoundOf("Sfx/QuestPanel");
    Foundation::SoundEffectSO hideSfx = SoundOf("Sfx/QuestPanel");
    Foundation::SoundEffectSO rerollSfx = SoundOf("Sfx/QuestReroll");
    Foundation::SoundEffectSO claimRequestSfx = SoundOf("Sfx/QuestPanel");
    Foundation::SoundEffectSO claimSfx = SoundOf("Sfx/QuestClaim");
    Foundation::SoundEffectSO questCompletedSfx = SoundOf("Sfx/QuestCompleted");

    std::map<std::string, std::shared_ptr<const QuestData>> questDataDictionary;
    std::map<int, int> questRerolls;
    QuestTypeSet questTypesSet;
    int currentQuestIndex = 0;
    int questCompletedCount = 0;
    bool allCompleted = false;
    float showPosX = 0.f;
    float hidePosX = 0.f;
    Engine::DateTime _lastCheckTime;
    // The draws' own source, seeded with the day of each new draw.
    Engine::RandomGenerator random;

    // The designer quests from the data folder; a broken file is logged and leaves the list empty.
    static bool ReadDesignerData(QuestManager& into, const std::filesystem::path& file);
    void BuildDictionary();

    // Panel controls.
    void ShowQuests();
    void HideQuests();
    void PlayPopupSfx();
    void PlayHideSfx();
    void ScrollQuestListUp();
    void SrollQuestListDown();
    void RerollQuest();
    void RaiseClaimRequest();
    void CloseClaimRequest();
    void ClaimQuestReward();
    void ClaimDoubleReward();
    bool panelShown() const { return shown_; }
    // Told each time the panel has slid out of view.
    std::function<void()> onHidden;
    bool claimRequestOpen() const;

    void QuestCompletedNotice();
    void NotifyQuestCompletion();
    void UpdateTypesAndCount();
    void QuestCompleted();
    void RefreshQuests();
    std::shared_ptr<const QuestData> GetRandomQuest();
    void UpdateQuestProgress(QuestType type, int amount);
    int Rerolls(int slot) const;
    QuestItemUI* Slot(int slot) const;

    // The character was spawned: a new day draws new quests, and the panel takes its place for
    // the scene. Public for scenes whose character comes later.
    void HandleCharacterSpawned();
    // The same one frame later, once the scene is active: for a scene without a character.
    void HandleCharacterSpawnedNextFrame();

    std::string GetGuid() const override { return "QuestManager"; }
    std::string OnSave() override;
    // The record written straight from the slots (saved at every floor's end).
    void OnSaveInto(std::string& out) override;
    void OnLoad(const std::string& text) override;
    bool IsSceneIndependent() const override { return true; }

protected:
    void OnInstanceCreate() override;
    void OnInstanceDestroy() override;
    void Tick() override;

private:
    struct Motion {
        bool running = false;
        float from = 0.f, to = 0.f, duration = 0.f, elapsed = 0.f;
        std::function<void(float)> apply;
        std::function<void()> done;
    };
    void Start(Motion& motion, float from, float to, float duration, std::function<void(float)> apply,
               std::function<void()> done);
    static void Finish(Motion& motion);
    static void Step(Motion& motion, float dt);
    void RewardClaimed();
    void ShowRerollButtonIfAllowed();
    void PlaySfx(const Foundation::SoundEffectSO& sound);
    void HandleGameEvent(std::string_view name);
    void ListenToCharacter();
    bool NewDay() const;
    void InitializeSlot(int slot, std::shared_ptr<QuestData> quest);

    Motion panelMotion_, scrollMotion_, listFade_, claimFade_, slotFade_;
    float pulse_ = -1.f;  // running notification pulse time; < 0 when stopped
    bool shown_ = false;
    Engine::Connections listening_;
    Engine::Connections character_;
    Engine::RoutineHandle place_;
};

// The panel with slots slot views, on the manager's own object.
void BuildQuestPanel(QuestManager& manager, int slots);

}  // namespace Duskreach::Meta
