/*
 * Holds compile-time constants in a class that cannot be constructed, so callers read them as
 * Settings::name with no set-up and no start-up order to respect. The names are views over string
 * literals, which live as long as the program, and the animation ids are hashes of such literals.
 * Nothing here checks how values fit together: minimum and maximum pairs, caps with their steps,
 * and durations with their tick intervals are tied by arithmetic alone, so a change to one calls
 * for a look at its partner.
 */
#pragma once
// Names and tuning values shared by every subsystem: the names sent on the string channel of
// GameStaticEvents, the persistence channel's names, tags, scenes, string tables, inventories,
// pool keys, advertisement placements and the game's tuning values. Names are compared whole
// and case-sensitively.
#include "engine/core/name_hash.h"

#include <string_view>

namespace Duskreach::Foundation {

// Each constant is static constexpr and therefore implicitly inline, so any number of source files
// can include this header without a separate definition. The values are compiled into their users:
// changing one means rebuilding them, and none can be tuned at run time.
class Settings {
public:
    Settings() = delete;
    using Name = std::string_view;

    // Run and floor codes.
    static constexpr Name playingDungeonLevel = "00";
    // The codes are text, not numbers: "01" does not equal "1", so the leading zero has to be kept
    // wherever a code is written out.
    static constexpr Name runEnded = "01";
    static constexpr Name victory = "02";
    static constexpr Name saveRunData = "03";
    static constexpr Name zenithFloorReached = "04";
    static constexpr Name playerAccDataLoaded = "05";
    static constexpr Name currentCharacterSet = "06";

    // The character and the run.
    static constexpr Name characterInstantiated = "CharInstantiated";
    static constexpr Name characterDeath = "CharacterDeath";
    // The text sent is the quoted one and need not resemble the constant: this is "Revive", and
    // characterRunData is "CharRunLoaded".
    static constexpr Name characterRevive = "Revive";
    static constexpr Name characterRunData = "CharRunLoaded";
    static constexpr Name gameOver = "GameOver";
    static constexpr Name quitTower = "QuitTower";
    static constexpr Name enterTower = "EnterTower";
    static constexpr Name sceneChanging = "SceneChange";

    // Menus, screens and inventories.
    static constexpr Name openSettingsMenu = "OpenSettings";
    static constexpr Name closeSettingsMenu = "CloseSettings";
    static constexpr Name openBag = "OpenBag";
    // The running statistics of the run, asked for by the key, the pad or the HUD button.
    static constexpr Name openStatistics = "OpenStatistics";
    static constexpr Name inventoryContentChanged = "InvContChanged";
    static constexpr Name gearChanged = "GearChanged";
    // Followed by an inventory name or a suffix: "InvLoadedEquip", "InvLoadedBag", ...
    static constexpr Name inventoriesLoaded = "InvLoaded";
    static constexpr Name closeMatsSelectWindow = "CloseMatsSelectWindow";
    static constexpr Name dungeonMapOpened = "MapOpened";
    static constexpr Name dungeonMapClosed = "MapClosed";
    static constexpr Name shopRefreshed = "ShopRefreshed";
    static constexpr Name merchantShopDepleted = "ShopDepleted";
    static constexpr Name endExpProcess = "EndXpProcess";

    // Architect rewards and their retrace.
    static constexpr Name closeArchitectRewards = "CloseRewards";
    static constexpr Name retraceRewards = "RetraceRewards";
    static constexpr Name rewardsRetraced = "RewardsRetraced";
    static constexpr Name disposeRetracer = "DisposeRetracer";

    // Account-level records and loading. "LoadFailed" is also a persistence-channel name.
    static constexpr Name loadFailed = "LoadFailed";
    static constexpr Name saveAchievementsEvent = "SaveAchievements";
    static constexpr Name loadAchievementEvent = "LoadAchievements";
    static constexpr Name languageLoaded = "LanguageLoaded";
    static constexpr Name uiAtlasLoaded = "UIAtlasLoaded";
    static constexpr Name newTesterAccount = "RenewTesterAccount";

