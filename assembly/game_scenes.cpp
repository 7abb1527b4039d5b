/*
 * Builds the object trees of the title, town and run scenes, and joins modules that do not know
 * each other by assigning functions to their hooks. GameScenes::Register runs first: it fills the
 * hooks that outlive a scene, then files one builder per scene name. Loading a scene runs its
 * builder, which brings up the shared managers, creates the scene's own objects under one root and
 * passes pointers between them, so a thing has to be built before the step that hands it on. Hooks
 * that point into a scene hold an Engine::Handle and test it when called, because the object may
 * be gone by then.
 */
#include "assembly/game_scenes.h"
#include "assembly/town_layout.h"
#include "assembly/reward_wheel_grants.h"
#include "assembly/town_screens.h"

#include <algorithm>

#include "abilities/effects/damage_zone_template.h"
#include "abilities/projectiles/projectile_prefabs.h"
#include "abilities/visuals/visual_prefabs.h"
#include "combat/action_chain_manager.h"
#include "combat/reaction_prefabs.h"
#include "dungeon/activate_rooms.h"
#include "dungeon/biome_affinities.h"
#include "dungeon/biome_manager.h"
#include "dungeon/dungeon_builder.h"
#include "dungeon/dungeon_level_so.h"
#include "dungeon/enemy_spawner.h"
#include "dungeon/props/room_props.h"
#include "dungeon/architect_avatar.h"
#include "dungeon/tower_architect.h"
#include "engine/render/camera.h"
#include "engine/assets/assets.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/focus_scope.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/follow_camera.h"
#include "enemies/effects/enemy_effect_kinds.h"
#include "enemies/enemy_creation.h"
#include "enemies/enemy_template.h"
#include "enemies/totems/totem_raiser.h"
#include "enemies/telegraphs/enemy_pooled_indicator.h"
#include "foundation/shared/run_controller.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/pools/prefabs.h"
#include "assembly/game_manager.h"
#include "assembly/login_scene.h"
#include "assembly/player_account_manager.h"
#include "combat/entity_stats.h"
#include "enemies/enemy.h"
#include "player/character_details_so.h"
#include "glyphs/effects/glyph_effect_rules.h"
#include "glyphs/glyph_exp_bar_ui.h"
#include "glyphs/glyph_paths_manager.h"
#include "assembly/room_path_grid_source.h"
#include "assembly/enemy_summoner_source.h"
#include "foundation/feedback/tower_entrance.h"
#include "foundation/shared/utils.h"
#include "foundation/feedback/screen_shake_manager.h"
#include "foundation/shared/settings.h"
#include "assembly/tower_save_manager.h"
#include "items/biome_shift_booster.h"
#include "items/drop_data.h"
#include "gear/gearing_manager.h"
#include "items/gear_link.h"
#include "items/inventories_manager.h"
#include "items/inventory_input_handler.h"
#include "items/items.h"
#include "items/potion_store.h"
#include "foundation/ads/ads_manager.h"
#include "player/character.h"
#include "player/player_controller.h"
#include "ui/pause_menu_ui.h"
#include "ui/potion_buttons.h"
#include "meta/achievement_manager.h"
#include "meta/message_popup_manager.h"
#include "meta/quest_manager.h"
#include "meta/quest_panel_screen.h"
#include "meta/run_end_layout.h"
#include "meta/run_results_screen.h"
#include "meta/run_statistics_screen.h"
#include "meta/persistent_statistics_canvas.h"
#include "meta/statistics_manager.h"
#include "meta/npc_entity.h"
#include "engine/save/save_system.h"
#include "engine/save/save_store.h"
#include "meta/town_scene_manager.h"
#include "assembly/character_template.h"
#include "player/character.h"
#include "player/tap_to_walk.h"
#include "foundation/audio/music_manager.h"
#include "ui/interactable_ui.h"
#include "ui/bag_commands_ui.h"
#include "ui/inventory_commands_ui.h"
#include "ui/inventory_screen_layout.h"
#include "passives/alive_enemies.h"
#include "passives/enemy_blessing_copy.h"
#include "passives/class_passive_library.h"
#include "passives/enemy_facts.h"
#include "combat/enemy_details_so.h"
#include "passives/passive_library.h"
#include "player/camera_target.h"
#include "player/dungeon_map.h"
#include "player/minimap.h"
#include "dungeon/instantiated_room.h"
#include "dungeon/room.h"
#include "dungeon/room_node_type.h"
#include "dungeon/utils.h"
#include "combat/entity_stats.h"
#include "enemies/enemy.h"
#include "player/character_details_so.h"
#include "enemies/enemy_template.h"
#include "items/crafting_manager.h"
#include "items/town_payments.h"
#include "items/crafting_recipes_holder.h"
#include "items/pickup_spawner.h"
#include "items/pickup_template.h"
#include "meta/rozuvov_currency.h"
#include "meta/rozuvov_ui.h"
#include "set_effects/set_effects_library.h"
#include "ui/bag_window_ui.h"
#include "ui/retraced_rewards_display.h"
#include "ui/reward_selection_display.h"
#include "ui/reward_selection_layout.h"
#include "ui/game_tips.h"
#include "ui/hud_display_manager.h"
#include "ui/hud_switcher_layout.h"
#include "ui/player_touch_controls.h"
#include "ui/player_touch_controls_layout.h"
#include "ui/skill_upgrade_layout.h"
#include "ui/skill_upgrader_ui.h"
#include "ui/revive_menu_layout.h"
#include "ui/revive_menu_ui.h"
#include "ui/assign_skill_point_ui.h"
#include "ui/attributes_display.h"
#include "ui/run_hud_layout.h"
#include "ui/character_account.h"
#include "assembly/tower_tutorial_setup.h"
#include "assembly/town_tutorial_setup.h"
#include "ui/skill_details_display.h"
#include "ui/skill_details_layout.h"

