/*
 * Tests how the player moves between town areas and how the town's characters appear and respond.
 * Porters find each other by address, announce the area and move the traveller a little later. The
 * guild hall decides which class characters are visible when game events arrive, asking callbacks
 * for the unlocked classes and the current one. An approached or used character answers through
 * static events, which the tests collect in local lists.
 */
#include "meta/guild_hall_npc_manager.h"
#include "meta/npc_entity.h"
#include "meta/scene_porter.h"

#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/request_type.h"
#include "foundation/shared/settings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Duskreach::Meta {
namespace {

using Foundation::GameStaticEvents;
using Foundation::NPCType;

// Advances in steps of 0.02 s until the sum reaches the requested length, so the 1.2 s waits below
// take about 60 steps.
void Seconds(Engine::World& world, float seconds) {
    for (float t = 0.f; t < seconds; t += 0.02f) world.Step(0.02f);
}

// Creates a porter owned by the world and returns a reference to it. The object name has to be
// built before the address is moved into the component, since the moved-from string can no longer
// be relied on.
ScenePorter& Porter(Engine::World& world, std::string address, std::string destination, ActiveScene scene, Engine::Vec3 spawn) {
    auto& p = world.CreateObject("Porter_" + address).AddComponent<ScenePorter>();
    p.address = std::move(address);
    p.destination = std::move(destination);
    p.destinationScene = scene;
    p.spawnPoint = spawn;
    return p;
}

TEST(TownCharactersTest, APorterLeadsToTheAddressItNamesWhateverItsLetterCase) {
    Engine::World world;
    Engine::Object& traveller = world.CreateObject("Player");
    std::vector<ActiveScene> areas;
    Engine::Connection c = GameStaticEvents::OnTeleport.Subscribe([&](ActiveScene s) { areas.push_back(s); });
    // The destination is spelled GUILD_town while the other porter's address is Guild_Town, so the
    // pair is found only if letter case is ignored.
    ScenePorter& out = Porter(world, "Town_Guild", "GUILD_town", ActiveScene::GuildHall, {});
    // A spawn point belongs to the porter arrived at. The traveller who leaves through the other
    // porter must end up here, at x = 100.
    Porter(world, "Guild_Town", "Town_Guild", ActiveScene::MainTown, {100.f, -3.f, 0.f});
    ScenePorter& nowhere = Porter(world, "Lost", "No_Such_Porter", ActiveScene::Warehouse, {});
    world.Step(0.02f);

    out.Interact();  // nobody to move yet
    EXPECT_TRUE(areas.empty());
    // The traveller is supplied through a callback. While it was unset, the interaction above
    // announced no area.
    out.character = nowhere.character = [&] { return &traveller; };
    nowhere.Interact();
    // Waits as long as the successful trip below takes, so that a delayed move would show up too.
    Seconds(world, 1.2f);
    EXPECT_TRUE(areas.empty()) << "a destination no porter carries changes nothing";
    EXPECT_EQ(traveller.position().x, 0.f);

    out.Interact();
    // The area is announced at once, with the scene set on the departing porter, while the
    // position changes only during the wait that follows.
    EXPECT_EQ(areas, std::vector<ActiveScene>{ActiveScene::GuildHall});
    EXPECT_EQ(traveller.position().x, 0.f) << "the traveller moves once the screen is dark";
    Seconds(world, 1.2f);
    EXPECT_EQ(traveller.position().x, 100.f);
    EXPECT_EQ(traveller.position().y, -3.f);
}

TEST(TownCharactersTest, TheGuildHallShowsEveryUnlockedClassButTheOnePlayed) {
    Engine::World world;
    std::set<std::string> unlocked = {"Warrior"};
    std::string current = "Warrior";
    // The hall starts inactive so that its children and the two callbacks are in place before
    // SetActive(true) lets the manager begin its work.
    Engine::Object& hall = world.CreateObject("GuildHallNPCManager", nullptr, false);
    std::vector<NPCEntity*> npcs;
    for (const char* id : {"Warrior", "Ranger", "Mage"}) {
        auto& npc = world.CreateObject(std::string("Character_") + id, &hall).AddComponent<NPCEntity>();
        npc.npcType = NPCType::CharacterNPC;
        npc.characterId = id;
        npcs.push_back(&npc);
    }
    auto& manager = hall.AddComponent<GuildHallNPCManager>();
    // Both callbacks read the local variables by reference. Changing the set or the current id is
    // therefore enough for the next event to see the new state.
    manager.isUnlocked = [&](const std::string& id) { return unlocked.contains(id); };
    manager.currentClassId = [&] { return current; };
    hall.SetActive(true);
    // Lists the visible characters in the order they were created, each id followed by a space.
    auto shown = [&] {
        std::string s;
        for (NPCEntity* n : npcs)
            if (n->object().activeSelf()) s += n->characterId + " ";
        return s;
    };
    EXPECT_EQ(shown(), "") << "hidden until a character is placed";
    GameStaticEvents::InvokeGameEvent(Foundation::Settings::characterInstantiated);
    EXPECT_EQ(shown(), "") << "with one class unlocked nobody stands in the hall";

    unlocked.insert("Ranger");
    // The unlock event alone refreshes the hall; no new character has to be placed first. Warrior
    // stays hidden because it is still the class being played.
    GameStaticEvents::InvokeCharacterUnlockedEvent("Ranger");
    EXPECT_EQ(shown(), "Ranger ");
    // Switching to the ranger: the warrior now waits in the hall.
    current = "Ranger";
    GameStaticEvents::InvokeGameEvent(Foundation::Settings::characterInstantiated);
    EXPECT_EQ(shown(), "Warrior ");
    unlocked.insert("Mage");
    GameStaticEvents::InvokeCharacterUnlockedEvent("Mage");
    EXPECT_EQ(shown(), "Warrior Mage ");
}

TEST(TownCharactersTest, ACharacterOpensItsScreenOrSwitchesClassOrSaysItHasNothingYet) {
    Engine::World world;
    std::vector<UI::HudCategory> opened;
    std::vector<std::string> selected, messages;
    std::vector<NPCType> offered;
    Engine::Connection a = GameStaticEvents::OnShowHUD.Subscribe([&](UI::HudCategory c) { opened.push_back(c); });
    Engine::Connection b = GameStaticEvents::OnCharacterSelected.Subscribe([&](const std::string& id) { selected.push_back(id); });
    Engine::Connection m = GameStaticEvents::OnRequestMessage.Subscribe([&](RequestType, const std::string& t) { messages.push_back(t); });
    Engine::Connection o = GameStaticEvents::OnInteraction.Subscribe([&](NPCType t, UI::IInteractable*) { offered.push_back(t); });
    // This hook is static and so shared by all the characters. It reports every screen as present
    // except the item shop, and it is cleared at the end so that it does not affect later tests.
    NPCEntity::screenExists = [](UI::HudCategory c) { return c != UI::HudCategory::ItemShop; };

    auto& keeper = world.CreateObject("Character_WarehouseManager").AddComponent<NPCEntity>();
    keeper.npcType = NPCType::WarehouseManager;
    keeper.category = UI::HudCategory::Inventory;
    keeper.PlayerEntered();
    EXPECT_TRUE(keeper.highlighted());
    keeper.Interact();
    EXPECT_TRUE(keeper.interacting());
    // Leaving ends the interaction as well as the highlight, and offers None to withdraw the offer
    // made on entering. Interacting itself offers nothing, hence just two entries.
    keeper.PlayerLeft();
    EXPECT_FALSE(keeper.interacting() || keeper.highlighted());
    EXPECT_EQ(offered, (std::vector<NPCType>{NPCType::WarehouseManager, NPCType::None}));

    auto& merchant = world.CreateObject("Character_ItemMerchant").AddComponent<NPCEntity>();
    merchant.npcType = NPCType::ItemMerchant;
    merchant.category = UI::HudCategory::ItemShop;
    merchant.displayName = "Item merchant";
    // The shop screen does not exist, so the merchant sends a message containing its display name
    // and opens no screen.
    merchant.Interact();

    auto& mage = world.CreateObject("Character_Mage").AddComponent<NPCEntity>();
    mage.npcType = NPCType::CharacterNPC;
    mage.characterId = "Mage";
    // A class character selects its class by id instead of opening a screen, so the list of opened
    // screens still holds the warehouse keeper's alone.
    mage.Interact();

    EXPECT_EQ(opened, std::vector<UI::HudCategory>{UI::HudCategory::Inventory});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Item merchant"), std::string::npos);
    EXPECT_EQ(selected, std::vector<std::string>{"Mage"});
    NPCEntity::screenExists = nullptr;
}

}  // namespace
}  // namespace Duskreach::Meta
