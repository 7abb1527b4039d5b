#pragma once
// What the reward side reads of one grade of a passive: its id, the name its grades share, its
// grade and which slots it fills. The passive assets answer it; the floor architect offers them.
#include <string>

namespace Duskreach::Player {

class IPassiveDefinition {
public:
    virtual ~IPassiveDefinition() = default;
    virtual const std::string& PassiveId() const = 0;
    virtual const std::string& PassiveName() const = 0;
    virtual int PassiveGrade() const = 0;
    // Stat-boost slots rather than executable ones.
    virtual bool FillsStatBoostSlot() const = 0;
};

}  // namespace Duskreach::Player