namespace Duskreach::Foundation {

namespace {

// Objects of one reaction kind that can be on screen at once.
constexpr int kReactionPoolSize = 10;
// Enemy bodies a floor's rooms can have standing at once.
constexpr int kBossPoolSize = 3;
// Bodies made from the ordinary enemy template are counted here; those made from the boss template
// have the smaller count above and a pool of their own.
constexpr int kEnemyPoolSize = 12;

// The run scene's pools beside the sound and text ones: the reaction objects, the enemy bodies,
// and the shots, explosions, areas and impact visuals of the designer data.
void AddCombatPools(PoolManager& pools) {
    // The steps below repeat one pattern: a family registers its prefabs, then its pool rows are
    // moved onto the end of poolArray. Rows that are already in the array stay, so the sound and
    // text pools are kept.
    Combat::ReactionPrefabs::Register();
    Abilities::Projectiles::ProjectilePrefabs::Register();
    for (PoolManager::Pool& row : Combat::ReactionPrefabs::PoolRows(kReactionPoolSize)) pools.poolArray.push_back(std::move(row));
    for (PoolManager::Pool& row : Abilities::Projectiles::ProjectilePrefabs::PoolRows()) pools.poolArray.push_back(std::move(row));
    Abilities::Visuals::VisualPrefabs::Register();
    for (PoolManager::Pool& row : Abilities::Visuals::VisualPrefabs::PoolRows()) pools.poolArray.push_back(std::move(row));
    Abilities::AbilityEffects::DamageZoneTemplate::Register();
    for (PoolManager::Pool& row : Abilities::AbilityEffects::DamageZoneTemplate::PoolRows()) pools.poolArray.push_back(std::move(row));
    Enemies::RegisterEnemyTemplate();
    Enemies::Effects::RegisterEnemyEffectKinds();
    Enemies::Telegraphs::TelegraphPrefabs::Register();
    Enemies::Telegraphs::TelegraphPrefabs::InstallAsStrikeTelegraphs();
    Enemies::Totems::InstallAsTotemRaiser();
    for (PoolManager::Pool& row : Enemies::Telegraphs::TelegraphPrefabs::PoolRows()) pools.poolArray.push_back(std::move(row));
    // Every enemy drops by its kind's table into the pickup pools.
    Items::PickupTemplate::Register();
    for (PoolManager::Pool& row : Items::PickupTemplate::PoolRows()) pools.poolArray.push_back(std::move(row));
    // A body part is a named function that receives an enemy body and adds to it. The spawner is
    // added without a drop table here, unlike the one for props below, which gets its table and
    // level at once.
    Enemies::AddBodyPart("Drops", [](Engine::Object& body) { body.AddComponent<Items::PickupSpawner>(); });
    // Breakable props and loot chests drop by their own tables, at the floor's level.
    Dungeon::SetPropLootMaker([](Engine::Object& prop, const std::string& table) {
        const Foundation::RunController* run = Foundation::RunController::Current();
        // The level is read when the prop receives its loot. Floor 7 gives level 7, floor 0 is
        // raised to 1, and without a run controller the level is 1 as well, so a drop config is
        // not set up with a level below 1.
        prop.AddComponent<Items::PickupSpawner>().SetDropConfig(Items::LoadDropConfig(table), run ? std::max(run->GetCurrentFloor(), 1) : 1);
    });
    // The blessing copies a kind may carry; each kind's data arms the ones it lists.
    Enemies::AddBodyPart("BlessingCopies", [](Engine::Object& body) { Passives::AddEnemyBlessingCopies(body); });
    // Enemies and bosses use the same component type but different template keys, so they need
    // separate rows. Boss bodies then do not use up the 12 ordinary ones, and the reverse.
    PoolManager::Pool enemies;
    enemies.poolAddress = Enemies::kEnemyTemplateKey;
    enemies.poolSize = kEnemyPoolSize;
    enemies.componentType = "Enemy";
    enemies.preloadPrefab = true;
    pools.poolArray.push_back(std::move(enemies));
    PoolManager::Pool bosses;
    bosses.poolAddress = Enemies::kBossTemplateKey;
    bosses.poolSize = kBossPoolSize;
    bosses.componentType = "Enemy";
    bosses.preloadPrefab = true;
    pools.poolArray.push_back(std::move(bosses));
}

using Floors = std::vector<std::shared_ptr<const Dungeon::DungeonLevelSO>>;

// Collects the floors in the order in which the asset system lists their addresses. An address
// that fails to load as a floor is logged and left out, and the later ones move up: with A, B and
// C where B is unreadable, the result is A, C, and C takes index 1. Without a readable floor the
// result is empty.
Floors FloorsFromData() {
    Floors floors;
    for (const std::string& address : Engine::Assets::AddressesOfType("DungeonLevelSO")) {
        Engine::AssetHandle handle = Engine::Assets::Load(address);
        if (auto floor = handle.As<Dungeon::DungeonLevelSO>())
            floors.push_back(floor);
        else
            Engine::Log::Error("Tower floor {} could not be read.", address);
    }
    return floors;
}

// The run controller's full-screen layers, bottom to top: the floor loading screen, the fade
// layer with its colour and picture, the message line, and the scene loading picture and bar.
void BuildRunScreens(Engine::World& world, GameManager& run) {
    using Engine::RectTransform;
    // The layers are children of one canvas, and the order of creation below is the bottom to top
    // order given above. A new layer therefore has to be created at the place where it should lie,
    // not simply at the end.
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, "RunScreens", 10);
    Engine::Object& root = canvas.object();