    // Town tutorials.
    static constexpr Name guildHallTutorial = "GuildHallTutorial";
    // The four crafter and blacksmith texts drop the word Tutorial that their constants carry,
    // while the guild hall and glyph master texts keep it, so a text cannot be built from a
    // constant's name.
    static constexpr Name crafterCraftingTutorial = "CrafterCrafting";
    static constexpr Name crafterSoulbindTutorial = "CrafterSoulbind";
    static constexpr Name blacksmithCraftingTutorial = "BlacksmithCrafting";
    static constexpr Name blacksmithRefiningTutorial = "BlacksmithRefining";
    static constexpr Name glyphMasterTutorial = "GlyphMasterTutorial";

    // Declared, neither raised nor heard: blueprints are announced by OnBlueprintAcquired.
    static constexpr Name blueprintAcquired = "BlueprintAcquired";

    // The persistence facility's own channel (not the string channel).
    static constexpr Name saveGameData = "Save";
    // "Load" is also the start of "LoadFailed" and "LoadAchievements"; whole-name comparison is
    // what keeps them apart.
    static constexpr Name loadGameData = "Load";

    // Object tags.
    static constexpr Name playerTag = "Player";
    // "Enemy" is a prefix of "EnemyProjectile", so a prefix test would take a projectile for an
    // enemy.
    static constexpr Name enemyTag = "Enemy";
    static constexpr Name bossTag = "Boss";
    static constexpr Name damageColliderTag = "DamageCollider";
    static constexpr Name enemyProjectile = "EnemyProjectile";
    static constexpr Name groundHitbox = "GroundHitbox";
    static constexpr Name doorTag = "RoomDoor";

    // Scenes and loading screens (floors use their biome's name).
    static constexpr Name loginSceneName = "LoginScene";
    static constexpr Name townSceneName = "TownScene";
    static constexpr Name runSceneName = "MainGameScene";
    static constexpr Name townLoadScreen = "Village";
    static constexpr Name toTowerLoadScreen = "ToTower";

    // String tables, all fourteen preloaded per language.
    static constexpr Name uiStringsTableDb = "UI_Strings";
    // The twelve tables from here to the tutorial table start with "Table_"; UI_Strings and
    // Achievement_Strings do not, so the prefix cannot be assumed.
    static constexpr Name rarityTableDb = "Table_Rarity";
    static constexpr Name statsTableDb = "Table_Stats";
    static constexpr Name charactersTableDb = "Table_Characters";
    static constexpr Name gearTableDb = "Table_Gear";
    static constexpr Name itemTableDb = "Table_Items";
    static constexpr Name gearSetTableDb = "Table_GearSets";
    static constexpr Name questTableDb = "Table_Quests";
    static constexpr Name glyphTableDb = "Table_Glyphs";
    static constexpr Name blessingsTableDb = "Table_Blessings";
    static constexpr Name skillUpgradesTableDb = "Table_SkillUpgrades";
    static constexpr Name statisticsTableDb = "Table_Statistics";
    static constexpr Name tutorialTableDb = "Table_Tutorial";
    static constexpr Name achievementsTableDb = "Achievement_Strings";

    // The two locale codes with special treatment (fonts, sizes, capitals, word spacing).
    static constexpr Name chinese = "zh-Hans";
    static constexpr Name russian = "ru";

