/*
 * Checks how the camera group, the minimap and the dungeon map share the view in a loaded Warrior
 * run. The fixture fixes the random seed, loads the run and keeps pointers to the character, the
 * camera target and the minimap. The tests raise static game events directly or send scripted
 * mouse and key input, step the world, and read the resulting state. Opening the map empties the
 * camera group and disables the player's input, and closing it restores both, partly after a
 * delay, so the tests step on before they judge the return to play.
 */
#include "dungeon/dungeon_builder.h"
#include "dungeon/instantiated_room.h"
#include "dungeon/room.h"
#include "dungeon/room_node_type.h"
#include "enemies/enemy.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/focus_navigator.h"
#include "engine/canvas/selectable.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input_device.h"
#include "engine/render/camera.h"
#include "engine/render/follow_camera.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/shared/game_static_events.h"
#include "assembly/game_manager.h"
#include "foundation/shared/settings.h"
#include "player/camera_target.h"
#include "player/character.h"
#include "player/dungeon_map.h"
#include "player/minimap.h"
#include "player/player_controller.h"
#include "support/shipped_game.h"
#include "fight_room.h"

#include <gtest/gtest.h>

#include <memory>

namespace Duskreach::Foundation {
namespace {

// Waits written as seconds divided by this are truncated to whole frames, so 2.5 s comes to about
// 150.
constexpr float kFrame = 1.f / 60.f;

class RunSceneMapsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Random::InitState(1);
        ASSERT_TRUE(game.EnterTitle());
        game.LoadRun("Warrior");
        game.world().StepFrames(40, kFrame);
        character = GameManager::Instance()->GetCharacter();
        ASSERT_NE(character, nullptr);
        for (auto* target : game.world().FindObjectsOfType<Cameras::CameraTarget>()) camera = target;
        for (auto* m : game.world().FindObjectsOfType<Cameras::Minimap>()) minimap = m;
        // The loops above keep the last object found and leave null when there is none. A fatal
        // failure here makes the test framework skip the test body, so the tests use these
        // pointers unchecked.
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(minimap, nullptr);
        ASSERT_NE(Cameras::DungeonMap::Instance(), nullptr);
    }
    void Frames(int n) { game.world().StepFrames(n, kFrame); }
    // A key pressed for one frame on the keyboard.
    void Tap(std::string_view key) {
        // Made on the first tap and kept, so a test that presses no key adds no keyboard to the
        // input service.
        if (!keyboard)
            keyboard = std::make_unique<Engine::ScriptedInputDevice>(game.world().GetService<Engine::InputService>(),
                                                                     Engine::DeviceKind::Keyboard);
        keyboard->Press(key);
        // The press needs a stepped frame to be seen before it is released. The frame after the
        // release lets a second tap of the same key count as new. A tap therefore costs two frames
        // in any timing.
        Frames(1);
        keyboard->Release(key);
        Frames(1);
    }
    Engine::FollowCamera& Group() { return *camera->targetGroup; }
    Dungeon::Room* Entrance() {
        for (const auto& [id, room] : Dungeon::DungeonBuilder::Instance()->dungeonBuilderRoomDictionary)
            if (room->roomNodeType->isEntrance) return room;
        return nullptr;
    }
    // The half added treats the bounds as first and last tile, both included: from 0 to 9 the mean
    // is 4.5 and the result 5, the middle of ten tiles that span 0 to 10.
    static Engine::Vec3 Centre(const Dungeon::Room& room) {
        return {(room.lowerBounds.x + room.upperBounds.x) / 2.f + 0.5f, (room.lowerBounds.y + room.upperBounds.y) / 2.f + 0.5f, 0.f};
    }

    Testing::ShippedGame game;
    Player::Character* character = nullptr;
    Cameras::CameraTarget* camera = nullptr;
    Cameras::Minimap* minimap = nullptr;
    // Declared after game, so it is destroyed before the world whose input service it was built
    // on.
    std::unique_ptr<Engine::ScriptedInputDevice> keyboard;
};

