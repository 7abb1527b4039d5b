/*
 * Follows the preloader that reloads the string tables when the locale changes or, in one scene,
 * when a game event arrives. A reload spans frames: it is started at once, its tables arrive at a
 * later frame start, and the ready flag stays down until no reload is running or waiting. The
 * locale is global state, so the fixture resets it on both sides of each test.
 */
#include "foundation/text/locale_preloader.h"

#include "engine/core/data_folder.h"
#include "engine/save/files.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

class LocalePreloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Localization::Reset();
        // The scenes are empty because the preloader's decision depends on which one is loaded,
        // not on what is in it.
        world.scenes().Register("LoginScene", [](Engine::World&) {});
        world.scenes().Register("TownScene", [](Engine::World&) {});
    }
    void TearDown() override { Engine::Localization::Reset(); }
    void Frame() { world.Step(0.02f); }

    Engine::World world;
};

TEST_F(LocalePreloaderTest, IsReadyAtCreationAndEachReloadWaitsForAllTablesOfTheOneBefore) {
    LocalePreloader& preloader = LocalePreloader::Instance();
    EXPECT_TRUE(preloader.LocalePreloaded());

    // Two changes in one frame: the second reload starts only once all 14 tables of the first
    // have arrived.
    Engine::Localization::SelectLocale("fr");
    // The reload for fr is still under way, so this change has to wait and the count stays at 1.
    Engine::Localization::SelectLocale("de");
    EXPECT_FALSE(preloader.LocalePreloaded());
    EXPECT_EQ(preloader.reloadsStarted(), 1);

    // The tables arrive at the next frame start; the waiting reload goes on in that frame.
    Frame();
    // The fr tables have arrived and freed the way for the second reload, whose own tables need
    // another frame. The flag must not come up in between.
    ASSERT_EQ(preloader.reloadsStarted(), 2);
    for (std::string_view table : LocalePreloader::TableNames())
        EXPECT_FALSE(Engine::StringTables::IsLoaded(table, "de")) << table;
    EXPECT_FALSE(preloader.LocalePreloaded());
    Frame();
    EXPECT_TRUE(preloader.LocalePreloaded());
    for (std::string_view table : LocalePreloader::TableNames()) {
        EXPECT_TRUE(Engine::StringTables::IsLoaded(table, "de")) << table;
        EXPECT_FALSE(Engine::StringTables::IsLoaded(table, "fr")) << "released: " << table;
    }
    // One more frame shows that the waiting request was used up by the second reload.
    Frame();
    EXPECT_EQ(preloader.reloadsStarted(), 2) << "no third reload";
}

TEST_F(LocalePreloaderTest, LanguageLoadedReloadsOnlyInTheTitleScene) {
    LocalePreloader& preloader = LocalePreloader::Instance();
    world.scenes().Load("TownScene");
    // In this scene the same event must leave the count at 0, so that the count of 1 further down
    // can come only from the login scene.
    GameStaticEvents::InvokeGameEvent("LanguageLoaded");
    EXPECT_EQ(preloader.reloadsStarted(), 0);

    world.scenes().Load("LoginScene");
    GameStaticEvents::InvokeGameEvent("LanguageLoaded");
    EXPECT_EQ(preloader.reloadsStarted(), 1);
    Frame();
    Frame();
    EXPECT_TRUE(preloader.LocalePreloaded());
}

TEST_F(LocalePreloaderTest, AFailedTableIsLoggedAndDoesNotLeaveTheFlagDownForGood) {
    Testing::TempFolder folder;
    // Every table but one gets a file, and only under en, although the locale selected below is
    // it. The single logged failure shows that the other tables load all the same.
    for (std::string_view table : LocalePreloader::TableNames())
        if (table != "Table_Quests") folder.Write("strings/en/" + std::string(table) + ".json", R"({"k": "v"})");
    Engine::DataFolder::Set(folder.path());
    Testing::LogCapture log;
    LocalePreloader& preloader = LocalePreloader::Instance();
    Engine::Localization::SelectLocale("it");
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Failed to load table Table_Quests"));
    EXPECT_EQ(log.Count("Failed to load table"), 1);
    EXPECT_TRUE(preloader.LocalePreloaded());
    // The data folder is set globally, so it is cleared before the temporary folder goes out of
    // scope.
    Engine::DataFolder::Set({});
}

}  // namespace
}  // namespace Duskreach::Foundation