    // Inventories, all of player "Player1".
    static constexpr Name inventoryPlayerId = "Player1";
    static constexpr Name mainInventory = "MainInventory";
    static constexpr Name gearInventory = "GearInventory";
    static constexpr Name bagInventory = "Bag";
    static constexpr Name weaponInventory = "Gear_Weapon";
    static constexpr Name armorInventory = "Gear_Armor";
    static constexpr Name circletInventory = "Artifact_Circlet";
    static constexpr Name necklaceInventory = "Artifact_Necklace";
    static constexpr Name bracerInventory = "Artifact_Bracer";
    static constexpr Name ringInventory = "Artifact_Ring";
    static constexpr Name beltInventory = "Artifact_Belt";
    static constexpr Name fallbackInventory = "FallbackInventory";
    // A suffix for inventoriesLoaded, not a single inventory. Both are string_views, which have no
    // + between them, so joining them needs a std::string built from the first, with this
    // appended.
    static constexpr Name equipmentInventories = "Equip";
    static constexpr Name allInventories = "All";
    static constexpr Name bagFull = "Bag Full";

    // Pool keys and object names.
    static constexpr Name pickupPrefabKey = "_PickupPrefab";
    static constexpr Name gearPickupPrefabKey = "_GearPickupPrefab";
    static constexpr Name damageTextPrefabKey = "FeedbackText";
    static constexpr Name enemyCollidersName = "DamageColliderRotationPoint";
    static constexpr Name enemyAbilityIndicatorsName = "AbilityIndicators";
    static constexpr Name delayedCompositeSwappableEffect = "DelayedCompositeSwappableEffect";

    // Advertisement placements.
    static constexpr Name spinRewardsPlacementId = "spin-rewards";
    static constexpr Name entranceTollPlacementId = "entrance-toll";
    static constexpr Name questRewardsPlacementId = "quest-rewards";
    static constexpr Name refineGearPlacementId = "refine-gear";
    static constexpr Name breakthroughPlacementId = "breakthrough-gear";
    static constexpr Name craftItemPlacementId = "craft-item";
    static constexpr Name craftGearPlacementId = "craft-gear";
    static constexpr Name imbueTraitPlacementId = "imbue-trait";
    static constexpr Name extractTraitPlacementId = "extract-trait";

    // The community invitation the title screen opens: a fixed https address, or empty while
    // the game has none (the button then opens nothing).
    static constexpr Name discordInviteLink = "";

    // Animation parameter ids, one per parameter name; the animation state machines of the
    // designer assets use these exact names.
    static constexpr int isIdle = Engine::NameHash("isIdle");
    // The hash is taken from the quoted text, so renaming a constant leaves its id alone, while
    // editing the text cuts it off from the parameter in the assets.
    static constexpr int isMoving = Engine::NameHash("isMoving");
    static constexpr int isStunned = Engine::NameHash("isStunned");
    static constexpr int isDead = Engine::NameHash("isDead");
    static constexpr int isKnockedback = Engine::NameHash("isKnockedback");
    static constexpr int counter = Engine::NameHash("counter");
    static constexpr int dodge = Engine::NameHash("dodge");
    static constexpr int skillA = Engine::NameHash("skillA");
    static constexpr int skillB = Engine::NameHash("skillB");
    static constexpr int skillC = Engine::NameHash("skillC");
    static constexpr int skillD = Engine::NameHash("skillD");
    static constexpr int faceN = Engine::NameHash("faceN");
    static constexpr int faceE = Engine::NameHash("faceE");
    static constexpr int faceS = Engine::NameHash("faceS");
    static constexpr int faceW = Engine::NameHash("faceW");
    static constexpr int faceNE = Engine::NameHash("faceNE");
    static constexpr int faceNW = Engine::NameHash("faceNW");
    static constexpr int faceSE = Engine::NameHash("faceSE");
    static constexpr int faceSW = Engine::NameHash("faceSW");
    static constexpr int charge = Engine::NameHash("charge");
    static constexpr int phaseSwitch = Engine::NameHash("phaseSwitch");
    static constexpr int attack01 = Engine::NameHash("attack01");
    static constexpr int attack02 = Engine::NameHash("attack02");
    // Each of the spells A to D has three parameters: the base name, then Loop and End. A further
    // spell in the same pattern needs all three.
    static constexpr int spellA = Engine::NameHash("spellA");
    static constexpr int spellALoop = Engine::NameHash("spellALoop");
    static constexpr int spellAEnd = Engine::NameHash("spellAEnd");
    static constexpr int spellB = Engine::NameHash("spellB");
    static constexpr int spellBLoop = Engine::NameHash("spellBLoop");
    static constexpr int spellBEnd = Engine::NameHash("spellBEnd");
    static constexpr int spellC = Engine::NameHash("spellC");
    static constexpr int spellCLoop = Engine::NameHash("spellCLoop");
    static constexpr int spellCEnd = Engine::NameHash("spellCEnd");
    static constexpr int spellD = Engine::NameHash("spellD");
    static constexpr int spellDLoop = Engine::NameHash("spellDLoop");
    static constexpr int spellDEnd = Engine::NameHash("spellDEnd");
    static constexpr int open = Engine::NameHash("open");
    static constexpr int destroy = Engine::NameHash("destroy");

