#include "foundation/feedback/tower_entrance.h"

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

void TowerEntrance::EnterTower(bool save) {
    if (entering_) return;
    entering_ = true;
    Engine::Routines::Start(*this, EnterRoutine(save));
}

Engine::Routine TowerEntrance::EnterRoutine(bool save) {
    // Every run starts with an empty bag: what may not be carried goes first, the rest after.
    GameStaticEvents::InvokeGameEvent(Settings::enterTower);
    if (storeBag) storeBag();
    // Before the tower, so that the run scene's load finds no run the player left behind.
    if (save && !Engine::SaveSystem::loadFailed()) Engine::SaveSystem::Save();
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
    Engine::CreateLabel(ui, "Name", Engine::RectTransform::At({0.5f, 1.f}, {0.f, -50.f}, {600.f, 70.f}),
                        {.text = Engine::Localization::GetString("UI_Strings", "Village"), .fontSize = 44.f});
    Engine::Image& loading = Engine::CreatePanel(ui, "LoadingScreen", Engine::RectTransform::Stretch(), Engine::Color::Black());
    loading.object().SetActive(false);
    entrance.loadingScreen = &loading;
    // Drawn only: the overlay never takes a click.
    Engine::Image& overlay = Engine::CreatePanel(ui, "FadeOverlay", Engine::RectTransform::Stretch(), Engine::Color::Black());
    overlay.object().AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f, .interactable = false, .blocksRaycasts = false});
    entrance.fadeOverlay = overlay.object().GetComponent<Engine::CanvasGroup>();
    return entrance;
}

}  // namespace Duskreach::Foundation
