#pragma once
// The on/off settings: the order a fresh record lists them in, their defaults, and which of
// them the settings window shows as a toggle. The record and the window both read this table.
#include "foundation/shared/settings_type.h"

namespace Duskreach::Foundation {

struct SettingsToggle {
    SettingsType type = SettingsType::CommonLoot;
    bool defaultOn = true;
    // False for PlayerDamageFilter: a value setting that the toggle map also carries (on, read by
    // nobody); the window shows it as its damage-filter slider.
    bool windowToggle = true;
};

inline constexpr SettingsToggle kSettingsToggles[] = {
    {SettingsType::CommonLoot},
    {SettingsType::UncommonLoot},
    {SettingsType::RareLoot},
    {SettingsType::EpicLoot},
    {SettingsType::MythicLoot},
    {SettingsType::LegendaryLoot},
    {SettingsType::SupremeLoot},
    {SettingsType::CardinalMovement},
    {SettingsType::ScreenShake},
    {SettingsType::ChromaticAberration},
    {SettingsType::DamageFlash},
    {SettingsType::HapticFeedback},
    {SettingsType::DisplayLootName},
    {SettingsType::ShowLootVfx},
    {SettingsType::ShowEnemyHpBar},
    {SettingsType::ShowEnemyLv},
    {SettingsType::ShowPassives},
    {SettingsType::ShowConditions},
    {SettingsType::ShowDamageOnPlayer},
    {SettingsType::ShowHealingOnPlayer},
    {SettingsType::ShowPlayerDamage},
    {SettingsType::PlayerDamageFilter, true, false},
    {SettingsType::AdsDataConsent, false},
    {SettingsType::PlayEnemyAttacksSfx},
    {SettingsType::PlayEnemyHealthSfx},
    {SettingsType::PlayEnemyStepsSfx},
    {SettingsType::UpgradePause},
};

}  // namespace Duskreach::Foundation