    // The animation state a destructible prop waits for after "destroy".
    static constexpr Name stateDestroyed = "Destroyed";

    // Dungeon, world and audio.
    static constexpr int pixelsPerUnit = 32;
    // Equal to pixelsPerUnit, so a tile covers 32 / 32 = 1 world unit and grid steps match world
    // distances. Changing one alone breaks that: 64-pixel tiles would cover 2 units.
    static constexpr int tileSizePixels = 32;
    static constexpr float cameraXRotationAngle = 45.f;
    static constexpr float ellipseCastAngle = 35.f;
    static constexpr int maxDungeonRebuildAttemptsForRoomGraph = 1000;
    static constexpr int maxDungeonBuildAttempts = 10;
    static constexpr float fadeInTime = 0.5f;
    // A squared distance, to be compared with a squared length so that no square root is needed:
    // 32 corresponds to about 5.66 units. Doubling the reach takes four times the value, 128.
    static constexpr float proximityVolumeSquaredDistance = 32.f;
    static constexpr int maxChildCorridors = 3;
    static constexpr float doorUnlockDelay = 1.f;
    static constexpr int dungeonRoomSpawnOffset = 6;
    static constexpr int dungeonGridExtension = 64;
    static constexpr int maxAudioOutputVolume = 20;
    static constexpr float musicFadeOutTime = 0.5f;
    static constexpr float musicFadeInTime = 0.5f;
    // Also squared: the reach is 16 units, since 16 x 16 = 256.
    static constexpr float maxAudibleSquaredDistance = 256.f;

    // Enemies: path finding, movement and spawning.
    static constexpr int defaultAStarMovementPenalty = 40;
    // A* adds penalties to a path's cost and looks for the cheapest total, so a preferred tile at
    // 1 instead of 40 saves 39 and can make a longer route worth taking. The gap between the two
    // values sets how far a detour may go.
    static constexpr int preferredPathAStarMovementPenalty = 1;
    static constexpr float distanceToRebuildPath = 5.f;
    static constexpr float enemyPathRebuildCooldown = 1.f;
    static constexpr int targetFrameRateToSpreadPathfindingOver = 60;
    static constexpr float enemyWallDistanceCheck = 1.f;
    static constexpr float enemyCheckRangeInterval = 0.25f;
    static constexpr float chasePositionConeAngle = 120.f;
    static constexpr float chasePositionDistance = 2.f;
    static constexpr float standardAcceleration = 16.f;
    static constexpr float accelerationVariance = 0.5f;
    static constexpr float stepDuration = 0.33f;
    static constexpr int enemyLevelVariance = 5;
    // In this and the pairs below the lower bound must not exceed the upper; std::clamp and the
    // standard random distributions have undefined behaviour when the bounds are exchanged.
    static constexpr float minRoomFactorSpawnVariance = 0.f;
    static constexpr float maxRoomFactorSpawnVariance = 0.75f;
    static constexpr float minDungeonLevelFactorVariance = 5.f;
    static constexpr float maxDungeonLevelFactorVariance = 15.f;
    static constexpr float minDungeonLevelFactorConcurrentVariance = 0.1f;
    static constexpr float maxDungeonLevelFactorConcurrentVariance = 0.25f;
    static constexpr float minSpawnInterval = 0.1f;
    static constexpr float maxSpawnInterval = 0.25f;
    static constexpr int maxNumEnemiesPerRoom = 75;
    static constexpr float biomeAffinityWeightModifier = 2.f;
    static constexpr int maxDropNumber = 5;

