/*
 * Subscribes a logging handler to the game's string channel when the component is created and
 * hands the subscription to Keep; StartGameEventReport puts the component on an object that scene
 * loads leave alone.
 */
#include "app/game_event_report.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"

#include <string>

namespace Duskreach::App {

void GameEventReport::OnCreate() {
    Keep(Foundation::GameStaticEvents::OnGameEvent.Subscribe(
        [](std::string_view name) { Engine::Log::Info("Game event: {}", std::string(name)); }));
}

void StartGameEventReport(Engine::World& world) {
    Engine::Object& o = world.CreateObject("GameEventReport");
    world.DontDestroyOnLoad(o);
    o.AddComponent<GameEventReport>();
}

}  // namespace Duskreach::App