    Engine::Image& loadPicture = Engine::CreatePanel(root, "DungeonLoadScreen", RectTransform::Stretch(), Engine::Color::Black());
    // The group sits on the picture's own object, so it covers the picture together with the tip
    // panel that is parented to it further down.
    run.dungeonLoadScreen = &loadPicture.object().AddComponent<Engine::CanvasGroup>();
    run.dungeonLoadScreenImage = &loadPicture;
    loadPicture.object().SetActive(false);
    // The tip line near the foot of the floor loading screen.
    UI::GameTips& tips = world.CreateObject("GameTips", &root).AddComponent<UI::GameTips>();
    // The panel hangs under the loading picture and disappears when that is switched off. The
    // GameTips component sits on a separate object under the canvas root, so switching off the
    // picture does not switch off the component that drives the text.
    Engine::Image& tipPanel = Engine::CreatePanel(loadPicture.object(), "Tip",
                                                  RectTransform::At({0.5f, 0.f}, {0.f, 150.f}, {1500.f, 110.f}),
                                                  Engine::Color{0.f, 0.f, 0.f, 0.45f});
    // The panel starts both inactive and at alpha 0, so activating it does not yet make the tip
    // visible; its alpha has to be raised too.
    tips.canvasGroup = &tipPanel.object().AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f});
    tips.text = &Engine::CreateLabel(tipPanel.object(), "Text", RectTransform::Stretch(), Engine::TextDef{.fontSize = 34.f});
    tipPanel.object().SetActive(false);
    if (auto data = Engine::Assets::Load(UI::GameTips::kAssetAddress).As<UI::GameTipsData>())
        tips.Apply(*data);
    else
        Engine::Log::Error("The gameplay tips ({}) could not be read; the floors load without them.", UI::GameTips::kAssetAddress);
    // The pointer is set whether or not the data could be read. After a failed read it leads to a
    // component to which no tips were applied, so code using it does not meet a null for that
    // reason.
    run.gameTips = &tips;

    // One group holds two full-screen panels, the colour and above it the picture. The colour
    // panel is opaque black from the start and is hidden only by the group's alpha of 0, so
    // raising that alpha darkens the screen. With blocksRaycasts off, the invisible layer does not
    // swallow presses meant for what lies beneath.
    Engine::Object& fade = Engine::CreatePanel(root, "Fade", RectTransform::Stretch(), Engine::Color::Clear()).object();
    run.canvasGroup = &fade.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f, .blocksRaycasts = false});
    run.fadeScreen = &Engine::CreatePanel(fade, "FadeScreen", RectTransform::Stretch(), Engine::Color::Black());
    run.fadeScreenImage = &Engine::CreatePanel(fade, "FadeScreenImage", RectTransform::Stretch(), Engine::Color::Clear());

    run.messageText = &Engine::CreateLabel(root, "Message", RectTransform::Stretch(), Engine::TextDef{.fontSize = 48.f});

    Engine::Image& loading = Engine::CreatePanel(root, "LoadingScreen", RectTransform::Stretch(), Engine::Color::Black());
    run.loadingScreen = &loading;
    // Both anchors share the height 0.08, so the bar stretches sideways only and takes its height
    // from sizeDelta. On a canvas 1920 wide it runs from 192 to 1728, which is 1536 wide, and is
    // 24 high.
    run.loadingBar = &Engine::CreateSlider(loading.object(), "LoadingBar",
                                           Engine::RectTransformDef{.anchorMin = {0.1f, 0.08f}, .anchorMax = {0.9f, 0.08f},
                                                                    .sizeDelta = {0.f, 24.f}},
                                           Engine::SliderDef{});
    loading.object().SetActive(false);
}

// The end-of-run screens, their buttons bound to the run controller.
void BuildRunEndScreens(Engine::World& world, GameManager& run, Meta::StatisticsManager& statistics) {
    const Meta::RunEndScreens screens = Meta::BuildRunEndScreens(world);
    statistics.statisticsCanvas = &screens.statistics->object();
    run.gearResultsCanvas = &screens.results->object();
    // Under the gear rows: the class's glyph level fills with the same points.
    Glyphs::BuildGlyphExpBar(screens.results->object(), {0.f, -170.f});
    Engine::Handle<GameManager> manager = &run;
    // Ties a button to a method of the run controller. The listener keeps a handle and the method
    // pointer, not a plain reference, so a press after the controller is destroyed does nothing.
    auto bind = [manager](Engine::Button* button, void (GameManager::*press)()) {
        button->onClick.AddListener([manager, press] {
            if (GameManager* m = manager.get()) (m->*press)();
        });
    };
    bind(screens.continueButton, &GameManager::StatisticsContinueButton);
    // Opened during the run, Escape or the pad's back button closes it as Continue does; at the
    // end of the run only Continue goes on.
    if (auto* keys = screens.statistics->object().GetComponent<Engine::FocusScope>())
        keys->onCancel = [manager] {
            // The state is looked up at the moment of the key press, not when the screen is built,
            // because the same screen serves both during the run and at its end.
            if (GameManager* m = manager.get(); m && m->gameState != GameState::EndGameStats) m->StatisticsContinueButton();
        };
    bind(screens.skipButton, &GameManager::EndExpProcess);
    bind(screens.returnButton, &GameManager::EndRun);
}