    // Damage, experience, chains and feedback.
    static constexpr float maxLevelGapModifier = 0.24f;
    // The maximum of 0.24 is 24 of these steps away from zero. 0.01 has no exact binary form, so a
    // repeated sum may miss 0.24 slightly; limit it by comparison, not by testing for equality.
    static constexpr float stepLevelGapModifier = 0.01f;
    static constexpr float levelGapWeight = 16.f;
    static constexpr float maxDefMitigation = 0.08f;
    // Being negative, it bounds from below: the limit is applied with std::max, which turns -1.2
    // into -0.88. Added to 1 it leaves a factor of 0.12.
    static constexpr float maxDamageReduction = -0.88f;
    static constexpr float defenseFactor = 2.7f;
    static constexpr float epsilonValue = 0.001f;
    // The same figure as maxDamageReduction on a scale a hundred times larger, -88 / 100 = -0.88,
    // so values on the two scales must not be mixed.
    static constexpr float lowestStatChangeValue = -88.f;
    static constexpr float playerExpModifier = 1.18f;
    static constexpr float enemyExpModifier = 1.12f;
    static constexpr float manaeaterExtraDmgCap = 2.f;
    static constexpr float defaultContactDamageCollisionResetDelay = 1.f;
    static constexpr float minContactCooldown = 0.1f;
    static constexpr float elementApplicationInternalCooldown = 1.f;
    static constexpr float levelUpEffectDuration = 0.2f;
    static constexpr float levelUpHealPercentage = 0.15f;
    static constexpr float levelUpMpRefreshPercentage = 0.15f;
    static constexpr int maxActionChainStacks = 99;
    static constexpr int maxReactionChainStacks = 99;
    // At the cap of 99 stacks the per-stack values add up to 0.99 here and 2.475 for reactions, so
    // raising a cap also raises the greatest bonus.
    static constexpr float actionChainStackDamageBonus = 0.01f;
    static constexpr float reactionChainStackDamageBonus = 0.025f;
    static constexpr float minReactionChainTimeWindow = 4.f;
    // Four of these steps take 1 off the time window. minReactionChainTimeWindow is the floor of 4
    // for that shrinking; without one, a long chain would run out of time altogether.
    static constexpr float stepReactionChainTimeDecrease = 0.25f;
    // Over 99 stacks the score values reach 7.92 for actions and 23.76 for reactions; the
    // experience pair below stays far lower, at 0.198 and 0.99.
    static constexpr float scoreMultiplierPerActionStack = 0.08f;
    static constexpr float scoreMultiplierPerReactionStack = 0.24f;
    static constexpr float experienceMultiplierPerActionStack = 0.002f;
    static constexpr float experienceMultiplierPerReactionStack = 0.01f;
    static constexpr float damageNumberSpread = 0.4f;
    // An int, so dividing whole damage by it truncates: 50000 / 65536 gives 0, while the same
    // division in float gives about 0.76.
    static constexpr int damageTextScaleFactor = 65536;
    // An enemy grades the damage it takes into shakes by steps of this size.
    static constexpr int damageShakeMultiples = 131072;
    static constexpr float minDamageTextScale = 0.8f;
    static constexpr float maxDamageTextScale = 1.2f;
    static constexpr float damageTextScaleDuration = 0.2f;
    static constexpr float damageTextExtendedDuration = 2.f;

