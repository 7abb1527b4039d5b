// Arming the player's own hitboxes: which set-up events a step raises, with what, and how its
// damage takes upgrades; and the steps that add an element or conditions to the activation.
#include "abilities/effects/add_damage_config_effect.h"

#include "abilities/ability_data.h"
#include "abilities/effects/add_skill_conditions_effect.h"
#include "abilities/effects/add_skill_element_effect.h"
#include "combat/combat_events.h"
#include "combat/element.h"
#include "combat/entity_stats.h"
#include "combat/utils.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

namespace Duskreach::Abilities::AbilityEffects {
namespace {

// A user with an event hub and stats, plus a listener on six set-up events. Each handler appends a
// short name to raised, so tests can check which events came and in what order; damage, element,
// conditions and slot also keep the last value received. The handlers capture this, so an instance
// must not be copied or moved once built.
struct Hitboxes {
    Engine::World world;
    Engine::Object* user = nullptr;
    Combat::CombatEvents* hub = nullptr;
    Combat::EntityStats* stats = nullptr;
    std::vector<std::string> raised;
    Combat::DamageParameters damage;
    const Combat::Element* element = nullptr;
    std::shared_ptr<const Combat::ConditionParameters> conditions;
    Player::SkillAction slot = Player::SkillAction::None;
    // Declared last so that it is destroyed first, ending the subscriptions while the hub and the
    // fields the handlers write to still exist.
    Engine::Connections watching;

