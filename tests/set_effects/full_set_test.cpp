// A full set worn and taken off a hundred times in a fight: the player's and the enemies' stats
// come back exactly to where they started, while the effects' counters carry on.
#include "gear/gear_component.h"
#include "gear/gear_set_so.h"
#include "gear/gearing_manager.h"
#include "set_effects/azure_sky.h"
#include "set_effects/stormbringer.h"
#include "set_effects/set_effects_library.h"
#include "passives/passive_ability.h"

#include "../gear/gear_test_kit.h"
#include "combat/condition_damage_handler.h"
#include "combat/health.h"
#include "combat/reaction.h"
#include "set_effect_rig.h"

#include <gtest/gtest.h>

#include <set>

namespace Duskreach::SetEffects {
namespace {

using Gear::GearSetType;
using Gear::Rarity;

// The values that must return after each removal. The default comparison is exact, without a
// tolerance, so even the small rest that adding and subtracting floats can leave counts as a
// difference.
struct Snapshot {
    std::vector<float> player;
    std::vector<std::vector<float>> enemies;
    // The burn bonus is kept in the damage handler and not among the stats, so it is recorded
    // separately.
    float burnBonus = 0.f;
    bool operator==(const Snapshot&) const = default;
};

// One 4-piece tier carrying the given kinds (each with its own data), its pieces, and the
// player's gear component, in a fight with three enemies close by.
struct FullSetRig : Testing::SetEffectRig {
    Combat::ConditionDamageHandler* own = nullptr;
    // Shared with the static GearingManager::inventories, so changing equipped here changes what
    // the manager reads at its next refresh.
    std::shared_ptr<Gear::Testing::FakeInventories> fake = std::make_shared<Gear::Testing::FakeInventories>();
    std::vector<Gear::HeldGear> pieces;
    Gear::GearComponent* gear = nullptr;
    // Multisets, because the tests need to know how often each name was shown or freed, not just
    // whether it was.
    std::multiset<std::string> shown, removed;
    Engine::Connection showing, removing;

    // Builds the surroundings in order: the damage handler and the enemies, the registered kinds
    // and inventories, the tier, the pieces and at last the gear component. The tier names its
    // effects by kind, so the kinds are registered first.
    explicit FullSetRig(const std::vector<std::pair<const char*, Engine::Json>>& kinds) {
        own = &rig.object->AddComponent<Combat::ConditionDamageHandler>();
        // Connected before a snapshot is taken, since Take reads the burn bonus through this
        // handler.
        playerStats()->conditionDamageHandler = own;
        rig.character->conditionDamageHandler = own;
        for (float x : {0.5f, 1.f, 1.5f}) Enemy({x, 0.f, 0.f});
        for (auto* e : enemies) BodyOf(*e).conditions->carried = {Combat::ConditionType::Slow, Combat::ConditionType::Fear};
        RegisterSetEffects(Engine::Json::object());
        Gear::GearingManager::inventories = fake;
        Gear::GearingManager& manager = Gear::GearingManager::Instance();
        manager.gearInventoryClasses = {{"Gear_Armor", 1}, {"Gear_Weapon", 2}, {"Gear_Circlet", 3}, {"Gear_Belt", 4}};
        Gear::GearSetSO tier;
        tier.gearSetType = GearSetType::AzureSet;
        tier.rarity = Rarity::Rare;
        // Equal to the number of pieces made below, so the set is active with all four on and gone
        // when they are taken off.
        tier.requiredPieces = 4;
        for (const auto& [kind, data] : kinds) {
            Gear::GearSetAbilityEntry entry;
            entry.kind = kind;
            entry.name = kind;
            entry.data = data;
            tier.gearSetAbility.push_back(entry);
        }
        manager.SetGearSets({tier});
        const char* slots[] = {"Gear_Armor", "Gear_Weapon", "Gear_Circlet", "Gear_Belt"};
        // Piece i goes to slots[i] and carries the class number i + 1. The order of slots must
        // therefore match the numbers given to gearInventoryClasses: armor 1, weapon 2, circlet 3,
        // belt 4.
        for (int i = 0; i < 4; ++i) {
            const std::string id = "piece" + std::to_string(i);
            fake->database[id] = Gear::Testing::Definition(id, Rarity::Rare, GearSetType::AzureSet, i + 1);
            manager.AcquireGear(id, fake->FindGear(id));
            pieces.push_back({slots[i], id, fake->FindGear(id)});
        }
        gear = &rig.object->AddComponent<Gear::GearComponent>();
        rig.Frames(4);
        // Subscribed last, so the counts begin with the rounds. A display event without a
        // component or a passive is not counted.
        showing = Foundation::GameStaticEvents::OnPassiveDisplay.Subscribe(
            [this](Passives::IPassiveDisplayable* c, const Passives::PassiveAbility* p) { if (c && p) shown.insert(p->passiveName); });
        removing = Foundation::GameStaticEvents::OnPassiveSlotRemoveEvent.Subscribe([this](const std::string& id) { removed.insert(id); });
    }
    // The inventories are static and would otherwise outlive this rig and reach into the next
    // test.
    ~FullSetRig() { Gear::GearingManager::inventories.reset(); }