TEST_F(RunSceneMapsTest, TheMapEmptiesTheCameraGroupUntilItClosesAndTheCharacterRejoinsIt) {
    ASSERT_EQ(Group().memberCount(), 1);
    GameStaticEvents::InvokeGameEvent(Settings::dungeonMapOpened);
    // No frame is stepped in between, so the group has to be emptied inside the event call itself.
    EXPECT_EQ(Group().memberCount(), 0);
    Frames(30);
    GameStaticEvents::InvokeGameEvent(Settings::characterInstantiated);
    EXPECT_EQ(Group().memberCount(), 1) << "a character made later becomes the only member";
    GameStaticEvents::InvokeGameEvent(Settings::dungeonMapOpened);
    // An unrelated event name must leave the emptied group as it is.
    GameStaticEvents::InvokeGameEvent("SomethingElse");
    EXPECT_EQ(Group().memberCount(), 0);
    GameStaticEvents::InvokeGameEvent(Settings::dungeonMapClosed);
    EXPECT_EQ(Group().memberCount(), 1);
}

// The minimap marks the room's enemies while they fight, follows them, and takes the marks back
// when they die; a pooled body spawned again keeps its one mark.
TEST_F(RunSceneMapsTest, TheMinimapMarksTheRoomsEnemiesAndTakesTheMarksBack) {
    Dungeon::Room* fight = Testing::FirstFightRoom();
    ASSERT_NE(fight, nullptr);
    // Read before the character enters the fighting room, as the reference for the widened view.
    const float roomView = game.world().FindObjectsOfType<Cameras::CameraTarget>()[0]->object().GetComponent<Engine::Camera>()->orthographicSize();
    character->object().SetPosition(Centre(*fight));
    std::vector<Enemies::Enemy*> enemies;
    // Waits up to 15 s for two enemies, because the steps below treat the first and the second
    // differently.
    for (int i = 0; i < 900 && enemies.size() < 2; ++i) {
        Frames(1);
        enemies = Enemies::Enemy::AliveEnemies();
    }
    ASSERT_GE(enemies.size(), 2u);
    EXPECT_GT(camera->object().GetComponent<Engine::Camera>()->orthographicSize(), roomView) << "the view widens in the fight";
    EXPECT_EQ(minimap->activeIcons(), static_cast<int>(enemies.size()));
    EXPECT_TRUE(minimap->enemyRoutineRunning());
    Frames(30);
    // The living enemies are asked for again, since more may have spawned or some died during the
    // 30 frames.
    for (Enemies::Enemy* e : Enemies::Enemy::AliveEnemies()) {
        Engine::SpriteRenderer* icon = minimap->IconOf(e);
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->object().activeSelf());
        // The comparison is exact, so for a moving enemy it holds only if the mark is placed after
        // the enemy's own move in the same step.
        EXPECT_EQ(icon->object().position().xy(), e->object().position().xy()) << "the mark follows its enemy";
    }
    // Marks only pass between active and pooled from here on, so the sum stays fixed. With 4
    // active and 1 pooled it is 5: one defeat makes that 3 and 2, the cleared room 0 and 5, two
    // new spawns 2 and 3. No frame is stepped until the end of the test, so the fight itself
    // cannot disturb the counts.
    const int icons = minimap->activeIcons() + minimap->pooledIcons();
    GameStaticEvents::InvokeEnemySpawnedEvent(enemies[0]);
    EXPECT_EQ(minimap->activeIcons() + minimap->pooledIcons(), icons) << "no second mark for a recorded enemy";

    GameStaticEvents::InvokeEnemyDefeatedEvent(enemies[0], nullptr, 0);
    EXPECT_EQ(minimap->IconOf(enemies[0]), nullptr);
    EXPECT_EQ(minimap->pooledIcons(), icons - minimap->activeIcons());
    GameStaticEvents::InvokeEnemyDefeatedEvent(enemies[0], nullptr, 0);  // no record: nothing
    GameStaticEvents::InvokeRoomClearedEvent(fight);
    EXPECT_EQ(minimap->activeIcons(), 0);
    // Would also catch the repeated defeat above handing the same mark back twice, as the pool
    // would then hold one too many.
    EXPECT_EQ(minimap->pooledIcons(), icons) << "every mark back in the pool";
    EXPECT_FALSE(minimap->enemyRoutineRunning());

    // Marked again, as the next fight's spawns are: each takes a mark of its own from the pool.
    GameStaticEvents::InvokeEnemySpawnedEvent(enemies[1]);
    GameStaticEvents::InvokeEnemySpawnedEvent(enemies[0]);
    EXPECT_EQ(minimap->activeIcons(), 2);
    EXPECT_EQ(minimap->pooledIcons(), icons - 2);
    ASSERT_NE(minimap->IconOf(enemies[0]), nullptr);
    // A mark entered twice in the pool would be given to both enemies, which the counts alone
    // might not show.
    EXPECT_NE(minimap->IconOf(enemies[0]), minimap->IconOf(enemies[1]));
    EXPECT_TRUE(minimap->IconOf(enemies[0])->object().activeSelf());
    EXPECT_TRUE(minimap->IconOf(enemies[1])->object().activeSelf());
}

