/*
 * Builds one player character from the game's template on a small hand-made stat table and checks
 * how it answers hits, death, revival, level-ups, conditions and restored run records. The fixture
 * sets up sound pools, a clip and the class details, steps one frame and only then starts
 * recording game events and feedback. The tests act through the character's own parts or the event
 * hubs and read the result from its health, mana, materials and the recorded lists. Much of this
 * spreads over several frames, so the number of frames stepped before a check is part of what is
 * tested.
 */
#include "player/character.h"

#include "abilities/visuals/character_outliner.h"
#include "abilities/visuals/particles_linear_attractor.h"
#include "combat/combat_events.h"
#include "foundation/shared/damage_result.h"
#include "combat/entity_stats.h"
#include "combat/entity_stats_progression_so.h"
#include "combat/experience.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "combat/motion_events.h"
#include "engine/assets/assets.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/audio/audio_clips.h"
#include "foundation/shared/feedback_effect_type.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/shared/settings.h"
#include "foundation/audio/sound_effect.h"
#include "foundation/audio/sound_effect_manager.h"
#include "player/animate_character.h"
#include "player/character_details_so.h"
#include "combat/character_events.h"
#include "player/character_skill_manager.h"
#include "assembly/character_template.h"
#include "player/player_controller.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace Duskreach::Player {
namespace {

using Combat::ConditionType;
using Combat::DamageType;
using FX = Foundation::FeedbackEffectType;
using Foundation::GameStaticEvents;
using Foundation::Settings;
using Foundation::SoundEffectSO;

// Waits are counted in these frames: 6 make 0.1 s, 20 about 0.33 s and 30 half a second.
constexpr float kFrame = 1.f / 60.f;

// A sound per role, told apart by their volumes.
constexpr float kHitVolume = 0.31f;
constexpr float kCritVolume = 0.32f;
constexpr float kDeathVolume = 0.33f;

// Every test gets its own world and character, while the pool manager, sound manager, assets and
// game events are reached through statics and have to be put back by hand.
class CharacterTest : public ::testing::Test {
protected:
    CharacterTest() {
        // The static state is set up afresh here and again in the destructor, so that one test's
        // managers do not carry over into the next.
        Foundation::PoolManager::InitializeOnLoad();
        Foundation::SoundEffectManager::InitializeOnLoad();
        Foundation::SoundEffect::RegisterTemplate();
        Engine::Asset pooled;
        pooled.type = Foundation::SoundEffect::kTypeName;
        // The asset is registered under the same key and type that the pool row below names, which
        // is how the pool finds what to fill itself with.
        pooled.address = Foundation::SoundEffectManager::kPoolKey;
        Engine::Assets::Register(pooled);
        Engine::Asset clip;
        clip.type = Foundation::AudioClips::kAssetType;
        clip.address = "Test/Blip";
        // One short tone serves all three roles. Since the clip is the same, the volume is the
        // only thing that tells a test which sound was played.
        clip.data = Engine::Json::parse(R"({"tones": [{"frequency": 880, "seconds": 0.2}]})");
        Engine::Assets::Register(clip);
        auto& pools = world.CreateObject("Pools").AddComponent<Foundation::PoolManager>();
        Foundation::PoolManager::Pool row;
        row.poolAddress = Foundation::SoundEffectManager::kPoolKey;
        row.poolSize = 8;
        row.componentType = Foundation::SoundEffect::kTypeName;
        row.preloadPrefab = true;
        pools.poolArray = {row};
        world.CreateObject("Sounds").AddComponent<Foundation::SoundEffectManager>();

        auto table = std::make_shared<Combat::EntityStatsProgressionSO>();
        // One value per level, starting at level 1. Hit points of 100 let the tests read damage as
        // a percentage, and the experience row holds running totals: 100 points reach level 2 and
        // 200 reach level 3.
        table->progressionStats.push_back({Combat::Stats::HP, {100.f, 120.f, 140.f}});
        table->progressionStats.push_back({Combat::Stats::MP, {50.f, 60.f, 80.f}});
        table->progressionStats.push_back({Combat::Stats::XP_LVLUP, {100.f, 200.f, 300.f}});
        details.characterID = "Warrior";
        details.statProgression = table;
        details.getHitSE = SoundEffectSO{"Test/Blip", 1.f, 1.f, kHitVolume, false};
        details.getCritHitSE = SoundEffectSO{"Test/Blip", 1.f, 1.f, kCritVolume, false};
        details.deathSE = SoundEffectSO{"Test/Blip", 1.f, 1.f, kDeathVolume, false};
        details.onLevelUpMaterial = std::make_shared<Engine::Material>("LevelUp");
        details.charNormalMaterial = std::make_shared<Engine::Material>("Normal");
        // The details must be in place before the first frame is stepped, as the stats, sounds and
        // materials come from them.
        character = world.Instantiate(CharacterTemplate()).GetComponent<Character>();
        character->InitializeCharacter(details);
        world.StepFrames(1, kFrame);
        // Subscribing after the first frame keeps the setup's own events out of the lists. The
        // first gear change is still to come at this point, so tests that set hit points or mana
        // by hand step past it first.
        listening += GameStaticEvents::OnGameEvent.Subscribe([this](std::string_view n) { events.emplace_back(n); });
        listening += GameStaticEvents::OnFeedbackEffectActivated.Subscribe([this](FX f) { feedback.push_back(f); });
    }
    // The listeners go first: they capture this fixture, and the events they hang on are static
    // and outlive it.
    ~CharacterTest() override {
        listening.Clear();
        Foundation::PoolManager::InitializeOnLoad();
        Foundation::SoundEffectManager::InitializeOnLoad();
        Engine::Assets::Reset();
    }

