/*
 * Stores progress and then hands over to a routine that polls an asynchronous scene load once per
 * frame, testing its handle to the menu after its waits because the menu may be gone by then.
 */
#include "ui/main_menu_ui.h"

#include "engine/canvas/slider.h"
#include "engine/core/log.h"
#include "engine/core/scenes.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/save/save_system.h"
#include "foundation/audio/sound_effect_manager.h"
#include "foundation/resources/game_resources.h"

#include <algorithm>

namespace Duskreach::UI {

void MainMenuUI::OnStart() { Engine::SaveSystem::Load(); }

void MainMenuUI::OnApplicationQuit() { Engine::SaveSystem::Save(); }

void MainMenuUI::PlayGame() {
    Engine::SaveSystem::Save();
    if (Foundation::SoundEffectManager* sounds = Foundation::SoundEffectManager::Instance())
        sounds->PlaySoundEffect(&Foundation::GameResources::Instance().playRunSoundEffect);
    Engine::Routines::Start(*this, LoadGame(this));
}

Engine::Routine MainMenuUI::LoadGame(Engine::Handle<MainMenuUI> self) {
    if (Engine::Object* screen = self->loadingScreen.get()) screen->SetActive(true);
    co_await Engine::WaitSeconds(kLoadingDelay);
    if (!self) co_return;
    Engine::World& world = self->object().world();
    if (!world.scenes().Has(self->gameScene)) {
        Engine::Log::Error("The title menu cannot load the scene '{}': there is none", self->gameScene);
        co_return;
    }
    std::shared_ptr<Engine::SceneLoadOperation> load = world.scenes().LoadAsync(self->gameScene);
    // A null operation ends the routine here without touching the bar.
    while (load && !load->isDone()) {
        if (!self) co_return;
        // Progress is rescaled so that the bar is full when the scene is ready: a reported 0.45
        // gives 0.5, and anything above 0.9 is clamped to 1.
        if (Engine::Slider* bar = self->loadingBar.get()) bar->SetValue(std::clamp(load->progress() / kReadyProgress, 0.f, 1.f));
        co_await Engine::NextFrame();
    }
}

}  // namespace Duskreach::UI
