/*
 * Holds one process-wide record of the loaded set and replaces that set when the data folder's
 * generation changes. Readers go through Instance(), which loads on demand and falls back to an
 * empty set. Generation() goes through it too, so its number belongs to the set a caller would get
 * at that moment.
 */
#include "foundation/resources/game_resources.h"

#include "engine/assets/assets.h"
#include "engine/core/data_folder.h"
#include "engine/core/log.h"

#include <vector>

namespace Duskreach::Foundation {
namespace {

struct Loaded {
    std::shared_ptr<const GameResources> set;
    // Sets replaced by a later load stay alive: references handed out keep pointing at them.
    std::vector<std::shared_ptr<const GameResources>> retired;
    // Set even when the load fails, so a missing set is not looked for again on every access, only
    // after a folder change or a new preload.
    bool tried = false;
    std::uint64_t folder = 0;      // the data folder generation it was loaded from
    std::uint64_t generation = 0;  // counts loads
};

Loaded& State() {
    static Loaded state;
    return state;
}

void Load() {
    Loaded& state = State();
    state.tried = true;
    state.folder = Engine::DataFolder::Generation();
    ++state.generation;
    // The old set is retired before the outcome is known, so a failed load leads to the empty set
    // and not back to the previous one.
    if (state.set) state.retired.push_back(std::move(state.set));
    state.set = Engine::Resources::Load<GameResources>("GameResources");
    if (!state.set) Engine::Log::Error("The shared resource set \"GameResources\" could not be loaded; an empty set is used.");
}

}  // namespace

const GameResources& GameResources::Instance() {
    Loaded& state = State();
    // A changed data folder is another game's data: read it again.
    if (!state.tried || state.folder != Engine::DataFolder::Generation()) Load();
    if (state.set) return *state.set;
    static const GameResources empty;
    return empty;
}

void GameResources::InitializeOnLoad() { Load(); }

std::uint64_t GameResources::Generation() {
    // Called for its side effect: a load that is due happens first, so the number returned already
    // counts it.
    Instance();
    return State().generation;
}

// The member's name is also its JSON key, so renaming a member changes the key it is read from.
#define DUSKREACH_READ(m) Engine::JsonDetail::ReadMember(json, #m, r.m);
void from_json(const Engine::Json& json, GameResources& r) {
    Engine::JsonDetail::ExpectObject(json);
    // NLOHMANN_JSON_PASTE accepts a limited number of arguments, so the members are spread over
    // several lists. A new member has to be added to one of them, or it keeps its default.
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(DUSKREACH_READ, roomNodeTypeList, elements, elementCombinations,
        entityConditions, statToTextMap, feedbackTextConfig, skillUpgradeMalus, itemRarities, rozuvovIcon, premiumIcon,
        musicMasterMixerGroup, musicOnFullSnapshot, musicOnLowSnapshot, musicOnOffSnapshot, deathShortCue,
        endGameMusicDefeat, endGameMusicVictory, soundsMasterMixerGroup, playRunSoundEffect, quitRunSoundEffect,
        doorOpeningSoundEffect, fastTravelSoundEffect, notEnoughMana, levelUpSoundEffect, skillUpgradeSoundEffect,
        glyphUnlockedSoundEffect, glyphSelectedSoundEffect, glyphsRefundSoundEffect))
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(DUSKREACH_READ, uiClick, uiOpen, uiBagOpen, uiClose, uiBagClose, uiError,
        uiSelect, uiMove, uiCancel, uiConfirm, uiEquip, uiUnequip, uiSwap, uiDrop, uiUse, uiPurchase, uiSale,
        uiOpenBenchwork, uiCloseBenchwork, uiCharacterChanged, uiIncrease, uiDecrease, uiSuccess, uiFailure))
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(DUSKREACH_READ, dimmedMaterial, glowMaterial, litMaterial,
        variableLitShader, freezeMaterial, blueprintMaterial, enemyUnwalkableCollisionTilesArray,
        preferredEnemyPathTile, minimapBossIcon, stdUiFont, stdTmproFont, altTmproFont))
}
#undef DUSKREACH_READ

}  // namespace Duskreach::Foundation
