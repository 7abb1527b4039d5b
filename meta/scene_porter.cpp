#include "meta/scene_porter.h"

#include "combat/character_events.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/collider.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/npc_type.h"
#include "foundation/shared/settings.h"

#include <algorithm>
#include <cctype>

namespace Duskreach::Meta {

using Foundation::GameStaticEvents;

bool ScenePorter::SameAddress(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// For its whole life: the destination's area is hidden until the traveller gets there.
void ScenePorter::OnCreate() { Keep(GameStaticEvents::OnTryDestinationTeleport.Subscribe(this, &ScenePorter::HandleTryTeleport)); }

void ScenePorter::OnTriggerEnter(Engine::Collider& other) {
    if (other.CompareTag(Foundation::Settings::groundHitbox)) PlayerEntered();
}

void ScenePorter::OnTriggerExit(Engine::Collider& other) {
    if (other.CompareTag(Foundation::Settings::groundHitbox)) PlayerLeft();
}

void ScenePorter::PlayerEntered() { GameStaticEvents::InvokeInteractionEvent(Foundation::NPCType::Porter, this); }

void ScenePorter::PlayerLeft() { GameStaticEvents::InvokeInteractionEvent(Foundation::NPCType::None, nullptr); }

void ScenePorter::Interact() {
    // Before the town's character exists there is nobody to move.
    Engine::Object* traveller = character ? character() : nullptr;
    if (!traveller) return;
    GameStaticEvents::InvokeDestinationTeleportEvent(traveller, destinationScene, destination);
}

void ScenePorter::HandleTryTeleport(Engine::Object* target, ActiveScene scene, const std::string& to) {
    if (!target || !SameAddress(to, address)) return;
    GameStaticEvents::InvokeTeleportEvent(scene);
    // Run by the traveller, which is about while this porter's area is still hidden.
    Engine::Routines::Start(*target, TeleportTarget(Engine::ObjectHandle(target), spawnPoint, addressDirection));
}

Engine::Routine ScenePorter::TeleportTarget(Engine::ObjectHandle target, Engine::Vec3 spawnPoint, Foundation::FaceDirection addressDirection) {
    // The town fades to black over a second; the traveller moves while it is dark.
    co_await Engine::WaitUnscaledSeconds(1.f);
    Engine::Object* t = target.get();
    if (!t) co_return;
    t->SetPosition(spawnPoint);
    if (auto* events = t->GetComponent<Player::CharacterEvents>()) events->InvokeChangeFaceDirectionEvent(addressDirection, {});
}

}  // namespace Duskreach::Meta
