/*
 * Turns game events into achievement progress and stores that progress per account. On creation it
 * reads the designer's list, makes working copies of it and subscribes handlers that nearly all
 * end in UpdateProgress, which either adds to a value or raises it to a new best. Counters for the
 * current floor and run live in members: they are reset when a dungeon is built or a run starts or
 * ends, and the run totals are passed on at the run's end. Saving and loading are asked for by
 * named game events, and a failed load blocks saving.
 */
#include "meta/achievement_manager.h"

#include "combat/combat_events.h"
#include "combat/enemy_details_so.h"
#include "combat/reaction.h"
#include "dungeon/architect_reward_so.h"
#include "engine/core/data_folder.h"
#include "engine/core/log.h"
#include "engine/core/scenes.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/save/files.h"
#include "engine/save/json_writer.h"
#include "engine/save/user_folder.h"
#include "engine/text/localization.h"
#include "enemies/enemy.h"
#include "foundation/shared/current_character.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/game_static_events.h"
#include "meta/achievement_names.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"
#include "items/crafting_recipe_so.h"
#include "items/equipable_gear.h"
#include "items/inventories_manager.h"
#include "items/inventory_unit.h"
#include "items/items.h"
#include "meta/achievement_popup_ui.h"
#include "meta/statistic_keys.h"
#include "meta/statistics_manager.h"
#include "player/character.h"

#include <algorithm>
#include <limits>

