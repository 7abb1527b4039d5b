// The daily quest record over arbitrary text, read on the day it was written. Nothing may crash;
// every slot keeps a quest with progress of at least zero and at most three rerolls; a read record
// writes text that reads back the same.
#include "fuzz/fuzz_target.h"

#include "engine/core/world.h"
#include "engine/text/local_time.h"
#include "meta/quest_item_ui.h"
#include "meta/quest_manager.h"

#include <memory>
#include <string>

namespace Duskreach::Fuzz {
namespace {

std::shared_ptr<const Meta::QuestData> Quest(const char* id, Meta::QuestType type, int target) {
    auto q = std::make_shared<Meta::QuestData>();
    q->questId = id;
    q->questType = type;
    q->questTarget = target;
    q->questWeight = 1.f;
    Meta::QuestReward reward;
    reward.rewardType = Dungeon::RewardType::Rozuvov;
    reward.rewardQuantity = 10;
    reward.rewardWeight = 1.f;
    q->questRewards = {reward};
    return q;
}

void Check(Meta::QuestManager& quests) {
    for (int k = 0; k < static_cast<int>(quests.questItems.size()); ++k) {
        const Meta::QuestItemUI* slot = quests.Slot(k);
        DUSKREACH_FUZZ_CHECK(slot && slot->HasQuest(), "a slot lost its quest");
        DUSKREACH_FUZZ_CHECK(slot->QuestData->Progress >= 0, "negative progress");
        DUSKREACH_FUZZ_CHECK(quests.Rerolls(k) >= 0 && quests.Rerolls(k) <= Meta::QuestManager::kMaxRerolls, "rerolls out of range");
    }
}

}  // namespace
}  // namespace Duskreach::Fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Duskreach;
    Fuzz::QuietLog();
    // The seeds are written on this day.
    Engine::LocalTime::SetClock([] { return Engine::DateTime::FromParts(2026, 3, 14, 12, 0, 0, 60); });
    Engine::World world;
    Meta::QuestManager& quests = Meta::QuestManager::Instance();
    quests.questDataList = {Fuzz::Quest("kill", Meta::QuestType::DefeatEnemies, 20), Fuzz::Quest("floors", Meta::QuestType::ClimbFloors, 3),
                            Fuzz::Quest("free", Meta::QuestType::BuyItems, 0)};
    quests.BuildDictionary();
    quests.RefreshQuests();
    quests.OnLoad(std::string(Fuzz::Text(data, size)));
    Fuzz::Check(quests);
    const std::string first = quests.OnSave();
    quests.OnLoad(first);
    Fuzz::Check(quests);
    DUSKREACH_FUZZ_CHECK(quests.OnSave() == first, "a record changes each time it is written");
    Engine::LocalTime::SetClock({});
    return 0;
}
