/*
 * Switches the player's footstep sound as the player enters and leaves a floor area, by sending
 * the sound to the player's motion hub.
 */
#include "dungeon/scenery/stepping_sound_effect_changer.h"

#include "combat/motion_events.h"
#include "dungeon/room.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "foundation/shared/run_controller.h"
#include "foundation/shared/settings.h"

namespace Duskreach::Dungeon {

const Foundation::SoundEffectSO* SteppingSoundEffectChanger::DefaultStepSound() {
    if (const Foundation::RunController* run = Foundation::RunController::Current()) {
        const Room* room = run->GetCurrentRoom();
        // Within a run the town's sound is not consulted: no current room means no sound.
        return room ? &room->roomStepSoundEffect : nullptr;
    }
    return townStepSound ? townStepSound() : nullptr;
}

Combat::MotionEvents* SteppingSoundEffectChanger::PlayerHub(const Engine::Collider& other) {
    // The player's trigger colliders are ignored, so only the solid body counts as being inside.
    if (other.isTrigger() || !other.CompareTag(Foundation::Settings::playerTag)) return nullptr;
    return other.object().GetComponentInParent<Combat::MotionEvents>();
}

void SteppingSoundEffectChanger::Touch(const Engine::Collider& other) {
    Combat::MotionEvents* hub = PlayerHub(other);
    if (!hub) return;
    motionEvents_ = hub;
    // This runs on stay as well as on enter, so after leaving one of two overlapping areas the
    // other takes the sound back from the default.
    hub->InvokeStepSoundEffectChangedEvent(&stepSoundEffect);
}

void SteppingSoundEffectChanger::OnTriggerExit(Engine::Collider& other) {
    Combat::MotionEvents* hub = PlayerHub(other);
    if (!hub) return;
    hub->InvokeStepSoundEffectChangedEvent(DefaultStepSound());
}

}  // namespace Duskreach::Dungeon
