/*
 * Keeps the run record in memory and moves it both ways: SaveData gathers it from the run's
 * managers, and LoadTowerData hands a corrected copy back to them. Named game events start a save
 * or close the run, and count only in a run scene. The closed_ flag joins the two paths: closing
 * empties the record and blocks further saves until a load opens it again. Nothing is written to
 * disk here; the account takes the record through SaveTowerData. Managers that are absent are
 * skipped, so a partly built scene can still save or load.
 */
#include "assembly/tower_save_manager.h"

#include "engine/core/random.h"

#include "dungeon/biome_manager.h"
#include "engine/core/log.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/flow/tweens.h"
#include "assembly/game_manager.h"
#include "foundation/shared/game_static_events.h"
#include "assembly/player_account_manager.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"
#include "items/inventories_manager.h"
#include "items/inventory_events.h"
#include "items/potion_store.h"
#include "meta/statistics_manager.h"
#include "player/character.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Foundation {

using Engine::Log;

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// Takes the content by value because the coroutine goes on after its caller has returned. The bag
// is touched only after the next frame has come; without saved content it is emptied at its
// present slot count. OnLoaded fires last, when the bag is complete.
Engine::Routine RestoreBag(std::optional<Items::SerializedInventory> content) {
    co_await Engine::NextFrame();
    Items::Inventory& bag = Items::InventoriesManager::Instance().BagInventory();
    if (content)
        bag.Fill(*content);
    else
        bag.Reset(bag.slotCount());
    Items::InventoryEvents::OnLoaded.Invoke(bag.inventoryName());
}

// A record from an edited or damaged file: every value the run would trip over is brought back
// into range, each with its own log line, and the rest of the run is kept.
TowerSaveData Sanitized(TowerSaveData record, int floors) {
    // With 10 floors, a saved index of 12 becomes 9 and -3 becomes 0. A floor count of 0, as
    // passed when there is no GameManager, skips the check, since there is no range to clamp to.
    if (floors > 0 && (record.floor < 0 || record.floor >= floors)) {
        const int clamped = std::clamp(record.floor, 0, floors - 1);
        Log::Error("Saved run: floor {} is outside the tower (0 to {}); floor {} is used.", record.floor, floors - 1, clamped);
        record.floor = clamped;
    }
    // An empty name marks a number that matches no known biome.
    if (Dungeon::BiomeName(record.biome).empty()) {
        Log::Error("Saved run: biome {} is unknown; Castle is used.", static_cast<int>(record.biome));
        record.biome = Dungeon::Biome::Castle;
    }
    if (record.revivesLeft < 0 || record.revivesLeft > Settings::reviveTimes) {
        const int clamped = std::clamp(record.revivesLeft, 0, Settings::reviveTimes);
        Log::Error("Saved run: {} revives left is outside 0 to {}; {} is used.", record.revivesLeft, Settings::reviveTimes,
                   clamped);
        record.revivesLeft = clamped;
    }
    // A reference, so the correction below lands in the record itself.
    float& time = record.runStatisticData.gameTime;
    if (!std::isfinite(time) || time < 0.f) {
        Log::Error("Saved run: the run time {} is not a time; 0 is used.", time);
        time = 0.f;
    }
    // Only NaN and infinity are replaced; a finite chance is kept whatever its size.
    if (!std::isfinite(record.biomeShiftChance)) {
        Log::Error("Saved run: the biome shift chance is not a number; 0 is used.");
        record.biomeShiftChance = 0.f;
    }
    Player::CharacterRunData& player = record.characterRunData;
    // The pointers lead to the copy's own fields, so setting a count to 0 changes the record that
    // is returned.
    for (int* count : {&record.hpPotions, &record.mpPotions, &record.rozuvovPicked, &player.characterExp,
                       &player.availableSkillUpgrades}) {
        if (*count >= 0) continue;
        Log::Error("Saved run: a count of {} is below 0; 0 is used.", *count);
        *count = 0;
    }
    return record;
}

}  // namespace

void TowerSaveManager::OnCreate() {
    Singleton<TowerSaveManager>::OnCreate();
    // An account manager that was already assigned is kept.
    if (!_pam) _pam = PlayerAccountManager::TryInstance();
}

void TowerSaveManager::OnEnable() {
    // Heard from the first enable until destroyed, also while switched off.
    if (!gameEvent_) gameEvent_ = GameStaticEvents::OnGameEvent.Subscribe(this, &TowerSaveManager::HandleGameEvent);
}

void TowerSaveManager::OnDestroy() {
    Singleton<TowerSaveManager>::OnDestroy();
    gameEvent_.Reset();
}

void TowerSaveManager::HandleGameEvent(std::string_view name) {
    if (!Utils::InRunScene()) return;
    if (name == Settings::saveRunData) {
        SaveData();
    } else if (name == Settings::quitTower || name == Settings::gameOver || name == Settings::victory ||
               name == Settings::runEnded) {
        // A finished run, won or lost, is never offered again: its results are granted at the
        // end screens.
        CloseRun();
    }
}

