#include "foundation/feedback/tower_entrance.h"

#include "engine/canvas/focus_scope.h"
#include "engine/canvas/widget_builders.h"
#include "engine/text/localization.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/save/save_system.h"
#include "engine/flow/tweens.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/text/locale_preloader.h"
#include "foundation/shared/settings.h"

namespace Duskreach::Foundation {

void TowerEntrance::OnStart() {
    // The town reads the store again: the account drops an unfinished run once the town is reached.
    Engine::SaveSystem::Load();
    if (Engine::Button* button = enterButton.get()) button->onClick.AddListener([this] { EnterButton(); });
}

void TowerEntrance::EnterButton() {
    if (entering_) return;
    if (askToEnter)
        askToEnter();
    else
        EnterTower();
}

void TowerEntrance::OnApplicationPause(bool paused) {
    if (paused && !Engine::SaveSystem::loadFailed()) Engine::SaveSystem::Save();
}

void TowerEntrance::OnApplicationQuit() {
    if (!Engine::SaveSystem::loadFailed()) Engine::SaveSystem::Save();
}

void TowerEntrance::EnterTower() {
    if (entering_) return;
    entering_ = true;
    if (Engine::Button* button = enterButton.get()) button->SetInteractable(false);
    Engine::Routines::Start(*this, EnterRoutine());
}

Engine::Routine TowerEntrance::EnterRoutine() {
    // Every run starts with an empty bag: what may not be carried goes first, the rest after.
    GameStaticEvents::InvokeGameEvent(Settings::enterTower);
    if (storeBag) storeBag();
    // Before the tower, so that the run scene's load finds no run the player left behind.
    if (!Engine::SaveSystem::loadFailed()) Engine::SaveSystem::Save();
    GameStaticEvents::InvokeGameEvent(Settings::sceneChanging);
    if (Engine::Image* screen = loadingScreen.get()) {
        screen->SetColor(Engine::Color::Black());
        screen->object().SetActive(true);
    }
    Engine::Handle<Engine::Image> screen(loadingScreen);
    GameStaticEvents::RequestLoadScreenEvent(std::string(Settings::toTowerLoadScreen), [screen](const Engine::Sprite* picture) {
        Engine::Image* image = screen.get();
        if (!image || !picture) return;
        image->SetSprite(*picture);
        Engine::Tweens::FromTo<Engine::Color>(Engine::Color::Black(), Engine::Color::White(), 0.25f, [screen](Engine::Color c) {
            if (screen) screen->SetColor(c);
        }, {.ease = Engine::Ease::OutQuad, .owner = &image->object()});
    });
    // The scene change has set the class assets aside until the run scene loads them again,
    // so only the language tables are waited for here.
    co_await Engine::WaitUntil([] { return LocalePreloader::Ready(); });
    object().world().scenes().LoadAsync(Settings::runSceneName);
}

TowerEntrance& BuildTownEntrance(Engine::Object& root) {
    Engine::World& world = root.world();
    TowerEntrance& entrance = world.CreateObject("TowerEntrance", &root).AddComponent<TowerEntrance>();
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, "TownCanvas", 0);
    canvas.object().SetParent(&root, false);
    Engine::Object& ui = canvas.object();
    Engine::CreatePanel(ui, "Background", Engine::RectTransform::Stretch(), Engine::Color{0.16f, 0.22f, 0.14f, 1.f});
    Engine::CreateLabel(ui, "Name", Engine::RectTransform::At({0.5f, 0.5f}, {0.f, 200.f}, {1200.f, 140.f}),
                        {.text = Engine::Localization::GetString("UI_Strings", "Village"), .fontSize = 96.f});
    Engine::WidgetStyle style;
    style.background = Engine::Color{0.22f, 0.19f, 0.36f, 1.f};
    style.fontSize = 40.f;
    entrance.enterButton = &Engine::CreateButton(ui, "EnterTower", Engine::RectTransform::At({0.5f, 0.5f}, {0.f, -80.f}, {520.f, 96.f}),
                                                 Engine::Localization::GetString("UI_Strings", "EnterTower"), style);
    // Enter or the gamepad's south button on the focused button walks into the tower.
    ui.AddComponent<Engine::FocusScope>().firstFocus = entrance.enterButton.get();
    Engine::Image& loading = Engine::CreatePanel(ui, "LoadingScreen", Engine::RectTransform::Stretch(), Engine::Color::Black());
    loading.object().SetActive(false);
    entrance.loadingScreen = &loading;
    return entrance;
}

}  // namespace Duskreach::Foundation
