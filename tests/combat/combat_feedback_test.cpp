/*
 * Checks what a fighter shows when combat events reach its hub: floating numbers and words taken
 * from a pool, a short material flash on the sprite, and screen shakes sent as game-wide events.
 * The fixture sets up the pool, the text template and the settings first, then builds an enemy
 * whose feedback component listens to the hub. Tests raise events, step the world in frames of
 * 0.02 s and look at the texts currently shown. Pool, assets and settings are reached through
 * static calls, so setup and teardown reset the pool and asset state around each test.
 */
#include "combat/combat_feedback.h"

#include "combat/feedback_text.h"
#include "combat/health.h"
#include "combat/reaction.h"
#include "engine/assets/assets.h"
#include "engine/render/material.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"
#include "engine/core/world.h"
#include "foundation/resources/game_resources.h"
#include "foundation/settings/game_settings.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/shared/utils.h"
#include "combat/character_events.h"
#include "foundation/resources/resource_lookups.h"

#include <gtest/gtest.h>

#include <vector>

namespace Duskreach::Combat {
namespace {

using Foundation::GameStaticEvents;
using Foundation::SettingsType;

class CombatFeedbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        Foundation::PoolManager::InitializeOnLoad();
        // The template, the asset and the pool row below use the same type name, and the asset's
        // address is the pool's key. These must agree for the pool to find the text it has to
        // create.
        FeedbackText::RegisterTemplate();
        Engine::Asset text;
        text.type = FeedbackText::kTypeName;
        text.address = CombatFeedback::kPoolKey;
        Engine::Assets::Register(text);
        Foundation::GameSettings::Instance();
        auto& pools = world.CreateObject("Pools").AddComponent<Foundation::PoolManager>();
        Foundation::PoolManager::Pool row;
        row.poolAddress = CombatFeedback::kPoolKey;
        row.poolSize = 16;
        row.componentType = FeedbackText::kTypeName;
        row.preloadPrefab = true;
        pools.poolArray = {row};
        damageMat->SetFloat("_HitEffectBlend", 0.f);
        enemy = Make(false);
        // Runs one frame so that the pool and the enemy are past their first update before a test
        // raises an event.
        world.Step(0.02f);
    }
    void TearDown() override {
        Foundation::PoolManager::InitializeOnLoad();
        Engine::Assets::Reset();
    }

    struct Entity {
        CombatEvents* hub;
        Health* health;
        CombatFeedback* feedback;
        Engine::SpriteRenderer* sprite;
    };
    // Builds a fighter and returns pointers to its parts. The only difference between player and
    // enemy is the characterEvents pointer, which stays unset for an enemy; the filter tests
    // depend on that.
    Entity Make(bool asPlayer) {
        Entity e{};
        // The lambda fills e by reference while Instantiate runs, so the pointers are valid only
        // after that call. The feedback's links are set here too, as part of building the object.
        Engine::ObjectTemplate recipe{"Entity", [&](Engine::Object& root) {
            e.hub = &root.AddComponent<CombatEvents>();
            e.health = &root.AddComponent<Health>();
            e.sprite = &root.AddComponent<Engine::SpriteRenderer>();
            e.feedback = &root.AddComponent<CombatFeedback>();
            e.feedback->combatEvents = e.hub;
            e.feedback->damageMat = damageMat;
            e.feedback->healMat = damageMat;
            if (asPlayer) e.feedback->characterEvents = &root.AddComponent<Player::CharacterEvents>();
        }};
        world.Instantiate(recipe);
        e.health->SetHealth(1000);
        return e;
    }
    // Counts on the search leaving out inactive objects: the pool holds 16 texts, yet the tests
    // expect none or one.
    std::vector<FeedbackText*> Shown() {
        std::vector<FeedbackText*> out;
        for (FeedbackText* t : world.FindObjectsOfType<FeedbackText>()) out.push_back(t);
        return out;
    }
    // Raises the damage event directly, so the amount and type arrive exactly as given, without a
    // damage formula in between. The 0.5 and 500 are the same for each hit and do not follow from
    // the amount.
    void Hit(Entity& e, int amount, DamageType type, bool critical = false) {
        DamageResult d(nullptr, nullptr, amount, type, false, critical, false);
        e.hub->InvokeTakeDamageEvent(0.5f, 500, d);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.02f);
    }
    // Called between checks so that the next count covers only the text of the next hit.
    void HideAll() {
        for (FeedbackText* t : Shown()) t->Deactivate();
    }

    Engine::World world;
    std::shared_ptr<Engine::Material> damageMat = std::make_shared<Engine::Material>("Flash");
    Entity enemy{};
};