// The walkable town: its areas and characters from the designer data, the current class's
// character walking in it with the camera on it, the interact button, and every town screen
// under the switcher, opened by the characters by their screen group.
void BuildTown(Engine::Object& root, Meta::TownSceneManager& town) {
    TowerEntrance& entrance = BuildTownEntrance(root);
    const TownLayout layout = BuildTownLayout(root, town);
    // The town is seen from further away than a fight.
    if (auto* camera = Cameras::BuildGameplayCamera(root).object().GetComponent<Engine::Camera>()) camera->SetOrthographicSize(8.f);
    UI::InteractableUI& interact = UI::BuildInteractableUI(root);
    // No joystick in the town: a tap on the ground walks there.
    root.world().CreateObject("TapToWalk", &root).AddComponent<Player::TapToWalk>();
    // The switcher's definition starts with the generic message window and is filled by the loop
    // below. The interact button's canvas group serves as the commands group, so that button has
    // to exist before this.
    UI::HudSwitcherDef def{.screens = {},
                           .commands = interact.object().GetComponent<Engine::CanvasGroup>(),
                           .windows = {{.type = Meta::RequestType::GenericMessage}}};
    // Runs parallel to TownScreens(): entry i is the object built from row i. The connect loop
    // below depends on this, so each row must add exactly one entry and the table must keep its
    // order between calls.
    std::vector<Engine::Object*> screens;
    for (const TownScreen& row : TownScreens()) {
        Engine::Object& screen = row.build(root);
        screens.push_back(&screen);
        def.screens.push_back(&screen);
        // Windows are merged by request type and the first definition of a type wins. If two
        // screens ask for the same type, one window is made, with the settings of the earlier row;
        // a row that lists GenericMessage adds nothing, as that type is there from the start.
        for (const UI::RequestWindowDef& window : row.windows)
            if (std::none_of(def.windows.begin(), def.windows.end(), [&](const UI::RequestWindowDef& w) { return w.type == window.type; }))
                def.windows.push_back(window);
    }
    // The switcher takes the finished definition, so it comes after the loop that builds the
    // screens. The connect functions need both a screen and the switcher, which is why they run in
    // a second loop; rows without one are skipped.
    UI::HUDisplayManager& hud = UI::BuildHudSwitcher(root, def);
    for (std::size_t i = 0; i < screens.size(); ++i)
        if (TownScreens()[i].connect) TownScreens()[i].connect(*screens[i], hud);
    // Lets a character ask whether a screen of its category exists. The function captures nothing
    // and looks in the table itself, so it stays valid after this town is gone.
    Meta::NPCEntity::screenExists = [](UI::HudCategory category) {
        return std::any_of(TownScreens().begin(), TownScreens().end(), [&](const TownScreen& row) { return row.category == category; });
    };
    // Escape or Start in the town: the pause menu, whose quit leads back to the title.
    UI::PauseMenuUI& pause = UI::BuildPauseMenu(root);
    pause.quit = [manager = Engine::Handle<Meta::TownSceneManager>(&town)] {
        if (Meta::TownSceneManager* t = manager.get()) t->QuitToTitle();
    };
    // A handle is made from the entrance for the function below. A destroyed entrance then turns
    // the call into nothing instead of leaving a dangling reference.
    Engine::Handle<TowerEntrance> way = &entrance;
    town.fadeCanvas = entrance.fadeOverlay;
    town.enterTower = [way](bool save) {
        if (TowerEntrance* t = way.get()) t->EnterTower(save);
    };
    town.setDungeonLevel = [](int floor) { PlayerAccountManager::Instance().SetDungeonLevel(floor); };
    // Creates a character of the wanted class at a position. An empty id means the account's
    // current class, and an id for which no class is found falls back to it too; without a current
    // class nothing is created and the result is null. The position is set before
    // InitializeCharacter runs, so initialization already sees the character in its place. The
    // world is captured by reference and must outlive this function.
    town.instantiateCharacter = [&world = root.world()](const std::string& classId, Engine::Vec3 at) -> Player::Character* {
        const PlayerAccountManager& account = PlayerAccountManager::Instance();
        std::shared_ptr<const Player::CharacterDetailsSO> details = classId.empty() ? account.CurrentCharacter : account.GetClassById(classId);
        if (!details) details = account.CurrentCharacter;
        if (!details) return nullptr;
        Engine::Object& node = world.Instantiate(Player::CharacterTemplate());
        node.SetPosition(at);
        auto* spawned = node.GetComponent<Player::Character>();
        if (spawned) spawned->InitializeCharacter(*details);
        return spawned;
    };
    // A layout without music leaves playMusic as it was. Otherwise the track name is copied into
    // the function, since the layout is a local that ends with BuildTown.
    if (!layout.music.empty())
        town.playMusic = [music = layout.music] {
            if (MusicManager* m = MusicManager::Instance()) m->PlayMusic(MusicTrackSO{.musicClip = music}, 0.5f, 0.2f);
        };
    // Goes through the bag by slot index and passes on empty slots as well, so MoveToWarehouse is
    // what deals with a slot that holds nothing.
    entrance.storeBag = [] {
        Items::InventoriesManager& inventories = Items::InventoriesManager::Instance();
        Items::Inventory& bag = inventories.BagInventory();
        for (int i = 0; i < bag.slotCount(); ++i) inventories.MoveToWarehouse(bag, i);
    };
}

// The passives read the living enemies through this one helper; where the list lives is its
// business alone.
void ConnectPassives() {
    // Both the town and the run scene call this while they are built. The three sources below are
    // plain assignments, so a second call replaces them and does not stack them.
    Passives::ClassPassiveLibrary::Connect();
    // Living enemies are appended to the caller's list, which is not cleared first: a list that
    // already holds two entries still has them in front afterwards.
    Passives::aliveEnemiesSource = [](std::vector<Combat::EnemyEntity*>& into) {
        for (Enemies::Enemy* enemy : Enemies::Enemy::AliveEnemies()) into.push_back(enemy);
    };
    // The passives know enemies by their base type, and the flag belongs to Enemies::Enemy. An
    // entity that is not of that type counts as not materializing.
    Passives::enemyMaterializingSource = [](const Combat::EnemyEntity& enemy) {
        const auto* e = dynamic_cast<const Enemies::Enemy*>(&enemy);
        return e && e->Materializing;
    };
    // An empty result covers two cases, an enemy that is gone and one that has no details yet, so
    // callers have to handle a missing tier and must not take it for the lowest one.
    Passives::enemyTierSource = [](Engine::Handle<Enemies::Enemy> enemy) -> std::optional<Enemies::EnemyTier> {
        const Enemies::Enemy* e = enemy.get();
        if (!e || !e->EnemyDetails) return std::nullopt;
        return e->EnemyDetails->enemyTier;
    };
}

// The rewarded videos pause the current character through this.
void ConnectAds() {
    // Does nothing when there is no character or the character has no controller, as on the title
    // screen, so the ads may call it in any scene that connects them.
    Foundation::AdsManager::setCharacterEnabled = [](bool enabled) {
        if (Player::Character* c = Foundation::Utils::Character())
            if (Player::PlayerController* controller = c->playerController.get()) controller->SetEnableCharacter(enabled);
    };
    // The call is made to bring the manager up, and its result is not used. The hook is assigned
    // first so that it is in place from the manager's first moment.
    Foundation::AdsManager::Instance();
}

