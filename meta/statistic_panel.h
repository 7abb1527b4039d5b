#pragma once
// A panel of statistics lines: it collects the lines below it when made and writes them all
// each time it is shown (a persistent panel for its class).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "foundation/shared/character_class.h"

#include <vector>

namespace Duskreach::Meta {

class StatisticUI;
class PersistentStatisticsUI;

class StatisticPanel : public Engine::Component {
public:
    bool persistentStats = false;
    CharacterClass currentCharacterClass = CharacterClass::Warrior;

    void SetValue(CharacterClass characterClass);
    void PlayOpenSoundEffect();
    std::size_t lineCount() const { return persistentStats ? persistentStatistics_.size() : statistics_.size(); }

protected:
    void OnCreate() override { Collect(); }
    void OnEnable() override;

private:
    void Collect();
    std::vector<Engine::Handle<StatisticUI>> statistics_;
    std::vector<Engine::Handle<PersistentStatisticsUI>> persistentStatistics_;
};

}  // namespace Duskreach::Meta