namespace Duskreach::Meta {

using Foundation::GameStaticEvents;
using T = AchievementType;
using P = AchievementManager::ProgressType;

namespace {

// Run totals are summed in 64 bits while progress is an int, so large values stop at the limit
// instead of wrapping: 3,000,000,000 becomes 2,147,483,647.
int Clamp32(long long value) {
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Each reaction's own count achievement, and its run count and run damage achievements.
struct ReactionAchievements {
    Combat::ReactionType reaction;
    T count;
    T runCount;
    T runDamage;
};
// HandleReactionTriggered adds to the first achievement of a row as reactions happen;
// UpdateSingleRunAchievements sets the other two from the run's statistics. A reaction without a
// row here counts only towards the overall reaction achievements.
constexpr ReactionAchievements kReactions[] = {
    {Combat::ReactionType::Quench, T::FireExtinguisher, T::ScaldingSurge, T::TurnDownTheHeat},
    {Combat::ReactionType::Ignite, T::SparkSpecialist, T::IgnitionOverdrive, T::PyroTechnician},
    {Combat::ReactionType::Eruption, T::PyroclasticFury, T::BlastFromBelow, T::SeismicScorcher},
    {Combat::ReactionType::Vaporize, T::TheVaporizer, T::TheSteamRoller, T::ScorchingMist},
    {Combat::ReactionType::Freeze, T::FrozenOverlord, T::FrostbiteFury, T::ColdfrontCommander},
    {Combat::ReactionType::Landslide, T::RumblingRapids, T::Avalanche, T::QuakingFlood},
    {Combat::ReactionType::Blaze, T::AirborneArsonist, T::FanningTheFlames, T::ScorchedSkies},
    {Combat::ReactionType::Gale, T::CycloneArtisan, T::TempestTamer, T::TheRagingSquall},
    {Combat::ReactionType::Sandstorm, T::ShiftingSands, T::TheDustbringer, T::DesertFury},
    {Combat::ReactionType::Melt, T::MoltenMastery, T::CoreFusion, T::MagmaWalker},
    {Combat::ReactionType::Quicksand, T::SinkingAbyss, T::BuriedAlive, T::PitOfDespair},
    {Combat::ReactionType::Erode, T::ErosionExpert, T::BreakItDown, T::DevouringBreeze},
};

// A set may be written as its name or its number. Value 0 is refused in both forms, and an unknown
// entry gives nullopt, which the caller drops without a message.
std::optional<Gear::GearSetType> ReadSet(const Engine::Json& entry) {
    if (entry.is_string()) {
        const std::string name = entry.get<std::string>();
        for (int v = 1; v < Gear::kGearSetTypeCount; ++v)
            if (Gear::GearSetTypeName(static_cast<Gear::GearSetType>(v)) == name) return static_cast<Gear::GearSetType>(v);
        return std::nullopt;
    }
    if (entry.is_number_integer()) {
        const int v = entry.get<int>();
        if (v > 0 && v < Gear::kGearSetTypeCount) return static_cast<Gear::GearSetType>(v);
    }
    return std::nullopt;
}

}  // namespace

// An unreadable file returns false before anything in the manager is touched, so earlier data
// stays. Once the file parses, all the designer lists are replaced.
bool AchievementManager::ReadDesignerData(AchievementManager& into, const std::filesystem::path& file) {
    std::string error;
    std::optional<std::string> text = Engine::Files::ReadAllText(file, &error);
    std::optional<Engine::Json> json = text ? Engine::ParseJson(*text, &error) : std::nullopt;
    if (!json || !json->is_object()) {
        Engine::Log::Error("Achievements data {} unreadable: {}", file.string(), json ? "not an object" : error);
        return false;
    }
    into.achievements.clear();
    std::set<AchievementType> seen;
    if (const auto list = json->find("achievements"); list != json->end() && list->is_array())
        for (const Engine::Json& entry : *list) {
            // Each entry has its own try block, so one bad achievement is logged and skipped while
            // the rest still load.
            try {
                auto achievement = std::make_shared<AchievementSO>(entry.get<AchievementSO>());
                // TheSwordWithoutName acts as the highest accepted type, and PrepareTitles sizes
                // its list by the same value. A type added after it needs both places changed.
                if (static_cast<int>(achievement->achievementType) > static_cast<int>(T::TheSwordWithoutName))
                    throw std::runtime_error("type out of range");
                // The first entry of a type wins; a later one is reported and dropped, since the
                // working map holds one achievement per type.
                if (!seen.insert(achievement->achievementType).second) throw std::runtime_error("listed twice");
                into.achievements.push_back(std::move(achievement));
            } catch (const std::exception& e) {
                Engine::Log::Error("Achievement in {} skipped: {}", file.string(), e.what());
            }
        }
    // Both lists are read the same way and cleared even when their key is absent, so a missing key
    // means an empty list and not the old one.
    for (auto [key, list] : {std::pair{"elementalArmors", &into.elementalArmors}, std::pair{"divineEquip", &into.divineEquip}}) {
        list->clear();
        if (const auto sets = json->find(key); sets != json->end() && sets->is_array())
            for (const Engine::Json& entry : *sets)
                if (std::optional<Gear::GearSetType> set = ReadSet(entry)) list->push_back(*set);
    }
    // An empty id switches off the test for the nameless sword in CheckUniqueCraftAchievements.
    into.namelessId = json->value("namelessId", std::string());
    return true;
}

// The order matters: the copies are built from the data just read, and the popup and copies exist
// before the first event can arrive. A failed read does not stop the set-up; the manager goes on
// with whatever achievements it already holds.
void AchievementManager::OnInstanceCreate() {
    ReadDesignerData(*this, Engine::DataFolder::File(kDataFile));
    BuildAchievements();
    achievementPopup = &BuildAchievementPopup(object());
    listening_ += GameStaticEvents::OnGameEvent.Subscribe(this, &AchievementManager::HandleGameEvent);
    // The event carries the way of counting as a number: 1 raises to a best value, anything else
    // adds.
    listening_ += GameStaticEvents::OnAchievementProgress.Subscribe([this](AchievementType type, int progress, int kind) {
        UpdateProgress(type, progress, kind == 1 ? P::Set : P::Add);
    });
    listening_ += GameStaticEvents::OnAchievementUnlocked.Subscribe(
        [this](const AchievementSO* achievement, AchievementStage*, int index) { ShowPopup(achievement, index); });
    listening_ += GameStaticEvents::OnAdvanceFloor.Subscribe([this](int floor, Dungeon::Biome) { HandleAdvanceFloor(floor); });
    // One skip feeds two achievements. Skips of 3 and then 2 floors leave FastForward at 3, the
    // longest single skip, and add 5 to ShortCut.
    listening_ += GameStaticEvents::OnFloorSkip.Subscribe([this](int floors) {
        UpdateProgress(T::FastForward, floors, P::Set);
        UpdateProgress(T::ShortCut, floors, P::Add);
    });
    listening_ += GameStaticEvents::OnEnemyDefeated.Subscribe(
        [this](Engine::Handle<Enemies::Enemy> enemy, Engine::Handle<Combat::EntityStats>, int) {
            const Enemies::Enemy* e = enemy.get();
            // The handle may no longer lead to an enemy, or the enemy may have no details. The
            // kill is then passed on as -1 and still counts for MonsterHunter.
            HandleEnemyDefeated(e && e->EnemyDetails ? static_cast<int>(e->EnemyDetails->enemyTier) : -1);
        });
    listening_ += GameStaticEvents::OnEnemyDamaged.Subscribe(
        [this](Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType, Player::PassiveCategory,
               Player::SkillAction) { HandleEnemyDamaged(result.damageAmount, static_cast<int>(result.damageType)); });
    listening_ += GameStaticEvents::OnReactionTriggered.Subscribe(
        [this](const Combat::Reaction* reaction, Combat::EntityStats*, Combat::EntityStats*) {
            // A null reaction is passed on as -1, which still counts for Elementalist.
            HandleReactionTriggered(reaction ? static_cast<int>(reaction->reactionType) : -1);
        });
    listening_ += GameStaticEvents::OnCraftSuccess.Subscribe([this](const Items::CraftingRecipeSO* recipe, int quantity) {
        if (!recipe) return;
        const auto item = Items::Items::TryGetItem(recipe->resultId);
        if (!item) return;  // a result that names no item counts for nothing
        HandleCraft(item->IsGear(), item->itemRarity == Gear::Rarity::Supreme, item->itemClass == Items::ItemClasses::Weapon,
                    quantity);
    });
    listening_ += GameStaticEvents::OnGearLevelUp.Subscribe([this](const std::string&, int level) { HandleGearLevelUp(level); });
    listening_ += GameStaticEvents::OnGearAscended.Subscribe(
        [this](const std::string&) { UpdateProgress(T::TheBreakthrough, 1, P::Add); });
    listening_ += GameStaticEvents::OnRewardPicked.Subscribe([this](const Dungeon::ArchitectRewardSO* reward, std::uint8_t) {
        std::string blessing;
        // Only a passive ability reward has a blessing name. Other rewards pass an empty one,
        // which counts as a pick but adds no blessing.
        if (reward && reward->rewardType == Dungeon::RewardType::PassiveAbility && reward->passiveAbility)
            blessing = reward->passiveAbility->PassiveName();
        HandleRewardPicked(blessing);
    });
    listening_ += GameStaticEvents::OnDungeonBuilt.Subscribe([this] { FloorAchievementReset(); });
    listening_ += GameStaticEvents::OnRozuvovGained.Subscribe(this, &AchievementManager::HandleRozuvovGained);
    listening_ += GameStaticEvents::OnItemPurchased.Subscribe([this](Engine::Handle<Items::InventoryUnit> item) {
        const Items::InventoryUnit* unit = item.get();
        if (!unit) return;
        UpdateProgress(T::DeepPocket, unit->price, P::Add);
        if (unit->itemRarity == Gear::Rarity::Supreme) UpdateProgress(T::GoldenEye, 1, P::Add);
    });
    listening_ += GameStaticEvents::OnItemSold.Subscribe([this](Engine::Handle<Items::InventoryUnit>, int price, int quantity) {
        UpdateProgress(T::TradingTycoon, quantity, P::Add);
        UpdateProgress(T::Payday, price, P::Add);
    });
    listening_ += GameStaticEvents::OnPropDestroyed.Subscribe([this] { UpdateProgress(T::WreckItAll, 1, P::Add); });
}

// The handlers capture this, so both groups of subscriptions must end before the instance does.
void AchievementManager::OnInstanceDestroy() {
    character_.Clear();
    listening_.Clear();
}

void AchievementManager::OnApplicationQuit() {
    SaveAchievements();
    character_.Clear();
}

// Progress is kept in copies, so the designer's achievements keep their starting state and a
// rebuild begins again from it. The map holds the copies, so a pointer from GetAchievement must
// not be used after a rebuild.
void AchievementManager::BuildAchievements() {
    _achievements.clear();
    titles_.clear();  // the new copies may name other titles
    for (const auto& achievement : achievements)
        if (achievement) _achievements[achievement->achievementType] = achievement->Copy();
}

// An unknown type gives a warning and null; callers must test the result.
AchievementSO* AchievementManager::GetAchievement(AchievementType type) {
    const auto it = _achievements.find(type);
    if (it == _achievements.end()) {
        Engine::Log::Warning("Achievement of type {} not found", AchievementName(type));
        return nullptr;
    }
    return it->second.get();
}

// Set does not assign, it keeps the best value: with progress at 40, Set 25 changes nothing and
// Set 60 stores 60, while Add 25 gives 65. This lets the run handlers pass their current count as
// often as they like. A fully unlocked achievement takes no more progress.
void AchievementManager::UpdateProgress(AchievementType type, int progress, ProgressType kind) {
    AchievementSO* achievement = GetAchievement(type);
    if (!achievement || achievement->AllUnlocked) return;
    if (kind == P::Set) {
        if (progress > achievement->currentProgress) achievement->SetProgress(progress);
    } else {
        achievement->AddProgress(progress);
    }
}

// Looks in the map itself, not through GetAchievement, so asking about an absent type gives false
// without a warning.
bool AchievementManager::FullyUnlocked(AchievementType type) {
    const auto it = _achievements.find(type);
    return it != _achievements.end() && it->second->AllUnlocked;
}

bool AchievementManager::InRun() const {
    return object().world().scenes().activeSceneName() == Foundation::Settings::runSceneName;
}

bool AchievementManager::InTown() const {
    return object().world().scenes().activeSceneName() == Foundation::Settings::townSceneName;
}

// The index comes from the event and counts from 0; one outside the stages is dropped before it is
// used. The title is put together in a kept string: title "Climber" and symbol "II" give "Climber
// II".
void AchievementManager::ShowPopup(const AchievementSO* achievement, int index) {
    AchievementPopupUI* popup = achievementPopup.get();
    if (!popup || !achievement || index < 0 || index >= achievement->NumStages()) return;
    popupTitle_.assign(Title(*achievement));
    popupTitle_ += ' ';
    popupTitle_ += achievement->stages[static_cast<std::size_t>(index)].stageSymbol;
    popup->UnlockAchievement(index, achievement->NumStages(), popupTitle_);
}

// Looks up all titles for the selected language at once, stored at the number of their type, so
// that ShowPopup finds its text ready. The language code is kept with them to show when they are
// out of date.
void AchievementManager::PrepareTitles() {
    titlesLocale_ = Engine::Localization::SelectedLocale().code;
    titles_.assign(static_cast<std::size_t>(T::TheSwordWithoutName) + 1, std::string());
    for (const auto& [type, achievement] : _achievements) {
        const auto at = static_cast<std::size_t>(type);
        // The first size covers types up to TheSwordWithoutName; a larger value stretches the list
        // instead of writing past its end.
        if (at >= titles_.size()) titles_.resize(at + 1);
        titles_[at] = Foundation::Utils::LocalizeString(achievement->titleKey, "Achievement_Strings");
    }
}

// The returned reference points into titles_, so it holds only until that list is next resized,
// rebuilt or cleared. ShowPopup copies the text at once.
const std::string& AchievementManager::Title(const AchievementSO& achievement) {
    if (titlesLocale_ != Engine::Localization::SelectedLocale().code) PrepareTitles();
    const auto at = static_cast<std::size_t>(achievement.achievementType);
    if (at >= titles_.size()) titles_.resize(at + 1);
    std::string& title = titles_[at];
    // An achievement built after the titles were made.
    if (title.empty()) title = Foundation::Utils::LocalizeString(achievement.titleKey, "Achievement_Strings");
    return title;
}

// Names that match no branch are ignored. A new character in the run scene starts a new run's
// counting, while one in town triggers a recount of owned gear, because crafting progress depends
// on what the account holds.
void AchievementManager::HandleGameEvent(std::string_view name) {
    if (name == "SaveAchievements") {
        SaveAchievements();
    } else if (name == "LoadAchievements") {
        LoadAchievements();
    } else if (name == "CharInstantiated") {
        // Titles are made again only when none exist or the language has changed, so most
        // character starts skip the lookups.
        if (titles_.empty() || titlesLocale_ != Engine::Localization::SelectedLocale().code) PrepareTitles();
        if (InRun()) {
            FloorAchievementReset();
            _consecutiveFloors = 0;
            // The character is new at this point, so the subscriptions have to move to its own
            // event hub.
            ListenToCharacter();
        } else if (InTown()) {
            CheckUniqueCraftAchievements();
        }
    } else if (name == "GameOver") {
        UpdateSingleRunAchievements();
    } else if (name == "02") {
        // Closes the run just as GameOver does, but adds one to KingOfTheTower first.
        UpdateProgress(T::KingOfTheTower, 1, P::Add);
        UpdateSingleRunAchievements();
    } else if (name == "InvContChanged") {
        if (InRun()) CheckBagAchievements();
    } else if (name == "ShopDepleted") {
        UpdateProgress(T::TheShark, 1, P::Add);
    } else if (name == "QuitTower") {
        UpdateProgress(T::SeeYouAgain, 1, P::Add);
    } else if (name == "Revive") {
        UpdateProgress(T::LikeAPhoenix, 1, P::Add);
    } else if (name == "EnterTower") {
        UpdateProgress(T::FirstSteps, 1, P::Add);
    } else if (name == "RenewTesterAccount") {
        // A rebuild still waiting is cancelled, so repeated events lead to one rebuild. It waits a
        // frame so that the copies are not replaced while this event is still being handled.
        renew_.Kill();
        // The manager is passed as a parameter and not captured: the coroutine keeps its
        // parameters, but the lambda object holding a capture would be gone when it resumes.
        renew_ = Engine::Routines::Start(*this, [](AchievementManager* self) -> Engine::Routine {
            co_await Engine::WaitFrames(1);
            self->BuildAchievements();
        }(this));
    }
}

// The old subscriptions are dropped first, so a former character stops counting and the same one
// is not heard twice. Without a character or hub, nothing is subscribed until the next call.
void AchievementManager::ListenToCharacter() {
    character_.Clear();
    Player::Character* character = Foundation::FindCurrentCharacter().character;
    Combat::CombatEvents* hub = character ? character->combatEvents.get() : nullptr;
    if (!hub) return;
    character_ += hub->OnTakeDamage.Subscribe([this](float, int, const Combat::DamageResult&) { HandleTakeDamage(); });
    character_ += hub->OnHeal.Subscribe(
        [this](float, int, int amount, Combat::HealType) { UpdateProgress(T::Overheal, amount, P::Add); });
    character_ += hub->OnShieldRaised.Subscribe([this](int points) { UpdateProgress(T::FullMetalTurtling, points, P::Add); });
    character_ += hub->OnDamageDodged.Subscribe(
        [this](const Combat::DamageResult& r, bool) { UpdateProgress(T::DodgeMaster, r.damageAmount, P::Add); });
    character_ += hub->OnAutoAttack.Subscribe([this](int, Engine::Vec3, float, bool) { HandleAction(); });
    character_ += hub->OnPerformSkill.Subscribe([this](Player::SkillAction action, Engine::Vec3, int) {
        // Other skill actions are left out and do not reach HandleAction.
        if (action == Player::SkillAction::A || action == Player::SkillAction::B || action == Player::SkillAction::C) HandleAction();
    });
}

// The damage and action flags still describe the floor being left, because they are cleared only
// when a dungeon is built or a run starts. TowerChallenger takes the floor number reached, while
// TowerLegend takes the floors advanced in this run: three advances in a row give it 3, whatever
// floor the run began on.
void AchievementManager::HandleAdvanceFloor(int floor) {
    UpdateProgress(T::TowerVeteran, 1, P::Add);
    UpdateProgress(T::TowerChallenger, floor, P::Set);
    _consecutiveFloors += 1;
    UpdateProgress(T::TowerLegend, _consecutiveFloors, P::Set);
    if (!_damageTaken) UpdateProgress(T::NotAScratch, 1, P::Add);
    if (!_actionDone) UpdateProgress(T::AfkVictory, 1, P::Add);
}

// _bossesDefeated counts Tier0 kills since the last floor reset. Two on one floor raise
// IsThatAllYouGot to 2, while one on each of two floors leaves it at 1; TitanKiller gets 2 both
// times.
void AchievementManager::HandleEnemyDefeated(int tier) {
    UpdateProgress(T::MonsterHunter, 1, P::Add);
    if (tier == static_cast<int>(Enemies::EnemyTier::Tier0)) {
        UpdateProgress(T::TitanKiller, 1, P::Add);
        _bossesDefeated += 1;
        UpdateProgress(T::IsThatAllYouGot, _bossesDefeated, P::Set);
    } else if (tier == static_cast<int>(Enemies::EnemyTier::Tier1)) {
        UpdateProgress(T::MythSlayer, 1, P::Add);
    }
}

// MOAD keeps the largest single hit of any type. The four types below also add up their damage
// over time; the others count for MOAD alone.
void AchievementManager::HandleEnemyDamaged(int damage, int damageType) {
    UpdateProgress(T::MOAD, damage, P::Set);
    switch (static_cast<Combat::DamageType>(damageType)) {
        case Combat::DamageType::Poison: UpdateProgress(T::MasterOfVenom, damage, P::Add); break;
        case Combat::DamageType::Bleed: UpdateProgress(T::SharpSolutions, damage, P::Add); break;
        case Combat::DamageType::Decay: UpdateProgress(T::EntropySpecialist, damage, P::Add); break;
        case Combat::DamageType::Burn: UpdateProgress(T::HotStuff, damage, P::Add); break;
        default: break;
    }
}

void AchievementManager::HandleReactionTriggered(int reactionType) {
    UpdateProgress(T::Elementalist, 1, P::Add);
    for (const ReactionAchievements& r : kReactions)
        if (static_cast<int>(r.reaction) == reactionType) UpdateProgress(r.count, 1, P::Add);
}

// Gear counts once per craft whatever the quantity, and the branch returns before the item
// counters. Other items count by quantity: crafting 5 Supreme potions adds 5 to both SerialCrafter
// and TheCreator.
void AchievementManager::HandleCraft(bool gear, bool supreme, bool weapon, int quantity) {
    if (gear) {
        if (supreme) {
            // Set with 1 makes this a yes-or-no goal: later Supreme gear does not raise it, unlike
            // LuxuryCollector on the next line.
            UpdateProgress(T::ForgeMaster, 1, P::Set);
            UpdateProgress(T::LuxuryCollector, 1, P::Add);
            if (weapon) UpdateProgress(T::StairwayToHeaven, 1, P::Add);
        }
        UpdateProgress(T::MasterSmith, 1, P::Add);
        // A new piece may complete a set goal, so the owned gear is counted again; outside the
        // town scene the call returns at once.
        CheckUniqueCraftAchievements();
        return;
    }
    UpdateProgress(T::SerialCrafter, quantity, P::Add);
    if (supreme) UpdateProgress(T::TheCreator, quantity, P::Add);
}

void AchievementManager::HandleGearLevelUp(int level) {
    if (level >= 99) UpdateProgress(T::FinalForm, 1, P::Add);
}

// One pick feeds three counters with different lives: the floor's, which RewardAddiction sees at
// once, and the run's total and distinct blessings, which wait for the end of the run. The
// blessings are a set, so picking the same one twice counts once.
void AchievementManager::HandleRewardPicked(const std::string& blessingName) {
    UpdateProgress(T::TreasureHunter, 1, P::Add);
    _floorRewardsPicked += 1;
    UpdateProgress(T::RewardAddiction, _floorRewardsPicked, P::Set);
    _rewardsPicked += 1;
    if (!blessingName.empty()) _masterSynergist.insert(blessingName);
}

void AchievementManager::HandleRozuvovGained(int amount) {
    UpdateProgress(T::FabledFortune, amount, P::Add);
    if (InRun()) UpdateProgress(T::HarvestKing, amount, P::Add);
}

// Clears only what belongs to one floor. The run's reward total, blessings and consecutive floors
// stay, since a dungeon is also built between floors of the same run.
void AchievementManager::FloorAchievementReset() {
    _floorRewardsPicked = 0;
    _bossesDefeated = 0;
    _damageTaken = false;
    _actionDone = false;
}

// Closes a run: its totals are offered as new bests, then the run's counters are cleared. Set
// keeps the higher value, so a weak run never lowers an achievement. The statistics must still
// hold this run when it is called.
void AchievementManager::UpdateSingleRunAchievements() {
    if (const StatisticsManager* stats = StatisticsManager::Instance()) {
        const RunStatisticData& run = stats->running();
        auto damageOf = [&run](Combat::DamageType type) {
            // A type that dealt no damage has no entry and reads as 0, which changes nothing.
            const auto it = run.totalDamageDealtByType.find(KeyName(type));
            return it == run.totalDamageDealtByType.end() ? 0LL : static_cast<long long>(it->second);
        };
        // An empty table is logged and skips only its own group; the later totals are still passed
        // on.
        if (run.totalDamageDealtByType.empty()) {
            Engine::Log::Error("No damage stats found");
        } else {
            UpdateProgress(T::FeelingSick, Clamp32(damageOf(Combat::DamageType::Poison)), P::Set);
            UpdateProgress(T::TheRedReaper, Clamp32(damageOf(Combat::DamageType::Bleed)), P::Set);
            UpdateProgress(T::CorruptionConductor, Clamp32(damageOf(Combat::DamageType::Decay)), P::Set);
            UpdateProgress(T::YoureToast, Clamp32(damageOf(Combat::DamageType::Burn)), P::Set);
            // The two amounts are added as 64-bit values and clamped afterwards, so the sum itself
            // cannot overflow an int.
            UpdateProgress(T::CatalystOfPower,
                           Clamp32(damageOf(Combat::DamageType::Reagent) + damageOf(Combat::DamageType::Reaction)), P::Set);
        }
        if (run.reactionsTriggered.empty()) {
            Engine::Log::Error("No reaction stats found");
        } else if (run.damageDealtByReactions.empty()) {
            Engine::Log::Error("No reaction damage stats found");
        } else {
            for (const ReactionAchievements& r : kReactions) {
                const std::string key = KeyName(r.reaction);
                // A reaction may be in one table and not in the other, so each is looked up on its
                // own.
                if (const auto it = run.reactionsTriggered.find(key); it != run.reactionsTriggered.end())
                    UpdateProgress(r.runCount, it->second, P::Set);
                if (const auto it = run.damageDealtByReactions.find(key); it != run.damageDealtByReactions.end())
                    UpdateProgress(r.runDamage, Clamp32(it->second), P::Set);
            }
        }
        long long reactions = 0;
        for (const auto& [key, count] : run.reactionsTriggered) reactions += count;
        UpdateProgress(T::Unstoppable, stats->EnemiesDefeated(), P::Set);
        UpdateProgress(T::ReactionOverdrive, Clamp32(reactions), P::Set);
        UpdateProgress(T::WalkingFirstAid, run.totalHeals, P::Set);
        UpdateProgress(T::ShieldHoarder, run.totalShields, P::Set);
        UpdateProgress(T::Untouchable, run.totalDamageEvaded, P::Set);
        UpdateProgress(T::AvidClimber, stats->GetRozuvovGained(), P::Set);
        UpdateProgress(T::DemolitionArtist, run.propsDestroyed, P::Set);
    }
    // These two come from the manager's own counters, so they are updated even when there is no
    // statistics manager. They must be read before the lines below clear them.
    UpdateProgress(T::MasterSynergist, static_cast<int>(_masterSynergist.size()), P::Set);
    UpdateProgress(T::GreedyExplorer, _rewardsPicked, P::Set);
    _floorRewardsPicked = 0;
    _rewardsPicked = 0;
    _consecutiveFloors = 0;
    _masterSynergist.clear();
    // With the run closed, the character's events stop counting until CharInstantiated subscribes
    // again.
    character_.Clear();
}

void AchievementManager::CheckBagAchievements() {
    Items::InventoriesManager* inventories = Items::InventoriesManager::TryInstance();
    if (!inventories) return;
    Items::Inventory& bag = inventories->BagInventory();
    // This test comes first because the next one may leave the method when MaterialHoarder is
    // done.
    if (!FullyUnlocked(T::WalkingWarehouse) && bag.IsFull()) UpdateProgress(T::WalkingWarehouse, 1, P::Add);
    if (FullyUnlocked(T::MaterialHoarder)) return;
    // Empty slots are skipped. The return after the first stack of 99 keeps a second one from
    // adding another count in the same pass.
    for (const auto& stack : bag.Content())
        if (stack && stack->Quantity == 99) {
            UpdateProgress(T::MaterialHoarder, 1, P::Add);
            return;
        }
}

// Counts distinct sets owned now, from the bag, the gear store and the worn armor. The two sets
// are cleared and filled again on each call, but Set keeps the best count, so selling a piece
// later takes nothing away. Three goals share the scan, so it is skipped only when all three are
// fully unlocked.
void AchievementManager::CheckUniqueCraftAchievements() {
    if (!InTown()) return;
    if (FullyUnlocked(T::ElementalWarlord) && FullyUnlocked(T::GodAmongstHumans) && FullyUnlocked(T::TheSwordWithoutName))
        return;
    Items::InventoriesManager* inventories = Items::InventoriesManager::TryInstance();
    if (!inventories) return;
    _elementalArmorsAcquired.clear();
    _divineEquipAcquired.clear();
    auto count = [this](const Items::EquipableGear& gear) {
        const auto set = static_cast<Gear::GearSetType>(gear.gearSet);
        // Inserting into a set counts each gear set once: two pieces of one listed set give 1,
        // pieces of two listed sets give 2. A gear set may stand in both designer lists and then
        // counts for both.
        if (std::ranges::find(elementalArmors, set) != elementalArmors.end()) _elementalArmorsAcquired.insert(set);
        if (std::ranges::find(divineEquip, set) != divineEquip.end()) _divineEquipAcquired.insert(set);
    };
    auto supremeGear = [](const std::shared_ptr<Items::InventoryItem>& stack) -> const Items::EquipableGear* {
        // An empty slot or a stack that is not gear casts to null, so callers need only test the
        // result.
        const auto* gear = dynamic_cast<const Items::EquipableGear*>(stack.get());
        return gear && gear->itemRarity == Gear::Rarity::Supreme ? gear : nullptr;
    };
    for (const auto& stack : inventories->BagInventory().Content()) {
        const auto* gear = dynamic_cast<const Items::EquipableGear*>(stack.get());
        if (!gear) continue;
        // The nameless sword is known by its id, whatever its rarity, and does not go on to the
        // set count.
        if (!namelessId.empty() && gear->ItemID == namelessId)
            UpdateProgress(T::TheSwordWithoutName, 1, P::Set);
        else if (gear->itemRarity == Gear::Rarity::Supreme)
            count(*gear);
    }
    for (const auto& stack : inventories->GearInventory().Content())
        if (const auto* gear = supremeGear(stack)) count(*gear);
    // The armor inventory may be absent; only its slot 0 is looked at.
    if (Items::Inventory* armor = inventories->Find(Foundation::Settings::armorInventory))
        if (const auto* gear = supremeGear(armor->At(0))) count(*gear);
    UpdateProgress(T::ElementalWarlord, static_cast<int>(_elementalArmorsAcquired.size()), P::Set);
    UpdateProgress(T::GodAmongstHumans, static_cast<int>(_divineEquipAcquired.size()), P::Set);
}

AchievementsFile::Paths AchievementManager::FilePaths() const {
    return AchievementsFile::For(Engine::UserFolder::Path(), accountPlayerId ? accountPlayerId() : std::string("TestPlayerID"));
}

// Saves happen often, so the paths are kept and made again only when none exist yet or the user
// folder has changed.
const AchievementsFile::Paths& AchievementManager::SavePaths() {
    const std::filesystem::path& root = Engine::UserFolder::Current();
    if (savePaths_.file.empty() || savePathsRoot_.native() != root.native()) {
        savePathsRoot_ = root;
        savePaths_ = FilePaths();
    }
    return savePaths_;
}

// After a failed load the progress in memory does not reflect the file, so writing it would
// replace the stored progress with less. Saving stays off until a later load succeeds.
void AchievementManager::SaveAchievements() {
    if (_loadFailed) return;
    // Every change of progress saves, often mid-fight: the text goes straight into a kept buffer.
    Engine::JsonWriter w(saveText_);
    w.BeginObject();
    for (const auto& [type, achievement] : _achievements) {
        // Loading finds the achievement by this name and ignores the number written inside the
        // entry, so renaming an achievement cuts it off from its saved progress.
        w.Key(AchievementName(type));
        w.BeginObject();
        w.Key("achievementType");
        w.Int(static_cast<int>(type));
        w.Key("progress");
        w.Int(achievement->currentProgress);
        w.Key("unlockedStages");
        w.BeginArray();
        // Flags are written in stage order and read back by position, so reordering the stages in
        // the data would move them to other stages.
        for (const AchievementStage& stage : achievement->stages) w.Bool(stage.unlocked);
        w.EndArray();
        w.Key("claimedRewards");
        w.BeginArray();
        for (const AchievementStage& stage : achievement->stages) w.Bool(stage.claimed);
        w.EndArray();
        w.EndObject();
    }
    w.EndObject();
    if (!AchievementsFile::WriteText(SavePaths(), saveText_, &saveError_))
        Engine::Log::Error("Failed to save achievements: {}", saveError_);
}

void AchievementManager::LoadAchievements() {
    const AchievementsFile::Paths paths = FilePaths();
    // Runs before the read, so that the read finds the result of the migration.
    AchievementsFile::Migrate(paths);
    AchievementsFile::ReadResult read = AchievementsFile::Read(paths);
    // A missing file is normal for a new account: it leaves saving allowed, and the next save
    // creates the file.
    if (read.status == AchievementsFile::Status::Missing) {
        Engine::Log::Warning("No achievements found");
        return;
    }
    if (read.status == AchievementsFile::Status::Failed) {
        Engine::Log::Error("Failed to load achievements: {}", read.error);
        _loadFailed = true;
        return;
    }
    if (!read.json.is_object()) {
        Engine::Log::Warning("No achievements found");
        return;
    }
    try {
        // Checked whole before anything is applied, so a bad entry changes nothing.
        struct Entry {
            AchievementType type;
            int progress;
            std::vector<bool> unlocked, claimed;
        };
        std::vector<Entry> entries;
        for (const auto& [key, value] : read.json.items()) {
            if (!value.is_object()) throw std::runtime_error("entry " + key + " is not an object");
            const std::optional<AchievementType> type = ParseAchievementName(key);
            // progress is required and throws when absent, which rejects the whole file; the two
            // flag lists may be left out and are then empty.
            entries.push_back({type.value_or(AchievementType::None), value.at("progress").get<int>(),
                               value.value("unlockedStages", std::vector<bool>()), value.value("claimedRewards", std::vector<bool>())});
            // A name this build does not know is dropped with a warning and does not fail the
            // load.
            if (!type) {
                Engine::Log::Warning("Achievement of type {} not found", key);
                entries.pop_back();
            }
        }
        // Reached only once every entry has been read, so saving is allowed again just before the
        // values are applied.
        _loadFailed = false;
        for (const Entry& entry : entries) {
            AchievementSO* achievement = GetAchievement(entry.type);
            if (!achievement) continue;
            for (std::size_t i = 0; i < achievement->stages.size(); ++i) {
                // The saved lists may differ in length from the stages. With 3 saved flags and 5
                // stages, the last two keep the state they have; with more flags than stages, the
                // extra ones are ignored.
                if (i < entry.unlocked.size()) achievement->stages[i].unlocked = entry.unlocked[i];
                if (i < entry.claimed.size()) achievement->stages[i].claimed = entry.claimed[i];
            }
            // The flags go in before the progress, so SetProgress works on stages already marked
            // as they were saved. A negative saved value becomes 0.
            achievement->SetProgress(std::max(entry.progress, 0));
            // The file holds no mark for a finished achievement, yet UpdateProgress and
            // FullyUnlocked test one, so it is brought up to date from the restored stages.
            achievement->CheckAllUnlocked();
        }
    } catch (const std::exception& e) {
        Engine::Log::Error("Failed to load achievements: {}", e.what());
        _loadFailed = true;
    }
}

}  // namespace Duskreach::Meta
