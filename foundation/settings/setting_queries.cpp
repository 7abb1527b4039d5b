/*
 * Asks the settings manager anew on each call and keeps nothing, so a changed setting counts from
 * the next query.
 */
#include "foundation/settings/setting_queries.h"

#include "foundation/settings/game_settings.h"

namespace Duskreach::Foundation {

bool IsOn(SettingsType settingType) {
    const GameSettings* settings = GameSettings::TryInstance();
    return settings && settings->GetToggleSetting(settingType);
}

// With no manager the left side of the test is already true, so the null pointer is not followed.
bool GetLootFilter(Gear::Rarity rarity) {
    const GameSettings* settings = GameSettings::TryInstance();
    return !settings || settings->GetLootFilter(rarity);
}

}  // namespace Duskreach::Foundation
