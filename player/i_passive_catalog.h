#pragma once
// Where a restored run finds its passives by saved id and hands back the limit breaks it has
// already spent. The run scene's floor architect answers it and names its finder when created.
#include "player/i_passive_definition.h"

#include <memory>
#include <string>

namespace Duskreach::Player {

class IPassiveCatalog {
public:
    virtual ~IPassiveCatalog() = default;
    // None for an id the catalog does not hold.
    virtual std::shared_ptr<const IPassiveDefinition> GetPassiveAbility(const std::string& passiveID) const = 0;
    virtual void RestoreLimitBreaks(bool passiveLimitBroken, bool statLimitBroken) = 0;
};

using PassiveCatalogFinder = IPassiveCatalog* (*)();
inline PassiveCatalogFinder passiveCatalogFinder = nullptr;

// The catalog of the current run, or none.
inline IPassiveCatalog* FindPassiveCatalog() { return passiveCatalogFinder ? passiveCatalogFinder() : nullptr; }

}  // namespace Duskreach::Player
