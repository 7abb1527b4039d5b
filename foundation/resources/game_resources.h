#pragma once
// The one shared, read-only resource set of the game: condition icons, colour tables, stat
// names, rarities, the mixer groups and snapshots, music cues, shared and interface sounds,
// materials, tiles and fonts. It is the built-in resource "GameResources", loaded the first time
// anything asks for it. References to other assets are their addresses (empty for none).
#include "engine/save/json.h"
#include "foundation/shared/entity_conditions_so.h"
#include "foundation/feedback/feedback_text_settings.h"
#include "foundation/resources/music_track_so.h"
#include "foundation/resources/sound_effect_so.h"
#include "foundation/feedback/stat_to_text_map.h"
#include "foundation/shared/item_rarity_so.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Foundation {

class GameResources {
public:
    // The loaded set; loads it when none is. A set that cannot be loaded is logged once and an
    // empty one serves instead, so callers always get a set.
    static const GameResources& Instance();
    // The start-up preload: loads the set again, unconditionally.
    static void InitializeOnLoad();
    // Changes whenever another set is loaded, so that what is built from a set knows to start
    // over. Loads the set if none is.
    static std::uint64_t Generation();

    std::string roomNodeTypeList;
    // The element definitions and the element-pair reaction table, as designer data; the
    // combat model reads them into its own types.
    Engine::Json elements = Engine::Json::array();
    Engine::Json elementCombinations = Engine::Json::object();
    EntityConditionsSO entityConditions;
    std::vector<StatToTextMap> statToTextMap;
    FeedbackTextSettings feedbackTextConfig;
    std::string skillUpgradeMalus;
    Items::ItemRaritySO itemRarities;
    std::string rozuvovIcon;
    std::string premiumIcon;
    std::string musicMasterMixerGroup;
    std::string musicOnFullSnapshot;
    std::string musicOnLowSnapshot;
    std::string musicOnOffSnapshot;
    MusicTrackSO deathShortCue;
    MusicTrackSO endGameMusicDefeat;
    MusicTrackSO endGameMusicVictory;
    std::string soundsMasterMixerGroup;
    SoundEffectSO playRunSoundEffect;
    SoundEffectSO quitRunSoundEffect;
    SoundEffectSO doorOpeningSoundEffect;
    SoundEffectSO fastTravelSoundEffect;
    SoundEffectSO notEnoughMana;
    SoundEffectSO levelUpSoundEffect;
    SoundEffectSO skillUpgradeSoundEffect;
    SoundEffectSO glyphUnlockedSoundEffect;
    SoundEffectSO glyphSelectedSoundEffect;
    SoundEffectSO glyphsRefundSoundEffect;
    SoundEffectSO uiClick, uiOpen, uiBagOpen, uiClose, uiBagClose, uiError, uiSelect, uiMove, uiCancel, uiConfirm, uiEquip,
        uiUnequip, uiSwap, uiDrop, uiUse, uiPurchase, uiSale, uiOpenBenchwork, uiCloseBenchwork, uiCharacterChanged,
        uiIncrease, uiDecrease, uiSuccess, uiFailure;
    std::string dimmedMaterial;
    std::string glowMaterial;
    std::string litMaterial;
    std::string variableLitShader;
    std::string freezeMaterial;
    std::string blueprintMaterial;
    std::vector<std::string> enemyUnwalkableCollisionTilesArray;
    std::string preferredEnemyPathTile;
    std::string minimapBossIcon;
    std::string stdUiFont;
    std::string stdTmproFont;
    std::string altTmproFont;
};

void from_json(const Engine::Json& json, GameResources& record);

}  // namespace Duskreach::Foundation
