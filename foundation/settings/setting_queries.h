#pragma once
// The player's settings as the rest of the game asks for them: a stored toggle (off when none is
// stored), and whether loot of a rarity passes the loot filter. Without the settings manager,
// toggles read off and all loot passes.
#include "foundation/shared/rarity.h"
#include "foundation/shared/settings_type.h"

namespace Duskreach::Foundation {

bool IsOn(SettingsType settingType);
bool GetLootFilter(Gear::Rarity rarity);

}  // namespace Duskreach::Foundation
