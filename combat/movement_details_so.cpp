/*
 * Draws a move speed from the designer range, and reads that range and the footstep address from
 * JSON.
 */
#include "combat/movement_details_so.h"

#include "engine/core/random.h"

namespace Duskreach::Combat {

float MovementDetailsSO::GetMoveSpeed() const {
    // A fixed speed uses up no random number.
    if (minMoveSpeed == maxMoveSpeed) return minMoveSpeed;
    return Engine::Random::Range(minMoveSpeed, maxMoveSpeed);
}

void from_json(const Engine::Json& json, MovementDetailsSO& details) {
    Engine::JsonDetail::ExpectObject(json);
    Engine::JsonDetail::ReadMember(json, "minMoveSpeed", details.minMoveSpeed);
    Engine::JsonDetail::ReadMember(json, "maxMoveSpeed", details.maxMoveSpeed);
    // Only the address is stored; the stepsSE pointer is left as it was.
    Engine::JsonDetail::ReadMember(json, "stepsSE", details.stepsSEAddress);
}

}  // namespace Duskreach::Combat