    // A hit without an attacker, aimed at the character's own stats. Only the amount, the type and
    // the critical flag vary between the tests.
    Combat::DamageResult Hit(int amount, DamageType type, bool critical = false) const {
        return {nullptr, character->entityStats.get(), amount, type, false, critical, false};
    }
    // The volumes of the sounds playing now; they stop, so that the next look starts empty.
    std::vector<float> TakeSounds() {
        std::vector<float> volumes;
        for (Foundation::SoundEffect* s : world.FindObjectsOfType<Foundation::SoundEffect>()) {
            volumes.push_back(s->audioSource->volume());
            // A sound left active would be found again by the next call and counted for the wrong
            // hit.
            s->object().SetActive(false);
        }
        return volumes;
    }

    Engine::World world;
    CharacterDetailsSO details;
    // Owned by the world, not by the fixture.
    Character* character = nullptr;
    std::vector<std::string> events;
    std::vector<FX> feedback;
    Engine::Connections listening;
};

// With a maximum of 100 the damage is the share in percent: 9 shakes nothing, 10 gives Shake01, 15
// Shake02, 25 and 30 Shake03, 40 Shake04 and 60 Shake05. The CriticalHit feedback follows that
// share and not the critical flag, as the plain hit for 15 shows. Poison and Burn leave out the
// damage flash, and Poison and Adaptive make no hit sound.
TEST_F(CharacterTest, AHitSoundsAndShakesByItsTypeAndItsShareOfMaximumHitPoints) {
    struct Case {
        int damage;
        DamageType type;
        bool critical;
        std::vector<float> sounds;
        std::vector<FX> feedback;
    };
    const Case cases[] = {
        {30, DamageType::Poison, false, {}, {FX::CriticalHit, FX::Shake03}},
        {5, DamageType::Physical, false, {kHitVolume}, {FX::DamageFlash}},
        {9, DamageType::Magical, false, {kHitVolume}, {FX::DamageFlash}},
        {10, DamageType::Burn, true, {kCritVolume}, {FX::CriticalHit, FX::Shake01}},
        {15, DamageType::Reagent, false, {kHitVolume}, {FX::DamageFlash, FX::CriticalHit, FX::Shake02}},
        {25, DamageType::Reaction, false, {kHitVolume}, {FX::DamageFlash, FX::CriticalHit, FX::Shake03}},
        {40, DamageType::Adaptive, false, {}, {FX::DamageFlash, FX::CriticalHit, FX::Shake04}},
        {60, DamageType::Physical, true, {kCritVolume}, {FX::DamageFlash, FX::CriticalHit, FX::Shake05}},
    };
    for (const Case& c : cases) {
        // Refilling keeps every share measured against a full bar and no case deadly, the heaviest
        // leaving 40. The lists are emptied after the refill so that nothing it raises is counted.
        character->health->SetHealth(100);
        feedback.clear();
        TakeSounds();
        // No frame is stepped before the checks, so sound and feedback have to come from within
        // the call itself.
        character->health->TakeDamage(Hit(c.damage, c.type, c.critical));
        EXPECT_EQ(feedback, c.feedback) << c.damage << " " << Combat::ToString(c.type);
        EXPECT_EQ(TakeSounds(), c.sounds) << c.damage << " " << Combat::ToString(c.type);
    }
}

// From 100 the first blow leaves 40, the second takes the player down and the burn tick strikes
// someone already fallen. The death event, its feedback and its sound are each counted once.
TEST_F(CharacterTest, DeathIsAnnouncedOnceUntilTheReviveHoweverManyHitsLand) {
    int deaths = 0;
    Engine::Connection deathHeard = character->combatEvents->OnDestroy.Subscribe([&](Combat::CombatEvents* hub, bool isPlayer, int points) {
        ++deaths;
        EXPECT_EQ(hub, character->combatEvents.get());
        EXPECT_TRUE(isPlayer);
        EXPECT_EQ(points, 0);
    });
    TakeSounds();
    character->health->TakeDamage(Hit(60, DamageType::Physical));
    EXPECT_EQ(deaths, 0);
    character->health->TakeDamage(Hit(60, DamageType::Physical));
    character->health->TakeDamage(Hit(5, DamageType::Burn));
    EXPECT_EQ(deaths, 1) << "a burn tick on the fallen player is no second death";
    EXPECT_EQ(std::count(feedback.begin(), feedback.end(), FX::Death), 1);
    EXPECT_FALSE(character->shadow->activeSelf());
    const std::vector<float> sounds = TakeSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), kDeathVolume), 1);

    // Input is switched off by hand so that finding it on afterwards proves the revive restored
    // it.
    character->playerController->SetEnableCharacter(false);
    GameStaticEvents::InvokeGameEvent(Settings::characterRevive);
    EXPECT_EQ(character->health->GetCurrentHp(), 50) << "a revive heals half";
    EXPECT_TRUE(character->playerController->inputEnabled());
    EXPECT_TRUE(character->shadow->activeSelf());
    // The revive left 50, so a single blow of 80 is enough for a new death.
    character->health->TakeDamage(Hit(80, DamageType::Physical));
    EXPECT_EQ(deaths, 2) << "after the revive a death counts again";
}

