#pragma once
// One daily quest slot of the quest panel: the quest it holds, its texts, reward view, claim
// button and completed mark.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "meta/quest_data.h"

#include <functional>
#include <memory>
#include <string>

namespace Duskreach::Engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace Duskreach::Engine

namespace Duskreach::Meta {

class QuestItemUI : public Engine::Component {
public:
    Engine::Handle<Engine::CanvasGroup> canvGr;
    Engine::Handle<Engine::Text> questDetailsText;
    Engine::Handle<Engine::Text> questProgressText;
    Engine::Handle<Engine::Text> questRewardText;
    Engine::Handle<Engine::Image> questRewardIcon;
    Engine::ObjectHandle rewardBlocker;
    Engine::Handle<Engine::Button> claimButton;
    Engine::ObjectHandle questCompleted;
    std::shared_ptr<Meta::QuestData> QuestData;
    // The source of the reward draws; the manager's.
    Engine::RandomGenerator* random = nullptr;

    // Told when the quest is completed for the first time in this slot (sound and pulse).
    std::function<void()> onCompletedNotice;
    // Told after each completion, to recount the slots.
    std::function<void()> onCompleted;

    void Initialize(std::shared_ptr<Meta::QuestData> quest);
    void SetQuestProgressText();
    void SetReward();
    void UpdateProgress(int amount);
    void ClaimReward(bool doubleReward);
    void SetRewardClaimed(bool claimed);
    void LoadReward(const QuestReward& reward);
    QuestType GetQuestType() const { return QuestData ? QuestData->questType : QuestType::None; }
    std::string GetQuestRewardDescr() const;

    bool HasQuest() const { return QuestData != nullptr; }
    bool Completed() const { return QuestData && QuestData->Completed; }
    bool Claimed() const { return QuestData && QuestData->Claimed; }
};

}  // namespace Duskreach::Meta