// 0 stands for "not chosen yet", so a drawn 0 is thrown away and drawn again. Later calls return
// the same seed, and SaveData leaves it alone, until the run is closed or another record is
// loaded.
std::uint32_t TowerSaveManager::RunSeed() {
    while (_towerSaveData.runSeed == 0) _towerSaveData.runSeed = Engine::Random::Generator().NextUInt();
    return _towerSaveData.runSeed;
}

// Resets everything, the seed included, so nothing of the finished run stays in the record.
void TowerSaveManager::CloseRun() {
    _towerSaveData = TowerSaveData{};
    _towerSaveData.validSave = false;
    closed_ = true;
}

void TowerSaveManager::SaveData() {
    // After the end of the run a fill would make the finished run continuable again.
    if (closed_) return;
    GameManager* run = GameManager::Instance();
    if (!run) return;
    TowerSaveData& data = _towerSaveData;
    // The record counts floors from 0 while the run counts from 1: floor 3 is saved as 2.
    data.floor = run->GetCurrentFloor() - 1;
    LastSavedFloor = data.floor;
    if (const Dungeon::BiomeManager* biomes = Dungeon::BiomeManager::Instance()) {
        data.biome = biomes->currentBiome;
        data.biomeShiftChance = biomes->currentBiomeShiftChance;
    }
    data.revivesLeft = run->reviveTimes;
    const Meta::StatisticsManager* statistics = Meta::StatisticsManager::Instance();
    data.rozuvovPicked = statistics ? statistics->runRozuvovGained : 0;
    data.hpPotions = hpPotionStore ? hpPotionStore->currentQuantity : 0;
    data.mpPotions = mpPotionStore ? mpPotionStore->currentQuantity : 0;
    // Filled in place: the record is kept for the whole run, and each floor's fill reuses its room.
    if (!data.bagContent) data.bagContent.emplace();
    Items::InventoriesManager::Instance().BagInventory().SerializeInto(*data.bagContent);
    if (statistics)
        statistics->SaveRunStatisticsDataInto(data.runStatisticData);
    else
        data.runStatisticData = Meta::RunStatisticData{};
    // Without a character, the data of the previous fill stays in the record.
    if (const Player::Character* c = run->GetCharacter()) c->SaveCharacterRunDataInto(data.characterRunData);
    // A run with 0 revives left can still be continued; only a count below 0 makes the record
    // invalid.
    data.validSave = run->reviveTimes >= 0;
    Log::Info("Saving Tower Data: {}", TrueFalse(data.validSave));
    ShowSavedText();
}

void TowerSaveManager::ShowSavedText() {
    Engine::Object* text = savedText.get();
    if (!text) return;
    // Stops a fade still running from an earlier save, so that two sequences don't write the alpha
    // at once.
    savedTextSequence_.Kill();
    text->SetActive(true);
    savedTextAlpha_ = 0.f;
    auto setAlpha = [this](float a) { savedTextAlpha_ = a; };
    Engine::Sequence sequence = Engine::Tweens::CreateSequence({.owner = &object()});
    // One second in and one and a half out: the text is switched off after 2.5 seconds.
    sequence.Append(Engine::Tweens::FromTo(0.f, 1.f, 1.f, setAlpha, {.ease = Engine::Ease::OutQuad}))
        .Append(Engine::Tweens::FromTo(1.f, 0.f, 1.5f, setAlpha, {.ease = Engine::Ease::OutQuad}));
    sequence.OnComplete([text = savedText] {
        if (text) text->SetActive(false);
    });
    savedTextSequence_ = sequence;
}

// Doesn't test validSave, only logs it, so the caller has to pass a record that can be continued.
void TowerSaveManager::LoadTowerData(const TowerSaveData& saved) {
    GameManager* run = GameManager::Instance();
    const TowerSaveData record = Sanitized(saved, run ? run->GetFloors() : 0);
    _towerSaveData = record;
    // Lets SaveData fill the record again if a run was closed before this load.
    closed_ = false;
    continued_ = true;
    LastSavedFloor = record.floor;
    if (run) run->SetFloor(record.floor);
    if (Dungeon::BiomeManager* biomes = Dungeon::BiomeManager::Instance()) {
        biomes->currentBiomeShiftChance = record.biomeShiftChance;
        biomes->currentBiome = record.biome;
    }
    if (run) run->reviveTimes = record.revivesLeft;
    Meta::StatisticsManager* statistics = Meta::StatisticsManager::Instance();
    if (statistics) statistics->runRozuvovGained = record.rozuvovPicked;
    // The bag follows a frame later, so it doesn't hold the saved items yet when this method
    // returns.
    Engine::Routines::Start(*this, RestoreBag(record.bagContent));
    if (statistics) statistics->LoadStatistics(record.runStatisticData);
    if (run)
        if (Player::Character* c = run->GetCharacter()) c->LoadCharacterRunData(record.characterRunData);
    // The potion counts go out as pickup events; the stores that SaveData reads are not set here.
    GameStaticEvents::InvokePotionPickupEvent(Items::PotionType::HealthPotion, record.hpPotions);
    GameStaticEvents::InvokePotionPickupEvent(Items::PotionType::ManaPotion, record.mpPotions);
    Log::Info("Loading Tower Data: {}", TrueFalse(record.validSave));
    if (record.revivesLeft == 0) Log::Info("No Revives left: Playing Ads");
}

}  // namespace Duskreach::Foundation