TEST_F(CombatFeedbackTest, TheDamageFilterHidesSmallNumbersOverEnemiesOnly) {
    // The limit itself still shows: with 100 set, 99 is hidden and 100 appears.
    GameStaticEvents::InvokeSettingsValueChangedEvent(SettingsType::PlayerDamageFilter, 100);
    Hit(enemy, 99, DamageType::Physical);
    EXPECT_TRUE(Shown().empty());
    Hit(enemy, 100, DamageType::Physical);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0]->text->text(), "100");
    HideAll();

    Entity player = Make(true);
    Hit(player, 99, DamageType::Physical);
    EXPECT_EQ(Shown().size(), 1u) << "over the player the filter does not apply";
    HideAll();
    GameStaticEvents::InvokeSettingsToggledEvent(SettingsType::ShowDamageOnPlayer, false);
    // Switched off, the setting hides the player's numbers whatever their size, so even 500 gives
    // no text.
    Hit(player, 500, DamageType::Physical);
    EXPECT_TRUE(Shown().empty());

    GameStaticEvents::InvokeSettingsValueChangedEvent(SettingsType::PlayerDamageFilter, 0);
    Hit(enemy, 0, DamageType::Physical);
    EXPECT_EQ(Shown().size(), 1u) << "with no filter even a 0 shows";
}

TEST_F(CombatFeedbackTest, OnlyTheFormulasFourTypesFlashAndAdaptiveShowsNothing) {
    struct Case {
        DamageType type;
        bool number;
        bool flash;
    };
    for (const Case& c : {Case{DamageType::Physical, true, true}, Case{DamageType::Reagent, true, true},
                          Case{DamageType::Magical, true, true}, Case{DamageType::Poison, true, false},
                          Case{DamageType::Burn, true, false}, Case{DamageType::Adaptive, false, false}}) {
        Hit(enemy, 40, c.type);
        EXPECT_EQ(Shown().size(), c.number ? 1u : 0u) << static_cast<int>(c.type);
        EXPECT_EQ(enemy.feedback->flashing(), c.flash) << static_cast<int>(c.type);
        // Twelve frames are 0.24 s, long enough for a flash to end. Otherwise a flash left from
        // one case would be mistaken for the next one's.
        Frames(12);
        EXPECT_FALSE(enemy.feedback->flashing());
        HideAll();
    }
    // Frozen: numbers, no flash.
    enemy.hub->InvokeConditionAppliedEvent(ConditionType::Freeze, 2.f, 0.f, {}, nullptr);
    Hit(enemy, 40, DamageType::Physical);
    EXPECT_FALSE(enemy.feedback->flashing());
    EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(CombatFeedbackTest, NumbersDrawInOrderOfSizeAndWordsOverThem) {
    const std::vector<std::pair<int, int>> orders = {{0, 20}, {1000, 52}, {-1000, 12}, {262144, 8609}, {-5000, 143}};
    // The expected orders fit 20 plus about 0.0328 per point, cut to a whole number and stripped
    // of its sign. So 1000 gives 20 + 32 = 52, while -5000 gives 20 - 163 = -143 and thus 143.
    for (const auto& [amount, order] : orders) EXPECT_EQ(FeedbackText::OrderFor(amount), order) << amount;
    Hit(enemy, 1000, DamageType::Physical);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0]->sortingGroup->sortingOrder(), 52);
    HideAll();
    enemy.hub->InvokeDamageDodgedEvent({}, true);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0]->sortingGroup->sortingOrder(), FeedbackText::kWordOrder);
    EXPECT_EQ(Shown()[0]->text->text(), "Dodged");
}

