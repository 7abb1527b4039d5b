// Heals and mana over time from a skill step, and the texts of the damage-zone step.
#include "abilities/effects/apply_attribute_effect.h"

#include "abilities/ability_data.h"
#include "abilities/effects/add_character_event.h"
#include "abilities/effects/add_damage_zone_skill_effect.h"
#include "abilities/effects/add_toggleable_cost_effect.h"
#include "abilities/effects/apply_buffs_effect.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "combat/player_entity.h"
#include "engine/core/scenes.h"
#include "engine/core/world.h"
#include "foundation/shared/utils.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Abilities::AbilityEffects {
namespace {

// Gives fixed answers to what PlayerEntity asks of a player: no input lock, no immunity, no
// movement, no dodge cost and no combos. Nothing here depends on input, so the health changes seen
// in the tests come from the effect.
class PlayerDouble : public Combat::PlayerEntity {
public:
    bool InputDisabled() const override { return false; }
    bool DamageImmune() const override { return false; }
    std::optional<Engine::Vec2> ControlDirection() const override { return std::nullopt; }
    float ControlMoveSpeed() const override { return 0.f; }
    float DodgeCost() const override { return 0.f; }
    const std::vector<const Combat::ComboDataSO*>* BaseAttackCombos() const override { return nullptr; }
};

// A player with plenty of missing health and a recorder of heal times. Start runs one effect and
// then watches 2 seconds of game time in frames of 0.01 s, noting a heal whenever the health
// differs from the frame before.
struct Vitals {
    static constexpr float kFrame = 0.01f;
    Engine::World world;
    Engine::Object* player = nullptr;
    Combat::Health* health = nullptr;
    std::vector<float> heals;  // the game time of each heal
    float time = 0.f;
    Engine::Connection watching;

