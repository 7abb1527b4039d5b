// The gear refresh with the named set effects themselves: 7 equipped pieces switch on 7 tiers
// carrying 10 of them, every kind registered; the character removes every effect and installs
// them afresh in the run, and the frame ends (removed objects go). Two builds: guarding,
// basic-attack and the earlier strike effects; then the stacking, conditioning and buff effects
// (the Nearby Enemies count runs at once on installing). Aim <= 50 us each, as with the gear's
// own stand-in effects.
#include "combat/character_events.h"
#include "combat/combat_entity.h"
#include "combat/combat_events.h"
#include "combat/entity_stats.h"
#include "combat/entity_stats_progression_so.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "combat/motion_events.h"
#include "combat/progression_stat_so.h"
#include "combat/stamina.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "foundation/shared/current_character.h"
#include "foundation/shared/settings.h"
#include "gear/gear_refresh_rig.h"
#include "player/character.h"
#include "player/character_crowd_control_states.h"
#include "player/character_details_so.h"
#include "player/character_skill_manager.h"
#include "player/player_controller.h"
#include "set_effects/set_effects_library.h"

#include <benchmark/benchmark.h>

#include <array>


namespace Duskreach::SetEffects {
namespace {

// Builds one set ability entry whose kind doubles as its name. The data is an empty JSON object
// rather than null, so the effect gets no tuning values from this entry.
Gear::GearSetAbilityEntry Entry(const char* kind) {
    Gear::GearSetAbilityEntry entry;
    entry.kind = kind;
    entry.name = kind;
    entry.data = Engine::Json::object();
    return entry;
}

using Kinds = std::array<const char*, 10>;

// Each call builds its own world, equips the ten kinds and hands over to the timing helper. Google
// Benchmark may call a benchmark more than once while it settles the iteration count, so the whole
// set-up has to be repeatable within one process.
void GearRefresh(benchmark::State& state, const Kinds& kinds) {
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
    RegisterSetEffects();
    Engine::World world;
    // The scene's builder does nothing: the world counts as being in the run, yet holds only what
    // is instantiated below.
    world.scenes().Register(std::string(Foundation::Settings::runSceneName), [](Engine::World&) {});
    world.scenes().Load(Foundation::Settings::runSceneName);
    Player::CharacterDetailsSO details;
    details.characterID = "Bench";
    Combat::EntityStatsProgressionSO table;
    table.address = "Bench";
    // Only the first element spells out std::pair; the braced ones after it take their type from
    // it.
    for (auto [stat, value] : {std::pair{Combat::Stats::HP, 1000.f}, {Combat::Stats::ATK, 200.f}, {Combat::Stats::XP_LVLUP, 100.f}}) {
        Combat::ProgressionStatSO row;
        row.stat = stat;
        // One value means one level, which is why the stats are initialised at level 1 further
        // down.
        row.levels = {value};
        table.progressionStats.push_back(row);
    }
    // Character is added last, when the stats and health that the set-up reaches through it are
    // already on the object.
    Engine::Object& player = world.Instantiate({"Player", [](Engine::Object& o) {
                                                  o.SetTag(std::string(Foundation::Settings::playerTag));
                                                  o.AddComponent<Combat::CombatEvents>();
                                                  o.AddComponent<Player::CharacterEvents>();
                                                  o.AddComponent<Combat::MotionEvents>();
                                                  o.AddComponent<Combat::EntityStats>();
                                                  o.AddComponent<Combat::Health>();
                                                  o.AddComponent<Combat::Mana>();
                                                  o.AddComponent<Combat::Stamina>();
                                                  o.AddComponent<Combat::CombatEntity>();
                                                  o.AddComponent<Player::PlayerController>();
                                                  o.AddComponent<Player::CharacterSkillManager>();
                                                  o.AddComponent<Player::CharacterCrowdControlStates>();
                                                  o.AddComponent<Player::Character>();
                                              }});
    // Static so that the finder below can read it without a capture. The null is assigned only
    // once per process and both builds share the variable, so every call must set it anew and
    // clear it at the end.
    static Player::Character* character = nullptr;
    character = player.GetComponent<Player::Character>();
    character->InitializeCharacter(details);
    character->entityStats->InitializeEntityStats(&table, 1);
    character->health->SetHealth(1000);
    // Looks the character up at the time of the call; with none set, both fields come back null
    // instead of the object being read through a null pointer.
    Foundation::runCharacterFinder = [] { return Foundation::CurrentCharacter{character, character ? &character->object() : nullptr}; };

    // The index picks the name, so 0 gives the first kind in the list. It must stay within 0 to 9,
    // as the array's operator[] does no bounds check.
    Bench::EquipSevenPiecesTenEffects([&kinds](int i) { return Entry(kinds[static_cast<std::size_t>(i)]); });
    // The state is first used here, so building the world and equipping the gear stay out of the
    // measured time.
    Bench::TimeRefreshes(state, world, player);
    // Cleared before the local world is destroyed at the closing brace, so that no later lookup
    // reaches a character that has gone.
    Foundation::runCharacterFinder = nullptr;
    character = nullptr;
}
void BM_GearRefreshSevenPiecesTenNamedEffects(benchmark::State& state) {
    // Exactly ten names are needed: an eleventh would not compile, while a missing one would
    // silently become a null pointer passed to Entry.
    GearRefresh(state, {"GearSetChronostasis", "GearSetEarthDomain", "GearSetFutureInsight", "GearSetBruteForce", "GearSetForceOfNature",
                        "GearSetBloodEnd", "GearSetArcanumCalamity", "GearSetAzureSky", "GearSetDragonOath", "GearSetFlameCall"});
}
BENCHMARK(BM_GearRefreshSevenPiecesTenNamedEffects)->Unit(benchmark::kMicrosecond);

void BM_GearRefreshSevenPiecesStackingConditioningAndBuffEffects(benchmark::State& state) {
    GearRefresh(state, {"GearSetIronSentinel", "GearSetNearbyEnemies", "GearSetScarletFury", "GearSetSwiftStrike", "GearSetStormbringer",
                        "GearSetMoonVeil", "GearSetRadiantGrace", "GearSetOceanHeart", "GearSetNightfall", "GearSetStackingBuffs"});
}
BENCHMARK(BM_GearRefreshSevenPiecesStackingConditioningAndBuffEffects)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Duskreach::SetEffects
