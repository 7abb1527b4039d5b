/*
 * Tests the town's entrance to the tower, its saving and the record it writes. Entering takes two
 * calls: a request names the floor and shows a window, then a paid or free entrance acts on that
 * floor. The fixture replaces the tower and the dungeon level with recording callbacks and
 * collects messages, floor skips, spending and saves from events. Save system and currency are
 * shared by the whole process, so the fixture resets the first and tests that depend on the
 * balance set it themselves.
 */
#include "meta/town_scene_manager.h"

#include "engine/core/world.h"
#include "engine/save/save_system.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/request_type.h"
#include "foundation/shared/settings.h"
#include "meta/rozuvov_currency.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Duskreach::Meta {
namespace {

using Foundation::GameStaticEvents;

// Members are destroyed in reverse order, so the connections go before the lists their callbacks
// write to, and the temporary folder goes last.
struct TownFixture : ::testing::Test {
    Testing::TempFolder folder;
    Engine::World world;
    TownSceneManager* town = nullptr;
    // One instance for the whole process: a balance left by one test is still there in the next.
    Economy::RozuvovCurrency& currency = Economy::RozuvovCurrency::Instance();
    std::vector<std::pair<RequestType, std::string>> requests;
    std::vector<int> skips, spent, levels;
    std::vector<bool> entered;  // each entrance, with whether it saved first
    int saves = 0;
    Engine::Connection r = GameStaticEvents::OnRequestMessage.Subscribe(
        [this](RequestType t, const std::string& text) { requests.emplace_back(t, text); });
    Engine::Connection s = GameStaticEvents::OnFloorSkip.Subscribe([this](int f) { skips.push_back(f); });
    Engine::Connection p = GameStaticEvents::OnRozuvovSpent.Subscribe([this](int a) { spent.push_back(a); });
    // The store event carries a name, and only the one for a full save is counted.
    Engine::Connection st = Engine::SaveSystem::OnStoreEvent().Subscribe([this](const std::string& name) {
        if (name == Engine::SaveSystem::kSave) ++saves;
    });

    TownFixture() {
        Engine::SaveSystem::Reset();
        Engine::SaveSystem::SetFile(folder / "save.json");
        town = &world.CreateObject("TownSceneManager").AddComponent<TownSceneManager>();
        // Stands in for the change to the tower. It notes whether a save was asked for and
        // performs it, so the save counter would reveal an unwanted one.
        town->enterTower = [this](bool save) {
            entered.push_back(save);
            if (save) Engine::SaveSystem::Save();
        };
        town->setDungeonLevel = [this](int f) { levels.push_back(f); };
        world.Step(0.02f);
        // Drops whatever was counted during set-up, so the tests start from zero.
        saves = 0;
    }
    // Runs before the members are destroyed, so the save system lets go of the file while its
    // folder still exists.
    ~TownFixture() override {
        Engine::SaveSystem::Reset();
        Engine::SaveSystem::SetFile({});
    }
};

TEST_F(TownFixture, TheFirstFloorIsFreeAndLaterOnesCostTheirToll) {
    struct Case {
        int floor, balance;
        RequestType asked;
        std::optional<int> startsAt;  // none: refused
        int left;
    };
    // The toll is 12000 for floor 19 and 150000 for floor 79. A balance of 11999 is one short and
    // stays untouched, 12000 is just enough and leaves 0, and 200000 leaves 50000.
    for (const Case c : {Case{0, 0, RequestType::EnterTower, 0, 0}, Case{19, 11999, RequestType::TollRequest, std::nullopt, 11999},
                         Case{19, 12000, RequestType::TollRequest, 19, 0}, Case{79, 200000, RequestType::TollRequest, 79, 50000}}) {
        SCOPED_TRACE(c.floor);
        requests.clear();
        skips.clear();
        levels.clear();
        entered.clear();
        currency.Rozuvov = c.balance;
        TownFixture* self = this;
        // A fresh manager for each case: one entrance per visit.
        world.Destroy(town->object());
        world.Step(0.02f);
        town = &world.CreateObject("TownSceneManager").AddComponent<TownSceneManager>();
        town->enterTower = [self](bool save) { self->entered.push_back(save); };
        town->setDungeonLevel = [self](int f) { self->levels.push_back(f); };

        town->RequestEnterDungeon(c.floor);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].first, c.asked);
        // Floors are counted from 0 but shown from 1, so floor 19 must appear as 20. The angle
        // brackets belong to the markup around the number.
        EXPECT_NE(requests[0].second.find(">" + std::to_string(c.floor + 1) + "<"), std::string::npos) << requests[0].second;
        // Takes the text after the first line break. Without a break, find returns npos, and npos
        // + 1 wraps to 0, giving the whole text; the check for an empty rest would then fail.
        const std::string third = requests[0].second.substr(requests[0].second.find('\n') + 1);
        if (c.floor == 0)
            EXPECT_EQ(third, "") << "the first floor's window has no toll line";
        else
            EXPECT_NE(third.find(std::to_string(*TownSceneManager::TollOf(c.floor))), std::string::npos) << third;

