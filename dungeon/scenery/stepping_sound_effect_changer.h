#pragma once
// A floor area with its own footsteps: while the player's body is inside, its motion hub plays
// this area's step sound; on leaving, the sound of the room the player is in (in the run) or the
// town's default comes back.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "foundation/resources/sound_effect_so.h"

#include <functional>

namespace Duskreach::Combat {
class MotionEvents;
}

namespace Duskreach::Dungeon {

class SteppingSoundEffectChanger : public Engine::Component {
public:
    Foundation::SoundEffectSO stepSoundEffect{""};
    // The town's default step sound; set by the town scene, none elsewhere.
    static inline std::function<const Foundation::SoundEffectSO*()> townStepSound;

    // The step sound outside any area: the current room's in the run, else the town's.
    static const Foundation::SoundEffectSO* DefaultStepSound();

    void OnTriggerEnter(Engine::Collider& other) override { Touch(other); }
    void OnTriggerStay(Engine::Collider& other) override { Touch(other); }
    void OnTriggerExit(Engine::Collider& other) override;

private:
    static Combat::MotionEvents* PlayerHub(const Engine::Collider& other);
    void Touch(const Engine::Collider& other);

    Engine::Handle<Combat::MotionEvents> motionEvents_;
};

}  // namespace Duskreach::Dungeon