TEST_F(RunSceneMapsTest, TapsInTheFirstHalfSecondAreIgnoredThenTheEntranceTravels) {
    Cameras::DungeonMap& map = *Cameras::DungeonMap::Instance();
    Dungeon::Room* entrance = Entrance();
    ASSERT_NE(entrance, nullptr);
    std::vector<Dungeon::Room*> changed;
    // Declared after the list its handler fills, so the subscription ends before the list is
    // destroyed.
    Engine::Connections listening;
    listening += GameStaticEvents::OnRoomChanged.Subscribe([&](Engine::Handle<Dungeon::Room> r) { changed.push_back(r.get()); });
    auto& input = game.world().GetService<Engine::InputService>();
    Engine::ScriptedInputDevice mouse(input, Engine::DeviceKind::Mouse);

    GameStaticEvents::InvokeMapToggledEvent();
    ASSERT_TRUE(map.MapOpened());
    EXPECT_EQ(Group().memberCount(), 0);
    EXPECT_TRUE(character->playerController->IsPlayerInputDisabled());
    ASSERT_FALSE(map.uiElements.empty());
    EXPECT_FALSE(map.uiElements[0]->activeSelf()) << "the HUD buttons give way to the map";
    EXPECT_FALSE(map.minimapUI->activeSelf());
    ASSERT_TRUE(map.dungeonMapCamera);
    Frames(2);
    // Converted once and used for all four taps, which relies on the map camera keeping its view
    // meanwhile.
    const Engine::Vec2 screen = map.dungeonMapCamera->WorldToScreenPoint(Centre(*entrance).xy());
    auto tap = [&] {
        // The pointer is placed before the button goes down, so that the press lands on the
        // entrance.
        mouse.Set("position", screen);
        mouse.Press("leftButton");
        Frames(1);
        mouse.Release("leftButton");
        Frames(1);
    };
    tap();
    Frames(10);
    tap();  // about 0.25 s after opening
    EXPECT_FALSE(map.Teleporting());
    EXPECT_TRUE(changed.empty());
    // With the 16 frames already stepped this makes 36, so the next press comes about 0.6 s after
    // opening, past the half second.
    Frames(20);
    tap();
    EXPECT_TRUE(map.Teleporting());
    // The room change has to be announced within the two frames of the tap, well before the map
    // closes.
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], entrance);
    tap();
    EXPECT_EQ(changed.size(), 1u) << "taps while travelling are ignored";
    Frames(static_cast<int>(2.5f / kFrame));
    EXPECT_FALSE(map.MapOpened());
    EXPECT_FALSE(map.Teleporting());
    EXPECT_FALSE(character->playerController->IsPlayerInputDisabled());
    EXPECT_EQ(Group().memberCount(), 1);
    EXPECT_TRUE(map.uiElements[0]->activeSelf());
    EXPECT_TRUE(map.minimapUI->activeSelf());
}

