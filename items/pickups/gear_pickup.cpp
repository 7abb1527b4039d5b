/*
 * Makes a separate piece of gear from a shared definition and raises it to a level drawn from the
 * current floor. The piece is cloned and given its own id, then added to an inventory, and only
 * then gains experience, because that goes to the owned instance found through the piece.
 */
#include "items/pickups/gear_pickup.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "foundation/shared/run_controller.h"
#include "gear/gearing_manager.h"
#include "items/gear_link.h"
#include "items/equipable_gear.h"
#include "items/inventories_manager.h"
#include "items/items.h"

#include <algorithm>

namespace Duskreach::Items {

// For a window of 3 to 6, floor 5 draws 3 or 4, while floor 2 gives 2 without a draw.
int GearPickup::DrawShownLevel(int floor) const {
    const int low = std::min(minGearLv, floor);
    const int high = std::min(floor, maxGearLv + 1);
    if (high <= low) return low;
    return Engine::Random::Range(low, high);
}

// Shown level 1 needs 0 and level 4 reads entry 2; with ten entries, level 15 reads entry 9.
float GearPickup::ExperienceForShownLevel(const std::vector<float>& gearLevels, int shownLevel) {
    const int index = shownLevel - 2;
    if (index < 0 || gearLevels.empty()) return 0.f;
    return gearLevels[static_cast<std::size_t>(std::min<int>(index, static_cast<int>(gearLevels.size()) - 1))];
}

void GearPickup::ActivatePickupEffect(Engine::Object&, int, int) const {
    const std::shared_ptr<const EquipableGear> definition = Items::TryGetGear(gearId);
    if (!definition) return;
    std::shared_ptr<EquipableGear> piece = definition->Clone();
    piece->AssignNewInstanceId();
    const Foundation::RunController* run = Foundation::RunController::Current();
    // Outside a run the floor counts as 1.
    const int shown = DrawShownLevel(run ? run->GetCurrentFloor() : 1);
    if (!InventoriesManager::Instance().AddNewGear(piece)) {
        Engine::Log::Error("Gear {} found no room in any inventory.", gearId);
        return;
    }
    // The piece arrives at its shown level; its experience is what that level needs.
    if (Gear::GearInstance* owned = OwnGearPiece(*piece))
        owned->GainGearExperience(static_cast<float>(ExperienceForShownLevel(definition->gearLevels, shown)));
    Engine::Log::Info("Gear {} dropped at level {} ({} experience).", gearId, shown,
                      ExperienceForShownLevel(definition->gearLevels, shown));
}

}  // namespace Duskreach::Items
