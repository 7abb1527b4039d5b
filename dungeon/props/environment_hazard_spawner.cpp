/*
 * Hands one asset to the hazards below the object whose kind equals the asset's, and leaves those
 * of another kind as they were.
 */
#include "dungeon/props/environment_hazard_spawner.h"

#include "dungeon/props/environment_hazard.h"
#include "engine/core/object.h"

namespace Duskreach::Dungeon {

void EnvironmentHazardSpawner::OnCreate() {
    if (!environmentHazards.empty()) return;
    for (EnvironmentHazard* h : object().GetComponentsInChildren<EnvironmentHazard>(true)) environmentHazards.emplace_back(h);
}

void EnvironmentHazardSpawner::InitializeHazard(const EnvironmentHazardSO& hazard) {
    InitializeHazard(std::make_shared<const EnvironmentHazardSO>(hazard));
}

void EnvironmentHazardSpawner::InitializeHazard(const std::shared_ptr<const EnvironmentHazardSO>& hazard) {
    // OnCreate finds nothing when the children are made after this component, so the search is
    // repeated while the list is empty. A list that is already filled is not refreshed.
    if (environmentHazards.empty())
        for (EnvironmentHazard* h : object().GetComponentsInChildren<EnvironmentHazard>(true)) environmentHazards.emplace_back(h);
    object().SetActive(true);
    for (const Engine::Handle<EnvironmentHazard>& h : environmentHazards)
        if (EnvironmentHazard* one = h.get(); one && one->hazardType == hazard->hazardType) one->InitializeHazard(hazard);
}

}  // namespace Duskreach::Dungeon