// Scene managers sit under one root, so that they belong to their scene and go with it.
Engine::ObjectTemplate TitleScene() {
    // The function in the template does not run here but when the template is instantiated, so
    // each load of the scene goes through these steps again. That is why one-time work, such as
    // the achievement event below, needs its own guard.
    return {"LoginScene", [](Engine::Object& root) {
                // The item data is read once, with the first scene.
                Items::Items::EnsureInitialized();
                Meta::MessagePopupManager::Instance();
                ConnectAds();
                Items::InventoriesManager::Instance();
                Economy::RozuvovCurrency::Instance();
                Items::CraftingRecipesHolder::Instance();
                Gear::GearingManager::Instance();
                // The achievements are read once, when their manager comes up.
                if (!Meta::AchievementManager::HasInstance()) {
                    // The manager is created before the event is raised, so that it exists when
                    // the event goes out. On a later visit to the title with the manager still
                    // alive, HasInstance is true and the event is not repeated.
                    Meta::AchievementManager::Instance();
                    GameStaticEvents::InvokeGameEvent(Settings::loadAchievementEvent);
                }
                Meta::QuestManager::Instance();
                BuildLoginScene(root);
            }};
}

// The town's statistics manager serves the statistics screen; the store was read before the
// town, so it takes its record now, or the town's next save would write an empty table.
void BuildTownStatistics(Engine::Object& root) {
    auto& statistics = root.world().CreateObject(Meta::StatisticsManager::kObjectName, &root).AddComponent<Meta::StatisticsManager>();
    // The lookup uses the component's own guid in the part of the store that belongs to no scene.
    // Without a record, as before anything was saved, the manager simply keeps its starting
    // values.
    if (auto record = Engine::SaveSystem::Store().Get(Engine::SaveStore::kSceneIndependent, statistics.GetGuid()))
        statistics.OnLoad(*record);
}

Engine::ObjectTemplate TownScene() {
    return {"TownScene", [](Engine::Object& root) {
                Meta::MessagePopupManager::Instance();
                ConnectAds();
                ConnectPassives();
                // The town manager is created early because BuildTown receives it by reference and
                // fills in its hooks.
                auto& town = root.world().CreateObject("TownSceneManager", &root).AddComponent<Meta::TownSceneManager>();
                BuildSceneAudio(root);
                Items::InventoriesManager::Instance();
                Glyphs::GlyphPathsManager::Instance();
                Economy::RozuvovCurrency::Instance();
                Items::CraftingRecipesHolder::Instance();
                root.world().CreateObject("CraftingManager", &root).AddComponent<Items::CraftingManager>();
                Gear::GearingManager::Instance();
                Meta::AchievementManager::Instance();
                // The statistics come before BuildTown, which builds the screen that reads them.
                BuildTownStatistics(root);
                BuildTown(root, town);
                BuildTownTutorial(root);
            }};
}

// The minimap and the floor map, with what they need of the enemies and the rooms.
Cameras::DungeonMap& BuildRunMaps(Engine::Object& root, GameManager& run) {
    // Builds the small map first, since the floor map keeps a pointer to it, then fills the hooks
    // through which both reach rooms, enemies and the run controller without depending on their
    // types.
    Cameras::Minimap& minimap = Cameras::BuildMinimap(root);
    // Rooms out of the minimap's view are switched off.
    auto& activeRooms = root.world().CreateObject("ActivateRooms", &root).AddComponent<Dungeon::ActivateRooms>();
    // Without a virtual camera, minimapCamera is left unset here.
    if (Engine::Object* camera = minimap.virtualCamera.get()) activeRooms.minimapCamera = camera->GetComponent<Engine::Camera>();
    // The minimap holds an enemy only as a handle and needs the object behind it; null tells it
    // that the enemy no longer exists.
    minimap.enemyObject = [](Engine::Handle<Enemies::Enemy> enemy) -> Engine::Object* {
        Enemies::Enemy* e = enemy.get();
        return e ? &e->object() : nullptr;
    };
    Cameras::DungeonMap& map = Cameras::BuildDungeonMap(root);
    map.minimapUI = &minimap.object();
    Engine::Handle<GameManager> manager = &run;
    map.rooms.messageOn = [manager] { return manager && manager->MessageOn(); };
    // Hands back the run controller's own fade routine for the map to run. If the controller is
    // gone, the caller gets an empty routine.
    map.rooms.fade = [manager](float from, float to, float seconds, Engine::Color colour) -> Engine::Routine {
        if (GameManager* m = manager.get()) return m->Fade(from, to, seconds, colour);
        return {};
    };
    // Undoes the switching off done for the minimap, so that the floor map can show the whole
    // floor. It only switches rooms on, and it passes over rooms that have no placed object.
    map.rooms.activateRoomsForDisplay = [] {
        Dungeon::DungeonBuilder* builder = Dungeon::DungeonBuilder::Instance();
        if (!builder) return;
        for (const auto& [id, room] : builder->dungeonBuilderRoomDictionary)
            if (room)
                if (Dungeon::InstantiatedRoom* placed = room->instantiatedRoom.get()) placed->object().SetActive(true);
    };
    // Finds the room a touched collider belongs to by searching up its parents, and returns it
    // only if the player may travel there. The entrance qualifies at once; another room must be
    // both visited and cleared. A collider outside a placed room gives null, the same answer as a
    // forbidden room.
    map.rooms.travelRoomOf = [](const Engine::Collider& collider) -> Engine::Handle<Dungeon::Room> {
        auto* placed = collider.object().GetComponentInParent<Dungeon::InstantiatedRoom>();
        Dungeon::Room* room = placed ? placed->room.get() : nullptr;
        if (!room) return nullptr;
        const bool entrance = room->roomNodeType && room->roomNodeType->isEntrance;
        if (entrance || (room->isClearedOfEnemies && room->isPreviouslyVisited)) return room;
        return nullptr;
    };
    // Lists the rooms open to travel. The condition is the same as in travelRoomOf above, and the
    // two must be changed together, or the map would offer rooms that it then refuses, or the
    // reverse.
    map.rooms.travelTargets = [] {
        std::vector<Cameras::TravelTarget> targets;
        Dungeon::DungeonBuilder* builder = Dungeon::DungeonBuilder::Instance();
        if (!builder) return targets;
        for (const auto& [id, room] : builder->dungeonBuilderRoomDictionary) {
            if (!room) continue;
            const bool entrance = room->roomNodeType && room->roomNodeType->isEntrance;
            if (!entrance && !(room->isClearedOfEnemies && room->isPreviouslyVisited)) continue;
            // Floor cells are world units; the middle of the room's cells.
            const Engine::Vec3 middle{(room->lowerBounds.x + room->upperBounds.x + 1) * 0.5f,
                                      (room->lowerBounds.y + room->upperBounds.y + 1) * 0.5f, 0.f};
            // The + 1 is there because the upper bound is itself a cell of the room. Cells 10 to
            // 19 cover the span from 10 to 20, and (10 + 19 + 1) * 0.5 gives its middle, 15.
            targets.push_back({room, middle});
        }
        return targets;
    };
    // The search starts from the chosen point, not from where the player stands. If no spawn
    // position is found, the point itself is used, so the caller gets a position in either case.
    map.rooms.spawnPositionNearest = [](Engine::Vec3 point) {
        return Dungeon::Utils::GetSpawnPositionNearestToPlayer(point).value_or(point);
    };
    return map;
}