        // Takes no floor: it uses the one from the request above. The balance is checked here, not
        // when the window opens.
        town->EnterDungeon();
        EXPECT_EQ(currency.Rozuvov, c.left);
        if (c.startsAt) {
            EXPECT_EQ(skips, std::vector<int>{*c.startsAt});
            EXPECT_EQ(levels, std::vector<int>{*c.startsAt});
            EXPECT_EQ(entered.size(), 1u);
        } else {
            EXPECT_TRUE(skips.empty() && levels.empty() && entered.empty());
            ASSERT_EQ(requests.size(), 2u);
            EXPECT_EQ(requests[1].first, RequestType::GenericMessage);
            // Floor 19 is the one refused case, so the expected number can be the constant 20.
            EXPECT_NE(requests[1].second.find(">20<"), std::string::npos) << "the refusal names the floor: " << requests[1].second;
        }
    }
}

TEST_F(TownFixture, TheFreeEntranceSpendsNothingAndAFailedAdvertisementKeepsThePlayerInTown) {
    currency.Rozuvov = 0;
    town->RequestEnterDungeon(79);
    town->FreeEntrance();  // no advertisement service yet: it fails
    EXPECT_TRUE(entered.empty());
    EXPECT_EQ(requests.back().first, RequestType::GenericMessage);

    // Reports success immediately. No second request is made, so floor 79 must have survived the
    // failed attempt.
    town->showRewardedVideo = [](std::function<void(bool)> done) { done(true); };
    town->FreeEntrance();
    EXPECT_EQ(skips, std::vector<int>{79});
    EXPECT_EQ(levels, std::vector<int>{79});
    // With a balance of 0 the paid way would be refused. The free one gets in without a spending
    // event.
    EXPECT_TRUE(spent.empty());
    EXPECT_EQ(entered.size(), 1u);
}

TEST_F(TownFixture, AfterALoadFailureNothingSaves) {
    Testing::LogCapture log;
    // From this event on, the manager must not write, so that the data that failed to load is not
    // overwritten.
    GameStaticEvents::InvokeGameEvent(Foundation::Settings::loadFailed);
    EXPECT_EQ(requests.back().first, RequestType::PopupMessage);
    // Pause, loss of focus and quitting are tried in turn, then the entrance, which must pass
    // false to the callback.
    town->OnApplicationPause(true);
    town->OnApplicationFocus(false);
    town->OnApplicationQuit();
    town->RequestEnterDungeon(0);
    town->EnterDungeon();
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(entered, std::vector<bool>{false}) << "the tower is entered without a save";
    EXPECT_TRUE(log.Contains("Application quit with load failure, data may not be saved properly."));
}

// Going into the background saves, whether reported as a pause or as lost focus. Regaining focus
// does not, so three calls make two saves.
TEST_F(TownFixture, PausingOrLosingFocusSavesTheTown) {
    town->OnApplicationPause(true);
    town->OnApplicationFocus(false);
    town->OnApplicationFocus(true);
    EXPECT_EQ(saves, 2);
}

// The merchants' offers are rolled again once they are an hour old.
TEST_F(TownFixture, TheRecordKeepsItsPlaceAndRollsTheMerchantsAfterAnHour) {
    const auto saved = std::chrono::system_clock::now();
    int rolls = 0;
    town->refreshOfferings = [&] { ++rolls; };
    town->spawnPosition = {3.f, -4.f, 0.f};
    town->SetActiveScene(ActiveScene::Warehouse);
    town->itemShopOfferings = {"potion"};
    town->itemVendorBudget = 70;
    // The clock is replaced before saving, so the record carries exactly this moment and the ages
    // below do not depend on how fast the test runs.
    town->now = [saved] { return saved; };
    const std::string record = town->OnSave();
    // The limit is inclusive: at 59 minutes the offers are kept, at 60 they are rolled.
    for (const auto& [minutes, rolled] : {std::pair{59, 0}, std::pair{60, 1}}) {
        SCOPED_TRACE(minutes);
        rolls = 0;
        // Scene, position and offers are changed first, so the checks below pass only if the
        // record brings them back.
        town->SetActiveScene(ActiveScene::MainTown);
        town->spawnPosition = {};
        town->itemShopOfferings.clear();
        town->now = [saved, minutes] { return saved + std::chrono::minutes(minutes); };
        town->OnLoad(record);
        // The callback here only counts, so the loaded offers remain visible even in the case
        // where a roll is due.
        EXPECT_EQ(rolls, rolled);
        EXPECT_EQ(town->_activeScene, ActiveScene::Warehouse);
        EXPECT_EQ(town->spawnPosition.x, 3.f);
        EXPECT_EQ(town->itemShopOfferings, std::vector<std::string>{"potion"});
        EXPECT_EQ(town->itemVendorBudget, 70);
    }
    // Without the merchants' fields their selections are empty; a broken record is logged.
    town->OnLoad(R"({"x":1,"y":2,"z":0,"activeScene":1})");
    EXPECT_TRUE(town->itemShopOfferings.empty() && town->gearShopOfferings.empty());
    EXPECT_EQ(town->_activeScene, ActiveScene::GuildHall);
    Testing::LogCapture log;
    // The text in y stops the reading, and the record names no scene, so GuildHall from the
    // previous load remains.
    town->OnLoad(R"({"x":1,"y":"north"})");
    EXPECT_TRUE(log.Contains("Failed to deserialize TownSceneManager data: "));
    EXPECT_EQ(town->_activeScene, ActiveScene::GuildHall) << "what was read before the fault stays";
}

}  // namespace
}  // namespace Duskreach::Meta