// Opened again while it closes after a travel, the map waits for the play view to come back: the
// screen does not stay black and the next travel is taken.
TEST_F(RunSceneMapsTest, TheMapReopenedWhileItClosesAfterATravelLeavesNoBlackScreen) {
    Cameras::DungeonMap& map = *Cameras::DungeonMap::Instance();
    // The run's full-screen fade: an alpha of 0 means that nothing covers the play view.
    const Engine::CanvasGroup& fade = *GameManager::Instance()->canvasGroup;
    GameStaticEvents::InvokeMapToggledEvent();
    // 40 frames are about 0.67 s, enough to pass the half second in which the map ignores input.
    Frames(40);
    Tap("enter");  // the focused travel button: the entrance
    ASSERT_TRUE(map.Teleporting());
    Frames(30);  // the travel is done and the map is closing under the black fade
    ASSERT_FALSE(map.MapOpened());
    GameStaticEvents::InvokeMapToggledEvent();
    Frames(static_cast<int>(3.f / kFrame));
    EXPECT_EQ(fade.alpha, 0.f) << "the play view is back";
    EXPECT_FALSE(map.Teleporting());
    EXPECT_FALSE(character->playerController->IsPlayerInputDisabled());

    // The toggle made during the closing did not leave the map open, as the player's input is
    // back. This one therefore opens it rather than closing it.
    GameStaticEvents::InvokeMapToggledEvent();
    Frames(40);
    ASSERT_TRUE(map.MapOpened());
    Tap("enter");
    EXPECT_TRUE(map.Teleporting()) << "a travel is taken again";
}

// The map from the keyboard: Escape closes it; once open, the entrance's travel button has the
// focus and Return travels there.
TEST_F(RunSceneMapsTest, TheKeyboardClosesTheMapOrTravelsWithTheFocusedRoom) {
    Cameras::DungeonMap& map = *Cameras::DungeonMap::Instance();
    Dungeon::Room* entrance = Entrance();
    ASSERT_NE(entrance, nullptr);
    std::vector<Dungeon::Room*> changed;
    Engine::Connections listening;
    listening += GameStaticEvents::OnRoomChanged.Subscribe([&](Engine::Handle<Dungeon::Room> r) { changed.push_back(r.get()); });

    GameStaticEvents::InvokeMapToggledEvent();
    Frames(40);
    ASSERT_TRUE(map.MapOpened());
    Tap("escape");
    EXPECT_FALSE(map.MapOpened()) << "Escape closes the map";
    EXPECT_EQ(GameManager::Instance()->gameState, GameState::PlayingLevel) << "and opens no settings";
    // Lets the closing finish, so that the next toggle meets a map fully at rest.
    Frames(static_cast<int>(2.5f / kFrame));

    GameStaticEvents::InvokeMapToggledEvent();
    Frames(40);
    Engine::Selectable* focused = game.world().GetService<Engine::FocusNavigator>().focused();
    ASSERT_NE(focused, nullptr) << "a travel button has the focus";
    const Engine::Vec2 entranceOnScreen = map.dungeonMapCamera->WorldToScreenPoint(Centre(*entrance).xy());
    const auto hits = game.world().GetService<Engine::EventSystem>().RaycastAll(entranceOnScreen);
    ASSERT_FALSE(hits.empty());
    bool over = false;
    // The topmost hit may be a child of the button, such as its label, so the parents are searched
    // up to the root.
    for (const Engine::Object* o = hits.front().object; o; o = o->parent()) over = over || o == &focused->object();
    EXPECT_TRUE(over) << "its button sits over the entrance";
    Tap("enter");
    EXPECT_TRUE(map.Teleporting());
    // The listener was there from the first opening, so a count of one also shows that closing
    // with Escape changed no room.
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], entrance);
    Frames(static_cast<int>(2.5f / kFrame));
    EXPECT_FALSE(map.MapOpened());
    EXPECT_FALSE(character->playerController->IsPlayerInputDisabled());
}

}  // namespace
}  // namespace Duskreach::Foundation
