#pragma once
// The holder of a room's hazards: configures every hazard under it whose kind matches an asset.
// A hazard that switches off takes its spawner with it.
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <memory>
#include <vector>

namespace Duskreach::Dungeon {

class EnvironmentHazard;
struct EnvironmentHazardSO;

class EnvironmentHazardSpawner : public Engine::Component {
public:
    // Taken from the children (inactive ones too) when left empty.
    std::vector<Engine::Handle<EnvironmentHazard>> environmentHazards;

    // The hazards hold the asset.
    void InitializeHazard(const std::shared_ptr<const EnvironmentHazardSO>& hazard);
    void InitializeHazard(const EnvironmentHazardSO& hazard);

protected:
    void OnCreate() override;
};

}  // namespace Duskreach::Dungeon
