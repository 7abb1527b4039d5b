// The settings queries of Utils.
#include "foundation/game_settings.h"
#include "foundation/utils.h"

namespace Duskreach::Foundation {

// Without a settings instance every toggle reads as off.
bool Utils::IsOn(SettingsType settingType) {
    const GameSettings* settings = GameSettings::TryInstance();
    return settings && settings->GetToggleSetting(settingType);
}

// The missing-instance default is the reverse of IsOn: without settings, each rarity gives true.
bool Utils::GetLootFilter(Gear::Rarity rarity) {
    const GameSettings* settings = GameSettings::TryInstance();
    return !settings || settings->GetLootFilter(rarity);
}

}  // namespace Duskreach::Foundation
