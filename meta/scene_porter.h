#pragma once
// A porter: using it sends the town's character to the porter whose address is its destination
// (letter case aside), which places the traveller at its spawn point once the screen is dark.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"
#include "foundation/shared/active_scene.h"
#include "foundation/shared/face_direction.h"
#include "foundation/shared/i_interactable.h"

#include <functional>
#include <string>
#include <string_view>

namespace Duskreach::Meta {

class ScenePorter : public Engine::Component, public UI::IInteractable {
public:
    std::string address;
    std::string destination;
    ActiveScene destinationScene = ActiveScene::MainTown;
    // Where an arriving traveller stands, and which way it then faces.
    Engine::Vec3 spawnPoint{};
    Foundation::FaceDirection addressDirection = Foundation::FaceDirection::S;
    std::string displayName;
    // The traveller: the town's character, when there is one.
    std::function<Engine::Object*()> character;

    void Interact() override;
    std::string GetInteractableSprite() const override { return displayName; }
    void PlayerEntered();
    void PlayerLeft();

    // Addresses are matched as the designer wrote them, letter case aside.
    static bool SameAddress(std::string_view a, std::string_view b);

protected:
    void OnCreate() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    void HandleTryTeleport(Engine::Object* target, ActiveScene scene, const std::string& to);
    static Engine::Routine TeleportTarget(Engine::ObjectHandle target, Engine::Vec3 spawnPoint, Foundation::FaceDirection addressDirection);
};

}  // namespace Duskreach::Meta