// The floor list is moved into the template's function and kept there. It is copied into the run
// controller further down, so what the controller does to its list leaves this one intact.
Engine::ObjectTemplate RunScene(Floors floors) {
    return {"MainGameScene", [floors = std::move(floors)](Engine::Object& root) {
                Engine::World& world = root.world();
                Meta::MessagePopupManager::Instance();
                ConnectAds();
                Glyphs::GlyphPathsManager::Instance();
                Gear::GearingManager::Instance();
                BuildSceneAudio(root);
                ConnectPassives();
                // The pools are read when the pool manager starts, at the scene's first frame; the
                // one just built is not registered before the scene is complete.
                PoolManager* pools = PoolManager::Instance();
                // The search under the root finds only what has already been built there, so
                // BuildSceneAudio, the one call above that is given the root, has to stay ahead of
                // it.
                if (!pools) pools = root.GetComponentInChildren<PoolManager>(true);
                if (pools) AddCombatPools(*pools);
                Items::PrepareDropConfigs();
                Enemies::PrepareEnemyKinds();
                world.CreateObject("ActionChainManager", &root).AddComponent<Combat::ActionChainManager>();
                auto& biomes = world.CreateObject("BiomeManager", &root).AddComponent<Dungeon::BiomeManager>();
                Combat::LoadBiomeAffinities(biomes);
                Engine::Handle<Dungeon::BiomeManager> biomeKeeper = &biomes;
                // The booster's hook is static and survives the scene, hence the handle: after the
                // run's biome manager is destroyed, a call changes nothing until the next run
                // scene assigns the hook again.
                Items::BiomeShiftBooster::shiftChanceTarget = [biomeKeeper](float chance) {
                    if (Dungeon::BiomeManager* b = biomeKeeper.get()) b->BiomeShiftBoost(chance);
                };
                world.CreateObject("DungeonBuilder", &root).AddComponent<Dungeon::DungeonBuilder>();
                world.CreateObject("EnemySpawner", &root).AddComponent<Dungeon::EnemySpawner>();
                world.CreateObject("RoomPathGrids", &root).AddComponent<RoomPathGridSource>();
                world.CreateObject("EnemySummoner", &root).AddComponent<EnemySummonerSource>();
                auto& architect = world.CreateObject("TowerArchitect", &root).AddComponent<Dungeon::TowerArchitect>();
                // Restored runs find their passives through the architect, by saved id.
                for (const auto& passive : Passives::PassiveLibrary::All()) architect.AddPassiveAbility(passive);
                // An id that the item data does not know gives an empty result, which keeps an
                // unknown item apart from one of the lowest rarity.
                architect.itemRarity = [](const std::string& id) -> std::optional<Gear::Rarity> {
                    const std::shared_ptr<const Items::InventoryUnit> item = Items::Items::TryGetItem(id);
                    return item ? std::optional(item->itemRarity) : std::nullopt;
                };
                // Without an account the answer is that there is no saved run. The flag is read on
                // each call, so a change during the scene is seen.
                architect.hasSavedRun = [] {
                    const PlayerAccountManager* account = PlayerAccountManager::TryInstance();
                    return account && account->HasTowerSavedData;
                };
                architect.architectAvatar = &Dungeon::CreateArchitectAvatar(root, architect.architectAvatarData);
                auto& statistics = world.CreateObject(Meta::StatisticsManager::kObjectName, &root).AddComponent<Meta::StatisticsManager>();
                Engine::Object& shake = world.CreateObject("ScreenShakeManager", &root);
                shake.AddComponent<Engine::ImpulseSource>();
                shake.AddComponent<ScreenShakeManager>();

                Engine::Object& saves = world.CreateObject("TowerSaveManager", &root);
                auto& saveManager = saves.AddComponent<TowerSaveManager>();
                auto& hp = world.CreateObject("HealthPotions", &saves).AddComponent<Items::PotionStore>();
                // Both stores are the same component and differ by potionType alone. The type is
                // therefore set directly after creation, before the save manager and the potion
                // buttons receive them.
                hp.potionType = Items::PotionType::HealthPotion;
                auto& mp = world.CreateObject("ManaPotions", &saves).AddComponent<Items::PotionStore>();
                mp.potionType = Items::PotionType::ManaPotion;
                saveManager.hpPotionStore = &hp;
                saveManager.mpPotionStore = &mp;
                saveManager.savedText = &world.CreateObject("SavedText", &saves, false);

                Engine::Object& hud = world.CreateObject("MainHud", &root);
                // The revive menu is built before the run controller, which takes a pointer to it.
                // Its uiAssignSkill can be filled in only later, when the skill upgrade window
                // exists.
                UI::ReviveMenuUI& revive = UI::BuildReviveMenu(hud);
                auto& inventoryInput = world.CreateObject("InventoryInput", &hud).AddComponent<Items::InventoryInputHandler>();

                auto& run = world.CreateObject("GameManager", &root).AddComponent<GameManager>();
                run.dungeonLevelList = floors;
                run.mainHud = &hud;
                run.reviveMenu = &revive;
                run.inputManager = &inventoryInput;
                BuildRunEndScreens(world, run, statistics);
                BuildRunScreens(world, run);
                const UI::RunHud vitals = UI::BuildRunHud(world);
                UI::BuildPotionButtons(vitals.vitals->object().root(), hp, mp);
                hp.takeStoredPotions = mp.takeStoredPotions = true;
                Economy::RozuvovCurrency::Instance();
                Meta::AchievementManager::Instance();
                Meta::QuestManager::Instance();
                // The Rozuvov picked up in this run, under the vitals.
                Economy::RozuvovUI::Build(vitals.vitals->object().root(),
                                          {.anchorMin = {0.f, 1.f}, .anchorMax = {0.f, 1.f}, .pivot = {0.f, 1.f},
                                           .anchoredPosition = {194.f, -142.f}, .sizeDelta = {260.f, 40.f}},
                                          true);
                UI::PlayerTouchControls& touchControls = UI::BuildPlayerTouchControls(world);
                UI::SkillUpgraderUI& upgrades = UI::BuildSkillUpgradeWindow(world);
                UI::SkillDetailsDisplay& skillDetails = UI::BuildSkillDetailsPanel(world);
                // The skill point panel is part of the upgrade window and is looked up from that
                // window's root. The revive menu and the reward window share this one panel, so
                // this line must run before the reward window copies the pointer below.
                revive.uiAssignSkill = upgrades.object().root().GetComponentInChildren<UI::AssignSkillPointUI>();
                UI::RewardSelectionDisplay& rewards = UI::BuildRewardSelectionWindow(world);
                // The panel has to be built before the next line, which reads
                // architect.interactionUI to move the panel's canvas under the HUD.
                UI::BuildArchitectPanel(world, architect);
                architect.interactionUI->object().root().SetParent(&hud, false);
                architect.rewardScreen = &UI::BuildRetraceWindow(world).object();
                rewards.uiAssignSkill = revive.uiAssignSkill;
                rewards.uiElements.push_back(&touchControls.object());
                // The HUD's canvases go with the MainHud, which the end of the run hides.
                for (Engine::Object* canvas : {&vitals.vitals->object().root(), &touchControls.object().root(),
                                               &upgrades.object().root(), &rewards.object().root(), &skillDetails.object().root()})
                    canvas->SetParent(&hud, false);
                // The camera is needed by the tutorial on the next line, so these two keep their
                // order.
                Cameras::CameraTarget& camera = Cameras::BuildGameplayCamera(root);
                BuildTowerTutorial(root, camera);
                Cameras::DungeonMap& map = BuildRunMaps(root, run);
                map.uiElements.push_back(&touchControls.object());
                // The bag, like the revive menu, is built directly under the HUD and so needs no
                // place in the loop above that moves canvases there.
                UI::BagWindowUI& bag = UI::BuildBagWindow(hud);
                touchControls.bagInventory = &bag.object();
                UI::HUDisplayManager& switcher =
                    UI::BuildHudSwitcher(root, {.screens = {&Meta::BuildQuestPanelScreen(root).object()},
                                                .commands = touchControls.object().GetComponent<Engine::CanvasGroup>(),
                                                .windows = {{.type = Meta::RequestType::GenericMessage},
                                                            {.type = Meta::RequestType::DeleteFromBagRequest, .confirm = true}}});
                Engine::Handle<UI::BagCommandsUI> bagCommands = bag.commands;
                // Index 1 is the second entry of the windows list above, the request to delete
                // from the bag, which is declared with confirm set. Putting another window ahead
                // of it would tie the deletion to the wrong button, so the index and the list must
                // change together.
                if (Engine::Button* yes = switcher.requestMessages[1]->confirmButton.get())
                    yes->onClick.AddListener([bagCommands] {
                        if (UI::BagCommandsUI* c = bagCommands.get()) c->DestroyItem();
                    });
            }};
}