TEST_F(CombatFeedbackTest, BigHitsGrowAndLastLongerWithinTheirLimits) {
    // The length factor is the amount divided by 262144, held between 1 and 2: 393216 gives 1.5,
    // and 1048576 would give 4 but stops at 2. The scale runs from 0.8 to 1.2 and stops growing at
    // the same amount.
    EXPECT_FLOAT_EQ(CombatFeedback::ExtendDuration(1000), 1.f);
    EXPECT_FLOAT_EQ(CombatFeedback::ExtendDuration(262144), 1.f);
    EXPECT_FLOAT_EQ(CombatFeedback::ExtendDuration(393216), 1.5f);
    EXPECT_FLOAT_EQ(CombatFeedback::ExtendDuration(1048576), 2.f);
    EXPECT_FLOAT_EQ(CombatFeedback::ScaleDamageText(0).x, 0.8f);
    EXPECT_FLOAT_EQ(CombatFeedback::ScaleDamageText(262144).x, 1.2f);
    EXPECT_FLOAT_EQ(CombatFeedback::ScaleDamageText(2000000).y, 1.2f);

    // Twice 262144, so the length factor reaches its upper limit of exactly 2.
    Hit(enemy, 524288, DamageType::Physical);
    ASSERT_EQ(Shown().size(), 1u);
    FeedbackText* text = Shown()[0];
    // Even a big hit starts at the smallest scale and grows to its own within the next 15 frames,
    // 0.3 s.
    EXPECT_FLOAT_EQ(text->object().localScale().x, 0.8f);
    Frames(15);
    EXPECT_NEAR(text->object().localScale().x, 1.2f, 1e-4f);
    // Twice the base length: the drift of 0.6 s takes 1.2 s.
    Frames(40);  // 1.1 s
    EXPECT_TRUE(text->object().activeSelf());
    // Now 67 frames or 1.34 s have passed, beyond the 1.2 s of the drift.
    Frames(12);
    EXPECT_FALSE(text->object().activeSelf()) << "the text hands itself back at the end of its animation";
}

TEST_F(CombatFeedbackTest, AReactionsColourWaitsForTheNextReagentNumberAndAnyNumberClearsIt) {
    const Engine::Color melt = Foundation::GetReactionColor(ReactionType::Melt);
    enemy.hub->InvokeReactionFeedbackEvent(ReactionType::Melt);
    Hit(enemy, 50, DamageType::Reagent);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0]->text->color(), melt);
    // Using the colour also clears the kept reaction, so it tints one number only.
    EXPECT_EQ(enemy.feedback->reaction(), ReactionType::None);
    HideAll();

    enemy.hub->InvokeReactionFeedbackEvent(ReactionType::Melt);
    Hit(enemy, 50, DamageType::Physical);  // clears the kept reaction without using it
    HideAll();
    Hit(enemy, 50, DamageType::Reagent);
    ASSERT_EQ(Shown().size(), 1u);
    // With no reaction kept, a reagent number falls back to the configured colour.
    EXPECT_EQ(Shown()[0]->text->color(), Foundation::GameResources::Instance().feedbackTextConfig.reactionColor);
}

TEST_F(CombatFeedbackTest, AReactionShakesTheScreenByItsKindAndShowsItsName) {
    std::vector<Foundation::FeedbackEffectType> effects;
    Engine::Connections listening;
    // This event is static and outlives the test, while the lambda refers to a local vector. The
    // subscription is therefore cleared below before the results are compared.
    listening += GameStaticEvents::OnFeedbackEffectActivated.Subscribe([&effects](Foundation::FeedbackEffectType e) { effects.push_back(e); });
    Reaction eruption;
    eruption.reactionType = ReactionType::Eruption;
    enemy.hub->InvokeReactionTriggeredEvent(&eruption);
    Reaction none;
    enemy.hub->InvokeReactionTriggeredEvent(&none);
    // Neither a None reaction nor a null pointer may add an effect, which is why the list must
    // hold exactly one shake.
    enemy.hub->InvokeReactionTriggeredEvent(nullptr);
    listening.Clear();
    EXPECT_EQ(effects, (std::vector<Foundation::FeedbackEffectType>{Foundation::FeedbackEffectType::Shake05}));
    ASSERT_EQ(Shown().size(), 1u) << "a None reaction shows no name";
    EXPECT_EQ(Shown()[0]->text->text(), "Eruption");
    // The name animation ends at 1.3 s.
    Frames(63);
    EXPECT_TRUE(Shown().size() == 1u);
    Frames(4);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(CombatFeedbackTest, DeathDuringAFlashLeavesTheSpriteOnItsOwnMaterial) {
    Hit(enemy, 40, DamageType::Physical);
    ASSERT_TRUE(enemy.feedback->flashing());
    // rfind with position 0 tests for a prefix, so the copy's name may carry something after
    // "Flash".
    EXPECT_EQ(enemy.sprite->material()->name().rfind("Flash", 0), 0u) << "the flash material's own copy";
    enemy.health->KillEntity();
    // Two frames are only 0.04 s, so this looks at the moment right after death rather than
    // waiting out the flash.
    Frames(2);
    EXPECT_FALSE(enemy.feedback->flashing());
    EXPECT_EQ(enemy.sprite->material(), enemy.feedback->defaultMaterial());
}

}  // namespace
}  // namespace Duskreach::Combat
