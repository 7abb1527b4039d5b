#pragma once
// One line of the run statistics: writes the number it is set to show. The run time and the
// biome times count on while the line is shown.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "foundation/shared/character_class.h"
#include "meta/statistic_text.h"

namespace Duskreach::Engine {
class Text;
}

namespace Duskreach::Meta {

class StatisticUI : public Engine::Component {
public:
    Engine::Handle<Engine::Text> text;
    StatisticType statisticType = StatisticType::GameScore;
    StatisticLineKeys keys;

    void SetValue();

protected:
    void Tick() override;
};

// One line of a class's lifetime statistics.
class PersistentStatisticsUI : public Engine::Component {
public:
    Engine::Handle<Engine::Text> text;
    PersistentStatisticType statisticType = PersistentStatisticType::RunAttempts;
    StatisticLineKeys keys;

    void SetValue(CharacterClass characterClass);
};

}  // namespace Duskreach::Meta