    // Conditions (damage over time).
    static constexpr int maxPoisonStacks = 10;
    // 8 / 0.8 = 10 ticks fit the duration. 0.8 is inexact in binary, so a timer that sums
    // intervals can land just beside the end and gain or lose the last tick.
    static constexpr float poisonTickInterval = 0.8f;
    static constexpr float poisonDuration = 8.f;
    // Ten stacks, the maximum, make 10 x 0.005 = 0.05, a twentieth of the HP it is applied to.
    static constexpr float poisonHpPercentageDamagePerStack = 0.005f;
    static constexpr int maxBleedStacks = 20;
    static constexpr float bleedTickInterval = 0.5f;
    static constexpr float bleedDuration = 4.f;
    static constexpr float bleedDamageModifier = 0.08f;
    static constexpr float bleedLevelDeltaModifier = 0.02f;
    static constexpr float bleedVariance = 0.1f;
    static constexpr int minBaseBurnDamage = 10;
    static constexpr int maxBaseBurnDamage = 20;
    // The decay values equal the bleed values one for one but are separate constants, so tuning
    // one condition leaves the other as it was. Each has 4 / 0.5 = 8 ticks.
    static constexpr int maxDecayStacks = 20;
    static constexpr float decayTickInterval = 0.5f;
    static constexpr float decayDuration = 4.f;
    static constexpr float decayDamageModifier = 0.08f;
    static constexpr float decayLevelDeltaModifier = 0.02f;
    static constexpr float decayVariance = 0.1f;
    static constexpr float sapTickInterval = 1.f;
    static constexpr float sapDuration = 10.f;
    // Ten ticks, from 10 / 1, at 0.025 each add up to 0.25 of the MP it is applied to.
    static constexpr float sapMpPercentageDamagePerTick = 0.025f;
    static constexpr float burnTickInterval = 0.25f;
    static constexpr float burnDamageDampMin = 18.f;
    static constexpr float burnDamageDampMax = 27.f;

    // Skills, passives, run, town and gear.
    static constexpr int maxPassiveGradeLevel = 8;
    static constexpr int skillModificationsPerUpgrade = 4;
    static constexpr int skillUpgradesNumber = 3;
    static constexpr int skillUpgradesLimit = 150;
    static constexpr int maxSkillCUpgrades = 30;
    static constexpr int lastRarityChangeLevel = 25;
    static constexpr float weightBoostIfAcquiredPassive = 2.f;
    static constexpr float abilityHoldTimeToDrag = 0.4f;
    static constexpr float abilityDragDistance = 0.04f;
    static constexpr float minSkillCooldown = 0.5f;
    static constexpr int maxBraveMarks = 5;
    static constexpr float processExperienceDuration = 10.f;
    static constexpr float processGearXpDuration = 2.f;
    static constexpr int maxCraftQuantity = 99;
    static constexpr int reviveTimes = 2;
    static constexpr float dealthPenalty = 0.25f;
    static constexpr int bagRowSlots = 8;
    static constexpr float adsRewardRefreshTimer = 120.f;
    static constexpr float shopRefreshTimer = 60.f;
    static constexpr float merchantBuyDiscount = 0.05f;
    static constexpr int freeSpins = 4;
    static constexpr int questRerolls = 3;
    static constexpr int gearLevelLimit = 80;
    // Lifts the ordinary limit of 80 by 19 levels. Code that caps a level has to pick between the
    // two, since clamping gear with a broken limit to 80 would take levels away.
    static constexpr int gearLevelLimitBroken = 99;
    static constexpr int gearBonusesLimit = 4;
    static constexpr int gearBonusUpgradeStep = 5;
    // Twice gearBonusUpgradeStep, so every multiple of 10 is also a multiple of 5: a check by
    // remainder finds both steps due at 10, 20 and 30, but the upgrade step alone at 5, 15 and 25.
    static constexpr int newGearBonusAddStep = 10;
    static constexpr int breakLimitRequirement = 2;
};

}  // namespace Duskreach::Foundation