// Falling to 25 raises nothing, 20 raises CriticalHp, 26 raises Normal, and 90 adds nothing more.
// The feedback marks the crossing and is not repeated on every change.
TEST_F(CharacterTest, CriticalHealthTurnsOnAtItsShareAndOffOnceAbove) {
    character->health->SetHealth(100);
    feedback.clear();
    character->health->SetCurrentHp(25);
    character->health->SetCurrentHp(20);
    EXPECT_EQ(feedback, std::vector<FX>{FX::CriticalHp}) << "at exactly the share, and only on the way in";
    character->health->SetCurrentHp(26);
    character->health->SetCurrentHp(90);
    EXPECT_EQ(feedback, (std::vector<FX>{FX::CriticalHp, FX::Normal}));
}

// The fixture's single frame leaves mana at 0, and three more bring the first gear change, which
// fills 100 and 50 and clears the flag. No run exists in this world, so the later change lifts 40
// back to 100, where the same change inside a run would leave the hit points alone.
TEST_F(CharacterTest, TheFirstGearChangeFillsHitPointsAndManaAndOutsideTheRunEveryOneDoes) {
    EXPECT_EQ(character->mana->GetCurrentMp(), 0) << "mana waits for the gear";
    world.StepFrames(3, kFrame);
    EXPECT_EQ(character->health->GetCurrentHp(), 100);
    EXPECT_EQ(character->mana->GetCurrentMp(), 50);
    EXPECT_FALSE(character->initialGearChange);
    character->health->SetCurrentHp(40);
    character->characterEvents->InvokeGearChangedEvent();
    EXPECT_EQ(character->health->GetCurrentHp(), 100) << "as in the town";
}

TEST_F(CharacterTest, TwoCloseLevelUpsEachFlashAndHealFifteenPercentOfTheMaxima) {
    // Steps past the first gear change, whose fill would otherwise overwrite the 10 and the 0 set
    // next.
    world.StepFrames(3, kFrame);
    character->health->SetCurrentHp(10);
    character->mana->SetCurrentMp(0);
    character->experience->GainExperience(100);
    EXPECT_EQ(character->entityStats->GetLevel(), 2);
    EXPECT_TRUE(character->levelUpEffect->activeSelf());
    // rfind from position 0 is a test for the beginning of the name, as the copy's name need not
    // equal the original's.
    EXPECT_EQ(character->sprite->sharedMaterial()->name().rfind("LevelUp", 0), 0u) << "the flash look, on the figure's own copy";
    world.StepFrames(1, kFrame);
    character->experience->GainExperience(100);
    EXPECT_EQ(character->entityStats->GetLevel(), 3);
    EXPECT_EQ(character->health->GetMaxHP(), 140);
    EXPECT_EQ(character->mana->GetMaxMp(), 80);

    // Six frames are 0.1 s, about the middle of a 0.2 s flash, so the blend must be above zero.
    world.StepFrames(6, kFrame);
    EXPECT_GT(character->sprite->material()->GetFloat(character->hitEffectBlend), 0.f) << "mid-flash";
    world.StepFrames(30, kFrame);  // past both flashes (0.2 s) and their waits (0.25 s)
    // Each heal comes after its wait, when level 3 is already reached, so both use the new maxima:
    // 15% of 140 is 21 and 15% of 80 is 12. Healing at once would have made the first one only 18,
    // from the 120 of level 2.
    EXPECT_EQ(character->health->GetCurrentHp(), 10 + 21 + 21);
    EXPECT_EQ(character->mana->GetCurrentMp(), 12 + 12);
    // The very same material object must be back, not a copy that looks like it.
    EXPECT_EQ(character->sprite->sharedMaterial(), details.charNormalMaterial);
}