    // Reads the stats by number from 0 to kStatCount - 1, so that two snapshots line up position
    // by position, and the enemies in the order they were added.
    Snapshot Take() const {
        Snapshot s;
        for (int stat = 0; stat < Combat::kStatCount; ++stat) s.player.push_back(playerStats()->StatValue(static_cast<Combat::Stats>(stat)));
        for (auto* e : enemies) {
            std::vector<float> values;
            for (int stat = 0; stat < Combat::kStatCount; ++stat) values.push_back(e->entityStats->StatValue(static_cast<Combat::Stats>(stat)));
            s.enemies.push_back(values);
        }
        s.burnBonus = own->GetConditionDmgBonus(Combat::ConditionType::Burn);
        return s;
    }

    // Wears the set, fights while it is worn, takes it off: a hundred times. True when the set
    // changed some stat while worn.
    template <class Fight>
    bool HundredRounds(std::size_t effects, Fight&& fight) {
        // Each round is compared with this first state and not with the round before, so a small
        // drift cannot creep in step by step.
        const Snapshot start = Take();
        Gear::GearingManager& manager = Gear::GearingManager::Instance();
        bool changedWhileWorn = false;
        for (int round = 0; round < 100; ++round) {
            fake->equipped = pieces;
            manager.RefreshEquippedGears();
            // The refresh is given two frames to take effect before the sets are counted, and
            // again after the pieces come off.
            rig.Frames(2);
            EXPECT_EQ(gear->ActiveGearSets().size(), effects) << "round " << round;
            fight();
            // One round with a change is enough. Without this check the test could pass with
            // effects that do nothing at all.
            changedWhileWorn = changedWhileWorn || !(Take() == start);
            fake->equipped.clear();
            manager.RefreshEquippedGears();
            rig.Frames(2);
            EXPECT_TRUE(gear->ActiveGearSets().empty());
            // Stops at the first difference, because the rounds after it would start from changed
            // stats and repeat the same failure.
            if (!(Take() == start)) {
                ADD_FAILURE() << "round " << round << ": a stat was left changed";
                break;
            }
        }
        return changedWhileWorn;
    }
};

TEST(FullSetTest, WearingAndRemovingAFullSetAHundredTimesLeavesEveryStatWhereItWas) {
    std::vector<std::pair<const char*, Engine::Json>> kinds;
    // Eight kinds, matching the 8 passed to HundredRounds. Their data is an empty object, so they
    // run on their default values.
    for (const char* kind : {"GearSetAzureSky", "GearSetFieldStrategy", "GearSetFlameCall", "GearSetArcanumCalamity", "GearSetThunderRage",
                             "GearSetInfinityEdge", "GearSetElementMark", "GearSetLethalTouch"})
        kinds.emplace_back(kind, Engine::Json::object());
    FullSetRig f(kinds);
    EXPECT_TRUE(f.HundredRounds(8, [&] {
        // Two triggers for the effects to answer: a reaction on one enemy, and a critical basic
        // hit on another.
        f.React(*f.enemies[0], f.playerStats());
        f.Strike(*f.enemies[1], {.action = Player::SkillAction::NormalAttack, .critical = true});
        f.rig.Seconds(0.5f);  // the explosion and the burst land
    })) << "the set did change stats while worn";
    // The gear row shows each effect under its identifier, and each removal frees that slot.
    for (const char* id : {"Azure Sky", "Field Strategy", "Flame Call", "Arcanum Calamity", "Thunder Rage", "Infinity Edge", "Inferno Mark",
                           "Letal Touch"}) {
        // Once per round gives exactly 100. An effect shown twice in a round or a slot not freed
        // changes the number. The names must match passiveName letter by letter, and they can
        // differ from the kind, as with GearSetElementMark and Inferno Mark.
        EXPECT_EQ(f.shown.count(id), 100u) << id;
        EXPECT_EQ(f.removed.count(id), 100u) << id;
    }
    // Read after the last removal, when no component is left. The counters live on in the gear
    // component under the effect's identifier and are handed on from one round to the next.
    const auto kept = f.gear->gearSetLoadables.at(GearSetAzureSky::kIdentifier);
    EXPECT_EQ(kept[3], 100) << "one stack per reaction, kept through every change";
    EXPECT_GT(kept[0], 0);
}

// The effects that change the player's stats for a while (stacks, nearby boosts, the veil's
// speed) take back exactly what they added at every gear change.
TEST(FullSetTest, StackingNearbyAndVeilBoostsNeverOutliveAGearChange) {
    using Engine::Json;
    // The same boosts serve the stacking effect and the nearby one, so both change ATK and DEF at
    // the same time and each must take back just its own part.
    const Json boost = Json::array({Json{{"stat", "ATK"}, {"boostValue", 5}}, Json{{"stat", "DEF"}, {"boostValue", 3}}});
    const Json listed = Json::array({"Quench"});
    FullSetRig f({{"GearSetIronSentinel", Json{{"stackableStatBoost", boost}, {"maxStacks", 3}}},
                  {"GearSetNearbyEnemies", Json{{"statBoosts", boost}, {"stackable", true}}},
                  {"GearSetMoonVeil", Json{{"outOfCombatTimer", 0.2}, {"outOfCombatMoveSpeed", 0.5}}},
                  {"GearSetStormbringer", Json{{"reactionTypes", listed}}},
                  {"GearSetOceanHeart", Json{{"reactionTypes", listed}}},
                  {"GearSetScarletFury", Json::object()},
                  {"GearSetSwiftStrike", Json::object()},
                  {"GearSetRadiantGrace", Json::object()}});
    // One reaction feeds two effects, since Stormbringer and Ocean Heart both list Quench.
    Combat::Reaction quench;
    quench.reactionType = Combat::ReactionType::Quench;
    EXPECT_TRUE(f.HundredRounds(8, [&] {
        // The hits come first because a hit restarts the veil's count. The 0.3 s at the end then
        // passes its 0.2 s timer, and the set is taken off with the speed bonus still active.
        for (int hit = 0; hit < 2; ++hit) {
            Combat::DamageResult result(f.enemies[0]->entityStats.get(), f.playerStats(), 1, Combat::DamageType::Physical, false, false, false);
            f.rig.character->health->TakeDamage(result);
        }
        Foundation::GameStaticEvents::InvokeReactionTriggeredEvent(&quench, f.playerStats(), f.enemies[1]->entityStats.get());
        f.rig.Seconds(0.3f);  // the nearby count has run and the veil is up
    })) << "the set did change stats while worn";
    for (const char* id : {"Iron Sentinel", "Nearby Enemies", "Moon Veil", "Stormbringer", "Ocean Heart"}) {
        EXPECT_EQ(f.shown.count(id), 100u) << id;
        EXPECT_EQ(f.removed.count(id), 100u) << id;
    }
    // 100 rounds with one reaction each and one link per reaction by default. A counter lost at a
    // gear change would end far below 100.
    EXPECT_EQ(f.gear->gearSetLoadables.at(GearSetStormbringer::kIdentifier)[0], 100) << "one stack per reaction, kept through every change";
}

}  // namespace
}  // namespace Duskreach::SetEffects
