/*
 * Exercises the offers and tours of the town against a stepped world, a save file in a temporary
 * folder and an account flag kept by the fixture. A game event raises an offer by its name, a
 * button answers it, and the answer sets one of seven flags. The flags are saved and loaded as
 * JSON, and once all seven are set a callback sets the account flag. The last test follows a tour
 * that lends items and has to take them back. Offers open and close over time, so frames must be
 * stepped between an action and its check.
 */
#include "ui/town_scene_tutorial.h"

#include "engine/canvas/text.h"
#include "engine/core/world.h"
#include "engine/input/input_service.h"
#include "engine/save/save_system.h"
#include "foundation/shared/game_static_events.h"
#include "gear/gear_instance.h"
#include "gear/gearing_manager.h"
#include "items/equipable_gear.h"
#include "items/inventories_manager.h"
#include "items/soul_binder.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"
#include "ui/tour_layout.h"

#include <gtest/gtest.h>

namespace Duskreach::UI {
namespace {

using Foundation::GameStaticEvents;

class TownSceneTutorialTest : public ::testing::Test {
protected:
    // The callbacks are set before a frame is stepped, so the tour's first frame already works
    // with the fixture's account flag.
    TownSceneTutorialTest() {
        Engine::SaveSystem::Reset();
        Engine::SaveSystem::SetFile(folder / "save.json");
        BuildTourLayout(world, "Town", tour, tour.offer);
        tour.townTutorialDone = [this] { return accountDone; };
        tour.setTownTutorialDone = [this] { accountDone = true; };
        keys = world.GetService<Engine::InputService>().AddDevice(Engine::DeviceKind::Keyboard, "Keys");
    }
    // Clears the file path while the temporary folder still exists, as members are destroyed after
    // this body.
    ~TownSceneTutorialTest() override {
        Engine::SaveSystem::Reset();
        Engine::SaveSystem::SetFile({});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.f / 60.f);
    }
    // No open offer gives an empty string, so one comparison covers both the visibility and the
    // text.
    std::string Offer() const { return tour.offer.shown() ? tour.offer.text->text() : std::string(); }
    // A failed ASSERT in a helper returns from the helper only, so the test itself goes on. The 20
    // frames, a third of a second, let the offer close and a waiting one open.
    void Press(Engine::Button* button) {
        ASSERT_NE(button, nullptr);
        button->onClick.Invoke();
        Frames(20);
    }
    // Taps every half second until the tour is over.
    void TapThrough() {
        Engine::InputService& input = world.GetService<Engine::InputService>();
        // Gives up after 3600 frames, one minute, so that a stuck tour shows up as a failed check
        // in the caller.
        for (int i = 0; i < 3600 && tour.touring(); ++i) {
            if (i % 30 == 0) input.QueueControl(keys, "space", {1.f, 0.f});
            if (i % 30 == 1) input.QueueControl(keys, "space", {0.f, 0.f});
            world.Step(1.f / 60.f);
        }
    }