// Three rules are tested from weakest to strongest: the immunity table refuses Stun but lets
// Freeze through, a dodge refuses every condition, and perfect immunity refuses even Freeze.
TEST_F(CharacterTest, NoConditionWhileDodgingAndFreezeIsNeverRefusedByTheImmunityTable) {
    character->combatEvents->InvokeConditionImmunityEvent(ConditionType::Freeze, true);
    character->combatEvents->InvokeConditionImmunityEvent(ConditionType::Stun, true);
    // An entry set to false means not immune, so Slow still applies.
    character->combatEvents->InvokeConditionImmunityEvent(ConditionType::Slow, false);
    EXPECT_TRUE(character->CanApplyCondition(ConditionType::Freeze));
    EXPECT_FALSE(character->CanApplyCondition(ConditionType::Stun));
    EXPECT_TRUE(character->CanApplyCondition(ConditionType::Slow));

    character->motionEvents->InvokeDodgeEvent(0.f);
    ASSERT_TRUE(character->playerController->Dodging());
    // Walks the enum by number from 0 to Stagger, so the order of its values sets which conditions
    // are covered.
    for (int t = 0; t <= static_cast<int>(ConditionType::Stagger); ++t)
        EXPECT_FALSE(character->CanApplyCondition(static_cast<ConditionType>(t))) << Combat::ToString(static_cast<ConditionType>(t));
    world.StepFrames(20, kFrame);  // the class's 0.25 s window
    EXPECT_FALSE(character->playerController->Dodging());
    EXPECT_TRUE(character->CanApplyCondition(ConditionType::Freeze));

    character->SetPerfectImmunity(true);
    EXPECT_FALSE(character->CanApplyCondition(ConditionType::Freeze));
    character->SetPerfectImmunity(false);
    EXPECT_FALSE(character->HasCondition(ConditionType::None)) << "free to act and no damage over time";
}

// The order of the restore matters. The first frame brings experience, level and skill upgrades,
// the third the gear change that fills the bars, and the fourth the saved hit points and mana. Set
// any earlier, they would be lost under the fill.
TEST_F(CharacterTest, ARunStateComesBackOverTheNextFramesAndIsWrittenBackWhole) {
    CharacterRunData saved;
    // 150 points lie between 100 and 200, so the character returns at level 2 with a maximum of
    // 120, the value the fill shows below.
    saved.characterExp = 150;
    // A record with no hit points left must come back as 1, and that 1 is also what the next save
    // writes.
    saved.hp = 0;
    saved.mp = 20;
    saved.availableSkillUpgrades = 4;
    saved.passiveGrades["SoulFire"] = 3;
    saved.skillUpgradeLevels[SkillAction::B] = 2;
    character->LoadCharacterRunData(saved);
    EXPECT_TRUE(events.empty());
    world.StepFrames(1, kFrame);
    EXPECT_EQ(events, std::vector<std::string>{std::string(Settings::characterRunData)});
    EXPECT_EQ(character->experience->GetExpPoint(), 150);
    EXPECT_EQ(character->entityStats->GetLevel(), 2);
    EXPECT_EQ(character->skillManager->availableSkillUpgrades(), 4);
    world.StepFrames(2, kFrame);
    EXPECT_EQ(character->health->GetCurrentHp(), 120) << "the gear change's fill: three frames after the load the record's hit points are not back yet";
    world.StepFrames(1, kFrame);
    EXPECT_EQ(character->health->GetCurrentHp(), 1) << "four frames after it: never restored dead";
    EXPECT_EQ(character->mana->GetCurrentMp(), 20);

    const CharacterRunData again = character->SaveCharacterRunData();
    EXPECT_EQ(again.passiveGrades.Get("SoulFire"), 3);
    EXPECT_EQ(again.skillUpgradeLevels.Get(SkillAction::B), 2);
    // The skill is written to the text under its name and not its number.
    EXPECT_NE(Engine::ToJsonText(again).find("\"skillUpgradeLevels\":{\"B\":2}"), std::string::npos);
    EXPECT_EQ(again.hp, 1);
}