    Hitboxes() {
        user = &world.CreateObject("Player");
        hub = &user->AddComponent<Combat::CombatEvents>();
        stats = &user->AddComponent<Combat::EntityStats>();
        world.StepFrames(1, 0.01f);
        stats->AddPermanentStat(Combat::Stats::SKILL_DAMAGE, 15.f);
        watching.Add(hub->OnSetDamageData.Subscribe([this](Combat::EntityStats*, const Combat::DamageParameters& d, bool) {
            raised.push_back("damage");
            damage = d;
        }));
        watching.Add(hub->OnSetDamageElement.Subscribe([this](const Combat::Element* e) {
            raised.push_back("element");
            element = e;
        }));
        watching.Add(hub->OnSetConditionParameters.Subscribe([this](std::shared_ptr<const Combat::ConditionParameters> c) {
            raised.push_back("conditions");
            conditions = std::move(c);
        }));
        watching.Add(hub->OnSetDamageImpactEffect.Subscribe([this](const ImpactEffectSO*) { raised.push_back("impact"); }));
        watching.Add(hub->OnSetDamageSkillAction.Subscribe([this](Player::SkillAction s) {
            raised.push_back("slot");
            slot = s;
        }));
        watching.Add(hub->OnSetDamagePassiveCategory.Subscribe([this](Player::PassiveCategory) { raised.push_back("category"); }));
    }
};

// Starts the same step twice with different switches. The first run turns on all six set-ups and
// takes element and conditions from the activation; the second leaves only those two on and
// overrides both.
TEST(AddDamageConfigEffectTest, TheSwitchedOnSetUpsAreRaisedInOrderWithTheSkillDamageStat) {
    Hitboxes h;
    AddDamageConfigEffect step;
    step.configDamage = step.configElement = step.configConditions = step.configImpactEffect = step.configSkillAction =
        step.configPassiveCategory = true;
    step.damageParameters = {.baseDamage = 10.f, .multiplier = 1.f, .damageVariance = 0.1f};
    step.skillAction = Player::SkillAction::B;
    auto data = std::make_shared<AbilityData>(h.user);
    // The hub is handed over through the activation data, which is where this test expects the
    // step to find it.
    data->userCombatEvents = h.hub;
    data->abilityElement = Combat::Utils::GetElement(Combat::ElementType::Aqua);
    data->conditions = std::make_shared<const Combat::ConditionParameters>(Combat::ConditionParameters{.canStun = true});
    int calls = 0;
    step.StartEffect(data, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(h.raised, (std::vector<std::string>{"damage", "element", "conditions", "impact", "slot", "category"}));
    EXPECT_FLOAT_EQ(h.damage.instanceDamageBonus, h.stats->StatValue(Combat::Stats::SKILL_DAMAGE));
    // Rules out a match of zero with zero in the line above.
    EXPECT_GT(h.damage.instanceDamageBonus, 0.f);
    EXPECT_FLOAT_EQ(step.runtimeDamage().instanceDamageBonus, 0.f) << "the stat goes on a copy";
    EXPECT_EQ(h.element, data->abilityElement) << "the activation's element without an override";
    EXPECT_EQ(h.conditions, data->conditions);
    EXPECT_EQ(h.slot, Player::SkillAction::B);

    // The list keeps growing across runs, so it is emptied to show only what the second start
    // raises.
    h.raised.clear();
    step.configDamage = step.configImpactEffect = step.configSkillAction = step.configPassiveCategory = false;
    step.overrideElement = step.overrideConditions = true;
    step.damageElement = Combat::ElementType::Terra;
    // Also covers a null completion callback, which the step has to accept.
    step.StartEffect(data, nullptr);
    EXPECT_EQ(h.raised, (std::vector<std::string>{"element", "conditions"}));
    ASSERT_NE(h.element, nullptr);
    EXPECT_EQ(h.element->elementType, Combat::ElementType::Terra);
    // The field still held the activation's conditions from the first run, so null here means the
    // event was raised again with an empty pointer, not that it was skipped.
    EXPECT_EQ(h.conditions, nullptr) << "the step's own (none) replaces the activation's";
}

// The bare object has no hub and the activation data is given none. The listener sits on another
// object in the same world, so an empty list also shows that the step did not reach for someone
// else's hub.
TEST(AddDamageConfigEffectTest, WithoutAHubNothingIsRaisedAndTheStepStillCompletes) {
    Hitboxes h;
    AddDamageConfigEffect step;
    step.configDamage = step.configElement = true;
    Engine::Object& bare = h.world.CreateObject("Bare");
    int calls = 0;
    step.StartEffect(std::make_shared<AbilityData>(&bare), [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(h.raised.empty());
}

// Covers which fields an upgrade adds to the run-time damage and which it ignores. The step is
// never started, so upgrading must work before first use.
TEST(AddDamageConfigEffectTest, AnUpgradeLeavesTheVarianceAndTheTypedBonusesAlone) {
    AddDamageConfigEffect step;
    step.damageParameters = {.baseDamage = 10.f, .multiplier = 1.f, .damageVariance = 0.1f};
    DamageSkillData upgrade;
    // Every field set here is non-zero, so one that is wrongly added or wrongly skipped changes a
    // result below.
    upgrade.damageParameters = {.baseDamage = 5.f, .multiplier = 0.5f, .damageVariance = 0.3f, .instanceDamageBonus = 2.f,
                                .instancePhysicalDamageBonus = 7.f, .instanceCritChanceBonus = 3.f, .instanceHpPercentDamage = 1.f};
    step.UpgradeEffect(upgrade);
    const Combat::DamageParameters& d = step.runtimeDamage();
    // Added fields: 10 + 5 = 15 here and 1 + 0.5 = 1.5 for the multiplier.
    EXPECT_FLOAT_EQ(d.baseDamage, 15.f);
    EXPECT_FLOAT_EQ(d.multiplier, 1.5f);
    // Adding the upgrade's variance would have given 0.1 + 0.3 = 0.4.
    EXPECT_FLOAT_EQ(d.damageVariance, 0.1f);
    EXPECT_FLOAT_EQ(d.instanceDamageBonus, 2.f);
    // The physical bonus of 7 is dropped, while the general, crit and health-percent bonuses
    // around it are taken on from zero.
    EXPECT_FLOAT_EQ(d.instancePhysicalDamageBonus, 0.f);
    EXPECT_FLOAT_EQ(d.instanceCritChanceBonus, 3.f);
    EXPECT_FLOAT_EQ(d.instanceHpPercentDamage, 1.f);
    EXPECT_FLOAT_EQ(step.damageParameters.baseDamage, 10.f) << "the designer value stays";
    // The step's text comes from the upgraded run-time damage, so it follows upgrades instead of
    // showing the designer values.
    EXPECT_EQ(step.GetDescription(), d.GetDescription());
}

// Each of the two steps answers for its own kind of modifier and returns null for the other, so a
// caller can put both questions to either step. An element step set to None also offers null
// instead of an element object.
TEST(AddSkillModsEffectTest, TheElementAndConditionStepsOfferWhatTheActivationTakesOn) {
    struct Row {
        Combat::ElementType type;
        bool hasElement;
    };
    for (const Row& row : {Row{Combat::ElementType::Terra, true}, Row{Combat::ElementType::None, false}}) {
        auto element = std::make_shared<AddSkillElementEffect>();
        element->elementType = row.type;
        auto conditions = std::make_shared<AddSkillConditionsEffect>();
        conditions->conditions = std::make_shared<const Combat::ConditionParameters>(Combat::ConditionParameters{.canRoot = true});
        const Combat::Element* given = element->GetElement();
        // Has to be an ASSERT: the next line reads through the pointer whenever an element is
        // expected.
        ASSERT_EQ(given != nullptr, row.hasElement) << static_cast<int>(row.type);
        if (row.hasElement) { EXPECT_EQ(given->elementType, row.type); }
        ASSERT_NE(conditions->GetConditionParameters(), nullptr);
        EXPECT_TRUE(conditions->GetConditionParameters()->canRoot);
        EXPECT_EQ(element->GetConditionParameters(), nullptr);
        EXPECT_EQ(conditions->GetElement(), nullptr);
        int calls = 0;
        // Passes no activation data, so both steps must report completion without touching it;
        // what they add is read through the getters instead.
        element->StartEffect(nullptr, [&] { ++calls; });
        conditions->StartEffect(nullptr, [&] { ++calls; });
        EXPECT_EQ(calls, 2);
    }
}

}  // namespace
}  // namespace Duskreach::Abilities::AbilityEffects
