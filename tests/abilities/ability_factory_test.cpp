/*
 * Checks the loading of abilities from assets, both with the designers' data and with broken
 * assets made on the spot. The first two tests read the real assets: what every class must have,
 * which targeting strategies are in use, and that changing a copy leaves the loaded ability alone.
 * The others register faulty assets in memory, load them by address and expect a null ability
 * along with a log message that names the cause.
 */
#include "abilities/ability_factory.h"

#include "abilities/targeting/blink_targeted.h"
#include "abilities/targeting/motion_targeted.h"
#include "engine/assets/assets.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Duskreach::Abilities {
namespace {

// Each name serves twice: as the address of the class's own asset and as the label on its skills.
const char* const kClasses[] = {"Warrior", "Ranger", "Mage", "Paladin", "Juggernaut", "Berserker"};

TEST(AbilityFactoryTest, EveryClassHasADodgeAndAnAimedSkillAndEveryStrategyKindIsUsed) {
    for (const char* cls : kClasses) {
        const Engine::Asset* details = Engine::Assets::Load(cls).result();
        // ASSERT leaves the whole test at the first failure; here that keeps the next line from
        // reading through a null pointer.
        ASSERT_NE(details, nullptr) << cls;
        std::shared_ptr<const Ability> dodge = LoadAbility(details->data.at("dodgeAbility").get<std::string>());
        ASSERT_NE(dodge, nullptr) << cls;
        EXPECT_TRUE(dodge->TestDodgeAbility()) << cls;
        EXPECT_GT(dodge->cost, 0.f) << cls;
        // Two strategies count as moving the player. One cast succeeds and the other gives null,
        // which also decides whose obstacleLayer is read below.
        const auto* motion = dynamic_cast<const Targeting::MotionTargeted*>(dodge->GetTargetingStrategy());
        const auto* blink = dynamic_cast<const Targeting::BlinkTargeted*>(dodge->GetTargetingStrategy());
        ASSERT_TRUE(motion || blink) << cls << ": a dodge moves the player";
        // A mask value of 0 would select no layer as an obstacle.
        EXPECT_NE((motion ? motion->obstacleLayer : blink->obstacleLayer).value, 0u) << cls;
    }

    std::set<std::string> kinds;
    std::set<std::string> classesWithSkills;
    for (const std::string& address : Engine::Assets::AddressesOfType("Ability")) {
        const Engine::Asset* asset = Engine::Assets::Load(address).result();
        ASSERT_NE(asset, nullptr) << address;
        // Collected before the enemy assets are skipped, so a strategy used just by enemy moves
        // still counts as used in the last check.
        kinds.insert(asset->data.at("targetingStrategy").at("type").get<std::string>());
        // Enemy moves use effect kinds the enemies add; their own test loads them.
        if (asset->HasLabel("Enemies")) continue;
        ASSERT_NE(LoadAbility(address), nullptr) << address;
        if (asset->HasLabel("Skill"))
            for (const char* cls : kClasses)
                if (asset->HasLabel(cls)) classesWithSkills.insert(cls);
    }
    // The set receives names from kClasses alone, so equal sizes mean that every class has a skill
    // of its own.
    EXPECT_EQ(classesWithSkills.size(), std::size(kClasses));
    for (const char* kind : {"DirectionTargeted", "ConeTargeted", "DirectionSpreadTargeted", "LocationAoeTargeted",
                             "SelfAoeTargeted", "MotionTargeted", "BlinkTargeted", "ClosestTargetInRange", "PlayerTargeting"})
        EXPECT_TRUE(kinds.count(kind)) << kind << " is used by no designer ability";
}

TEST(AbilityFactoryTest, ARangeChangeOnACopyLeavesTheDesignerAbilityAsItWas) {
    std::shared_ptr<const Ability> asset = LoadAbility("Abilities/Mage/Meteor");
    ASSERT_NE(asset, nullptr);
    // Kept as plain numbers from before the change, so the later checks do not compare the ability
    // with itself.
    const float range = asset->GetTargetingStrategy()->targetingRange;
    const float width = asset->GetTargetingStrategy()->targetingWidth;
    std::shared_ptr<Ability> copy = asset->Copy();
    copy->ModifyRange(1.f, 0.5f);
    EXPECT_FLOAT_EQ(copy->GetTargetingStrategy()->targetingRange, range + 1.f);
    // Loads the address again: a later load must give the old range too, not just the pointer
    // already held.
    EXPECT_FLOAT_EQ(LoadAbility("Abilities/Mage/Meteor")->GetTargetingStrategy()->targetingRange, range);
    EXPECT_FLOAT_EQ(asset->GetTargetingStrategy()->targetingWidth, width);
    // The copy still lists the same effects; the range change concerns its strategy alone.
    EXPECT_EQ(copy->GetAbilityEffects(), asset->GetAbilityEffects());
}

TEST(AbilityFactoryTest, ABrokenAbilityFailsItsLoadWithTheReasonLogged) {
    struct Case {
        const char* address;
        const char* data;
        const char* reason;
    };
    // Each row breaks one thing: an unknown strategy type, no strategy, an effect address that
    // leads nowhere, and a layer given as a plain string. The reason is a piece of text the log
    // must contain, chosen to point at the faulty entry.
    const Case cases[] = {
        {"Tests/Abilities/UnknownStrategy", R"({"targetingStrategy": {"type": "Telepathy"}})", "Telepathy"},
        {"Tests/Abilities/NoStrategy", R"({"abilityEffects": []})", "needs a targeting strategy"},
        {"Tests/Abilities/MissingEffect", R"({"targetingStrategy": {"type": "SelfAoeTargeted"},
                                             "abilityEffects": ["Effects/Nowhere"]})", "Effects/Nowhere"},
        {"Tests/Abilities/BadLayer", R"({"targetingStrategy": {"type": "MotionTargeted", "obstacleLayer": "Obstacle"}})",
         "obstacleLayer"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, made before the load, so a message from one case cannot
        // satisfy the next.
        Testing::LogCapture logs(Engine::LogLevel::Error);
        Engine::Asset broken;
        broken.type = "Ability";
        broken.address = c.address;
        broken.data = Engine::Json::parse(c.data);
        Engine::Assets::Register(broken);
        EXPECT_EQ(LoadAbility(c.address), nullptr) << c.address;
        EXPECT_TRUE(logs.Contains(c.reason)) << c.address;
    }
    // Here no asset is registered at all, unlike the cases above, where the asset exists but its
    // content is refused.
    Testing::LogCapture logs(Engine::LogLevel::Error);
    EXPECT_EQ(LoadAbility("Abilities/Nowhere"), nullptr);
    EXPECT_TRUE(logs.Contains("No ability at Abilities/Nowhere"));
}

// An effect asset that lists itself among its delayed effects, or a ring of them, used to be
// read until the stack overflowed; the ring is refused where it closes.
TEST(AbilityFactoryTest, AnEffectAssetThatContainsItselfIsRefusedNamingIt) {
    auto registerAsset = [](const char* type, const char* address, const char* data) {
        Engine::Asset asset;
        asset.type = type;
        asset.address = address;
        asset.data = Engine::Json::parse(data);
        Engine::Assets::Register(asset);
    };
    registerAsset("AbilityEffect", "Tests/Effects/Self",
                  R"({"type": "DelayCompositeEffect", "secondsToDelay": 0, "delayedEffects": ["Tests/Effects/Self"]})");
    registerAsset("AbilityEffect", "Tests/Effects/RingA",
                  R"({"type": "DelayCompositeEffect", "secondsToDelay": 0, "delayedEffects": ["Tests/Effects/RingB"]})");
    // The way back to RingA passes through an effect written inline, which has no address. The
    // ring must be found through it, and the reported path lists just the addressed assets: RingA,
    // RingB, RingA.
    registerAsset("AbilityEffect", "Tests/Effects/RingB",
                  R"({"type": "DelayCompositeEffect", "secondsToDelay": 0,
                      "delayedEffects": [{"type": "DelayCompositeEffect", "delayedEffects": ["Tests/Effects/RingA"]}]})");
    const struct {
        const char* effect;
        const char* says;
    } cases[] = {
        {"Tests/Effects/Self", "\"Tests/Effects/Self\" contains itself (Tests/Effects/Self -> Tests/Effects/Self)"},
        {"Tests/Effects/RingA", "\"Tests/Effects/RingA\" contains itself (Tests/Effects/RingA -> Tests/Effects/RingB -> Tests/Effects/RingA)"},
    };
    for (const auto& c : cases) {
        // Gives each effect an ability of its own, for example
        // Tests/Abilities/Uses_Tests/Effects/Self, so the second case does not replace the first.
        const std::string address = std::string("Tests/Abilities/Uses_") + c.effect;
        registerAsset("Ability", address.c_str(),
                      (std::string(R"({"targetingStrategy": {"type": "SelfAoeTargeted"}, "abilityEffects": [")") + c.effect + "\"]}")
                          .c_str());
        Testing::LogCapture logs(Engine::LogLevel::Error);
        // Getting a null back at all shows that reading stopped at the closing link; the message
        // must then give the full path.
        EXPECT_EQ(LoadAbility(address), nullptr) << c.effect;
        EXPECT_TRUE(logs.Contains(c.says)) << c.effect;
    }
}

}  // namespace
}  // namespace Duskreach::Abilities
