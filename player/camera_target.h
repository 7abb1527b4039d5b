#pragma once
// Decides what the gameplay camera's target group frames: the player alone, nothing while the
// floor map is open (the map moves the group itself), or this object while a tutorial carries
// it to a point of interest. It sits on the follow camera's object; BuildGameplayCamera makes
// that rig for a scene.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

#include <functional>
#include <string_view>

namespace Duskreach::Engine {
class FollowCamera;
class Object;
}  // namespace Duskreach::Engine

namespace Duskreach::Cameras {

class CameraTarget : public Engine::Component {
public:
    static constexpr float kPlayerWeight = 1.f;
    static constexpr float kPlayerRadius = 2.5f;

    // The group on the same object; found on creation when not set.
    Engine::Handle<Engine::FollowCamera> targetGroup;
    // The view's half height in a room, and while its fight is on (wider, so the player sees
    // the enemies around).
    float roomViewSize = 6.f;
    float combatViewSize = 7.5f;

    // The group holds exactly the current player, when there is one.
    void FocusOnPlayer();
    void ClearTargetGroup();
    // Carries this object to the target's position (ease-out) and then calls onComplete.
    void FocusOnTarget(const Engine::Object& target, float duration, std::function<void()> onComplete);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

private:
    void HandleGameEvent(std::string_view name);
    void SetViewSize(float size);
};

// The scene's main camera: a camera that follows its target group, with the target component.
CameraTarget& BuildGameplayCamera(Engine::Object& parent);

}  // namespace Duskreach::Cameras
