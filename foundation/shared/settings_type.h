/*
 * Each key has its number written out, 0 to 30 without a gap, so moving a line changes no value,
 * while a key added without a number takes the one after the line above it. The loot keys hold the
 * unbroken range 3 to 9.
 */
#pragma once
// Keys of the player's settings: value settings (integers) and toggles (on/off).
namespace Duskreach::Foundation {

enum class SettingsType : int {
    Fps = 0,
    MusicVolume = 1,
    SoundVolume = 2,
    CommonLoot = 3,
    UncommonLoot = 4,
    RareLoot = 5,
    EpicLoot = 6,
    MythicLoot = 7,
    LegendaryLoot = 8,
    SupremeLoot = 9,
    CardinalMovement = 10,
    Bloom = 11,
    ScreenShake = 12,
    ChromaticAberration = 13,
    DisplayLootName = 14,
    ShowLootVfx = 15,
    ShowEnemyLv = 16,
    ShowEnemyHpBar = 17,
    ShowPassives = 18,
    ShowConditions = 19,
    ShowDamageOnPlayer = 20,
    ShowHealingOnPlayer = 21,
    ShowPlayerDamage = 22,
    PlayerDamageFilter = 23,
    AdsDataConsent = 24,
    PlayEnemyAttacksSfx = 25,
    PlayEnemyHealthSfx = 26,
    PlayEnemyStepsSfx = 27,
    HapticFeedback = 28,
    DamageFlash = 29,
    UpgradePause = 30,
};

}  // namespace Duskreach::Foundation