// A hand-edited record comes back inside the bounds, with each fault logged.
TEST_F(CharacterTest, ATamperedRunRecordIsClampedOnRestore) {
    CharacterRunData saved;
    saved.hp = 1000000;
    saved.mp = -40;
    // Two levels at the largest int, because adding them up before they are clamped would
    // overflow.
    saved.skillUpgradeLevels[SkillAction::A] = std::numeric_limits<int>::max();
    saved.skillUpgradeLevels[SkillAction::B] = std::numeric_limits<int>::max();
    saved.skillUpgradeLevels[SkillAction::C] = -3;
    // Must exist before the load so that it hears the errors the restore logs.
    Testing::LogCapture log(Engine::LogLevel::Error);
    character->LoadCharacterRunData(saved);
    // Four frames, since hit points and mana are only put back on the fourth.
    world.StepFrames(4, kFrame);
    EXPECT_EQ(character->health->GetCurrentHp(), character->health->GetMaxHP());
    EXPECT_EQ(character->mana->GetCurrentMp(), 0);
    EXPECT_EQ(character->skillManager->GetSkillUpgradeLevel(SkillAction::A), CharacterSkillManager::kSkillLevelLimit);
    EXPECT_EQ(character->skillManager->GetSkillUpgradeLevel(SkillAction::C), 0);
    EXPECT_TRUE(character->skillManager->SkillLimitReached());
    EXPECT_TRUE(log.Contains("hit points"));
    EXPECT_TRUE(log.Contains("mana"));
}

// The end of a sprint hands the body its run controller back, never none.
TEST_F(CharacterTest, TheEndOfASprintLeavesTheBodyAnimated) {
    ASSERT_TRUE(character->animator->hasController());
    // A material starts the sprint look and a null ends it, which must bring back both the
    // animator's controller and the normal material.
    character->SetSprintLook(std::make_shared<Engine::Material>("Sprint"));
    character->SetSprintLook(nullptr);
    EXPECT_TRUE(character->animator->hasController());
    EXPECT_EQ(character->sprite->sharedMaterial(), details.charNormalMaterial);

    // Each listed class must name the shared controller in its data, as a class without it would
    // have nothing to return to after a sprint.
    for (const char* address : {"Warrior", "Ranger", "Mage", "Paladin", "Juggernaut", "Berserker"}) {
        auto shipped = Engine::Assets::Load(address).As<CharacterDetailsSO>();
        ASSERT_NE(shipped, nullptr) << address;
        EXPECT_EQ(shipped->combatAnimatorController, CharacterAnimatorController()) << address;
    }
}

// The player's outline glows through a sprint only, and each gain of experience drains motes in.
TEST_F(CharacterTest, TheOutlineLightsForASprintAndExperienceDrawsMotesIn) {
    Engine::Object& body = character->object();
    auto* outliner = body.GetComponent<Abilities::Visuals::CharacterOutliner>();
    ASSERT_NE(outliner, nullptr);
    const Engine::SpriteRenderer* outline = outliner->outlineRenderer.get();
    ASSERT_NE(outline, nullptr);
    EXPECT_FALSE(outline->enabled());
    character->motionEvents->InvokeSprintModeActivatedEvent(1.5f);
    world.StepFrames(1, kFrame);
    EXPECT_TRUE(outline->enabled());
    // The outline has to show the same picture as the body, or the glow would not fit the pose.
    EXPECT_EQ(outline->sprite().name, character->sprite->sprite().name);
    character->motionEvents->InvokeSprintModeEndedEvent();
    EXPECT_FALSE(outline->enabled());

    // The argument includes inactive children. The drain is still switched off here, as the next
    // check confirms, and would be passed over without it.
    auto* drain = body.GetComponentInChildren<Abilities::Visuals::ParticlesLinearAttractor>(true);
    ASSERT_NE(drain, nullptr);
    EXPECT_FALSE(drain->object().activeSelf());
    // Only the event is sent and no experience is gained, so the motes answer the announcement
    // alone. Two frames give them time to appear.
    character->characterEvents->InvokeExperienceGainEvent(12);
    world.StepFrames(2, kFrame);
    EXPECT_TRUE(drain->attracting());
    EXPECT_GT(drain->numParticlesAlive(), 0);
}

}  // namespace
}  // namespace Duskreach::Player