    Testing::TempFolder folder;
    Engine::World world;
    TownSceneTutorial& tour = world.CreateObject("TownSceneTutorial").AddComponent<TownSceneTutorial>();
    bool accountDone = false;
    int keys = 0;
};

TEST_F(TownSceneTutorialTest, EachTourIsOfferedOnceOnItsOwnTrigger) {
    Frames(2);
    EXPECT_EQ(Offer(), "Welcome to town! Would you like a short tour?") << "the town's tour on the first frame";
    Press(tour.offer.skipButton.get());
    EXPECT_TRUE(tour.flags().townTutorial);
    EXPECT_FALSE(tour.flags().guildHallTutorial) << "skipping one tour skips only that one";

    GameStaticEvents::InvokeGameEvent("GuildHallTutorial");
    Frames(20);
    EXPECT_EQ(Offer(), "This is the guild hall. Shall we show you around?");
    Press(tour.offer.skipButton.get());

    GameStaticEvents::InvokeGameEvent("BlacksmithRefining");
    Frames(20);
    EXPECT_FALSE(Offer().empty());
    Press(tour.offer.skipButton.get());
    GameStaticEvents::InvokeGameEvent("BlacksmithRefining");
    Frames(20);
    EXPECT_EQ(Offer(), "") << "the refiner opened a second time offers nothing";
    // A name that belongs to no tour raises no offer.
    GameStaticEvents::InvokeGameEvent("SomethingElse");
    Frames(20);
    EXPECT_EQ(Offer(), "");
}

TEST_F(TownSceneTutorialTest, AnOfferRaisedWhileAnotherIsOpenWaitsItsTurn) {
    Frames(2);
    GameStaticEvents::InvokeGameEvent("CrafterCrafting");
    Frames(5);
    EXPECT_EQ(Offer(), "Welcome to town! Would you like a short tour?") << "the open offer keeps its text";
    Press(tour.offer.skipButton.get());
    // The frames inside Press are enough for the waiting offer to come up, so no second event is
    // needed.
    EXPECT_EQ(Offer(), "New to the crafter's bench? Learn how items are made.");
    EXPECT_FALSE(tour.flags().crafterTutorial) << "one press answers one tour";
}

TEST_F(TownSceneTutorialTest, TheRecordKeepsTheSevenFlagsAndAllSetTurnsTheTownOff) {
    Frames(2);
    tour.SkipTutorial("GlyphMasterTutorial");
    // Compared as text, so the order of the fields and the lack of blanks between them are part of
    // what is checked.
    EXPECT_EQ(tour.OnSave(), R"({"townTutorial":false,"guildHallTutorial":false,"blacksmithTutorial":false,)"
                             R"("blacksmithRefineTutorial":false,"crafterTutorial":false,"soulbinderTutorial":false,"glyphTutorial":true})");
    // The glyph flag set above has to go back to false: if a load could only add flags, it would
    // make the seventh here and set accountDone.
    tour.OnLoad(R"({"townTutorial":true,"guildHallTutorial":true,"blacksmithTutorial":true,"blacksmithRefineTutorial":true,)"
                R"("crafterTutorial":true,"soulbinderTutorial":true,"glyphTutorial":false})");
    EXPECT_FALSE(accountDone) << "six of seven";
    {
        Testing::LogCapture log;
        tour.OnLoad("{not json");
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Failed to deserialize TownSceneTutorial data: "));
        // crafterTutorial was true in the record before, so a load that cleared the flags ahead of
        // parsing would fail here.
        EXPECT_TRUE(tour.flags().crafterTutorial) << "a bad record keeps the flags";
    }
    tour.OnLoad(R"({"townTutorial":true,"guildHallTutorial":true,"blacksmithTutorial":true,"blacksmithRefineTutorial":true,)"
                R"("crafterTutorial":true,"soulbinderTutorial":true,"glyphTutorial":true})");
    EXPECT_TRUE(accountDone);

    // The next visit has no tutorial object.
    TownSceneTutorial& next = world.CreateObject("TownSceneTutorial").AddComponent<TownSceneTutorial>();
    next.townTutorialDone = [this] { return accountDone; };
    Frames(2);
    EXPECT_EQ(world.FindObjectsOfType<TownSceneTutorial>().size(), 1u);
}

TEST_F(TownSceneTutorialTest, TheSoulBinderTourLendsAGearPieceAndABinderAndTakesBothBack) {
    Items::InventoriesManager& inventories = Items::InventoriesManager::Instance();
    Gear::GearingManager& gear = Gear::GearingManager::Instance();
    auto piece = std::make_shared<Items::EquipableGear>();
    piece->ItemID = "TutorialArmor";
    piece->itemClass = Items::ItemClasses::Armor;
    piece->gearLevels = {0.f, 10000.f, 20000.f, 30000.f};
    auto binder = std::make_shared<Items::SoulBinder>();
    binder->ItemID = "TutorialBinder";
    binder->itemClass = Items::ItemClasses::SoulBinder;
    tour.tutorialGear = piece;
    tour.tutorialSoulbinder = binder;
    tour.points.craftingSoulbindPOIs = {WorldSpacePOI{.target = "", .text = "Soul_Welcome"}, WorldSpacePOI{.target = "", .text = "Soul_End"}};
    Frames(2);
    // The town's own offer is answered first, so that it is not open during the tour.
    Press(tour.offer.skipButton.get());

    tour.FollowTutorial("CrafterSoulbind");
    ASSERT_TRUE(tour.touring());
    // Set when the tour begins, before a frame has run, and not when it ends.
    EXPECT_TRUE(tour.flags().soulbinderTutorial);
    // ASSERT because begin() below must not be read on an empty container.
    ASSERT_EQ(gear.acquiredGears.size(), 1u) << "the lent piece is the gear manager's during the tour";
    // 19887 lies between the piece's levels at 10000 and 20000, 113 short of the upper one.
    EXPECT_FLOAT_EQ(gear.acquiredGears.begin()->second.gearProgressionExp, 19887.f);
    // Summed over both inventories, so it does not matter which of them holds the piece, but there
    // must be exactly one.
    EXPECT_EQ(inventories.GearInventory().QuantityOf("TutorialArmor") + inventories.BagInventory().QuantityOf("TutorialArmor"), 1);
    EXPECT_EQ(inventories.BagInventory().QuantityOf("TutorialBinder"), 1);

    TapThrough();
    EXPECT_FALSE(tour.touring());
    EXPECT_TRUE(gear.acquiredGears.empty()) << "the gear manager forgot the piece";
    EXPECT_EQ(inventories.GearInventory().QuantityOf("TutorialArmor") + inventories.BagInventory().QuantityOf("TutorialArmor"), 0);
    // The main inventory is searched as well, so a binder moved out of the bag would be noticed.
    EXPECT_EQ(inventories.BagInventory().QuantityOf("TutorialBinder") + inventories.MainInventory().QuantityOf("TutorialBinder"), 0);
    // Fails once for each record that is left, naming its id.
    for (const auto& [id, record] : inventories.soulBinders) EXPECT_FALSE(true) << "a binder record stayed: " << id;
}

}  // namespace
}  // namespace Duskreach::UI