    Vitals() {
        player = &world.CreateObject("Player");
        health = &player->AddComponent<Combat::Health>();
        player->AddComponent<Combat::Mana>();
        auto& entity = player->AddComponent<PlayerDouble>();
        entity.health = health;
        health->SetHealth(1000);
        world.StepFrames(1, kFrame);
        // Lowered last, after the maximum is set and a frame has run, so the effect starts from
        // exactly 10. The 990 points of room keep the maximum from hiding a heal.
        health->SetCurrentHp(10);
    }
    // Two heals within one frame would be recorded as one, so tick rates under test must be longer
    // than kFrame. The 200 frames cover twice the 1 s duration the tests use, which makes a tick
    // after the end visible too.
    void Start(ApplyAttributeEffect& effect) {
        int last = health->GetCurrentHp();
        auto data = std::make_shared<AbilityData>(player);
        bool finished = false;
        effect.StartEffect(data, [&] { finished = true; });
        EXPECT_TRUE(finished) << "completion at once";
        // A heal made inside StartEffect itself is filed under time 0, before any frame has run.
        if (health->GetCurrentHp() != last) heals.push_back(0.f);
        last = health->GetCurrentHp();
        for (int frame = 1; frame <= 200; ++frame) {
            world.StepFrames(1, kFrame);
            if (health->GetCurrentHp() != last) heals.push_back(static_cast<float>(frame) * kFrame);
            last = health->GetCurrentHp();
        }
    }
};

TEST(ApplyAttributeEffectTest, ThePercentShareIsTruncatedAndAddedToTheFlatHeal) {
    ApplyAttributeEffect effect;
    effect.baseHealAmount = 10;
    effect.percentageOfHealth = 2.5f;
    // 2.5 percent of 99 is 2.475, cut to 2, and 10 + 2 = 12.
    EXPECT_EQ(effect.HealAmount(99), 12);
    effect.baseManaAmount = 3;
    effect.percentageOfMana = 10.f;
    // 10 percent of 59 is 5.9, cut to 5, so the sum is 3 + 5 = 8. Rounding to the nearest would
    // give 9, which is what tells the two apart.
    EXPECT_EQ(effect.ManaAmount(59), 8);
}

// With a duration of 1 s and a rate of 0.3 s the ticks fall at 0, 0.3, 0.6 and 0.9; the next would
// be at 1.2, past the end. Four heals of 5 on top of 10 give 30.
TEST(ApplyAttributeEffectTest, TicksComeAtOnceAndThenEveryTickRate) {
    Vitals v;
    ApplyAttributeEffect effect;
    effect.overtime = true;
    effect.duration = 1.f;
    effect.tickRate = 0.3f;
    effect.healOnCast = true;
    effect.baseHealAmount = 5;
    v.Start(effect);
    ASSERT_EQ(v.heals.size(), 4u);
    const float expected[] = {0.f, 0.3f, 0.6f, 0.9f};
    // The tolerance is just over one frame of 0.01 s, because a tick can only show at the end of a
    // frame.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(v.heals[i], expected[i], 0.011f) << i;
    EXPECT_EQ(v.health->GetCurrentHp(), 30);
}

// Only the first heal is left, 10 + 5 = 15. A tick on each frame of the 1 s duration would add
// about a hundred heals.
TEST(ApplyAttributeEffectTest, ATickRateOfZeroHealsOnceInsteadOfEveryFrame) {
    Vitals v;
    ApplyAttributeEffect effect;
    effect.overtime = true;
    effect.duration = 1.f;
    effect.tickRate = 0.f;
    effect.healOnCast = true;
    effect.baseHealAmount = 5;
    v.Start(effect);
    EXPECT_EQ(v.heals.size(), 1u);
    EXPECT_EQ(v.health->GetCurrentHp(), 15);
}

TEST(AddDamageZoneSkillEffectTest, DurationTextAndTheBoonZoneUpgrade) {
    AddDamageZoneSkillEffect zone;
    zone.damageZoneSkillData.contactCooldown = 0.5f;
    // The reset carries the designer fields set just before into the runtime copy, and is repeated
    // below after zoneDuration changes.
    zone.ResetRuntimeCopy();
    const std::string text = zone.GetDescription();
    EXPECT_NE(text.find(Foundation::Utils::LocalizeString("UntilCanceled", "Table_Stats")), std::string::npos) << text;
    EXPECT_EQ(text.find("seconds"), std::string::npos) << text;
    // One contact every 0.5 s reads as 1 / 0.5 = 2 per second.
    EXPECT_NE(text.find("2/s"), std::string::npos) << text;
    zone.zoneDuration = 4.f;
    zone.ResetRuntimeCopy();
    // The number sits inside a colour tag, so the search text has to include the closing tag
    // between it and the unit.
    EXPECT_NE(zone.GetDescription().find("4</color> seconds"), std::string::npos) << zone.GetDescription();

    EXPECT_FALSE(zone.runtimeHasBoonZone());
    Combat::BuffParameters buff;
    buff.buffDuration = 3.f;
    zone.UpgradeEffect(buff);
    EXPECT_TRUE(zone.runtimeHasBoonZone()) << "a buff upgrade turns the boon zone on";
    DamageSkillData faster;
    faster.contactCooldown = 1.f;  // an upgrade takes seconds off the cooldown
    zone.UpgradeEffect(faster);
    // 0.5 - 1 would be -0.5, so the lower limit of 0.1 s takes over.
    EXPECT_FLOAT_EQ(zone.runtimeSkillData().contactCooldown, 0.1f) << "never below 0.1 s";
}

// 4 - 6 would be -2; the cost stops at 0, so an upgrade can't turn it into a gain.
TEST(AddToggleableCostEffectTest, AnUpgradePastTheCostLeavesNothingToPay) {
    AddToggleableCostEffect cost;
    cost.costPerSecond = 4.f;
    cost.ResetRuntimeCopy();
    cost.UpgradeEffect(6.f);
    EXPECT_EQ(cost.runtimeCostPerSecond(), 0.f);
}

// The asset is shared by every run: its upgrades belong to the scene they were made in.
TEST(AddToggleableCostEffectTest, ASceneLoadStartsTheUpgradedCostOver) {
    AddToggleableCostEffect cost;
    cost.costPerSecond = 4.f;
    cost.ResetRuntimeCopy();
    cost.UpgradeEffect(1.f);
    cost.UpgradeEffect(1.f);
    EXPECT_EQ(cost.runtimeCostPerSecond(), 2.f) << "upgrades in one scene add up";
    Engine::World next;
    next.scenes().Register("Next", [](Engine::World&) {});
    ASSERT_TRUE(next.scenes().Load("Next"));
    next.Step(1.f / 60.f);
    next.Step(1.f / 60.f);
    // 4 - 1 = 3. Had the earlier upgrades survived the load, the result would be 2 - 1 = 1. The
    // effect is never handed the world that loaded the scene, and no reset is called here, so the
    // upgrade itself has to notice the change.
    cost.UpgradeEffect(1.f);
    EXPECT_EQ(cost.runtimeCostPerSecond(), 3.f) << "the next scene's upgrade starts from the designer cost";
}

// The upgrade screens read these texts before the first use in a scene: after a scene load they
// describe the designer values, not the last run's upgrades.
TEST(SkillEffectDescriptionsTest, AfterASceneLoadTheyDescribeTheDesignerValues) {
    struct Row {
        const char* name;
        std::shared_ptr<UI::IDescriptionGetter> effect;
        // Each effect takes a different upgrade type, so the call is wrapped in a function and the
        // rows can share one loop.
        std::function<void()> upgrade;
    };
    auto guard = std::make_shared<AddCharacterEvent>();
    guard->characterEvent = Player::CharacterEventsEnum::Invincibility;
    guard->duration = 1.f;
    auto cost = std::make_shared<AddToggleableCostEffect>();
    cost->costPerSecond = 4.f;
    auto zone = std::make_shared<AddDamageZoneSkillEffect>();
    zone->zoneDuration = 2.f;
    auto buffs = std::make_shared<ApplyBuffsEffect>();
    buffs->parameters.hasMovementSpeedEffect = true;
    buffs->parameters.movementSpeedBoost = 10.f;
    buffs->parameters.movementSpeedDuration = 2.f;
    Combat::BuffParameters faster;
    faster.hasMovementSpeedEffect = true;
    faster.movementSpeedBoost = 25.f;
    faster.movementSpeedDuration = 2.f;
    DamageSkillData longer;
    longer.collisionDuration = 3.f;
    const std::vector<Row> rows = {
        {"character event", guard, [&] { guard->UpgradeEffect(2.f); }},
        {"toggleable cost", cost, [&] { cost->UpgradeEffect(1.f); }},
        {"damage zone", zone, [&] { zone->UpgradeEffect(longer); }},
        {"buffs", buffs, [&] { buffs->UpgradeEffect(faster); }},
    };
    std::vector<std::string> designer;
    for (const Row& row : rows) {
        // Read before any ResetRuntimeCopy, so the effects must show their designer values without
        // being prepared first.
        designer.push_back(row.effect->GetDescription());
        row.upgrade();
        // Without a visible change here, the comparison after the scene load would hold even if
        // nothing had been reset.
        EXPECT_NE(row.effect->GetDescription(), designer.back()) << row.name << ": the upgrade shows";
    }
    Engine::World next;
    next.scenes().Register("Next", [](Engine::World&) {});
    ASSERT_TRUE(next.scenes().Load("Next"));
    next.Step(1.f / 60.f);
    next.Step(1.f / 60.f);
    // Nothing upgrades or resets the effects after the load, so reading the text must be enough to
    // drop the old upgrades.
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].effect->GetDescription(), designer[i]) << rows[i].name;
    // Checks the number behind the text as well: it is back at the designer's 1 s after the
    // upgrade by 2.
    EXPECT_FLOAT_EQ(guard->runtimeDuration(), 1.f);
}

}  // namespace
}  // namespace Duskreach::Abilities::AbilityEffects
