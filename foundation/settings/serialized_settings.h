#pragma once
// The saved form of the player's settings, the record "GameSettings":
//   {"valueSettings": {"Fps": 60, ...}, "toggleSettings": {"CommonLoot": true, ...},
//    "localeIdentifier": "en"}
// Map members are written by setting name, in map order; a missing map reads as empty.
#include "engine/save/json.h"
#include "foundation/shared/settings_type.h"

#include <optional>
#include <string>

namespace Duskreach::Engine {
template <>
struct EnumNames<Foundation::SettingsType> {
    static constexpr std::string_view names[] = {
        "Fps",          "MusicVolume",      "SoundVolume",       "CommonLoot",          "UncommonLoot",
        "RareLoot",     "EpicLoot",         "MythicLoot",        "LegendaryLoot",       "SupremeLoot",
        "CardinalMovement", "Bloom",        "ScreenShake",       "ChromaticAberration", "DisplayLootName",
        "ShowLootVfx",  "ShowEnemyLv",      "ShowEnemyHpBar",    "ShowPassives",        "ShowConditions",
        "ShowDamageOnPlayer", "ShowHealingOnPlayer", "ShowPlayerDamage", "PlayerDamageFilter", "AdsDataConsent",
        "PlayEnemyAttacksSfx", "PlayEnemyHealthSfx", "PlayEnemyStepsSfx", "HapticFeedback", "DamageFlash",
        "UpgradePause"};
};
}  // namespace Duskreach::Engine

namespace Duskreach::Foundation {

struct SerializedSettings {
    Engine::OrderedMap<SettingsType, int> valueSettings;
    Engine::OrderedMap<SettingsType, bool> toggleSettings;
    std::optional<std::string> localeIdentifier;
};
DUSKREACH_RECORD(SerializedSettings, valueSettings, toggleSettings, localeIdentifier)

}  // namespace Duskreach::Foundation
