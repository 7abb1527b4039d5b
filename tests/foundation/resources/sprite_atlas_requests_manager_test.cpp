/*
 * Checks how requests for atlases and loading pictures are turned into loads, shared, answered,
 * released and logged. SetUp registers small assets and fills the manager's tables; a test then
 * sends requests through SpriteAtlases or GameStaticEvents and steps a frame so that the loads
 * complete. Callbacks and recorded game events show the answers, while the handle queries show
 * what the manager still holds.
 */
#include "foundation/resources/sprite_atlas_requests_manager.h"

#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Duskreach::Foundation {
namespace {

class SpriteAtlasRequestsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These addresses have to match the names in atlasTypes below and in RequestAll.
        for (const char* name : {"Atlas_UI", "Atlas_Enemies", "Atlas_Biome", "Atlas_Town", "Atlas_Chars", "Atlas_Items"}) {
            Engine::Asset a;
            a.type = SpriteAtlas::kAssetType;
            a.address = name;
            a.data = Engine::Json::parse(R"({"sprites": [{"name": "dot", "shape": "circle"}]})");
            Engine::Assets::Register(a);
        }
        Engine::Asset picture;
        picture.type = "Sprite";
        picture.address = "LoadingScreens/Village";
        picture.data = Engine::Json::parse(R"({"name": "village", "shape": "box", "size": [16, 9]})");
        Engine::Assets::Register(picture);

        manager = &SpriteAtlasRequestsManager::Instance();
        // One atlas for each type, so a handle that is gone tells which type was let go.
        manager->atlasTypes = {{SpriteAtlasType::UI, {"Atlas_UI"}},         {SpriteAtlasType::Enemies, {"Atlas_Enemies"}},
                               {SpriteAtlasType::Biome, {"Atlas_Biome"}},   {SpriteAtlasType::Town, {"Atlas_Town"}},
                               {SpriteAtlasType::Characters, {"Atlas_Chars"}}, {SpriteAtlasType::Items, {"Atlas_Items"}}};
        manager->loadingScreens = {{"Village", "LoadingScreens/Village"}};
        // Has to follow the two tables above, since the lookups are built from them.
        manager->BuildDictionaries();
        listening += GameStaticEvents::OnGameEvent.Subscribe([this](std::string_view n) { events.emplace_back(n); });
    }
    void TearDown() override {
        // The subscription captures this, so it must end before the fixture does; a later event
        // would otherwise write to a dead vector.
        listening.Clear();
        Engine::Assets::Reset();
    }
    void Frame() { world.Step(0.02f); }
    // The callbacks are empty because the tests that use this look at handles, not answers. It can
    // be called again to load what was released in between.
    void RequestAll() {
        for (const char* name : {"Atlas_UI", "Atlas_Enemies", "Atlas_Biome", "Atlas_Town", "Atlas_Chars", "Atlas_Items"})
            SpriteAtlases::Request(name, {});
        Frame();
    }

    Engine::World world;
    SpriteAtlasRequestsManager* manager = nullptr;
    std::vector<std::string> events;
    Engine::Connections listening;
};

TEST_F(SpriteAtlasRequestsManagerTest, TwoRequestsBeforeTheLoadEndsShareOneLoadAndTheUiAtlasIsAnnouncedOnce) {
    std::vector<std::shared_ptr<const SpriteAtlas>> answers;
    auto keep = [&answers](std::shared_ptr<const SpriteAtlas> atlas) { answers.push_back(std::move(atlas)); };
    SpriteAtlases::Request("Atlas_UI", keep);
    SpriteAtlases::Request("Atlas_UI", keep);
    EXPECT_TRUE(answers.empty()) << "nothing before the load completes";
    Frame();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], answers[1]) << "one load answered both";
    ASSERT_NE(answers[0]->GetSprite("dot"), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"UIAtlasLoaded"}));

    // Once loaded, a request is answered at once and announces nothing.
    SpriteAtlases::Request("Atlas_UI", keep);
    // The third answer is there without a frame in between.
    EXPECT_EQ(answers.size(), 3u);
    Frame();
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(SpriteAtlasRequestsManagerTest, SceneAndFloorChangesLetGoOfTheirKinds) {
    RequestAll();
    GameStaticEvents::InvokeAdvanceFloorEvent(2, Dungeon::Biome::Castle);
    // A new floor lets go of the enemies atlas alone; the biome atlas stays, even though the event
    // carries a biome.
    EXPECT_FALSE(manager->HasAtlasHandle("Atlas_Enemies"));
    for (const char* kept : {"Atlas_UI", "Atlas_Biome", "Atlas_Town", "Atlas_Chars", "Atlas_Items"})
        EXPECT_TRUE(manager->HasAtlasHandle(kept)) << kept;

    // Brings the enemies atlas back, so the scene change starts with all six held.
    RequestAll();
    GameStaticEvents::InvokeGameEvent("SceneChange");
    for (const char* gone : {"Atlas_Enemies", "Atlas_Biome", "Atlas_Town", "Atlas_Chars"})
        EXPECT_FALSE(manager->HasAtlasHandle(gone)) << gone;
    EXPECT_TRUE(manager->HasAtlasHandle("Atlas_UI"));
    EXPECT_TRUE(manager->HasAtlasHandle("Atlas_Items"));
}

TEST_F(SpriteAtlasRequestsManagerTest, LoadingPicturesAreServedByNameAndLoadAgainAfterARelease) {
    const Engine::Sprite* shown = nullptr;
    // "Village" is the key in loadingScreens and leads to the address "LoadingScreens/Village";
    // the lower-case "village" checked below is the sprite's own name.
    GameStaticEvents::RequestLoadScreenEvent("Village", [&shown](const Engine::Sprite* p) { shown = p; });
    GameStaticEvents::RequestLoadScreenEvent("Village", {});  // no callback: loads or finds, calls nothing
    Frame();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name, "village");

    GameStaticEvents::ReleaseLoadingScreenEvent("Village");
    EXPECT_FALSE(manager->HasLoadingScreenHandle("Village"));
    GameStaticEvents::ReleaseLoadingScreenEvent("NeverAsked");  // nothing happens

    // Cleared so that the checks below see the new answer and not the pointer from the first
    // request.
    shown = nullptr;
    GameStaticEvents::RequestLoadScreenEvent("Village", [&shown](const Engine::Sprite* p) { shown = p; });
    EXPECT_EQ(shown, nullptr) << "a new load, not the released picture";
    Frame();
    EXPECT_NE(shown, nullptr);
}

TEST_F(SpriteAtlasRequestsManagerTest, AFailedLoadIsLoggedAgainOnEachRequestAndCallsNothing) {
    Testing::LogCapture log;
    int answers = 0;
    // Nothing is registered at this address, so the load fails and the callback must not run, not
    // even with a null atlas.
    SpriteAtlases::Request("Atlas_Missing", [&answers](std::shared_ptr<const SpriteAtlas>) { ++answers; });
    Frame();
    SpriteAtlases::Request("Atlas_Missing", [&answers](std::shared_ptr<const SpriteAtlas>) { ++answers; });
    EXPECT_EQ(answers, 0);
    // No frame follows the second request, so its error has to be logged within the call itself.
    EXPECT_EQ(log.Count("Failed to load atlas: Atlas_Missing"), 2);
}

}  // namespace
}  // namespace Duskreach::Foundation
