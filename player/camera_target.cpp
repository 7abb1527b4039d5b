/*
 * Steers the follow camera by changing who is in its target group and how much the view shows. The
 * group is emptied when the dungeon map opens and filled again when it closes or a character is
 * made. Combat and room-cleared events switch the view size, independently of the group.
 */
#include "player/camera_target.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/flow/tweens.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/camera.h"
#include "engine/render/follow_camera.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"
#include "player/character.h"

namespace Duskreach::Cameras {

using Foundation::GameStaticEvents;
using Foundation::Settings;

void CameraTarget::OnCreate() {
    if (!targetGroup) targetGroup = object().GetComponent<Engine::FollowCamera>();
}

void CameraTarget::OnEnable() {
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &CameraTarget::HandleGameEvent));
    Keep(GameStaticEvents::OnEnterCombat.Subscribe([this] { SetViewSize(combatViewSize); }));
    Keep(GameStaticEvents::OnRoomCleared.Subscribe([this](Engine::Handle<Dungeon::Room>) { SetViewSize(roomViewSize); }));
}

void CameraTarget::SetViewSize(float size) {
    if (auto* camera = object().GetComponent<Engine::Camera>()) camera->SetOrthographicSize(size);
}

void CameraTarget::OnStart() { FocusOnPlayer(); }

// Clears before looking for the player, so the group ends up empty when there is none. The snap
// places the camera on the player at once instead of letting it glide there.
void CameraTarget::FocusOnPlayer() {
    Engine::FollowCamera* group = targetGroup.get();
    if (!group) return;
    group->ClearMembers();
    Player::Character* player = Foundation::Utils::Character();
    if (!player) return;
    group->AddMember(&player->object(), kPlayerWeight, kPlayerRadius);
    group->SnapToTarget();
}

void CameraTarget::ClearTargetGroup() {
    if (Engine::FollowCamera* group = targetGroup.get()) group->ClearMembers();
}

// Moves this object, not the target, whose position is read once at the call. An empty callback is
// allowed.
void CameraTarget::FocusOnTarget(const Engine::Object& target, float duration, std::function<void()> onComplete) {
    Engine::Tweens::Move(object(), target.position(), duration, {.ease = Engine::Ease::OutQuad})
        .OnComplete([done = std::move(onComplete)] {
            if (done) done();
        });
}

// A character made after OnStart is picked up here.
void CameraTarget::HandleGameEvent(std::string_view name) {
    if (name == Settings::dungeonMapOpened)
        ClearTargetGroup();
    else if (name == Settings::dungeonMapClosed || name == Settings::characterInstantiated)
        FocusOnPlayer();
}

CameraTarget& BuildGameplayCamera(Engine::Object& parent) {
    Engine::Object& rig = parent.world().CreateObject("Main Camera", &parent);
    rig.SetTag("MainCamera");
    // Starts with all 32 layers and takes one bit out: layer 5 would give 0xFFFFFFDF. A negative
    // index would be an invalid shift, so the mask then stays full.
    unsigned shown = 0xFFFFFFFFu;
    // The minimap's icons are drawn by its own camera only.
    if (int minimap = Engine::LayerMask::NameToLayer("Minimap"); minimap >= 0) shown &= ~(1u << minimap);
    rig.AddComponent<Engine::Camera>(
        Engine::CameraDef{.orthographicSize = 6.f, .background = {0.05f, 0.05f, 0.08f, 1.f}, .cullingMask = shown});
    // Added before CameraTarget, which looks for it on its own object in OnCreate.
    rig.AddComponent<Engine::FollowCamera>(Engine::FollowCameraDef{.damping = 0.25f});
    return rig.AddComponent<CameraTarget>();
}

}  // namespace Duskreach::Cameras