// A class id's class: from its asset once loaded, before that from the id, which is the class's
// name in the shipped data.
std::optional<Meta::CharacterClass> ClassOfId(const PlayerAccountManager& account, const std::string& id) {
    // The asset is tried first, and a valid id that still yields no details falls through to the
    // name. The id "Warrior" thus gives CharacterClass::Warrior even before the assets are loaded,
    // while an id that matches no enum name gives an empty result.
    if (account.IsValid(id))
        if (auto details = account.GetClassById(id)) return details->characterClass;
    return Engine::ParseEnumName<Meta::CharacterClass>(id);
}

// The glyphs reach the account and the enemies, which sit above them, through these.
void ConnectGlyphs() {
    // The whole set of functions is assigned at once. They look the account up on each call, so
    // they can be installed before an account exists and follow it when it appears.
    Glyphs::GlyphPathsManager::account = {
        .playerId =
            [] {
                PlayerAccountManager* account = PlayerAccountManager::TryInstance();
                return account ? account->PlayerID : std::string("TestPlayerID");
            },
        .unlockedClasses =
            [] {
                // Ids that lead to no class are left out, so the list can be shorter than
                // unlockedCharacters and its positions need not match.
                std::vector<Meta::CharacterClass> classes;
                if (PlayerAccountManager* account = PlayerAccountManager::TryInstance())
                    for (const std::string& id : account->unlockedCharacters)
                        if (std::optional<Meta::CharacterClass> c = ClassOfId(*account, id)) classes.push_back(*c);
                return classes;
            },
        .classOf = [](const std::string& id) -> std::optional<Meta::CharacterClass> {
            PlayerAccountManager* account = PlayerAccountManager::TryInstance();
            return account ? ClassOfId(*account, id) : std::nullopt;
        },
        .currentClass =
            [] {
                PlayerAccountManager* account = PlayerAccountManager::TryInstance();
                // Without an account or a chosen character the glyphs get None, not a playable
                // class.
                return account && account->CurrentCharacter ? account->CurrentCharacter->characterClass : Meta::CharacterClass::None;
            },
    };
    // Stats that belong to something other than an enemy, such as the player, give an empty
    // handle.
    Glyphs::Effects::GlyphEnemyLookup::enemyOf = [](Combat::EntityStats& stats) -> Engine::Handle<Enemies::Enemy> {
        return stats.object().GetComponent<Enemies::Enemy>();
    };
}

