// A full set worn and taken off a hundred times in a fight: the player's and the enemies' stats
// come back exactly to where they started, while the effects' counters carry on.
#include "gear/gear_component.h"
#include "gear/gear_set_so.h"
#include "gear/gearing_manager.h"
#include "set_effects/azure_sky.h"
#include "set_effects/set_effects_library.h"
#include "passives/passive_ability.h"

#include "../gear/gear_test_kit.h"
#include "combat/condition_damage_handler.h"
#include "set_effect_rig.h"

#include <gtest/gtest.h>

#include <set>

namespace Duskreach::SetEffects {
namespace {

using Gear::GearSetType;
using Gear::Rarity;

struct Snapshot {
    std::vector<float> player;
    std::vector<std::vector<float>> enemies;
    float burnBonus = 0.f;
    bool operator==(const Snapshot&) const = default;
};

TEST(FullSetTest, WearingAndRemovingAFullSetAHundredTimesLeavesEveryStatWhereItWas) {
    Testing::SetEffectRig f;
    auto& own = f.rig.object->AddComponent<Combat::ConditionDamageHandler>();
    f.playerStats()->conditionDamageHandler = &own;
    f.rig.character->conditionDamageHandler = &own;
    for (float x : {0.5f, 1.f, 1.5f}) f.Enemy({x, 0.f, 0.f});
    for (auto* e : f.enemies) f.BodyOf(*e).conditions->carried = {Combat::ConditionType::Slow, Combat::ConditionType::Fear};

    RegisterSetEffects(Engine::Json::object());
    auto fake = std::make_shared<Gear::Testing::FakeInventories>();
    Gear::GearingManager::inventories = fake;
    Gear::GearingManager& manager = Gear::GearingManager::Instance();
    manager.gearInventoryClasses = {{"Gear_Armor", 1}, {"Gear_Weapon", 2}, {"Gear_Circlet", 3}, {"Gear_Belt", 4}};
    Gear::GearSetSO tier;
    tier.gearSetType = GearSetType::AzureSet;
    tier.rarity = Rarity::Rare;
    tier.requiredPieces = 4;
    for (const char* kind : {"GearSetAzureSky", "GearSetFieldStrategy", "GearSetFlameCall", "GearSetArcanumCalamity", "GearSetThunderRage",
                             "GearSetInfinityEdge", "GearSetElementMark", "GearSetLethalTouch"}) {
        Gear::GearSetAbilityEntry entry;
        entry.kind = kind;
        entry.name = kind;
        entry.data = Engine::Json::object();
        tier.gearSetAbility.push_back(entry);
    }
    manager.SetGearSets({tier});
    std::vector<Gear::HeldGear> pieces;
    const char* slots[] = {"Gear_Armor", "Gear_Weapon", "Gear_Circlet", "Gear_Belt"};
    for (int i = 0; i < 4; ++i) {
        const std::string id = "piece" + std::to_string(i);
        fake->database[id] = Gear::Testing::Definition(id, Rarity::Rare, GearSetType::AzureSet, i + 1);
        manager.AcquireGear(id, fake->FindGear(id));
        pieces.push_back({slots[i], id, fake->FindGear(id)});
    }
    auto& gear = f.rig.object->AddComponent<Gear::GearComponent>();
    f.rig.Frames(4);

    auto snapshot = [&] {
        Snapshot s;
        for (int stat = 0; stat < Combat::kStatCount; ++stat) s.player.push_back(f.playerStats()->StatValue(static_cast<Combat::Stats>(stat)));
        for (auto* e : f.enemies) {
            std::vector<float> values;
            for (int stat = 0; stat < Combat::kStatCount; ++stat) values.push_back(e->entityStats->StatValue(static_cast<Combat::Stats>(stat)));
            s.enemies.push_back(values);
        }
        s.burnBonus = own.GetConditionDmgBonus(Combat::ConditionType::Burn);
        return s;
    };
    const Snapshot start = snapshot();
    std::multiset<std::string> shown, removed;
    Engine::Connection showing = Foundation::GameStaticEvents::OnPassiveDisplay.Subscribe(
        [&](Passives::IPassiveDisplayable* c, const Passives::PassiveAbility* p) { if (c && p) shown.insert(p->passiveName); });
    Engine::Connection removing =
        Foundation::GameStaticEvents::OnPassiveSlotRemoveEvent.Subscribe([&](const std::string& id) { removed.insert(id); });
    bool changedWhileWorn = false;
    for (int round = 0; round < 100; ++round) {
        fake->equipped = pieces;
        manager.RefreshEquippedGears();
        f.rig.Frames(2);
        ASSERT_EQ(gear.ActiveGearSets().size(), 8u) << "round " << round;
        f.React(*f.enemies[0], f.playerStats());
        f.Strike(*f.enemies[1], {.action = Player::SkillAction::NormalAttack, .critical = true});
        f.rig.Seconds(0.5f);  // the explosion and the burst land
        changedWhileWorn = changedWhileWorn || !(snapshot() == start);
        fake->equipped.clear();
        manager.RefreshEquippedGears();
        f.rig.Frames(2);
        ASSERT_TRUE(gear.ActiveGearSets().empty());
        ASSERT_TRUE(snapshot() == start) << "round " << round;
    }
    EXPECT_TRUE(changedWhileWorn) << "the set did change stats while worn";
    // The gear row shows each effect under its identifier, and each removal frees that slot.
    for (const char* id : {"Azure Sky", "Field Strategy", "Flame Call", "Arcanum Calamity", "Thunder Rage", "Infinity Edge", "Inferno Mark",
                           "Letal Touch"}) {
        EXPECT_EQ(shown.count(id), 100u) << id;
        EXPECT_EQ(removed.count(id), 100u) << id;
    }
    const auto kept = gear.gearSetLoadables.at(GearSetAzureSky::kIdentifier);
    EXPECT_EQ(kept[3], 100) << "one stack per reaction, kept through every change";
    EXPECT_GT(kept[0], 0);
    Gear::GearingManager::inventories.reset();
}

}  // namespace
}  // namespace Duskreach::SetEffects
