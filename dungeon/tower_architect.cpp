#include "dungeon/tower_architect.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "foundation/shared/current_character.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/run_controller.h"
#include "foundation/shared/settings.h"
#include "player/character_skill_manager.h"

namespace Duskreach::Dungeon {

using Foundation::GameStaticEvents;
using Foundation::RunController;
using Foundation::Settings;

void TowerArchitect::OnCreate() {
    Singleton<TowerArchitect>::OnCreate();
    if (object().destroying()) return;  // a duplicate
    uniqueRewardCollection_.clear();
    for (RewardType type : uniqueRewards) uniqueRewardCollection_[type] = false;
    Player::passiveCatalogFinder = []() -> Player::IPassiveCatalog* { return TowerArchitect::Instance(); };
}

void TowerArchitect::OnEnable() {
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &TowerArchitect::HandleGameEvent));
    Keep(GameStaticEvents::OnPassiveAbilityLimitBreak.Subscribe(this, &TowerArchitect::OnPassiveLimitBroken));
    Keep(GameStaticEvents::OnPassiveStatLimitBreak.Subscribe(this, &TowerArchitect::OnStatLimitBroken));
}

void TowerArchitect::HandleGameEvent(std::string_view name) {
    if (name == Settings::retraceRewards) {
        retracing_ = true;
        // With no reward screen to take the skipped floors' rewards, there is nothing to wait for:
        // the run must not stay without controls.
        if (!rewardScreen) FinishRetrace();
    } else if (name == Settings::disposeRetracer) {
        retracing_ = false;
    }
}

void TowerArchitect::FinishRetrace() {
    if (!retracing_) return;
    retracing_ = false;
    if (RunController* run = RunController::Current()) {
        run->gameState = Foundation::GameState::PlayingLevel;
        run->EnableCharacterControls();
    }
}

void TowerArchitect::AdvanceFloor() {
    if (!interactable) return;
    if (RunController* run = RunController::Current()) run->StartAdvanceFloor(false);
}

void TowerArchitect::AdvanceToBiomeChangedFloor() {
    if (!interactable) return;
    if (RunController* run = RunController::Current()) run->StartAdvanceFloor(true);
}

// ---- passives ---------------------------------------------------------------------------------

void TowerArchitect::AddPassiveAbility(const PassiveDefinitionRef& passive) {
    if (!passive) return;
    if (const auto it = passiveDictionary_.find(passive->PassiveId()); it != passiveDictionary_.end()) {
        // Saved runs name grades by id: a second grade under the same id would be restored as
        // whichever came first, so the data must be mended, not guessed at.
        if (it->second != passive)
            Engine::Log::Error("Passive id {} is used by both {} grade {} and {} grade {}; the second is ignored.",
                               passive->PassiveId(), it->second->PassiveName(), it->second->PassiveGrade(),
                               passive->PassiveName(), passive->PassiveGrade());
        return;
    }
    passiveDictionary_[passive->PassiveId()] = passive;
}

PassiveDefinitionRef TowerArchitect::GetPassiveAbility(const std::string& passiveID) const {
    if (const auto it = passiveDictionary_.find(passiveID); it != passiveDictionary_.end()) return it->second;
    Engine::Log::Warning("The architect knows no passive with id {}.", passiveID);
    return nullptr;
}

void TowerArchitect::SetUniqueReward(RewardType type, bool value) {
    if (const auto it = uniqueRewardCollection_.find(type); it != uniqueRewardCollection_.end()) it->second = value;
}

void TowerArchitect::RestoreLimitBreaks(bool passiveLimitBroken, bool statLimitBroken) {
    SetUniqueReward(RewardType::PassiveLimitBreak, passiveLimitBroken);
    SetUniqueReward(RewardType::StatsLimitBreak, statLimitBroken);
}

const Player::IPassiveOffers* TowerArchitect::PlayerPassives() const {
    const Foundation::CurrentCharacter current = Foundation::FindCurrentCharacter();
    return current.object ? current.object->GetComponent<Player::IPassiveOffers>() : nullptr;
}

bool TowerArchitect::FilterPassiveAbility(const Player::IPassiveDefinition& passive) const {
    const Player::IPassiveOffers* passives = PlayerPassives();
    if (!passives || !passives->CanAquirePassive(passive)) return false;
    const int held = passives->CheckPassiveGrade(passive);
    const bool freeSlot =
        passive.FillsStatBoostSlot() ? passives->CheckStatBoostPassiveCount() : passives->CheckExecutablePassiveCount();
    if (held == 0) return freeSlot && passive.PassiveGrade() == 1;
    // Grade 8 is the last: a name held at 8 is never offered again.
    return held <= 7 && passive.PassiveGrade() == held + 1;
}

bool TowerArchitect::FilterRewardTypes(RewardType type) const {
    switch (type) {
        case RewardType::SkillPoint: {
            const Foundation::CurrentCharacter current = Foundation::FindCurrentCharacter();
            const auto* skills = current.object ? current.object->GetComponentInChildren<Player::CharacterSkillManager>() : nullptr;
            return skills && !skills->SkillLimitReached();
        }
        case RewardType::PassiveAbility: {
            const Player::IPassiveOffers* passives = PlayerPassives();
            return passives && passives->CheckTotalPassiveAbilityGrades();
        }
        case RewardType::StatBoost: {
            const Player::IPassiveOffers* passives = PlayerPassives();
            return passives && passives->CheckTotalStaBoostGrades();
        }
        case RewardType::Soulbinder:
            return architectRarity != Gear::Rarity::None && static_cast<int>(architectRarity) > static_cast<int>(Gear::Rarity::Uncommon);
        case RewardType::PassiveLimitBreak:
        case RewardType::StatsLimitBreak: {
            const auto it = uniqueRewardCollection_.find(type);
            return it != uniqueRewardCollection_.end() && !it->second;
        }
        case RewardType::InventoryItem:
        case RewardType::Rozuvov:
            return true;
    }
    return false;
}

}  // namespace Duskreach::Dungeon
