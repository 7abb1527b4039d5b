/*
 * Gathers a run's figures by listening to game-wide and character events and folding them into the
 * record running_. Chain events set two multipliers that later point events use, so the score
 * depends on the order in which chains and points arrive. Floor records are differences: a running
 * total minus the mark kept when the previous floor was left. Int counters are added through
 * saturating helpers instead of wrapping. Saving copies running_ and lays the values kept outside
 * it on top; loading takes them back out and sets the floor marks anew.
 */
#include "meta/statistics_manager.h"

#include "combat/combat_events.h"
#include "combat/element.h"
#include "combat/heal_type.h"
#include "combat/reaction.h"
#include "dungeon/biome_manager.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "foundation/shared/current_character.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/run_controller.h"
#include "meta/statistic_keys.h"
#include "player/character.h"
#include "player/player_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Duskreach::Meta {

using Foundation::GameStaticEvents;

namespace {
// Does nothing when there is no character or it has no player controller, so the statistics screen
// can open and close in either case.
void SetCharacterControls(bool enabled) {
    if (Player::Character* c = Foundation::FindCurrentCharacter().character)
        if (c->playerController) c->playerController->SetEnableCharacter(enabled);
}

// Keeps the highest value met under a key. The value is cast to the table's own type first,
// because std::max needs both sides to be of one type.
template <class Table, class V>
void Raise(Table& table, const std::string& key, V value) {
    auto& slot = table[key];
    slot = std::max(slot, static_cast<std::remove_reference_t<decltype(slot)>>(value));
}

// Adds under a key without wrapping: the sum is made in long long and cut to the range of the
// table's value type. With an int entry at 2147483000, adding 1000 stores 2147483647.
template <class Table>
void AddTo(Table& table, const std::string& key, long long amount) {
    auto& slot = table[key];
    using V = std::remove_reference_t<decltype(slot)>;
    const long long sum = static_cast<long long>(slot) + amount;
    slot = static_cast<V>(std::clamp<long long>(sum, std::numeric_limits<V>::min(), std::numeric_limits<V>::max()));
}

// Narrows the 64-bit damage total for the int floor tables and marks; a total past the int range
// becomes the nearest limit.
int ToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

// The second operand is a long long so that callers can pass a negated int, even the lowest one,
// without overflow. The sum is then cut to the int range.
int StatisticsManager::SaturatedAdd(int a, long long b) {
    return static_cast<int>(std::clamp<long long>(a + b, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void StatisticsManager::OnCreate() {
    Singleton::OnCreate();
    running_ = RunStatisticData{};
    FillKeySets(running_);
    const float now = Engine::Time::time();
    // The first floor's clearing time counts from this moment, until HandleAdvanceFloor moves the
    // mark.
    floorStartTime_ = now;
    startActionStreakTime_ = now;
    startReactionStreakTime_ = now;
}

// Lambdas stand where an event carries more arguments than its handler takes, and drop the rest.
// The character's own hub is joined last, through ListenToCharacter.
void StatisticsManager::OnEnable() {
    Keep(GameStaticEvents::OnEnemyDefeated.Subscribe([this](auto, auto, int points) { HandleEnemyDefeated(points); }));
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &StatisticsManager::HandleGameEvent));
    Keep(GameStaticEvents::OnRozuvovPicked.Subscribe(this, &StatisticsManager::HandleRozuvovPicked));
    Keep(GameStaticEvents::OnPointsScored.Subscribe(this, &StatisticsManager::HandlePointsScored));
    Keep(GameStaticEvents::OnActionChained.Subscribe(this, &StatisticsManager::HandleActionChained));
    Keep(GameStaticEvents::OnReactionChained.Subscribe(this, &StatisticsManager::HandleReactionChained));
    Keep(GameStaticEvents::OnAdvanceFloor.Subscribe(this, &StatisticsManager::HandleAdvanceFloor));
    Keep(GameStaticEvents::OnEnemyDamaged.Subscribe([this](auto, const Combat::DamageResult& result, Combat::ReactionType reaction,
                                                           Player::PassiveCategory category, Player::SkillAction action) {
        HandleEnemyDamaged(result, reaction, category, action);
    }));
    Keep(GameStaticEvents::OnCharacterDamaged.Subscribe(
        [this](const Combat::DamageResult& result, float, bool) { HandleCharacterDamaged(result); }));
    Keep(GameStaticEvents::OnElementApplied.Subscribe([this](const Combat::Element* e, auto, auto) { HandleElementApplied(e); }));
    Keep(GameStaticEvents::OnReactionTriggered.Subscribe(
        [this](const Combat::Reaction* r, auto, auto) { HandleReactionTriggered(r); }));
    Keep(GameStaticEvents::OnPropDestroyed.Subscribe([this] { running_.propsDestroyed = SaturatedAdd(running_.propsDestroyed, 1); }));
    Keep(GameStaticEvents::OnPassivePicked.Subscribe(this, &StatisticsManager::HandlePassivePicked));
    ListenToCharacter();
}

// Subscribes to the hub of the character present at the time of the call. Without a character or
// hub it returns with nothing subscribed, so the character must exist first for shields, dodges,
// heals and life steal to be counted.
void StatisticsManager::ListenToCharacter() {
    Player::Character* character = Foundation::FindCurrentCharacter().character;
    Combat::CombatEvents* hub = character ? character->combatEvents.get() : nullptr;
    if (!hub) return;
    Keep(hub->OnShieldDamaged.Subscribe([this](int, int absorbed) { HandleShieldDamaged(absorbed); }));
    Keep(hub->OnDamageDodged.Subscribe([this](const Combat::DamageResult& r, bool) { HandleDamageDodged(r); }));
    Keep(hub->OnHeal.Subscribe([this](float, int, int amount, Combat::HealType type) { HandleHeal(amount, type); }));
    Keep(hub->OnShieldRaised.Subscribe(this, &StatisticsManager::HandleShieldRaised));
    Keep(hub->OnLifeSteal.Subscribe([this](int stolen, float, Player::PassiveCategory) { HandleLifeSteal(stolen); }));
}

void StatisticsManager::HandlePointsScored(int points) {
    // In single precision and in this order, as the score has always been counted.
    const float product = (1.f + actionScoreMultiplier_) * static_cast<float>(points) * (1.f + reactionScoreMultiplier_);
    // Rounds to the nearest whole number. With 5 action stacks (0.4) and 2 reaction stacks (0.48),
    // 100 points become 1.4 * 100 * 1.48 = 207.2 and add 207.
    const double rounded = std::nearbyint(static_cast<double>(product));
    // The cut to the int range comes before the cast, since converting a double to an integer type
    // that cannot hold it is undefined.
    const auto added = static_cast<std::int64_t>(std::clamp<double>(rounded, std::numeric_limits<int>::min(),
                                                                     std::numeric_limits<int>::max()));
    running_.gameScore += added;
    GameStaticEvents::InvokeScoreChangedEvent(running_.gameScore);
}

// A chain begins when the count leaves zero and ends when it returns there; its length is recorded
// at the end, so a chain still running is not yet in the longest time. Counts 1, 2, 0 at seconds
// 10, 11 and 15 give 5 seconds.
void StatisticsManager::HandleActionChained(int stacks) {
    const float now = Engine::Time::time();
    // The action chain is timed from its first stack, as the reaction chain is.
    if (stacks > 0 && prevActionStacks_ == 0) startActionStreakTime_ = now;
    running_.maxActionStacks = std::max(running_.maxActionStacks, stacks);
    if (stacks == 0 && prevActionStacks_ > 0)
        running_.longestActionChainTime = std::max(running_.longestActionChainTime, now - startActionStreakTime_);
    // Stored after both tests above, which compare the new count with the previous one.
    prevActionStacks_ = stacks;
    // Five stacks give 0.4, so points count 1.4 times; at zero stacks the factor is 1 again.
    actionScoreMultiplier_ = static_cast<float>(stacks) * 0.08f;
}

// Follows the same start and end rule as the action chain, on its own clock and previous count, so
// the two chains can overlap freely. Their factors multiply in HandlePointsScored.
void StatisticsManager::HandleReactionChained(int stacks) {
    const float now = Engine::Time::time();
    if (stacks > 0 && prevReactionStacks_ == 0) startReactionStreakTime_ = now;
    running_.maxReactionStacks = std::max(running_.maxReactionStacks, stacks);
    if (stacks == 0 && prevReactionStacks_ > 0)
        running_.longestReactionChainTime = std::max(running_.longestReactionChainTime, now - startReactionStreakTime_);
    prevReactionStacks_ = stacks;
    reactionScoreMultiplier_ = static_cast<float>(stacks) * 0.24f;
}

// Closes the record of the floor just left, keyed one below the floor reported. The marks move
// only after the differences are taken. If floor 3 is reported with 900 damage dealt and a mark of
// 500, key 2 gets 400 and the mark becomes 900.
void StatisticsManager::HandleAdvanceFloor(int floor, Dungeon::Biome) {
    const int k = floor - 1;
    const float now = Engine::Time::time();
    running_.floorsClearTime[k] = now - floorStartTime_;
    floorStartTime_ = now;
    const int dealt = ToInt(running_.totalDamageDealt);
    running_.floorsDamageDealt[k] = SaturatedAdd(dealt, -static_cast<long long>(startFloorDamageDealt_));
    startFloorDamageDealt_ = dealt;
    running_.floorsDamageTaken[k] = SaturatedAdd(running_.totalDamageTaken, -static_cast<long long>(startFloorDamageTaken_));
    startFloorDamageTaken_ = running_.totalDamageTaken;
}

// One hit enters several breakdowns at once: by type and by action in any case, by reaction and
// passive when it has them. The breakdowns therefore overlap and must not be added together to get
// a total.
void StatisticsManager::HandleEnemyDamaged(const Combat::DamageResult& result, Combat::ReactionType reaction,
                                           Player::PassiveCategory category, Player::SkillAction action) {
    const int d = result.damageAmount;
    const std::string type = KeyName(result.damageType);
    running_.totalDamageDealt += d;
    AddTo(running_.totalDamageDealtByType, type, d);
    Raise(running_.highestDamageDealtByType, type, d);
    const std::string act = KeyName(action);
    AddTo(running_.damageDealtByActions, act, d);
    Raise(running_.highestDamageDealtByActions, act, d);
    running_.maxDamageOutput = std::max(running_.maxDamageOutput, d);
    // A hit without a reaction is left out, so this table's sum can be below the total dealt.
    if (reaction != Combat::ReactionType::None) {
        const std::string key = KeyName(reaction);
        AddTo(running_.damageDealtByReactions, key, d);
        Raise(running_.highestDamageByReactions, key, d);
    }
    if (category != Player::PassiveCategory::None) {
        const std::string key = KeyName(category);
        AddTo(running_.passiveTotalDamages, key, d);
        Raise(running_.passiveHighestDamages, key, d);
    }
}

void StatisticsManager::HandleCharacterDamaged(const Combat::DamageResult& result) {
    running_.totalDamageTaken = SaturatedAdd(running_.totalDamageTaken, result.damageAmount);
    AddTo(running_.totalDamageTakenByType, KeyName(result.damageType), result.damageAmount);
}

void StatisticsManager::HandleShieldDamaged(int damageAbsorbed) {
    running_.totalDamageAbsorbedByShields = SaturatedAdd(running_.totalDamageAbsorbedByShields, damageAbsorbed);
}

void StatisticsManager::HandleDamageDodged(const Combat::DamageResult& result) {
    running_.totalDamageEvaded = SaturatedAdd(running_.totalDamageEvaded, result.damageAmount);
}

// The total takes each heal whatever its type, while the switch credits the source. Types that
// reach the default add to the total alone, so the sources may sum to less than totalHeals.
void StatisticsManager::HandleHeal(int healAmount, Combat::HealType type) {
    running_.totalHeals = SaturatedAdd(running_.totalHeals, healAmount);
    switch (type) {
        case Combat::HealType::HealFromPickup: running_.healsFromPickups = SaturatedAdd(running_.healsFromPickups, healAmount); break;
        case Combat::HealType::HealFromAbility:
        case Combat::HealType::ChronoStasisHeal:
            running_.healsFromAbilities = SaturatedAdd(running_.healsFromAbilities, healAmount);
            break;
        case Combat::HealType::PotionHeal: running_.healsFromPotions = SaturatedAdd(running_.healsFromPotions, healAmount); break;
        default: break;
    }
}

// Life steal arrives by its own event and not through HandleHeal, so it has to add to the overall
// total itself.
void StatisticsManager::HandleLifeSteal(int lifeStolen) {
    running_.totalHeals = SaturatedAdd(running_.totalHeals, lifeStolen);
    running_.healtsFromLifeSteal = SaturatedAdd(running_.healtsFromLifeSteal, lifeStolen);
}

// A null element or one of type None is dropped before a key is made from it, so neither appears
// in the table.
void StatisticsManager::HandleElementApplied(const Combat::Element* element) {
    if (!element || element->elementType == Combat::ElementType::None) return;
    AddTo(running_.elementApplications, KeyName(element->elementType), 1);
}

void StatisticsManager::HandleReactionTriggered(const Combat::Reaction* reaction) {
    if (!reaction) return;
    AddTo(running_.reactionsTriggered, KeyName(reaction->reactionType), 1);
}

void StatisticsManager::HandlePassivePicked(Player::PassiveCategory category) {
    AddTo(running_.passivePicks, KeyName(category), 1);
}

// Counts the enemy under the current biome, or under Castle when there is no biome manager.
void StatisticsManager::HandleEnemyDefeated(int points) {
    const Dungeon::BiomeManager* biomes = Dungeon::BiomeManager::Instance();
    const Dungeon::Biome biome = biomes ? biomes->currentBiome : Dungeon::Biome::Castle;
    AddTo(running_.enemiesDefeatedByBiome, KeyName(biome), 1);
    // The points live in a public member outside running_; SaveRunStatisticsDataInto copies them
    // into the snapshot.
    enemyPoints = SaturatedAdd(enemyPoints, points);
}

void StatisticsManager::HandleRozuvovPicked(int amount) { runRozuvovGained = SaturatedAdd(runRozuvovGained, amount); }

// Derived from the biome table on each call, so there is no second counter to keep in step with
// it.
int StatisticsManager::EnemiesDefeated() const {
    int total = 0;
    for (const auto& [biome, count] : running_.enemiesDefeatedByBiome) total = SaturatedAdd(total, count);
    return total;
}

// Reads with a default of 0, so a passive that has dealt no damage needs no entry in the table.
int StatisticsManager::PassiveDamageDealt(Player::PassiveCategory category) const {
    return running_.passiveTotalDamages.Get(KeyName(category), 0);
}

int StatisticsManager::PassiveMaxDamage(Player::PassiveCategory category) const {
    return running_.passiveHighestDamages.Get(KeyName(category), 0);
}

bool StatisticsManager::statisticsCanvasShown() const { return statisticsCanvas && statisticsCanvas->activeSelf(); }

// The controls are switched even when the canvas is absent; OpenRunStatistics checks for the
// canvas before it calls this.
void StatisticsManager::EnableStatisticsCanvas() {
    SetCharacterControls(false);
    if (Engine::Object* screen = statisticsCanvas.get()) screen->SetActive(true);
}

void StatisticsManager::DisableStatisticsCanvas() {
    SetCharacterControls(true);
    if (Engine::Object* screen = statisticsCanvas.get()) screen->SetActive(false);
}

RunStatisticData StatisticsManager::SaveRunStatisticsData() const {
    RunStatisticData data;
    SaveRunStatisticsDataInto(data);
    return data;
}

// The whole copy must come first, as it overwrites every field; the three values after it would
// otherwise be lost. Without a run controller the game time stays as running_ carries it.
void StatisticsManager::SaveRunStatisticsDataInto(RunStatisticData& data) const {
    data = running_;  // copied over the kept tables, into the room they had
    if (const Foundation::RunController* run = Foundation::RunController::Current()) data.gameTime = run->GetGameTime();
    data.runRozuvovGained = runRozuvovGained;
    data.enemyPoints = enemyPoints;
}

// Undoes the snapshot: the record goes back whole, then the two counters kept outside it, then the
// run time if there is a run controller.
void StatisticsManager::LoadStatistics(const RunStatisticData& data) {
    running_ = data;
    enemyPoints = data.enemyPoints;
    runRozuvovGained = data.runRozuvovGained;
    // The next floor left counts from what the run had already done, not from the whole run.
    startFloorDamageDealt_ = ToInt(running_.totalDamageDealt);
    // With 5000 damage taken in the snapshot and 300 more before the next floor change, that floor
    // records 300 and not 5300.
    startFloorDamageTaken_ = running_.totalDamageTaken;
    if (Foundation::RunController* run = Foundation::RunController::Current()) run->SetGameTime(data.gameTime);
}

}  // namespace Duskreach::Meta
