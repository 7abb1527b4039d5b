#pragma once
// Designer asset of an entity kind's movement: its move speed range and its footstep sound.
#include "engine/save/json.h"

#include <string>

namespace Duskreach::Foundation {
struct SoundEffectSO;
}

namespace Duskreach::Combat {

class MovementDetailsSO {
public:
    float minMoveSpeed = 8.f;
    float maxMoveSpeed = 8.f;
    // The footstep sound and its asset address.
    const Foundation::SoundEffectSO* stepsSE = nullptr;
    std::string stepsSEAddress;

    // minMoveSpeed when the two are equal, otherwise uniform in [min, max], both ends included.
    float GetMoveSpeed() const;
};

void from_json(const Engine::Json& json, MovementDetailsSO& details);

}  // namespace Duskreach::Combat