// The character selection reads the classes from the account and pays from the balance.
void ConnectCharacterAccount() {
    // Fills in the functions of one shared object through which the selection screen sees the
    // account. The reading functions answer false or null while there is no account, so the screen
    // can ask at any time.
    UI::CharacterAccount& account = UI::CharacterAccount::Get();
    account.assetsLoaded = [] {
        const PlayerAccountManager* a = PlayerAccountManager::TryInstance();
        return a && a->CharacterAssetLoaded;
    };
    account.isUnlocked = [](const std::string& id) {
        const PlayerAccountManager* a = PlayerAccountManager::TryInstance();
        return a && a->IsCharacterUnlocked(id);
    };
    account.getClass = [](const std::string& id) -> std::shared_ptr<const Player::CharacterDetailsSO> {
        const PlayerAccountManager* a = PlayerAccountManager::TryInstance();
        // The id is checked with IsValid before the class is fetched, so an unknown or not yet
        // loaded class comes back as null.
        return a && a->IsValid(id) ? a->GetClassById(id) : nullptr;
    };
    account.unlock = [](const std::string& id) { PlayerAccountManager::Instance().UnlockCharacter(id); };
    account.canAfford = [](int amount) { return Economy::RozuvovCurrency::Instance().CanAfford(amount); };
}

}  // namespace

// Sets up the hooks first and registers the scenes last, so the hooks are in place before a scene
// builder can run. No scene is loaded here; the functions handed to the scene list are called when
// their scene is opened.
void GameScenes::Register(Engine::World& world, GameScenesDefinition definition) {
    // The town's player blinks too.
    Abilities::Visuals::VisualPrefabs::Register();
    // Crafts are paid from the balance and act on its answer.
    Items::CraftingManager::removeRozuvov = [](int amount) { return Economy::RozuvovCurrency::Instance().RemoveRozuvov(amount); };
    Items::TownPayments::canAfford = [](int amount) { return Economy::RozuvovCurrency::Instance().CanAfford(amount); };
    // Several managers ask for the player id in this way, and the glyphs do so in ConnectGlyphs.
    // The fallback must be the same text in all these places, or data used without an account
    // would be split between different ids.
    Economy::RozuvovCurrency::accountPlayerId = [] {
        PlayerAccountManager* account = PlayerAccountManager::TryInstance();
        return account ? account->PlayerID : std::string("TestPlayerID");
    };
    Meta::AchievementManager::accountPlayerId = [] {
        PlayerAccountManager* account = PlayerAccountManager::TryInstance();
        return account ? account->PlayerID : std::string("TestPlayerID");
    };
    Items::InventoriesManager::accountPlayerId = [] {
        PlayerAccountManager* account = PlayerAccountManager::TryInstance();
        return account ? account->PlayerID : std::string("TestPlayerID");
    };
    // Copies the function assigned just above, so it must come after that assignment; a later
    // change of the inventories' hook would not reach this copy. The same holds for the gearing
    // manager below.
    Meta::StatisticsManager::accountPlayerId = Items::InventoriesManager::accountPlayerId;
    InstallRewardWheelGrants();
    // Without an account the list is empty. It is returned by value, so the canvas works on its
    // own copy.
    Meta::PersistentStatisticsCanvas::unlockedClasses = [] {
        const PlayerAccountManager* account = PlayerAccountManager::TryInstance();
        return account ? account->charactersClasses : std::vector<Meta::CharacterClass>{};
    };
    Meta::PersistentStatisticsCanvas::currentClass = [] {
        const PlayerAccountManager* account = PlayerAccountManager::TryInstance();
        // The fallback is Warrior where the glyphs use None, so the statistics canvas gets a real
        // class even before one is chosen.
        return account && account->CurrentCharacter ? account->CurrentCharacter->characterClass : Meta::CharacterClass::Warrior;
    };
    ConnectGlyphs();
    ConnectCharacterAccount();
    SetEffects::RegisterSetEffects();
    Gear::GearingManager::accountPlayerId = Items::InventoriesManager::accountPlayerId;
    Gear::GearingManager::accountFirstLoad = [] {
        const PlayerAccountManager* account = PlayerAccountManager::TryInstance();
        return account && account->FirstLoad;
    };
    Items::InstallGearLink();
    world.scenes().Register(std::string(Settings::loginSceneName),
                            [](Engine::World& w) { w.Instantiate(TitleScene()); });
    world.scenes().Register(std::string(Settings::townSceneName), [](Engine::World& w) { w.Instantiate(TownScene()); });
    // The list is taken out of the definition so that the run scene's function can keep its own
    // copy after Register has returned.
    Floors floors = std::move(definition.floors);
    world.scenes().Register(std::string(Settings::runSceneName), [floors](Engine::World& w) {
        // The choice is made at each load of the run scene. A definition with two floors gives a
        // run of those two, while an empty one has the floors read from the designer data at that
        // moment, and again at the next load.
        w.Instantiate(RunScene(floors.empty() ? FloorsFromData() : floors));
    });
}

}  // namespace Duskreach::Foundation
